// Free-form NURBS surface definition.
#include "QORFrFNurbsBipar.h"

#include "QORFrFNurbsKernel.h"

#include "QORError.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFNurbsTools.h"
#include "QORGeoFactory.h"
#include "QORNurbsSurface.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceTools.h"
#include "QORUnicodeString.h"

#include <BSplCLib.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxSurface.hxx>
#include <GeomConvert_BSplineSurfaceKnotSplitting.hxx>
#include <Geom_BezierSurface.hxx>
#include <Geom_ElementarySurface.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace QORSurfaceTools;
using QORFrFNurbsTools::KnotsByArcLength;

namespace {

// Approximation of the kinds without an exact B-spline form.
constexpr int kApproxMaxDegree = 9;
// Together with the highest degree this bounds the effort: a surface that cannot be met within the
// resolution under these limits is refused by SurfacePiece.
constexpr int kApproxMaxSegments = 64;
constexpr GeomAbs_Shape kApproxContinuity = GeomAbs_C1;
// Samples per arc of the boundary comparisons and of the iso-parametric curves whose arc lengths
// are averaged.
constexpr int kSamplesPerArc = 4;
// Samples along the two curves of a ruled surface that tell them apart.
constexpr int kRulingSamples = 16;

using Surface = Handle(Geom_BSplineSurface);

// Handles share their object, so an edit through one shows through the others. Code that edits a
// surface therefore takes a copy first.
Surface CopyOf(const Surface& surface) { return Surface::DownCast(surface->Copy()); }

// Brings a B-spline surface to the clamped, non-periodic form on its own box without changing its
// geometry there (a periodic direction made non-periodic is left unclamped by OpenCASCADE, so the
// surface is then cut to its box).
void Clamp(const Surface& surface) {
  if (surface->IsUPeriodic())
    surface->SetUNotPeriodic();
  if (surface->IsVPeriodic())
    surface->SetVNotPeriodic();
  const int degreeU = surface->UDegree(), degreeV = surface->VDegree();
  // A clamped end has multiplicity degree + 1, for example 4 for degree 3. One end below that is
  // enough to cut the surface to its full bounds, which raises the end knots.
  if (surface->UMultiplicity(1) <= degreeU ||
      surface->UMultiplicity(surface->NbUKnots()) <= degreeU ||
      surface->VMultiplicity(1) <= degreeV ||
      surface->VMultiplicity(surface->NbVKnots()) <= degreeV) {
    double u0, u1, v0, v1;
    surface->Bounds(u0, u1, v0, v1);
    surface->Segment(u0, u1, v0, v1);
  }
}

// Maps the parameters linearly onto [u0, u1] x [v0, v1] (knots move, poles stay).
void MapBox(const Surface& surface, double u0, double u1, double v0, double v1) {
  double a0, a1, b0, b1;
  surface->Bounds(a0, a1, b0, b1);
  // Skipped when the bounds already agree, so that rounding does not disturb the knots.
  if (a0 != u0 || a1 != u1) {
    TColStd_Array1OfReal knots(1, surface->NbUKnots());
    surface->UKnots(knots);
    // Moves the knots in proportion: {0, 1, 4} mapped onto [0, 2] becomes {0, 0.5, 2}.
    BSplCLib::Reparametrize(u0, u1, knots);
    surface->SetUKnots(knots);
  }
  if (b0 != v0 || b1 != v1) {
    TColStd_Array1OfReal knots(1, surface->NbVKnots());
    surface->VKnots(knots);
    BSplCLib::Reparametrize(v0, v1, knots);
    surface->SetVKnots(knots);
  }
}

// Whether the kernel converts the surface exactly.
bool HasExactConversion(const Handle(Geom_Surface) & surface) {
  // Kinds not listed, such as offset surfaces, go straight to the approximation in SurfacePiece.
  return surface->IsKind(STANDARD_TYPE(Geom_ElementarySurface)) ||
         surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfRevolution)) ||
         surface->IsKind(STANDARD_TYPE(Geom_SurfaceOfLinearExtrusion)) ||
         surface->IsKind(STANDARD_TYPE(Geom_BezierSurface));
}

// Whether [low, high] fits a direction of surface: within one period of a periodic direction,
// within the maximal limits of another, by slack.
bool FitsDirection(double low, double high, bool periodic, double period, double maxLow,
                   double maxHigh, double slack) {
  // Only the length counts in a periodic direction: with period 6 the range [4, 9] fits, although
  // it passes the end of the first period.
  if (periodic)
    return high - low <= period + slack;
  return low >= maxLow - slack && high <= maxHigh + slack;
}

