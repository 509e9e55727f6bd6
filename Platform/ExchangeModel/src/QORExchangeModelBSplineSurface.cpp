// A B-spline (NURBS) surface of the exchange model.
#include "QORExchangeModelBSplineSurface.h"

#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelKernel.h"

#include <algorithm>

// Keeps a B-spline surface twice: as flat pole, knot and weight arrays, and as a kernel object
// built from the same numbers. SetBSpline replaces both together; evaluation, range and iso curves
// then go to the kernel, while the two Get methods and the closure test read the arrays. Until a
// SetBSpline has succeeded there is no kernel, so Evaluate, IsoCurve and the Get methods fail, and
// NaturalRange and EvaluateGrid fall back to the base class. In the paired members index 0 is U
// and index 1 is V.
QOR_IMPLEMENT_CLASS(QORExchangeModelBSplineSurface, QORClassPlain, QORExchangeModelSurface,
                    QORNullLateType, "ExchangeModel")

QORExchangeModelBSplineSurface::QORExchangeModelBSplineSurface() = default;
QORExchangeModelBSplineSurface::~QORExchangeModelBSplineSurface() = default;

bool QORExchangeModelBSplineSurface::SetBSpline(int degreeU, int degreeV, int poleCountU,
                                                int poleCountV,
                                                const std::vector<QORMathPoint>& poles,
                                                const std::vector<double>& knotsU,
                                                const std::vector<double>& knotsV,
                                                const std::vector<double>& weights) {
  // The negated test also refuses a NaN weight, which a plain w <= 0.0 would let through. An empty
  // list passes and stands for a surface without weights.
  for (double w : weights)
    if (!(w > 0.0))
      return false;
  std::vector<double> coords;
  coords.reserve(3 * poles.size());
  for (const QORMathPoint& p : poles) {
    coords.push_back(p.GetX());
    coords.push_back(p.GetY());
    coords.push_back(p.GetZ());
  }
  // The new kernel goes into a local first, so input that it refuses returns false with the
  // previous surface, arrays and kernel alike, still in place.
  auto kernel = QORExchangeModelBSplineKernel::MakeSurface(degreeU, degreeV, poleCountU, poleCountV,
                                                           coords, weights, knotsU, knotsV);
  if (!kernel)
    return false;
  _degree[0] = degreeU;
  _degree[1] = degreeV;
  _count[0] = poleCountU;
  _count[1] = poleCountV;
  // The old poles leave with the local vector; swapping hands over the buffer without copying it.
  _poles.swap(coords);
  _knots[0] = knotsU;
  _knots[1] = knotsV;
  _weights = weights;
  _kernel = std::move(kernel);
  ClearRange();
  return true;
}

// Only records the flags that GetBSplineInfo reports; poles, knots and kernel stay as they are.
// SetBSpline does not reset them, so new geometry keeps the old flags until this is called again.
void QORExchangeModelBSplineSurface::SetPeriodic(bool periodicU, bool periodicV) {
  _periodic[0] = periodicU;
  _periodic[1] = periodicV;
}

// The caller's array d needs room for 1, 3 or 6 vectors at order 0, 1 or 2. It is written only
// after the kernel has succeeded.
bool QORExchangeModelBSplineSurface::Evaluate(double u, double v, int order,
                                              QORMathVector* d) const {
  if (!_kernel || !d || order < 0 || order > 2)
    return false;
  // Room for the largest case, order 2: six vectors of three coordinates.
  double out[18];
  if (!_kernel->EvaluateSurface(u, v, order, out))
    return false;
  // Two parameters have (n + 1)(n + 2) / 2 partial derivatives up to order n, the point itself
  // included: 1, 3 and 6.
  const int count = order == 0 ? 1 : (order == 1 ? 3 : 6);
  for (int i = 0; i < count; ++i)
    d[i] = QORMathVector(out[3 * i], out[3 * i + 1], out[3 * i + 2]);
  return true;
}

bool QORExchangeModelBSplineSurface::EvaluateGrid(const std::vector<double>& us,
                                                  const std::vector<double>& vs,
                                                  std::vector<QORMathVector>& points,
                                                  std::vector<bool>& ok) const {
  // Three doubles per grid point: 10 values of u and 4 of v need 120.
  std::vector<double> out(3 * us.size() * vs.size());
  // One failure in the kernel sends the whole grid to the base class instead. The outputs have not
  // been touched by then, so no half-filled result is mixed in.
  if (!_kernel || us.empty() || vs.empty() ||
      !_kernel->EvaluateSurfaceGrid(us.data(), static_cast<int>(us.size()), vs.data(),
                                    static_cast<int>(vs.size()), out.data()))
    return QORExchangeModelSurface::EvaluateGrid(us, vs, points, ok);
  points.resize(us.size() * vs.size());
  for (std::size_t k = 0; k < points.size(); ++k)
    points[k] = QORMathVector(out[3 * k], out[3 * k + 1], out[3 * k + 2]);
  ok.assign(points.size(), true);
  return false;
}

