// XGM NURBS curve.
#include "QORXGMNurbsCurve.h"

#include "QORNurbsCurve.h"
#include "QORXGMData.h"
#include "QORXGMKinds.h"

#include <climits>

// Turns flat arrays of knots, poles and weights into a checked B-spline, and later into a modeler
// curve. SetNurbsData builds local copies and hands them to the members once every check has
// passed. CreateCurve reads those members, so it needs an earlier successful SetNurbsData.
QOR_IMPLEMENT_CLASS(QORXGMNurbsCurve, QORClassPlain, QORXGMCurve, QORNullLateType, "XGMModel")

QORXGMNurbsCurve::QORXGMNurbsCurve() = default;
QORXGMNurbsCurve::~QORXGMNurbsCurve() = default;

int QORXGMNurbsCurve::GetType() const { return QORXGMKindNurbsCurve; }

HRESULT QORXGMNurbsCurve::SetNurbsData(int order, int nbKnots, const double* knots, int nbPoles,
                                       const double* poles, const double* weights, int rational,
                                       int periodic) {
  QORKnotVector vector =
      QORXGMKnotVectorFromFlatKnots(order, nbKnots, knots, nbPoles, periodic != 0);
  // The order of the tests matters: the pole count is bounded before 3 * nbPoles is formed, which
  // keeps the product within an int. With a 32-bit int the largest count let through is 715827882.
  if (!vector.IsValid() || nbPoles > INT_MAX / 3 || !QORXGMAreFinite(poles, 3 * nbPoles))
    return E_INVALIDARG;
  std::vector<double> kept;
  if (!QORXGMCopyWeights(rational != 0, weights, nbPoles, kept))
    return E_INVALIDARG;
  std::vector<QORMathPoint> points;
  points.reserve(static_cast<std::size_t>(nbPoles));
  for (int i = 0; i < nbPoles; ++i)
    points.emplace_back(poles[3 * i], poles[3 * i + 1], poles[3 * i + 2]);
  _knots = vector;
  _poles.swap(points);
  _weights.swap(kept);
  _filled = true;
  return S_OK;
}

HRESULT QORXGMNurbsCurve::CreateCurve(QORGeoFactory* container, QORCurve*& curve) {
  curve = nullptr;
  if (!container)
    return E_INVALIDARG;
  if (!_filled)
    return E_FAIL;
  // Without kept weights the factory gets a null pointer in place of the address of an empty
  // array.
  curve = container->CreateNurbsCurve(_knots, _poles.data(),
                                      _weights.empty() ? nullptr : _weights.data(),
                                      static_cast<int>(_poles.size()));
  return curve ? S_OK : E_FAIL;
}