// The clamped B-spline of a modeler surface on the modeler box [u0, u1] x [v0, v1].
Surface SurfacePiece(const QORSurface* surface, double u0, double u1, double v0, double v1,
                     const QORTolerance& tolerance) {
  // The piece is cut in kernel parameters, whose axes may be swapped against the modeler's, and is
  // brought to the modeler's axes and box in the last steps. A null result means that no form
  // within the resolution was found.
  const QORSurfaceKernel* kernel = QORKernelOf(surface);
  // The kernel box of the modeler box: the map is axis-wise linear with positive scales.
  const gp_Pnt2d low = kernel->ToKernel(u0, v0), high = kernel->ToKernel(u1, v1);
  double a0 = std::min(low.X(), high.X()), a1 = std::max(low.X(), high.X());
  double b0 = std::min(low.Y(), high.Y()), b1 = std::max(low.Y(), high.Y());
  Surface piece;
  if (Surface bspline = Surface::DownCast(kernel->surface)) {
    piece = CopyOf(bspline);
    double k0, k1, l0, l1;
    piece->Bounds(k0, k1, l0, l1);
    // The caller let the box pass the bounds of a non-periodic direction by the knot tolerance,
    // and span a period and that tolerance in a periodic one: the kernel cuts at most one.
    auto fit = [](double& from, double& to, bool periodic, double first, double last) {
      // The start stays where it is and only the length is cut: with bounds [0, 6] the range [4,
      // 10.0001] becomes [4, 10].
      if (periodic) {
        to = std::min(to, from + (last - first));
        return;
      }
      from = std::max(from, first);
      to = std::min(to, last);
    };
    fit(a0, a1, piece->IsUPeriodic(), k0, k1);
    fit(b0, b1, piece->IsVPeriodic(), l0, l1);
    // A B-spline that is not periodic and is wanted whole is left uncut, so its poles stay exactly
    // as they are.
    if (piece->IsUPeriodic() || piece->IsVPeriodic() || a0 != k0 || a1 != k1 || b0 != l0 ||
        b1 != l1)
      piece->Segment(a0, a1, b0, b1);
  } else {
    // The trim gives unbounded kinds such as planes and cylinders the finite box that conversion
    // needs.
    Handle(Geom_Surface) trimmed =
        new Geom_RectangularTrimmedSurface(kernel->surface, a0, a1, b0, b1);
    if (HasExactConversion(kernel->surface))
      piece = GeomConvert::SurfaceToBSplineSurface(trimmed);
    // Also reached when an exact conversion gave nothing, so the approximation serves as the
    // second attempt.
    if (piece.IsNull()) {
      GeomConvert_ApproxSurface approx(trimmed, tolerance.GetResolution(), kApproxContinuity,
                                       kApproxContinuity, kApproxMaxDegree, kApproxMaxDegree,
                                       kApproxMaxSegments, 0);
      // The comparison is negated so that an error of NaN is refused too.
      if (!approx.HasResult() || !(approx.MaxError() <= tolerance.GetResolution()))
        return Surface();
      piece = approx.Surface();
    }
  }
  Clamp(piece);
  // The exchange has to come before MapBox, whose first range is the modeler's u.
  if (kernel->swapUV)
    piece->ExchangeUV();
  MapBox(piece, u0, u1, v0, v1);
  return piece;
}

// Arc lengths along u of the U arcs: the mean over iso-parametric curves at V knots and between.
std::vector<double> ArcLengthsU(const Surface& surface) {
  // Entry i - 1 of the result belongs to the arc between knots i and i + 1.
  const int nbArcs = surface->NbUKnots() - 1;
  std::vector<double> lengths(nbArcs, 0.0);
  std::vector<double> vs;
  for (int j = 1; j < surface->NbVKnots(); ++j)
    for (int s = 0; s < kSamplesPerArc; ++s)
      vs.push_back(surface->VKnot(j) +
                   (surface->VKnot(j + 1) - surface->VKnot(j)) * s / kSamplesPerArc);
  // The loop above takes the start of each V arc but not its end, so the last knot is added here.
  // Two arcs give 4 + 4 + 1 = 9 curves.
  vs.push_back(surface->VKnot(surface->NbVKnots()));
  for (double v : vs) {
    GeomAdaptor_Curve iso(surface->VIso(v));
    for (int i = 1; i <= nbArcs; ++i)
      lengths[i - 1] +=
          GCPnts_AbscissaPoint::Length(iso, surface->UKnot(i), surface->UKnot(i + 1)) /
          static_cast<double>(vs.size());
  }
  return lengths;
}

