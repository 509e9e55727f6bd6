// OpenCASCADE evaluation of the B-spline kinds of the exchange model (private to the library).
#include "QORExchangeModelKernel.h"

#include <BSplCLib.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>
#include <gp_Vec2d.hxx>
#include <math_Matrix.hxx>

#include <algorithm>
#include <cmath>

// Turns arrays of poles, weights and knots into OpenCASCADE B-spline curves and surfaces, then
// evaluates, slices and fits them. MakeCurve and MakeSurface check the sizes, split the
// written-out knots and fill one Data, whose null handles tell later calls which geometry it has.
// QORExchangeModelBSplineCurveData keeps a curve's arrays beside the kernel built from them, while
// IsoCurve and FitCurve lead back from a kernel curve to plain arrays. A Standard_Failure raised
// while building or evaluating ends as null or false.
struct QORExchangeModelBSplineKernel::Data {
  // The factories set one of the three handles: MakeCurve a curve of its dimension, MakeSurface
  // the surface. The others stay null.
  Handle(Geom_BSplineCurve) curve3d;
  Handle(Geom2d_BSplineCurve) curve2d;
  Handle(Geom_BSplineSurface) surface;
  // Evaluation goes through the adaptor, which keeps the polynomial of the span it evaluated
  // last: integration, projection and Newton's steps mostly stay in one span, where the plain
  // evaluation locates the span and recombines the poles at every call.
  GeomAdaptor_Surface surfaceAdaptor;
};

namespace {

// Splits written-out knots into distinct values and multiplicities; false for a knot that is
// not finite or smaller than the one before.
bool SplitKnots(const std::vector<double>& knots, std::vector<double>& values,
                std::vector<int>& multiplicities) {
  // The knots 0, 0, 0, 0, 1, 1, 1, 1 become the values 0, 1 with multiplicities 4, 4. The
  // comparison is exact, so knots that differ by rounding stay separate.
  for (std::size_t i = 0; i < knots.size(); ++i) {
    if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1]))
      return false;
    if (i > 0 && knots[i] == knots[i - 1]) {
      ++multiplicities.back();
      continue;
    }
    values.push_back(knots[i]);
    multiplicities.push_back(1);
  }
  // One distinct value alone would leave no interval to evaluate on.
  return values.size() >= 2;
}

// Kernel arrays are filled from index 1, the vectors from 0; the target must have been made with
// the bounds 1 to from.size().
void Fill(TColStd_Array1OfReal& values, const std::vector<double>& from) {
  for (int i = 0; i < static_cast<int>(from.size()); ++i)
    values.SetValue(i + 1, from[static_cast<std::size_t>(i)]);
}

void Fill(TColStd_Array1OfInteger& values, const std::vector<int>& from) {
  for (int i = 0; i < static_cast<int>(from.size()); ++i)
    values.SetValue(i + 1, from[static_cast<std::size_t>(i)]);
}

// An empty list passes, which lets the factories check weights that were not given.
bool AllFinite(const std::vector<double>& values) {
  for (double value : values)
    if (!std::isfinite(value))
      return false;
  return true;
}

} // namespace

QORExchangeModelBSplineKernel::QORExchangeModelBSplineKernel(std::unique_ptr<Data> data)
    : _data(std::move(data)) {}

// Defined here, where Data is complete, since the unique_ptr needs the full type to delete it.
QORExchangeModelBSplineKernel::~QORExchangeModelBSplineKernel() = default;

