// Base of every object of the geometric modeler: its container, persistent tag, persistence,
// mode, and the class record under which the object modeler finds its extensions.
#pragma once

#include "QORBaseUnknown.h"
#include "QORListPtr.h"
#include "QORVar.h"

#include <memory>
#include <vector>

class QORGeoFactory;
class QORHRXStreamAttribute;

/// Every modeler object (geometry, bodies, cells, clouds) derives from this class in a single
/// chain from QORBaseUnknown, so that a modeler handle of any class of the chain is the object's
/// own address. Its late type is its class name ("QORCXBody", "QORCircleHRX", ...), which is what
/// the object modeler's extensions of the module are registered on.
///
/// A modeler class answers the identifiers of every class of its chain (each class record's
/// identifier) through QueryOwnInterface, so `QORCurve_var curve(object)` is a plain cast.
class QORIHRXObject : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORIHRXObject)
public:
  QORIHRXObject();
  ~QORIHRXObject() override;

  /// The container that holds the object; null once it was removed or for a free object.
  QORGeoFactory* GetContainer() const { return _container; }
  /// Persistent tag: unsigned 32-bit, unique in the container, kept through save and load; 0 for
  /// an object that was never put in a container.
  QORULONG32 GetPersistentTag() const { return _tag; }
  /// Persistent objects are kept by a container cleaning; see QORGeoFactory::SetPersistent.
  bool IsPersistent() const { return _persistent; }
  /// Object mode (8 on a visible body and its domain, 7 on a copied source object); 0 by default.
  int GetMode() const { return _mode; }
  void SetMode(int mode) { _mode = mode; }
  /// Whether the object is a root of its container (made directly in it) rather than a part of
  /// another object (a cell of a body).
  bool IsRoot() const { return _root; }
  /// Whether the object was made explicitly, by a creation call of its container (a root it
  /// holds), rather than implicitly as a part owned by another object (a cell of a body) or
  /// outside any container.
  bool IsExplicit() const { return _root && _container != nullptr; }

  /// Debug colour on the 0-15 scale; -1, -1, -1 when none was put.
  void GetDebugColor(int& r, int& g, int& b) const;
  /// Channels are clamped to 0-15; a negative channel removes the colour.
  void PutDebugColor(int r, int g, int b);
  bool IsNoShow() const { return _noShow; }
  void SetNoShow(bool noShow) { _noShow = noShow; }

  /// Attaches attribute (the object owns it from then on); an attribute of the same name is
  /// replaced. A null attribute is ignored.
  void AddAttribute(QORHRXStreamAttribute* attribute);
  /// The attribute of that name, or null. Owned by the object.
  QORHRXStreamAttribute* GetAttribute(const char* name) const;
  /// Attributes in attachment order.
  std::vector<QORHRXStreamAttribute*> GetAttributes() const;
  /// Detaches and deletes the attribute of that name; returns whether there was one.
  bool RemoveAttribute(const char* name);

  /// Stable code of the object's kind in saved files (see QORHRXObjectCodec.h); 0 for objects
  /// that are never saved on their own.
  virtual int GetKindCode() const;

  /// Objects this one uses and which must be kept with it (a body's surfaces and curves, an edge
  /// curve's reference curves). The default uses nothing.
  virtual void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const;

  /// The identifiers of every class of the object's chain, then the base answers.
  void* QueryOwnInterface(const IID& iid) override;

private:
  friend class QORGeoFactory;
  QORGeoFactory* _container = nullptr;
  QORULONG32 _tag = 0;
  bool _persistent = false;
  bool _root = false;
  int _mode = 0;
  int _debugColor[3] = {-1, -1, -1};
  bool _noShow = false;
  std::vector<std::unique_ptr<QORHRXStreamAttribute>> _attributes;
};

using QORIHRXObject_var = QOR_var<QORIHRXObject>;
using QORListPtrQORIHRXObject = QORListPtr<QORIHRXObject>;