// The arc-length reparametrisation along u (see
// QORFrFNurbsMultiForm::NormalReparametrisationForC1); null for a surface of zero length along u.
Surface ReparametrisedAlongU(const Surface& source, double resolution) {
  // The knots between arcs are first raised to full multiplicity, then moved so that the arcs
  // follow their lengths, and finally lowered again where the surface permits it.
  Surface surface = CopyOf(source);
  const int degree = surface->UDegree(), nbKnots = surface->NbUKnots();
  // Noted before the raise, because they set how far each knot may be lowered afterwards.
  std::vector<int> former(nbKnots);
  for (int i = 1; i <= nbKnots; ++i)
    former[i - 1] = surface->UMultiplicity(i);
  // With multiplicity equal to the degree, each arc depends on its own poles only. Moving the
  // knots then changes how fast an arc is traversed but not its shape.
  for (int i = 2; i < nbKnots; ++i)
    surface->IncreaseUMultiplicity(i, degree);
  TColStd_Array1OfReal knots(1, nbKnots);
  if (!KnotsByArcLength(ArcLengthsU(surface), surface->UKnot(1), surface->UKnot(nbKnots),
                        resolution, knots))
    return Surface();
  surface->SetUKnots(knots);
  // From the last inner knot down, so that a knot that disappears does not shift the indices still
  // to be visited.
  for (int i = nbKnots - 1; i >= 2; --i) {
    // Aims at the former multiplicity, or at degree - 1 if the knot was already full. For degree
    // 3, a former 1 tries 1 and then 2, and a former 3 tries 2. When no attempt succeeds, the knot
    // keeps the full multiplicity.
    const int lowest = former[i - 1] < degree ? former[i - 1] : degree - 1;
    for (int multiplicity = std::max(lowest, 0); multiplicity < degree; ++multiplicity) {
      Surface trial = CopyOf(surface);
      // The kernel reports success only if the surface moves by no more than the resolution; only
      // then does the trial copy take the place of the surface.
      if (trial->RemoveUKnot(i, multiplicity, resolution)) {
        surface = trial;
        break;
      }
    }
  }
  return surface;
}

// The same along v, through the exchange of the parameters (exact).
Surface ReparametrisedAlongV(const Surface& source, double resolution) {
  Surface exchanged = CopyOf(source);
  exchanged->ExchangeUV();
  Surface done = ReparametrisedAlongU(exchanged, resolution);
  if (!done.IsNull())
    done->ExchangeUV();
  return done;
}

// The kernel knots of a knot vector.
void KernelKnots(const QORKnotVector& knots, TColStd_Array1OfReal& values,
                 TColStd_Array1OfInteger& multiplicities) {
  // The arrays have to start at 1 and hold as many entries as there are knots, as SurfaceOfRows
  // sizes them.
  for (int i = 1; i <= knots.GetNumberOfKnots(); ++i) {
    values(i) = knots.GetKnotValue(i);
    multiplicities(i) = knots.GetKnotMultiplicity(i);
  }
}

// The surface whose row j (poles (i, j), i along u) is curve indexes[j - 1] of form, on knotsV
// (degree and periodicity included).
Surface SurfaceOfRows(const QORFrFNurbsMultiForm& form, const std::vector<int>& indexes,
                      const QORKnotVector& knotsV) {
  const QORKnotVector knotsU = form.GetKnotVector();
  // The number of rows must equal the number of poles that knotsV calls for; both constructors
  // that come here see to it.
  const int nbU = form.GetNumberOfPoles(), nbV = static_cast<int>(indexes.size());
  TColgp_Array2OfPnt poles(1, nbU, 1, nbV);
  TColStd_Array2OfReal weights(1, nbU, 1, nbV);
  for (int i = 1; i <= nbU; ++i)
    for (int j = 1; j <= nbV; ++j) {
      double x, y, z;
      // Homogeneous coordinates are not involved: the pole's position and its weight are read
      // separately and passed on as such.
      form.GetPole(i, x, y, z, indexes[j - 1]);
      poles(i, j) = gp_Pnt(x, y, z);
      weights(i, j) = form.GetWeight(i, indexes[j - 1]);
    }
  TColStd_Array1OfReal valuesU(1, knotsU.GetNumberOfKnots()), valuesV(1, knotsV.GetNumberOfKnots());
  TColStd_Array1OfInteger multsU(1, knotsU.GetNumberOfKnots()),
      multsV(1, knotsV.GetNumberOfKnots());
  KernelKnots(knotsU, valuesU, multsU);
  KernelKnots(knotsV, valuesV, multsV);
  // Built as non-periodic in u and with the periodicity of knotsV in v; the Clamp that follows
  // turns a periodic v into the clamped form that Data requires.
  Surface surface =
      new Geom_BSplineSurface(poles, weights, valuesU, valuesV, multsU, multsV, knotsU.GetDegree(),
                              knotsV.GetDegree(), Standard_False, knotsV.IsPeriodic());
  Clamp(surface);
  return surface;
}

