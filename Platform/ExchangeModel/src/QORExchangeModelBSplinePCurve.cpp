// A B-spline (NURBS) p-curve of the exchange model.
#include "QORExchangeModelBSplinePCurve.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelKernel.h"

#include <initializer_list>

// The counterpart in a surface's (u, v) plane: poles, points and derivatives have two coordinates.
// The spline lives in a data object made with the p-curve, which SetBSpline fills and the other
// methods read. Until it holds a definition, evaluation, range and info queries fail.
QOR_IMPLEMENT_CLASS(QORExchangeModelBSplinePCurve, QORClassPlain, QORExchangeModelPCurve,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelBSplinePCurve::QORExchangeModelBSplinePCurve()
    : _data(std::make_unique<QORExchangeModelBSplineCurveData>()) {}
QORExchangeModelBSplinePCurve::~QORExchangeModelBSplinePCurve() = default;

bool QORExchangeModelBSplinePCurve::SetBSpline(int degree, const std::vector<QORMathPoint2D>& poles,
                                               const std::vector<double>& knots,
                                               const std::vector<double>& weights) {
  std::vector<double> coords;
  // Two values per pole, u then v: 4 poles give 8 values, pole 2 (from 0) starting at index 4. The
  // 2 passed to Set below must match this layout.
  coords.reserve(2 * poles.size());
  for (const QORMathPoint2D& p : poles)
    coords.insert(coords.end(), {p.GetU(), p.GetV()});
  if (!_data->Set(2, degree, std::move(coords), knots, weights))
    return false;
  // Reached only when the new data were accepted; a refused definition leaves the range set
  // earlier in place.
  ClearRange();
  return true;
}

int QORExchangeModelBSplinePCurve::PoleCount() const { return _data->PoleCount(); }
int QORExchangeModelBSplinePCurve::KnotCount() const { return _data->KnotCount(); }
bool QORExchangeModelBSplinePCurve::IsValid() const { return _data->IsSet(); }

bool QORExchangeModelBSplinePCurve::Evaluate(double t, int order, QORMathVector2D* d) const {
  if (!_data->IsSet() || !d || order < 0 || order > 2)
    return false;
  // Order 2 needs the most room: 3 vectors of 2 coordinates.
  double out[6];
  if (!_data->Kernel()->EvaluateCurve(t, order, out))
    return false;
  // Fills d[0] to d[order], so the caller provides order + 1 vectors; for order 2, d[2] comes from
  // out[4] and out[5].
  for (int i = 0; i <= order; ++i)
    d[i] = QORMathVector2D(out[2 * i], out[2 * i + 1]);
  return true;
}

const IID& QORExchangeModelBSplinePCurve::TypedInterface() const {
  return IID_QORIExchangeBSplinePCurve;
}

// The range comes from the kernel; without a definition start and end stay as the caller passed
// them.
bool QORExchangeModelBSplinePCurve::NaturalRange(double& start, double& end) const {
  if (!_data->IsSet())
    return false;
  _data->Kernel()->CurveRange(start, end);
  return true;
}

// Both ends may touch the natural limits: on [0, 2], 0 to 2 is accepted, while 0 to 2.5 is
// refused. A NaN fails the comparisons and is refused too.
bool QORExchangeModelBSplinePCurve::AcceptsRange(double start, double end) const {
  double low = 0.0, high = 0.0;
  return NaturalRange(low, high) && start >= low && end <= high;
}

HRESULT QORExchangeModelBSplinePCurve::GetBSplineInfo(int* degree, int* poleCount, int* knotCount,
                                                      short* rational, short* closed,
                                                      short* periodic) {
  // All six outputs are required, and nothing is written unless they are given and a definition is
  // held.
  if (!degree || !poleCount || !knotCount || !rational || !closed || !periodic)
    return E_INVALIDARG;
  if (!_data->IsSet())
    return E_FAIL;
  *degree = _data->Degree();
  *poleCount = _data->PoleCount();
  *knotCount = _data->KnotCount();
  *rational = _data->IsRational() ? 1 : 0;
  *closed = _data->IsClosed() ? 1 : 0;
  *periodic = _periodic ? 1 : 0;
  return S_OK;
}

// The counts go on unchanged with the arrays, and the data object's result is the answer.
HRESULT QORExchangeModelBSplinePCurve::GetBSplineData(int poleCount, int knotCount, int weightCount,
                                                      double* poles, double* knots,
                                                      double* weights) {
  return _data->Write(poleCount, knotCount, weightCount, poles, knots, weights);
}
