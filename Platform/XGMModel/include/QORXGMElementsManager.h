// The process-wide store of the exchange geometry model: one element per input identifier.
#pragma once

#include "QORGeoFactory.h"
#include "QORXGMElement.h"

#include <map>

/// The store of XGM elements of the process. Importers ask it for the element of an input
/// identifier (CreateOneXGM<Kind>): the first request makes the element, every later one for the
/// same identifier hands out that same element, so importers of one input share it and fill it
/// once. The store holds one reference per element; deleting the instance (the container
/// cleaning does) releases them all, and the next GetInstance makes a fresh, empty store.
///
/// A request for an identifier already held by an element of another kind answers E_FAIL with
/// a null handle: identifiers name one input, and one input has one kind.
class QORXGMElementsManager {
public:
  /// The store, made on the first call and after each DeleteInstance; null only when it cannot
  /// be allocated (then no XGM element is made).
  static QORXGMElementsManager* GetInstance();
  /// Deletes the store and releases its elements (elements still held elsewhere live on, with
  /// their data); does nothing when there is none.
  static void DeleteInstance();

  QORXGMElementsManager(const QORXGMElementsManager&) = delete;
  QORXGMElementsManager& operator=(const QORXGMElementsManager&) = delete;

  /// The geometric container given to the elements made from now on, held by the store (null
  /// forgets it). Elements made earlier keep the container they were made with.
  void SetGeoFactory(QORGeoFactory* container);
  /// The current container, or null.
  QORGeoFactory* GetGeoFactory() const { return _container.Ptr(); }

  /// The element of the input identifier for each kind: S_OK with the element in element (made
  /// now or earlier for the same identifier and kind); E_FAIL with a null handle when the
  /// identifier holds an element of another kind; E_OUTOFMEMORY with a null handle when the
  /// element cannot be made.
  HRESULT CreateOneXGMLine(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMCircle(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMEllipse(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMNurbsCurve(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMSPCurve(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMPNurbsCurve(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMPLineCurve(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMIntersectionCurve(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMPlane(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMCylinder(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMCone(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMSphere(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMTorus(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMNurbsSurface(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMBlendSurface(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMOffsetSurface(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMRevolutionSurface(QORULONG32 id, QORXGMElement_var& element);
  HRESULT CreateOneXGMTabulatedCylinder(QORULONG32 id, QORXGMElement_var& element);
  /// The same for a kind code of QORXGMKinds.h; E_INVALIDARG with a null handle for an unknown
  /// code.
  HRESULT CreateOneXGM(int kind, QORULONG32 id, QORXGMElement_var& element);

  /// The element held for the identifier (no reference added), or null.
  QORXGMElement* Find(QORULONG32 id) const;
  /// Number of elements held.
  int GetNumberOfElements() const { return static_cast<int>(_elements.size()); }

private:
  QORXGMElementsManager() = default;
  ~QORXGMElementsManager();

  QORGeoFactory_var _container;
  std::map<QORULONG32, QORXGMElement_var> _elements;
};