// Parameters at the knots of a direction and kSamplesPerArc - 1 between each two.
std::vector<double> SampleParameters(const Surface& surface, bool alongU) {
  const int nbKnots = alongU ? surface->NbUKnots() : surface->NbVKnots();
  std::vector<double> samples;
  for (int i = 1; i < nbKnots; ++i) {
    const double a = alongU ? surface->UKnot(i) : surface->VKnot(i);
    const double b = alongU ? surface->UKnot(i + 1) : surface->VKnot(i + 1);
    // A span [0, 1] gives 0, 0.25, 0.5 and 0.75. Its end is the start of the next span or the
    // value added after the loop, so no knot is sampled twice.
    for (int s = 0; s < kSamplesPerArc; ++s)
      samples.push_back(a + (b - a) * s / kSamplesPerArc);
  }
  samples.push_back(alongU ? surface->UKnot(nbKnots) : surface->VKnot(nbKnots));
  return samples;
}

} // namespace

struct QORFrFNurbsBipar::Data {
  /// Clamped and non-periodic; null when invalid.
  Surface surface;
  // Its knot tolerance is the slack for parameter ranges, and its resolution is the distance
  // allowed when the surface is approximated or its knots are removed.
  QORTolerance tolerance;
};

// Leaves the surface null, so the bipar is invalid until a surface is assigned to it.
QORFrFNurbsBipar::QORFrFNurbsBipar() : _data(std::make_unique<Data>()) {}

QORFrFNurbsBipar::QORFrFNurbsBipar(QORSoftwareConfiguration*, const QORKnotVector& knotsU,
                                   const QORKnotVector& knotsV, const QORMathPoint* poles,
                                   const double* weights, int nbPolesU, int nbPolesV,
                                   const QORTolerance& tolerance)
    : _data(std::make_unique<Data>()) {
  _data->tolerance = tolerance;
  // When the data do not make a surface, the handle stays null and the bipar is invalid; IsValid
  // tells the caller.
  _data->surface = Guard(Surface(), [&] {
    Surface surface = MakeBSplineSurface(knotsU, knotsV, poles, weights, nbPolesU, nbPolesV);
    if (!surface.IsNull())
      Clamp(surface);
    return surface;
  });
}

QORFrFNurbsBipar::QORFrFNurbsBipar(QORSoftwareConfiguration*, const QORSurface* surface,
                                   const QORSurLimits* limits, const QORTolerance& tolerance)
    : _data(std::make_unique<Data>()) {
  _data->tolerance = tolerance;
  const QORSurfaceKernel* kernel = QORKernelOf(surface);
  if (!kernel || kernel->surface.IsNull())
    return;
  // Without explicit limits the surface's current limits are used, not its maximal ones.
  const QORSurLimits box = limits ? *limits : surface->GetLimits();
  double u0, v0, u1, v1;
  box.GetExtremities(u0, v0, u1, v1);
  // The box must be finite and rising in both directions, since SurfacePiece maps the knots onto
  // it from low to high.
  if (box.IsEmpty() || !AllFinite({u0, v0, u1, v1}) || !(u0 < u1) || !(v0 < v1))
    return;
  const QORSurLimits max = surface->GetMaxLimits();
  // Lets a box pass the limits by a rounding error; for B-splines SurfacePiece trims off the
  // excess before it cuts.
  const double slack = tolerance.GetKnotTolerance();
  if (max.IsEmpty() ||
      !FitsDirection(u0, u1, surface->IsPeriodicU(), surface->GetPeriodU(), max.GetLowU(),
                     max.GetHighU(), slack) ||
      !FitsDirection(v0, v1, surface->IsPeriodicV(), surface->GetPeriodV(), max.GetLowV(),
                     max.GetHighV(), slack))
    return;
  _data->surface =
      Guard(Surface(), [&] { return SurfacePiece(surface, u0, u1, v0, v1, tolerance); });
}

