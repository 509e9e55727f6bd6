// XGM p-NURBS.
#include "QORXGMPNurbsCurve.h"

#include "QORGeoFactory.h"
#include "QORPNurbs.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <climits>

// Keeps a B-spline in the parameter plane of a surface and makes a modeler p-curve on that
// surface. SetNurbsData checks and copies the arrays, and SetParamExtents may add a narrower
// range. CreatePCurve maps the poles to the modeler's parameters, builds the curve on the support
// and applies the range. The base class's CreateCurve calls it and then traces the result in
// space.
QOR_IMPLEMENT_CLASS(QORXGMPNurbsCurve, QORClassPlain, QORXGMPCurve, QORNullLateType, "XGMModel")

QORXGMPNurbsCurve::QORXGMPNurbsCurve() = default;
QORXGMPNurbsCurve::~QORXGMPNurbsCurve() = default;

int QORXGMPNurbsCurve::GetType() const { return QORXGMKindPNurbsCurve; }

HRESULT QORXGMPNurbsCurve::SetNurbsData(int order, int nbKnots, const double* knots, int nbPoles,
                                        const double* poles, const double* weights, int rational,
                                        int periodic) {
  QORKnotVector vector =
      QORXGMKnotVectorFromFlatKnots(order, nbKnots, knots, nbPoles, periodic != 0);
  // Poles are pairs here, so the count is bounded by half of INT_MAX before 2 * nbPoles is formed.
  if (!vector.IsValid() || nbPoles > INT_MAX / 2 || !QORXGMAreFinite(poles, 2 * nbPoles))
    return E_INVALIDARG;
  std::vector<double> kept;
  if (!QORXGMCopyWeights(rational != 0, weights, nbPoles, kept))
    return E_INVALIDARG;
  std::vector<QORMathPoint2D> points;
  points.reserve(static_cast<std::size_t>(nbPoles));
  for (int i = 0; i < nbPoles; ++i)
    points.emplace_back(poles[2 * i], poles[2 * i + 1]);
  _knots = vector;
  _poles.swap(points);
  _weights.swap(kept);
  _filled = true;
  return S_OK;
}

HRESULT QORXGMPNurbsCurve::SetParamExtents(double t0, double t1) {
  if (!QORXGMIsUsableRange(t0, t1))
    return E_INVALIDARG;
  _t0 = t0;
  _t1 = t1;
  _hasExtents = true;
  return S_OK;
}

HRESULT QORXGMPNurbsCurve::CreatePCurve(QORGeoFactory* container, QORSurface* support,
                                        const QORMathTransformation2D& toModeler,
                                        QORCurve*& curve) {
  curve = nullptr;
  std::vector<QORMathPoint2D> poles;
  poles.reserve(_poles.size());
  for (const QORMathPoint2D& pole : _poles)
    poles.push_back(toModeler * pole);
  QORPNurbs* pnurbs =
      container->CreatePNurbs(_knots, poles.data(), _weights.empty() ? nullptr : _weights.data(),
                              static_cast<int>(poles.size()), support);
  if (!pnurbs)
    return E_FAIL;
  // The extents are parameters along the curve, not surface coordinates, so toModeler does not
  // apply to them. A curve that refuses them is removed from the container rather than returned
  // untrimmed.
  if (_hasExtents && !pnurbs->SetLimits(QORCrvLimits(_t0, _t1))) {
    container->Remove(pnurbs);
    return E_FAIL;
  }
  curve = pnurbs;
  return S_OK;
}