std::unique_ptr<QORExchangeModelBSplineKernel> QORExchangeModelBSplineKernel::MakeCurve(
    int dimension, int degree, const std::vector<double>& poles, const std::vector<double>& weights,
    const std::vector<double>& knots) {
  // The dimension is tested first because the remainder and the division below rely on its not
  // being zero.
  if ((dimension != 2 && dimension != 3) || degree < 1 || poles.size() % dimension != 0)
    return nullptr;
  const int n = static_cast<int>(poles.size()) / dimension;
  // Knots are expected written out, one for each repetition: a cubic with 4 poles needs 4 + 3 + 1
  // = 8.
  if (n < degree + 1 || (!weights.empty() && static_cast<int>(weights.size()) != n) ||
      static_cast<int>(knots.size()) != n + degree + 1 || !AllFinite(poles) || !AllFinite(weights))
    return nullptr;
  std::vector<double> values;
  std::vector<int> multiplicities;
  if (!SplitKnots(knots, values, multiplicities))
    return nullptr;
  auto data = std::make_unique<Data>();
  // The kernel's constructors make further checks of their own, such as on multiplicities, and
  // report by throwing; callers get null instead.
  try {
    TColStd_Array1OfReal kernelKnots(1, static_cast<int>(values.size()));
    TColStd_Array1OfInteger kernelMults(1, static_cast<int>(multiplicities.size()));
    Fill(kernelKnots, values);
    Fill(kernelMults, multiplicities);
    TColStd_Array1OfReal kernelWeights(1, n);
    for (int i = 1; i <= n; ++i)
      kernelWeights.SetValue(i, weights.empty() ? 1.0 : weights[static_cast<std::size_t>(i - 1)]);
    if (dimension == 3) {
      TColgp_Array1OfPnt kernelPoles(1, n);
      for (int i = 0; i < n; ++i)
        kernelPoles.SetValue(i + 1, gp_Pnt(poles[3 * i], poles[3 * i + 1], poles[3 * i + 2]));
      // Without weights the constructor for polynomial curves is used, so that the curve is not
      // rational and WriteOut later gives no weights either.
      data->curve3d =
          weights.empty()
              ? new Geom_BSplineCurve(kernelPoles, kernelKnots, kernelMults, degree)
              : new Geom_BSplineCurve(kernelPoles, kernelWeights, kernelKnots, kernelMults, degree);
    } else {
      TColgp_Array1OfPnt2d kernelPoles(1, n);
      for (int i = 0; i < n; ++i)
        kernelPoles.SetValue(i + 1, gp_Pnt2d(poles[2 * i], poles[2 * i + 1]));
      data->curve2d = weights.empty()
                          ? new Geom2d_BSplineCurve(kernelPoles, kernelKnots, kernelMults, degree)
                          : new Geom2d_BSplineCurve(kernelPoles, kernelWeights, kernelKnots,
                                                    kernelMults, degree);
    }
  } catch (const Standard_Failure&) {
    return nullptr;
  }
  return std::unique_ptr<QORExchangeModelBSplineKernel>(
      new QORExchangeModelBSplineKernel(std::move(data)));
}

std::unique_ptr<QORExchangeModelBSplineKernel> QORExchangeModelBSplineKernel::MakeSurface(
    int degreeU, int degreeV, int nu, int nv, const std::vector<double>& poles,
    const std::vector<double>& weights, const std::vector<double>& knotsU,
    const std::vector<double>& knotsV) {
  if (degreeU < 1 || degreeV < 1 || nu < degreeU + 1 || nv < degreeV + 1)
    return nullptr;
  // Multiplied as size_t, since the product of two large int counts could overflow.
  const std::size_t total = static_cast<std::size_t>(nu) * static_cast<std::size_t>(nv);
  if (poles.size() != 3 * total || (!weights.empty() && weights.size() != total) ||
      static_cast<int>(knotsU.size()) != nu + degreeU + 1 ||
      static_cast<int>(knotsV.size()) != nv + degreeV + 1 || !AllFinite(poles) ||
      !AllFinite(weights))
    return nullptr;
  std::vector<double> valuesU, valuesV;
  std::vector<int> multsU, multsV;
  if (!SplitKnots(knotsU, valuesU, multsU) || !SplitKnots(knotsV, valuesV, multsV))
    return nullptr;
  auto data = std::make_unique<Data>();
  try {
    TColgp_Array2OfPnt kernelPoles(1, nu, 1, nv);
    TColStd_Array2OfReal kernelWeights(1, nu, 1, nv);
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        // Poles run along u fastest: with nu = 4, the pole i = 1, j = 2 is number 9 and its
        // coordinates start at poles[27]. EvaluateSurfaceGrid writes its points the other way
        // round, along v fastest.
        const std::size_t k = static_cast<std::size_t>(j) * nu + i;
        kernelPoles.SetValue(i + 1, j + 1,
                             gp_Pnt(poles[3 * k], poles[3 * k + 1], poles[3 * k + 2]));
        kernelWeights.SetValue(i + 1, j + 1, weights.empty() ? 1.0 : weights[k]);
      }
    TColStd_Array1OfReal ku(1, static_cast<int>(valuesU.size())),
        kv(1, static_cast<int>(valuesV.size()));
    TColStd_Array1OfInteger mu(1, static_cast<int>(multsU.size())),
        mv(1, static_cast<int>(multsV.size()));
    Fill(ku, valuesU);
    Fill(kv, valuesV);
    Fill(mu, multsU);
    Fill(mv, multsV);
    data->surface =
        weights.empty()
            ? new Geom_BSplineSurface(kernelPoles, ku, kv, mu, mv, degreeU, degreeV)
            : new Geom_BSplineSurface(kernelPoles, kernelWeights, ku, kv, mu, mv, degreeU, degreeV);
    // EvaluateSurface tests the surface handle but evaluates through the adaptor, so the two must
    // be set together.
    data->surfaceAdaptor.Load(data->surface);
  } catch (const Standard_Failure&) {
    return nullptr;
  }
  return std::unique_ptr<QORExchangeModelBSplineKernel>(
      new QORExchangeModelBSplineKernel(std::move(data)));
}