QORFrFNurbsBipar::QORFrFNurbsBipar(const QORFrFNurbsMultiForm& form, int first, int second,
                                   const QORTolerance& tolerance)
    : _data(std::make_unique<Data>()) {
  _data->tolerance = tolerance;
  const int nbCurves = form.GetNumberOfCurves();
  // Needs two different curves of a valid 3-D form, numbered from 1.
  if (!form.IsValid() || form.GetDimension() != 3 || first < 1 || first > nbCurves || second < 1 ||
      second > nbCurves || first == second)
    return;
  // Curves that coincide would give a surface reduced to a curve.
  const QORCrvLimits range = form.GetLimits();
  bool apart = false;
  // Compares the curves at 17 evenly spaced parameters. One pair farther apart than the resolution
  // is enough and ends the loop.
  for (int s = 0; s <= kRulingSamples && !apart; ++s) {
    const double t = range.GetStart() + (range.GetEnd() - range.GetStart()) * s / kRulingSamples;
    apart =
        form.Evaluate(t, first).DistanceTo(form.Evaluate(t, second)) > tolerance.GetResolution();
  }
  if (!apart)
    return;
  const double knots[2] = {0.0, 1.0};
  const int multiplicities[2] = {2, 2};
  // Degree 1 with both knots doubled has two poles, so the first curve lies at v = 0, the second
  // at v = 1, and straight lines join them.
  const QORKnotVector linear(1, false, 2, knots, multiplicities);
  _data->surface = Guard(Surface(), [&] { return SurfaceOfRows(form, {first, second}, linear); });
}

QORFrFNurbsBipar::QORFrFNurbsBipar(QORSoftwareConfiguration*, const QORFrFNurbsMultiForm& profiles,
                                   const QORKnotVector& knotsV, int, const QORTolerance& tolerance)
    : _data(std::make_unique<Data>()) {
  _data->tolerance = tolerance;
  const int nbCurves = profiles.GetNumberOfCurves();
  // Each profile becomes one row of poles, so there must be exactly as many profiles as knotsV has
  // control points. As the rows are poles, the surface need not pass through the inner profiles.
  if (!profiles.IsValid() || profiles.GetDimension() != 3 || !knotsV.IsValid() ||
      knotsV.GetNumberOfControlPoints() != nbCurves)
    return;
  std::vector<int> indexes(nbCurves);
  for (int j = 0; j < nbCurves; ++j)
    indexes[j] = j + 1;
  _data->surface = Guard(Surface(), [&] { return SurfaceOfRows(profiles, indexes, knotsV); });
}

QORFrFNurbsBipar::QORFrFNurbsBipar(const QORFrFNurbsBipar& other)
    : _data(std::make_unique<Data>(*other._data)) {
  // The kernel surface is edited in place: each bipar has its own.
  if (!_data->surface.IsNull())
    _data->surface = CopyOf(_data->surface);
}

QORFrFNurbsBipar& QORFrFNurbsBipar::operator=(const QORFrFNurbsBipar& other) {
  if (this == &other)
    return *this;
  _data->tolerance = other._data->tolerance;
  // An invalid source makes this bipar invalid as well; a valid one is copied so that the two can
  // be edited apart.
  _data->surface = other.IsValid() ? CopyOf(other._data->surface) : Surface();
  return *this;
}

QORFrFNurbsBipar::~QORFrFNurbsBipar() = default;

bool QORFrFNurbsBipar::IsValid() const { return !_data->surface.IsNull(); }

// One rational direction is enough for the weights to matter.
bool QORFrFNurbsBipar::IsRational() const {
  return IsValid() && (_data->surface->IsURational() || _data->surface->IsVRational());
}

QORKnotVector QORFrFNurbsBipar::GetKnotVectorU() const {
  return KnotVectorOf(_data->surface, true);
}

QORKnotVector QORFrFNurbsBipar::GetKnotVectorV() const {
  return KnotVectorOf(_data->surface, false);
}

int QORFrFNurbsBipar::GetNumberOfPolesU() const {
  return IsValid() ? _data->surface->NbUPoles() : 0;
}

int QORFrFNurbsBipar::GetNumberOfPolesV() const {
  return IsValid() ? _data->surface->NbVPoles() : 0;
}

// Indices count from 1. An invalid bipar has pole counts of 0, so the range check covers it as
// well and gives NaN.
QORMathPoint QORFrFNurbsBipar::GetPole(int i, int j) const {
  if (i < 1 || i > GetNumberOfPolesU() || j < 1 || j > GetNumberOfPolesV())
    return NaNPoint();
  return FromGp(_data->surface->Pole(i, j));
}

double QORFrFNurbsBipar::GetWeight(int i, int j) const {
  if (i < 1 || i > GetNumberOfPolesU() || j < 1 || j > GetNumberOfPolesV())
    return kNaN;
  return _data->surface->Weight(i, j);
}

