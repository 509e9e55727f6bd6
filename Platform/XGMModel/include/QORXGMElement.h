// Base of the exchange geometry model's elements: one per input identifier, filled once from the
// exchange data of that input and linked to it.
#pragma once

#include "QORBaseUnknown.h"
#include "QORGeoFactory.h"
#include "QORListPtr.h"
#include "QORVar.h"

#include <utility>

class QORCurve;

/// An element of the exchange geometry model (XGM). The store (QORXGMElementsManager) makes one
/// element per input identifier and kind and hands the same element out again for that
/// identifier; an importer fills it once through the typed view of its kind (QORXGMLine,
/// QORXGMPlane, ...) and then links it to the exchange element it came from
/// (SetExchangeElement), which is how a later importer of the same input sees that the element
/// is filled.
///
/// Every kind is a class derived from this one with its own meta-class; a handle finds the typed
/// view with QORXGMElement_var::CastTo, and a QOR_var of a kind class made from any element
/// handle is null for another kind. An element made by the store knows its identifier and the
/// store's geometric container at that time; one made directly (new, CreateItself) has
/// identifier 0 and no container.
class QORXGMElement : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORXGMElement)
public:
  ~QORXGMElement() override;
  QORXGMElement(const QORXGMElement&) = delete;
  QORXGMElement& operator=(const QORXGMElement&) = delete;

  /// The input identifier the element was made for.
  QORULONG32 GetId() const { return _id; }
  /// The kind code of the element (QORXGMKinds.h; 11 for a blend surface).
  virtual int GetType() const = 0;

  /// The exchange element linked by SetExchangeElement: S_OK with a new reference in
  /// exchangeElement once the element was filled and linked; E_FAIL with a null handle before.
  HRESULT GetExchangeElement(QORBaseUnknown_var& exchangeElement) const;
  /// Links the element to the exchange element it was filled from (any interface of it), holding
  /// one reference; a later link replaces the earlier one. E_INVALIDARG (nothing changed) for a
  /// null handle.
  HRESULT SetExchangeElement(const QORBaseUnknown_var& exchangeElement);

  /// Makes the modeler curves of the element in its container (the store's when it was made)
  /// and appends them to curves; the container holds them. Every call makes new curves. The two
  /// integers are accepted for compatibility (callers pass 0) and not used. Answers E_NOTIMPL
  /// for the kinds without curves (surfaces) or whose computation is not available, E_FAIL
  /// without a container, for an element not filled or when the container refuses the data
  /// (nothing is appended then).
  virtual HRESULT CreateCurves(QORListPtr<QORCurve>& curves, int options = 0, int reserved = 0);

  /// The geometric container the element builds in (held by the element), or null.
  QORGeoFactory* GetGeoFactory() const { return _container.Ptr(); }

  /// Every class of the element's chain answers its identifier as a plain cast.
  void* QueryOwnInterface(const IID& iid) override;

protected:
  QORXGMElement();
  /// The length below which two points count as one for the data checks: the container's
  /// resolution, 0 without a container (then only equal points are refused).
  double GetResolution() const;

private:
  friend class QORXGMElementsManager;
  /// Gives a new element of the store its identifier and container.
  void Bind(QORULONG32 id, QORGeoFactory* container);

  QORULONG32 _id = 0;
  QORGeoFactory_var _container;
  QORBaseUnknown_var _exchangeElement;
};

/// Handle of an element, with the cast to the typed view of a kind.
class QORXGMElement_var : public QOR_var<QORXGMElement> {
public:
  using Base = QOR_var<QORXGMElement>;
  using Base::Base;
  QORXGMElement_var() = default;
  QORXGMElement_var(const Base& other) : Base(other) {}
  QORXGMElement_var(Base&& other) noexcept : Base(std::move(other)) {}
  using Base::operator=;

  /// The element when its class is kind or derives from it (QORXGMLine::MetaObject(),
  /// QORXGMCurve::MetaObject(), ...); null for another kind, a null kind or a null handle. No
  /// reference is added: the view is valid while the handle holds the element.
  QORXGMElement* CastTo(const QORMetaClass* kind) const;
  /// The same as a pointer of the kind class.
  template <class Kind>
  Kind* CastTo() const {
    return static_cast<Kind*>(CastTo(Kind::MetaObject()));
  }
};