// Writes the point, then the derivatives up to order, each with as many doubles as the curve has
// dimensions: order 1 fills 6 for a space curve and 4 for a plane one. The caller provides the
// room.
bool QORExchangeModelBSplineKernel::EvaluateCurve(double t, int order, double* out) const {
  if (!out || order < 0 || order > 2 || !std::isfinite(t))
    return false;
  try {
    if (!_data->curve3d.IsNull()) {
      gp_Pnt p;
      gp_Vec d1, d2;
      if (order == 0)
        _data->curve3d->D0(t, p);
      else if (order == 1)
        _data->curve3d->D1(t, p, d1);
      else
        _data->curve3d->D2(t, p, d1, d2);
      const double values[9] = {p.X(),  p.Y(),  p.Z(),  d1.X(), d1.Y(),
                                d1.Z(), d2.X(), d2.Y(), d2.Z()};
      // Copies only what was asked for; the vectors that the chosen call did not fill stay out of
      // the caller's array.
      for (int i = 0; i < 3 * (order + 1); ++i)
        out[i] = values[i];
      return true;
    }
    if (!_data->curve2d.IsNull()) {
      gp_Pnt2d p;
      gp_Vec2d d1, d2;
      if (order == 0)
        _data->curve2d->D0(t, p);
      else if (order == 1)
        _data->curve2d->D1(t, p, d1);
      else
        _data->curve2d->D2(t, p, d1, d2);
      const double values[6] = {p.X(), p.Y(), d1.X(), d1.Y(), d2.X(), d2.Y()};
      for (int i = 0; i < 2 * (order + 1); ++i)
        out[i] = values[i];
      return true;
    }
  } catch (const Standard_Failure&) {
  }
  // Reached after a kernel failure and also when this kernel holds a surface.
  return false;
}

