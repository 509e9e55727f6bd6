// A B-spline (NURBS) curve of the exchange model.
#include "QORExchangeModelBSplineCurve.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelKernel.h"

#include <initializer_list>

// Keeps a 3D spline definition in one data object, made with the curve, and answers evaluation,
// range and exchange queries from it. SetBSpline fills that object, and until it holds a
// definition Evaluate, NaturalRange and GetBSplineInfo fail. Evaluation and the natural range both
// go through the data's kernel, so they rest on the same definition.
QOR_IMPLEMENT_CLASS(QORExchangeModelBSplineCurve, QORClassPlain, QORExchangeModelCurve,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelBSplineCurve::QORExchangeModelBSplineCurve()
    : _data(std::make_unique<QORExchangeModelBSplineCurveData>()) {}
QORExchangeModelBSplineCurve::~QORExchangeModelBSplineCurve() = default;

bool QORExchangeModelBSplineCurve::SetBSpline(int degree, const std::vector<QORMathPoint>& poles,
                                              const std::vector<double>& knots,
                                              const std::vector<double>& weights) {
  std::vector<double> coords;
  // Three values per pole, laid end to end as x, y, z: 4 poles give 12 values, pole 2 (from 0)
  // starting at index 6.
  coords.reserve(3 * poles.size());
  for (const QORMathPoint& p : poles)
    coords.insert(coords.end(), {p.GetX(), p.GetY(), p.GetZ()});
  if (!_data->Set(3, degree, std::move(coords), knots, weights))
    return false;
  // A range set for the former definition may lie outside the new knots, so it is dropped, but
  // only once the new data are accepted.
  ClearRange();
  return true;
}

int QORExchangeModelBSplineCurve::PoleCount() const { return _data->PoleCount(); }
int QORExchangeModelBSplineCurve::KnotCount() const { return _data->KnotCount(); }
bool QORExchangeModelBSplineCurve::IsValid() const { return _data->IsSet(); }

bool QORExchangeModelBSplineCurve::Evaluate(double t, int order, QORMathVector* d) const {
  if (!_data->IsSet() || !d || order < 0 || order > 2)
    return false;
  // Room for order 2, the highest let through above: 3 vectors of 3 coordinates.
  double out[9];
  if (!_data->Kernel()->EvaluateCurve(t, order, out))
    return false;
  // Writes order + 1 vectors, so d must hold that many; for order 1, d[1] comes from out[3] to
  // out[5].
  for (int i = 0; i <= order; ++i)
    d[i] = QORMathVector(out[3 * i], out[3 * i + 1], out[3 * i + 2]);
  return true;
}

const IID& QORExchangeModelBSplineCurve::TypedInterface() const {
  return IID_QORIExchangeBSplineCurve;
}

bool QORExchangeModelBSplineCurve::NaturalRange(double& start, double& end) const {
  if (!_data->IsSet())
    return false;
  _data->Kernel()->CurveRange(start, end);
  return true;
}

// With a natural range of [0, 1], 0.2 to 0.8 is accepted and 0.5 to 1.1 refused. Without a
// definition every range is refused.
bool QORExchangeModelBSplineCurve::AcceptsRange(double start, double end) const {
  double low = 0.0, high = 0.0;
  return NaturalRange(low, high) && start >= low && end <= high;
}

HRESULT QORExchangeModelBSplineCurve::GetBSplineInfo(int* degree, int* controlPointCount,
                                                     int* knotCount, short* rational, short* closed,
                                                     short* periodic, short* further,
                                                     double* extra1, double* extra2,
                                                     double* extra3) {
  // Both tests come before the first write, so a failure leaves the outputs untouched. The last
  // four pointers may be null.
  if (!degree || !controlPointCount || !knotCount || !rational || !closed || !periodic)
    return E_INVALIDARG;
  if (!_data->IsSet())
    return E_FAIL;
  *degree = _data->Degree();
  *controlPointCount = _data->PoleCount();
  *knotCount = _data->KnotCount();
  *rational = _data->IsRational() ? 1 : 0;
  *closed = _data->IsClosed() ? 1 : 0;
  *periodic = _periodic ? 1 : 0;
  if (further)
    *further = 0;
  for (double* extra : {extra1, extra2, extra3})
    if (extra)
      *extra = 0.0;
  return S_OK;
}

HRESULT QORExchangeModelBSplineCurve::GetBSplineData(int controlPointCount, int knotCount,
                                                     int weightCount, double* controlPoints,
                                                     double* knots, double* weights) {
  return _data->Write(controlPointCount, knotCount, weightCount, controlPoints, knots, weights);
}
