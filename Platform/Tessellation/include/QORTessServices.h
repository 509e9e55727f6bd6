// The faceted-services component "TessServices": curves and bodies tessellated within a sag.
#pragma once

#include "QORBaseUnknown.h"
#include "QORMathPoint.h"

#include <vector>

class QORBody;
class QORCrvLimits;
class QORCurve;

/// The component behind "TessServices", answering QORIExchangeFacetedServices: each tessellation
/// replaces the points of the one before (QORTessellator does the kernel work). Callers make it
/// with QORInstantiateComponent("TessServices", ...) and release it after use; the library
/// records the component when it is loaded, and a host records it at start-up with
/// QORTessServicesRegisterComponent.
class QORTessServices : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTessServices)
public:
  /// The component's factory: a new object with one creation reference, its interface entered
  /// in the dictionary on the first call.
  static QORBaseUnknown* Make();

  /// Tessellates curve between limits (start to end, a start above the end walks backwards)
  /// within sag: S_OK; E_INVALIDARG for a null curve, empty or NaN limits, a sag that is not
  /// positive and finite or a curve without geometry; E_FAIL when the kernel failed. A failure
  /// leaves no points.
  HRESULT TessellateCurve(QORCurve* curve, const QORCrvLimits& limits, double sag);
  /// Hands out the points of the last tessellation, curve or body: count and a new array of
  /// 3 x count doubles (std::malloc; the caller frees it with std::free). S_OK; E_FAIL, both
  /// untouched, when there are none; E_OUTOFMEMORY.
  HRESULT GetPoints(int& count, double*& points);
  /// Tessellates body within sag (the mesher's linear deflection): the nodes of its faces'
  /// facets, placed; for a body without faces its edges' polygon nodes (its vertices when it has
  /// no edge either). S_OK; E_INVALIDARG for a null body, a body without shape or a sag that is not
  /// positive and finite; E_FAIL when the kernel failed. A failure leaves no points.
  HRESULT TessellateBody(QORBody* body, double sag);
  /// Writes the corners of the box of the points of the last body tessellation: S_OK; E_FAIL,
  /// nothing written, after none (or a body without points); E_INVALIDARG for null outputs.
  HRESULT GetBoundingBox(double* low, double* high);

private:
  std::vector<QORMathPoint> _points;
  bool _ofBody = false;
};

/// Records the component "TessServices" (QORRegisterComponent), as a host does at start-up so
/// that the module finds it by name; returns whether it was recorded.
bool QORTessServicesRegisterComponent();