bool QORExchangeModelBSplineKernel::EvaluateSurface(double u, double v, int order,
                                                    double* out) const {
  if (!out || order < 0 || order > 2 || !std::isfinite(u) || !std::isfinite(v) ||
      _data->surface.IsNull())
    return false;
  try {
    gp_Pnt p;
    gp_Vec su, sv, suu, svv, suv;
    if (order == 0)
      _data->surfaceAdaptor.D0(u, v, p);
    else if (order == 1)
      _data->surfaceAdaptor.D1(u, v, p, su, sv);
    else
      _data->surfaceAdaptor.D2(u, v, p, su, sv, suu, svv, suv);
    // The kernel hands back suu, svv, suv, but the output order is suu, suv, svv: the mixed
    // derivative goes in the middle.
    const gp_XYZ values[6] = {p.XYZ(), su.XYZ(), sv.XYZ(), suu.XYZ(), suv.XYZ(), svv.XYZ()};
    // Orders 0, 1 and 2 write 1, 3 and 6 vectors, thus 3, 9 and 18 doubles.
    const int count = order == 0 ? 1 : (order == 1 ? 3 : 6);
    for (int i = 0; i < count; ++i) {
      out[3 * i] = values[i].X();
      out[3 * i + 1] = values[i].Y();
      out[3 * i + 2] = values[i].Z();
    }
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

namespace {
// The non-zero basis functions (order of them) at each parameter, and the index (from 1) of
// the pole the first one weighs; false where a parameter is outside the knots' range or the
// kernel fails.
bool BasisAt(const double* params, int count, int order, int poles,
             const TColStd_Array1OfReal& flatKnots, std::vector<double>& basis,
             std::vector<int>& first) {
  // The usable range starts at the knot numbered order and ends as far from the other end. For the
  // cubic knots 0, 0, 0, 0, 1, 1, 1, 1 these are the 4th and the 5th, giving 0 to 1.
  const double low = flatKnots(flatKnots.Lower() + order - 1);
  const double high = flatKnots(flatKnots.Upper() - order + 1);
  basis.assign(static_cast<std::size_t>(count) * order, 0.0);
  first.assign(static_cast<std::size_t>(count), 0);
  math_Matrix values(1, 1, 1, order);
  for (int i = 0; i < count; ++i) {
    // Written as a negation so that NaN fails as well.
    if (!(params[i] >= low && params[i] <= high))
      return false;
    int index = 0;
    // The index check guarantees that the order consecutive poles read by EvaluateSurfaceGrid
    // exist.
    if (BSplCLib::EvalBsplineBasis(0, order, flatKnots, params[i], index, values) != 0 ||
        index < 1 || index + order - 1 > poles)
      return false;
    first[static_cast<std::size_t>(i)] = index;
    for (int k = 0; k < order; ++k)
      basis[static_cast<std::size_t>(i) * order + k] = values(1, k + 1);
  }
  return true;
}
} // namespace

// Evaluates points on a grid of nu by nv parameters, computing the basis functions once for each
// parameter rather than for each point. Periodic surfaces are refused, as the sums below walk
// through consecutive poles without wrapping round. Parameters need not be sorted, but one outside
// the knot range fails the whole grid.
bool QORExchangeModelBSplineKernel::EvaluateSurfaceGrid(const double* us, int nu, const double* vs,
                                                        int nv, double* out) const {
  const Handle(Geom_BSplineSurface)& surface = _data->surface;
  if (surface.IsNull() || !us || !vs || !out || nu < 1 || nv < 1 || surface->IsUPeriodic() ||
      surface->IsVPeriodic())
    return false;
  const int orderU = surface->UDegree() + 1, orderV = surface->VDegree() + 1;
  std::vector<double> basisU, basisV;
  std::vector<int> firstU, firstV;
  try {
    if (!BasisAt(us, nu, orderU, surface->NbUPoles(), surface->UKnotSequence(), basisU, firstU) ||
        !BasisAt(vs, nv, orderV, surface->NbVPoles(), surface->VKnotSequence(), basisV, firstV))
      return false;
    // The poles weighted (x w, y w, z w, w), row by row along u, then for each u the sums
    // along u for every column: each point of the row is then a short sum along v.
    const TColgp_Array2OfPnt& poles = surface->Poles();
    // Null for a surface that is not rational; a weight of 1 then leaves the poles as they are and
    // the final division harmless.
    const TColStd_Array2OfReal* weights = surface->Weights();
    // The length of a column is the number of rows, which is the number of poles along u.
    const int rows = poles.ColLength(), columns = poles.RowLength();
    std::vector<double> weighted(static_cast<std::size_t>(rows) * columns * 4);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const gp_Pnt& pole = poles(poles.LowerRow() + r, poles.LowerCol() + c);
        const double w =
            weights ? (*weights)(weights->LowerRow() + r, weights->LowerCol() + c) : 1.0;
        double* to = &weighted[(static_cast<std::size_t>(r) * columns + c) * 4];
        to[0] = pole.X() * w;
        to[1] = pole.Y() * w;
        to[2] = pole.Z() * w;
        to[3] = w;
      }
    std::vector<double> along(static_cast<std::size_t>(columns) * 4);
    for (int i = 0; i < nu; ++i) {
      // The sums belong to one u and have to start from zero for the next.
      std::fill(along.begin(), along.end(), 0.0);
      for (int a = 0; a < orderU; ++a) {
        const double n = basisU[static_cast<std::size_t>(i) * orderU + a];
        // firstU counts poles from 1, hence the - 1. The a-th basis function weighs the whole row
        // that lies a rows further on.
        const double* row =
            &weighted[static_cast<std::size_t>(firstU[static_cast<std::size_t>(i)] - 1 + a) *
                      columns * 4];
        // For a bicubic surface with 10 columns this costs 4 x 40 products once per u; each point
        // then needs just 4 x 4.
        for (int k = 0; k < columns * 4; ++k)
          along[static_cast<std::size_t>(k)] += n * row[k];
      }
      for (int j = 0; j < nv; ++j) {
        double sum[4] = {0.0, 0.0, 0.0, 0.0};
        for (int b = 0; b < orderV; ++b) {
          const double m = basisV[static_cast<std::size_t>(j) * orderV + b];
          const double* q =
              &along[static_cast<std::size_t>(firstV[static_cast<std::size_t>(j)] - 1 + b) * 4];
          for (int k = 0; k < 4; ++k)
            sum[k] += m * q[k];
        }
        // Catches a zero or NaN weight before the division. Points computed earlier have already
        // been written to out by then, so its content is not usable after false.
        if (!(std::fabs(sum[3]) > 0.0))
          return false;
        // Points of one u lie together: with nv = 5, the point i = 2, j = 1 is number 11 and
        // starts at out[33].
        double* point = out + 3 * (static_cast<std::size_t>(i) * nv + j);
        point[0] = sum[0] / sum[3];
        point[1] = sum[1] / sum[3];
        point[2] = sum[2] / sum[3];
      }
    }
  } catch (const Standard_Failure&) {
    return false;
  }
  return true;
}

// For a kernel that holds a surface neither branch applies and both arguments keep their values,
// so callers should initialise them.
void QORExchangeModelBSplineKernel::CurveRange(double& start, double& end) const {
  if (!_data->curve3d.IsNull()) {
    start = _data->curve3d->FirstParameter();
    end = _data->curve3d->LastParameter();
  } else if (!_data->curve2d.IsNull()) {
    start = _data->curve2d->FirstParameter();
    end = _data->curve2d->LastParameter();
  }
}

void QORExchangeModelBSplineKernel::SurfaceRange(double low[2], double high[2]) const {
  if (_data->surface.IsNull())
    return;
  // Bounds gives both limits of u before those of v, hence the alternation of low and high.
  _data->surface->Bounds(low[0], high[0], low[1], high[1]);
}

bool QORExchangeModelBSplineCurveData::Set(int dimension, int degree, std::vector<double> poles,
                                           std::vector<double> knots, std::vector<double> weights) {
  // Stricter than MakeCurve, which only wants finite weights: zero, negative and NaN are refused
  // here, and an infinite weight fails there.
  for (double w : weights)
    if (!(w > 0.0))
      return false;
  // The kernel is built from the arguments before the swaps below empty them into the members; if
  // it fails, the earlier curve stays complete.
  auto kernel = QORExchangeModelBSplineKernel::MakeCurve(dimension, degree, poles, weights, knots);
  if (!kernel)
    return false;
  _dimension = dimension;
  _degree = degree;
  _poles.swap(poles);
  _knots.swap(knots);
  _weights.swap(weights);
  _kernel = std::move(kernel);
  return true;
}

int QORExchangeModelBSplineCurveData::PoleCount() const {
  return static_cast<int>(_poles.size()) / _dimension;
}

bool QORExchangeModelBSplineCurveData::IsClosed() const {
  if (_poles.empty())
    return false;
  // Compares the first and last pole exactly, with no tolerance and without looking at the
  // weights.
  return std::equal(_poles.begin(), _poles.begin() + _dimension, _poles.end() - _dimension);
}

// Copies the curve into the caller's arrays, whose sizes are given as counts of poles, knots and
// weights; poles must have room for the dimension times the pole count. Sizes are checked before
// anything is written.
HRESULT QORExchangeModelBSplineCurveData::Write(int poleCount, int knotCount, int weightCount,
                                                double* poles, double* knots,
                                                double* weights) const {
  if (!_kernel)
    return E_FAIL;
  const int n = PoleCount();
  // A rational curve insists on a weight array, since dropping the weights would change its shape.
  // For any other curve weights are optional, and an array passed in is filled with 1.
  const bool weightsWanted = IsRational() || weights || weightCount > 0;
  if (!poles || !knots || poleCount < n || knotCount < KnotCount() ||
      (weightsWanted && (!weights || weightCount < n)))
    return E_INVALIDARG;
  std::copy(_poles.begin(), _poles.end(), poles);
  std::copy(_knots.begin(), _knots.end(), knots);
  if (weightsWanted)
    for (int i = 0; i < n; ++i)
      weights[i] = IsRational() ? _weights[static_cast<std::size_t>(i)] : 1.0;
  return S_OK;
}

namespace {

// The written-out form of a kernel curve.
void WriteOut(const Handle(Geom_BSplineCurve) & curve, QORExchangeModelWrittenCurve& out) {
  out.degree = curve->Degree();
  // Emptied first, because the loops below append and the caller may reuse the same object.
  out.poles.clear();
  out.knots.clear();
  out.weights.clear();
  for (int i = 1; i <= curve->NbPoles(); ++i) {
    const gp_Pnt pole = curve->Pole(i);
    out.poles.insert(out.poles.end(), {pole.X(), pole.Y(), pole.Z()});
    if (curve->IsRational())
      out.weights.push_back(curve->Weight(i));
  }
  // The reverse of SplitKnots: each knot is repeated by its multiplicity, so 0 and 1 with 4 and 4
  // give eight knots again.
  for (int k = 1; k <= curve->NbKnots(); ++k)
    out.knots.insert(out.knots.end(), static_cast<std::size_t>(curve->Multiplicity(k)),
                     curve->Knot(k));
}

} // namespace

// With uIso the value fixes u and the curve runs along v; otherwise the roles are swapped.
bool QORExchangeModelBSplineKernel::IsoCurve(bool uIso, double value,
                                             QORExchangeModelWrittenCurve& iso) const {
  if (_data->surface.IsNull() || !std::isfinite(value))
    return false;
  try {
    Handle(Geom_BSplineCurve) curve = Handle(Geom_BSplineCurve)::DownCast(
        uIso ? _data->surface->UIso(value) : _data->surface->VIso(value));
    // DownCast gives null if the kernel answers with another type of curve.
    if (curve.IsNull())
      return false;
    WriteOut(curve, iso);
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}

bool QORExchangeModelBSplineKernel::FitCurve(const std::vector<double>& points,
                                             const std::vector<double>& parameters,
                                             double tolerance, QORExchangeModelWrittenCurve& fit) {
  const int n = static_cast<int>(parameters.size());
  // Points come as three doubles for each parameter, and the negated test also refuses a NaN
  // tolerance.
  if (n < 2 || points.size() != 3 * parameters.size() || !(tolerance > 0))
    return false;
  try {
    TColgp_Array1OfPnt kernelPoints(1, n);
    TColStd_Array1OfReal kernelParameters(1, n);
    for (int i = 0; i < n; ++i) {
      kernelPoints(i + 1) = gp_Pnt(points[3 * i], points[3 * i + 1], points[3 * i + 2]);
      kernelParameters(i + 1) = parameters[static_cast<std::size_t>(i)];
    }
    // The kernel may choose a degree from 3 to 5 and has to keep the curve C2 continuous. It
    // approximates the points within the tolerance rather than passing through them exactly.
    GeomAPI_PointsToBSpline approx(kernelPoints, kernelParameters, 3, 5, GeomAbs_C2, tolerance);
    if (!approx.IsDone())
      return false;
    WriteOut(approx.Curve(), fit);
    return true;
  } catch (const Standard_Failure&) {
    return false;
  }
}
