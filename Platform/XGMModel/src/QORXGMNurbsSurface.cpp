// XGM NURBS surface.
#include "QORXGMNurbsSurface.h"

#include "QORNurbsSurface.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <algorithm>
#include <climits>

// Keeps a B-spline surface given as flat arrays and makes the modeler surface from it.
// SetNurbsData checks both knot vectors, the poles and the weights, then turns the pole grid from
// the exchange's index order to the modeler's. CreateSurface passes the stored grid on as it is
// and trims the result to the extents held by the base class, if there are any. SetNurbsData has
// to succeed first.
QOR_IMPLEMENT_CLASS(QORXGMNurbsSurface, QORClassPlain, QORXGMSurface, QORNullLateType, "XGMModel")

QORXGMNurbsSurface::QORXGMNurbsSurface() = default;
QORXGMNurbsSurface::~QORXGMNurbsSurface() = default;

int QORXGMNurbsSurface::GetType() const { return QORXGMKindNurbsSurface; }

HRESULT QORXGMNurbsSurface::SetNurbsData(int uOrder, int nbUKnots, const double* uKnots, int vOrder,
                                         int nbVKnots, const double* vKnots, int nbUPoles,
                                         int nbVPoles, const double* poles, const double* weights,
                                         int rational, int uPeriodic, int vPeriodic) {
  QORKnotVector uVector =
      QORXGMKnotVectorFromFlatKnots(uOrder, nbUKnots, uKnots, nbUPoles, uPeriodic != 0);
  QORKnotVector vVector =
      QORXGMKnotVectorFromFlatKnots(vOrder, nbVKnots, vKnots, nbVPoles, vPeriodic != 0);
  if (!uVector.IsValid() || !vVector.IsValid())
    return E_INVALIDARG;
  // Both counts are at least 2 here; keep 3 nbUPoles nbVPoles within an int.
  const long long total = static_cast<long long>(nbUPoles) * nbVPoles;
  // The product is taken in long long because two valid counts can exceed an int together: 50000
  // by 50000 poles make 2500000000. The cast of 3 * total is reached only when the bound holds.
  if (total > INT_MAX / 3 || !QORXGMAreFinite(poles, static_cast<int>(3 * total)))
    return E_INVALIDARG;
  const int count = static_cast<int>(total);
  std::vector<double> exchangeWeights;
  if (!QORXGMCopyWeights(rational != 0, weights, count, exchangeWeights))
    return E_INVALIDARG;
  // The exchange runs the U index fastest, the modeler the V index.
  std::vector<QORMathPoint> ordered(static_cast<std::size_t>(count));
  std::vector<double> orderedWeights(exchangeWeights.size());
  for (int j = 0; j < nbVPoles; ++j)
    for (int i = 0; i < nbUPoles; ++i) {
      // With 3 U poles and 2 V poles, the pole i = 1, j = 1 is read at 1 * 3 + 1 = 4 and written
      // at 1 * 2 + 1 = 3. Its weight has to move with it.
      const int from = j * nbUPoles + i;
      const int to = i * nbVPoles + j;
      ordered[to] = QORMathPoint(poles[3 * from], poles[3 * from + 1], poles[3 * from + 2]);
      if (!exchangeWeights.empty())
        orderedWeights[to] = exchangeWeights[from];
    }
  _uKnots = uVector;
  _vKnots = vVector;
  _nbUPoles = nbUPoles;
  _nbVPoles = nbVPoles;
  _poles.swap(ordered);
  _weights.swap(orderedWeights);
  _filled = true;
  return S_OK;
}

HRESULT QORXGMNurbsSurface::CreateSurface(QORGeoFactory* container, QORSurface*& surface,
                                          QORMathTransformation2D& toModeler) {
  surface = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  QORNurbsSurface* nurbs = container->CreateNurbsSurface(
      _uKnots, _vKnots, _poles.data(), _weights.empty() ? nullptr : _weights.data(), _nbUPoles,
      _nbVPoles);
  if (!nurbs)
    return E_FAIL;
  double uRange[2];
  double vRange[2];
  // GetParamExtents fails when no extents were set, and the surface then keeps the limits it was
  // made with. The min and max put each range in rising order for the limits.
  if (GetParamExtents(uRange, vRange) == S_OK) {
    const QORSurLimits limits(std::min(uRange[0], uRange[1]), std::min(vRange[0], vRange[1]),
                              std::max(uRange[0], uRange[1]), std::max(vRange[0], vRange[1]));
    if (!nurbs->SetLimits(limits)) {
      // The surface already belongs to the container, so it is taken out before the failure is
      // reported.
      container->Remove(nurbs);
      return E_FAIL;
    }
  }
  surface = nurbs;
  toModeler = QORMathTransformation2D();
  return S_OK;
}