QORSurLimits QORFrFNurbsBipar::GetLimits() const {
  if (!IsValid())
    return QORSurLimits();
  double u0, u1, v0, v1;
  _data->surface->Bounds(u0, u1, v0, v1);
  return QORSurLimits(u0, v0, u1, v1);
}

QORMathPoint QORFrFNurbsBipar::Evaluate(double u, double v) const {
  // Parameters that are not finite are stopped here and do not reach the kernel.
  if (!IsValid() || !std::isfinite(u) || !std::isfinite(v))
    return NaNPoint();
  return Guard(NaNPoint(), [&] { return FromGp(_data->surface->Value(u, v)); });
}

bool QORFrFNurbsBipar::IsClosedU(double tolerance) const {
  // Written so that NaN is refused along with negative values; 0 asks for borders that coincide
  // exactly.
  if (!IsValid() || !(tolerance >= 0))
    return false;
  double u0, u1, v0, v1;
  _data->surface->Bounds(u0, u1, v0, v1);
  // The borders at u0 and u1 are compared at samples along v, and the first gap above the
  // tolerance settles the answer.
  for (double v : SampleParameters(_data->surface, false))
    if (!(_data->surface->Value(u0, v).Distance(_data->surface->Value(u1, v)) <= tolerance))
      return false;
  return true;
}

bool QORFrFNurbsBipar::IsClosedV(double tolerance) const {
  if (!IsValid() || !(tolerance >= 0))
    return false;
  double u0, u1, v0, v1;
  _data->surface->Bounds(u0, u1, v0, v1);
  // The samples run along u here, since the borders compared are those at v0 and v1.
  for (double u : SampleParameters(_data->surface, true))
    if (!(_data->surface->Value(u, v0).Distance(_data->surface->Value(u, v1)) <= tolerance))
      return false;
  return true;
}

// Throws, so the methods that call it use the surface afterwards without a second check.
void QORFrFNurbsBipar::RaiseInvalid(const char* operation) const {
  const QORUnicodeString text =
      QORUnicodeString("free-form NURBS surface: ") + operation + " on a surface that was not made";
  auto* error = new QORError(kInvalidBiparError, "QORGeometricModeler", text.ConvertToChar());
  error->Throw("QORFrFNurbsBipar", __LINE__);
}

bool QORFrFNurbsBipar::Restrict(double u0, double u1, double v0, double v1) {
  if (!IsValid())
    RaiseInvalid("Restrict");
  if (!AllFinite({u0, u1, v0, v1}))
    return false;
  double a0, a1, b0, b1;
  _data->surface->Bounds(a0, a1, b0, b1);
  const double slack = _data->tolerance.GetKnotTolerance();
  // The bounds may be given in either order.
  double uLow = std::min(u0, u1), uHigh = std::max(u0, u1);
  double vLow = std::min(v0, v1), vHigh = std::max(v0, v1);
  // An excess within the slack is accepted and clipped below. With bounds [0, 1] and a slack of
  // 0.001, [-0.0005, 0.5] becomes [0, 0.5], while [-0.01, 0.5] is refused.
  if (uLow < a0 - slack || uHigh > a1 + slack || vLow < b0 - slack || vHigh > b1 + slack)
    return false;
  uLow = std::max(uLow, a0);
  uHigh = std::min(uHigh, a1);
  vLow = std::max(vLow, b0);
  vHigh = std::min(vHigh, b1);
  // Tested after the clipping, which can shrink a range: what is left must be wider than the slack
  // in both directions.
  if (!(uHigh - uLow > slack) || !(vHigh - vLow > slack))
    return false;
  // Exact comparison works because the clipping takes over the bounds themselves. The whole
  // surface needs no cut.
  if (uLow == a0 && uHigh == a1 && vLow == b0 && vHigh == b1)
    return true;
  // The cut is made on a copy, so a failure leaves the bipar as it was.
  Surface piece = Guard(Surface(), [&] {
    Surface surface = CopyOf(_data->surface);
    surface->Segment(uLow, uHigh, vLow, vHigh);
    return surface;
  });
  if (piece.IsNull())
    return false;
  _data->surface = piece;
  return true;
}