const IID& QORExchangeModelBSplineSurface::TypedInterface() const {
  return IID_QORIExchangeBSplineSurface;
}

void QORExchangeModelBSplineSurface::NaturalRange(double low[2], double high[2]) const {
  if (!_kernel) {
    QORExchangeModelSurface::NaturalRange(low, high);
    return;
  }
  _kernel->SurfaceRange(low, high);
}

// True when the first and last pole rows (direction 0: columns i = 0 and nu - 1) are equal.
bool QORExchangeModelBSplineSurface::ClosedAlong(int direction) const {
  const int nu = _count[0], nv = _count[1];
  const int other = direction == 0 ? nv : nu;
  // Poles are stored with u running fastest, pole (i, j) at j nu + i. With nu = 4 and nv = 3, k =
  // 1 compares poles 4 and 7 for direction 0, and poles 1 and 9 for direction 1.
  for (int k = 0; k < other; ++k) {
    const std::size_t first =
        direction == 0 ? static_cast<std::size_t>(k) * nu : static_cast<std::size_t>(k);
    const std::size_t last = direction == 0 ? static_cast<std::size_t>(k) * nu + (nu - 1)
                                            : static_cast<std::size_t>(nv - 1) * nu + k;
    // The three coordinates are compared exactly, so ends that differ only by rounding count as
    // open.
    if (!std::equal(_poles.begin() + 3 * first, _poles.begin() + 3 * first + 3,
                    _poles.begin() + 3 * last))
      return false;
  }
  return true;
}

HRESULT QORExchangeModelBSplineSurface::GetBSplineInfo(int* degree, int* poleCount, int* knotCount,
                                                       short* rational, short* closed,
                                                       short* periodic, short* flag,
                                                       QORBaseUnknown_var) {
  // All the arrays except rational and flag take two entries, U then V. Only flag may be null, and
  // nothing is written before the checks have passed.
  if (!degree || !poleCount || !knotCount || !rational || !closed || !periodic)
    return E_INVALIDARG;
  if (!_kernel)
    return E_FAIL;
  for (int k = 0; k < 2; ++k) {
    degree[k] = _degree[k];
    poleCount[k] = _count[k];
    // The same sizes that GetBSplineData demands as its least knotCountU and knotCountV.
    knotCount[k] = static_cast<int>(_knots[k].size());
    closed[k] = ClosedAlong(k) ? 1 : 0;
    periodic[k] = _periodic[k] ? 1 : 0;
  }
  *rational = _weights.empty() ? 0 : 1;
  if (flag)
    *flag = 0;
  return S_OK;
}

HRESULT QORExchangeModelBSplineSurface::GetBSplineData(int poleTotal, int knotCountU,
                                                       int knotCountV, int weightTotal,
                                                       double* poles, double* knotsU,
                                                       double* knotsV, double* weights,
                                                       QORBaseUnknown_var) {
  if (!_kernel)
    return E_FAIL;
  const int total = _count[0] * _count[1];
  // A rational surface insists on a weight array. For one without weights the array is optional,
  // but passing either a pointer or a positive count asks for it, and then both must fit.
  const bool weightsWanted = !_weights.empty() || weights || weightTotal > 0;
  // The counts are capacities: larger ones are accepted and the surplus is left unwritten.
  // poleTotal counts poles, not doubles, so 12 poles fill 36 entries of the pole array.
  if (!poles || !knotsU || !knotsV || poleTotal < total ||
      knotCountU < static_cast<int>(_knots[0].size()) ||
      knotCountV < static_cast<int>(_knots[1].size()) ||
      (weightsWanted && (!weights || weightTotal < total)))
    return E_INVALIDARG;
  std::copy(_poles.begin(), _poles.end(), poles);
  std::copy(_knots[0].begin(), _knots[0].end(), knotsU);
  std::copy(_knots[1].begin(), _knots[1].end(), knotsV);
  // Without stored weights each pole gets 1.0, which describes the same surface in rational form.
  if (weightsWanted)
    for (int i = 0; i < total; ++i)
      weights[i] = _weights.empty() ? 1.0 : _weights[static_cast<std::size_t>(i)];
  return S_OK;
}

bool QORExchangeModelBSplineSurface::IsoCurve(bool uIso, double value, int& degree,
                                              std::vector<QORMathPoint>& poles,
                                              std::vector<double>& knots,
                                              std::vector<double>& weights) const {
  QORExchangeModelWrittenCurve iso;
  // The kernel writes into a local curve, so a failure leaves the caller's outputs alone.
  if (!_kernel || !_kernel->IsoCurve(uIso, value, iso))
    return false;
  degree = iso.degree;
  poles.clear();
  // Regroups the flat coordinates in threes; the bound i + 2 keeps an incomplete last triple from
  // being read.
  for (std::size_t i = 0; i + 2 < iso.poles.size(); i += 3)
    poles.emplace_back(iso.poles[i], iso.poles[i + 1], iso.poles[i + 2]);
  knots = iso.knots;
  weights = iso.weights;
  return true;
}