bool QORFrFNurbsBipar::NormalReparametrisationForC1(int flagU, int flagV) {
  if (!IsValid())
    RaiseInvalid("NormalReparametrisationForC1");
  // Other flag values are refused rather than read as true.
  if ((flagU != 0 && flagU != 1) || (flagV != 0 && flagV != 1))
    return false;
  const double resolution = _data->tolerance.GetResolution();
  Surface result = Guard(Surface(), [&] {
    Surface surface = _data->surface;
    // A direction flagged already C1 is left alone.
    if (flagU == 0)
      surface = ReparametrisedAlongU(surface, resolution);
    // The v pass starts from the result of the u pass, and is left out when that one failed. Both
    // passes work on copies, so the bipar's surface is replaced only once everything has
    // succeeded.
    if (!surface.IsNull() && flagV == 0)
      surface = ReparametrisedAlongV(surface, resolution);
    return surface;
  });
  // Null comes from a direction along which no new knots could be placed, for example when the
  // surface has no length there.
  if (result.IsNull())
    return false;
  _data->surface = result;
  return true;
}

QORNurbsSurface* QORFrFNurbsBipar::CreateNurbsSurface(QORGeoFactory* container) const {
  if (!container || !IsValid())
    return nullptr;
  const Surface& surface = _data->surface;
  const int nbU = surface->NbUPoles(), nbV = surface->NbVPoles();
  std::vector<QORMathPoint> poles;
  std::vector<double> weights;
  poles.reserve(static_cast<std::size_t>(nbU) * nbV);
  weights.reserve(static_cast<std::size_t>(nbU) * nbV);
  // The second index runs fastest: pole (i, j) is stored at (i - 1) * nbV + (j - 1), so with nbV =
  // 4 pole (2, 1) is entry 4. The weights follow the same order.
  for (int i = 1; i <= nbU; ++i)
    for (int j = 1; j <= nbV; ++j) {
      poles.push_back(FromGp(surface->Pole(i, j)));
      weights.push_back(surface->Weight(i, j));
    }
  // A null weight array hands the surface over as polynomial rather than as rational with equal
  // weights.
  return container->CreateNurbsSurface(GetKnotVectorU(), GetKnotVectorV(), poles.data(),
                                       IsRational() ? weights.data() : nullptr, nbU, nbV);
}

void QORFrFNurbsBipar::ExchangeUV() {
  if (!IsValid())
    RaiseInvalid("ExchangeUV");
  // Edited in place, which is possible because copying and assigning a bipar give it a surface of
  // its own.
  _data->surface->ExchangeUV();
}

// The result is the deviation in units of the tolerance: a change of 0.002 under a tolerance of
// 0.01 gives 0.2. A tolerance that is not positive and finite, or a stages value other than 0 or
// 1, gives -2 and changes nothing.
double QORFrFNurbsBipar::OptimiseContinuities(double tolerance, int stages, int, void*, int, int,
                                              void*, int) {
  if (!IsValid())
    RaiseInvalid("OptimiseContinuities");
  if (!(tolerance > 0) || !std::isfinite(tolerance) || (stages != 0 && stages != 1))
    return -2.0;
  const Surface before = _data->surface;
  // The work is done on a copy, so that before still shows the old surface when the deviation is
  // measured.
  Surface surface = CopyOf(before);
  QORFrFNurbsKernel::RaiseContinuity(surface, tolerance, false, stages == 1);
  _data->surface = surface;
  return QORFrFNurbsKernel::Deviation(before, surface) / tolerance;
}

// Cuts the surface at the knots whose continuity is below the one asked for and hands back a table
// of nbU by nbV new bipars. The table, its rows and the bipars are allocated here and are not
// kept, so they pass to the caller. The result is 0 on success, 1 for an invalid bipar, 2 for a
// negative continuity and 3 when the cutting fails; in those last cases the counts are 0 and
// pieces is null.
int QORFrFNurbsBipar::ConvertToContinuousNurbsBipares(int continuityU, int continuityV, int& nbU,
                                                      int& nbV, QORFrFNurbsBipar***& pieces,
                                                      int* indexU, int* indexV, int isNearlyC2,
                                                      int, int, void*, void*, int) const {
  nbU = nbV = 0;
  pieces = nullptr;
  if (!IsValid())
    return 1;
  if (continuityU < 0 || continuityV < 0)
    return 2;
  const double resolution = _data->tolerance.GetResolution();
  // The splits are knot indices and mean something only for the surface they were found on, so the
  // two travel together.
  struct Cut {
    Surface surface;
    std::vector<int> splitsU, splitsV;
  };
  Cut cut = Guard(Cut(), [&] {
    Cut made;
    made.surface = CopyOf(_data->surface);
    Surface& surface = made.surface;
    if (isNearlyC2 == 1) {
      // From the last knot down; the lowering never removes a knot (the target is at least 1),
      // so the indices handed back are those of this surface.
      const int targetU = surface->UDegree() - continuityU;
      // A knot of multiplicity m leaves continuity degree - m, so the target is degree -
      // continuityU. For degree 5 and C2 it is 3, and a knot of multiplicity 5 tries 3 and then 4,
      // taking the first that stays within the resolution. A target below 1 skips the loop.
      for (int i = surface->NbUKnots() - 1; i >= 2 && targetU >= 1; --i)
        for (int m = targetU; m < surface->UMultiplicity(i); ++m) {
          Surface trial = CopyOf(surface);
          if (trial->RemoveUKnot(i, m, resolution)) {
            surface = trial;
            break;
          }
        }
      const int targetV = surface->VDegree() - continuityV;
      // Continues on the surface that the u pass left, with the same rule.
      for (int j = surface->NbVKnots() - 1; j >= 2 && targetV >= 1; --j)
        for (int m = targetV; m < surface->VMultiplicity(j); ++m) {
          Surface trial = CopyOf(surface);
          if (trial->RemoveVKnot(j, m, resolution)) {
            surface = trial;
            break;
          }
        }
    }
    // The split lists include the first and last knot, so a surface that is continuous enough has
    // two values in each direction and comes back as one piece.
    GeomConvert_BSplineSurfaceKnotSplitting splitting(surface, continuityU, continuityV);
    for (int i = 1; i <= splitting.NbUSplits(); ++i)
      made.splitsU.push_back(splitting.USplitValue(i));
    for (int j = 1; j <= splitting.NbVSplits(); ++j)
      made.splitsV.push_back(splitting.VSplitValue(j));
    return made;
  });
  // Two values are the least that bound a piece.
  if (cut.surface.IsNull() || cut.splitsU.size() < 2 || cut.splitsV.size() < 2)
    return 3;
  const int countU = static_cast<int>(cut.splitsU.size()) - 1;
  const int countV = static_cast<int>(cut.splitsV.size()) - 1;
  std::vector<Surface> patches = Guard(std::vector<Surface>(), [&] {
    std::vector<Surface> made;
    for (int i = 0; i < countU; ++i)
      for (int j = 0; j < countV; ++j) {
        // Each patch starts from a fresh copy, because Segment discards everything outside its
        // box.
        Surface patch = CopyOf(cut.surface);
        patch->Segment(cut.surface->UKnot(cut.splitsU[i]), cut.surface->UKnot(cut.splitsU[i + 1]),
                       cut.surface->VKnot(cut.splitsV[j]), cut.surface->VKnot(cut.splitsV[j + 1]));
        made.push_back(patch);
      }
    return made;
  });
  // Checked before the tables are allocated, so that this failure leaves pieces null.
  if (patches.size() != static_cast<std::size_t>(countU) * countV)
    return 3;
  pieces = new QORFrFNurbsBipar**[countU];
  for (int i = 0; i < countU; ++i) {
    pieces[i] = new QORFrFNurbsBipar*[countV];
    for (int j = 0; j < countV; ++j) {
      auto* piece = new QORFrFNurbsBipar();
      // Follows the order in which the patches were added: with countV = 3, patch (1, 2) is entry
      // 5.
      piece->_data->surface = patches[static_cast<std::size_t>(i) * countV + j];
      piece->_data->tolerance = _data->tolerance;
      pieces[i][j] = piece;
    }
  }
  // The kernel counts knots from 1, the tables from 0.
  for (int k = 0; indexU && k + 1 < countU; ++k)
    indexU[k] = cut.splitsU[k + 1] - 1;
  // Only inner splits are written, so a given array needs countV - 1 entries and a null one is
  // skipped. Splits {1, 3, 6} give the single entry 2.
  for (int k = 0; indexV && k + 1 < countV; ++k)
    indexV[k] = cut.splitsV[k + 1] - 1;
  nbU = countU;
  nbV = countV;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Kernel view.

const Handle(Geom_BSplineSurface) & QORFrFNurbsKernel::SurfaceOf(const QORFrFNurbsBipar& bipar) {
  return bipar._data->surface;
}

const QORTolerance& QORFrFNurbsKernel::ToleranceOf(const QORFrFNurbsBipar& bipar) {
  return bipar._data->tolerance;
}

// The caller receives a new bipar with its own clamped copy, so the surface passed in is not
// altered. A null surface gives an invalid bipar that still carries the tolerance.
QORFrFNurbsBipar* QORFrFNurbsKernel::NewBipar(const Handle(Geom_BSplineSurface) & surface,
                                              const QORTolerance& tolerance) {
  auto* bipar = new QORFrFNurbsBipar;
  bipar->_data->tolerance = tolerance;
  if (!surface.IsNull()) {
    Surface copy = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
    Clamp(copy);
    bipar->_data->surface = copy;
  }
  return bipar;
}
