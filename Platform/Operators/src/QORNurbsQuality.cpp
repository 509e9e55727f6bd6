// Quality check of free-form NURBS definitions, on the kernel B-splines they hold.
#include "QORNurbsQuality.h"

#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsKernel.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORGeoFactory.h"
#include "QORTolerance.h"

#include <GeomLib_CheckBSplineCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array2OfPnt.hxx>
#include <gp_Vec.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

// Counts defects in B-spline curves or in one B-spline surface, and repairs some of them on a
// copy. The two creation functions at the end deep-copy the geometry into a Definition, and
// AddCheck and AddCorrection queue requests that RunOperator and RunCorrection then work through.
// A check goes through Findings, which branches to the curve or the surface finders, and leaves
// one error or warning entry per defect. A correction uses the same finders before and after it
// acts, so its diagnostic is the drop in the count. A new object is built only when some
// correction changed the copy.
QOR_IMPLEMENT_CLASS(QORNurbsQuality, QORClassPlain, QOROperator, QORNullLateType, "Operators")

using Curve = Handle(Geom_BSplineCurve);
using Surface = Handle(Geom_BSplineSurface);

// Holds either curves or a surface, as isSurface tells; the finders and corrections read only the
// member that matches. The curves are taken as components over one parameter range, with knot
// indices read from the first, so the vector must not be empty when a check or correction runs.
struct QORNurbsQuality::Definition {
  bool isSurface = false;
  // Handed on to NewMultiForm when corrected curves are turned back into a form; it stays 0 for a
  // surface.
  int dimension = 0;
  std::vector<Curve> curves;
  Surface surface;
  QORTolerance tolerance;

  // Copying a handle would only share the geometry, and CloseEnds moves poles in place, so each
  // curve and the surface is cloned through the kernel's Copy. The result can be corrected, or
  // abandoned halfway after an exception, without touching the source.
  std::unique_ptr<Definition> Copy() const {
    auto copy = std::make_unique<Definition>();
    copy->isSurface = isSurface;
    copy->dimension = dimension;
    for (const Curve& curve : curves)
      copy->curves.push_back(Handle(Geom_BSplineCurve)::DownCast(curve->Copy()));
    // The surface handle is null in a curve definition, and calling Copy through a null handle
    // would fail.
    if (!surface.IsNull())
      copy->surface = Handle(Geom_BSplineSurface)::DownCast(surface->Copy());
    copy->tolerance = tolerance;
    return copy;
  }
};

namespace {

// Samples per arc where a length is measured: thorough check, final pass.
constexpr int kThoroughSamples = 10;
// Used for checks whose mode is not 1; corrections use the thorough count.
constexpr int kFinalSamples = 3;
// The kernel's end check flags an end whose first control segment makes, with the chord to the
// third pole, an angle whose cosine is below -1 + this value: 1 flags a segment turned back by more
// than a right angle.
constexpr double kTurnedBack = 1.0;
// Parameter lines of a surface on which its arcs and knots are looked at.
constexpr int kSurfaceLines = 5;

// The tolerances one check runs with.
struct Bounds {
  // A distance in model space, while knot is a difference of parameters and angular an angle in
  // radians. Only resolution is replaced by the tolerance given with a check.
  double resolution;
  double knot;
  double angular;
  int samples;
};

// --- Curves ----------------------------------------------------------------------------------

int CloseKnots(const TColStd_Array1OfReal& knots, double tolerance) {
  // Counts pairs of neighbours, not knots: with tolerance 0.01, the knots 0, 0.5, 0.505, 0.509, 1
  // give 2. A spacing equal to the tolerance is not counted.
  int found = 0;
  for (int i = knots.Lower(); i < knots.Upper(); ++i)
    if (knots(i + 1) - knots(i) < tolerance)
      ++found;
  return found;
}

TColStd_Array1OfReal KnotsOf(const Curve& curve) {
  TColStd_Array1OfReal knots(1, curve->NbKnots());
  curve->Knots(knots);
  return knots;
}

// The points count as collapsed when each lies within resolution of their mean, so their spread
// can reach twice the resolution. An empty list is not collapsed, and the negated comparison makes
// a NaN distance count as not collapsed.
bool Collapsed(const std::vector<gp_Pnt>& points, double resolution) {
  if (points.empty())
    return false;
  gp_XYZ centre(0, 0, 0);
  for (const gp_Pnt& p : points)
    centre += p.XYZ();
  centre /= static_cast<double>(points.size());
  for (const gp_Pnt& p : points)
    if (!(p.Distance(gp_Pnt(centre)) <= resolution))
      return false;
  return true;
}

std::vector<gp_Pnt> PolesOf(const Curve& curve) {
  std::vector<gp_Pnt> poles;
  for (int i = 1; i <= curve->NbPoles(); ++i)
    poles.push_back(curve->Pole(i));
  return poles;
}

// The first and last control segments: too short, or turned back (the kernel's end check).
int BadEndTangents(const Curve& curve, const Bounds& bounds) {
  // With fewer than three poles there is no third pole to form the chord the end check needs, so
  // such a curve has no finding, even when its single segment is short.
  const int n = curve->NbPoles();
  if (n < 3)
    return 0;
  bool first = curve->Pole(1).Distance(curve->Pole(2)) < bounds.resolution;
  bool last = curve->Pole(n - 1).Distance(curve->Pole(n)) < bounds.resolution;
  Standard_Boolean turnedFirst = Standard_False, turnedLast = Standard_False;
  GeomLib_CheckBSplineCurve check(curve, bounds.resolution, kTurnedBack);
  check.NeedTangentFix(turnedFirst, turnedLast);
  // The two tests are joined per end, so an end that is both short and turned back counts once and
  // the result lies between 0 and 2.
  first = first || turnedFirst;
  last = last || turnedLast;
  return (first ? 1 : 0) + (last ? 1 : 0);
}

// True only for a gap above the kernel's confusion distance and up to resolution: ends further
// apart are taken as open, and ends closer together as already closed. If resolution is not above
// the confusion distance, nothing can match.
bool MismatchedEnds(const gp_Pnt& a, const gp_Pnt& b, double resolution) {
  const double gap = a.Distance(b);
  return gap <= resolution && gap > Precision::Confusion();
}

// Each weight that is not positive, NaN included, is one finding, and a too large ratio among the
// remaining weights adds one more. For 1, 0, 4 the zero counts once and the ratio tested is 4 / 1,
// since a zero kept in low would spoil the division.
int BadWeights(const std::vector<double>& weights) {
  int found = 0;
  double low = HUGE_VAL, high = 0.0;
  for (double w : weights) {
    if (!(w > 0.0)) {
      ++found;
      continue;
    }
    low = std::min(low, w);
    high = std::max(high, w);
  }
  // When no weight was positive, or the list is empty, high is still 0 and the ratio is skipped.
  if (high > 0.0 && high / low > QORNurbsQuality::kMaxWeightRatio)
    ++found;
  return found;
}

// Empty for a non-rational curve, which BadWeights then reports as 0 findings.
std::vector<double> WeightsOf(const Curve& curve) {
  std::vector<double> weights;
  if (curve->IsRational())
    for (int i = 1; i <= curve->NbPoles(); ++i)
      weights.push_back(curve->Weight(i));
  return weights;
}

// Length of the curve's image over [a, b], as a polyline of samples.
double SampledLength(const Curve& curve, double a, double b, int samples) {
  // The sum of chords cannot exceed the true arc length, and more samples bring it closer. For a =
  // 0, b = 1 and 10 samples, the points lie at 0, 0.1, 0.2 and so on to 1.
  double length = 0.0;
  gp_Pnt previous = curve->Value(a);
  for (int s = 1; s <= samples; ++s) {
    const gp_Pnt next = curve->Value(a + (b - a) * s / samples);
    length += previous.Distance(next);
    previous = next;
  }
  return length;
}

// Whether span i (knots i and i + 1) is long in parameter and short in space on every curve.
bool DegenerateSpan(const std::vector<Curve>& curves, int i, const Bounds& bounds) {
  const Curve& reference = curves.front();
  const double a = reference->Knot(i), b = reference->Knot(i + 1);
  if (b - a < bounds.knot)
    return false; // close knots are a finding of their own
  // The span counts only if it is short on all curves, because one curve that still moves there
  // keeps the parameter range meaningful. The other curves are measured over the first curve's
  // knot values, not over their own.
  for (const Curve& curve : curves)
    if (!(SampledLength(curve, a, b, bounds.samples) < bounds.resolution))
      return false;
  return true;
}

// The tangents on either side of interior knot i.
bool Kinked(const Curve& curve, int i, double angular) {
  // LocalD1 evaluates at u with the polynomial of the given span, so the two calls give the left
  // and right derivatives even though the parameter is the same. This needs a knot on both sides,
  // hence i from 2 to the knot count minus 1.
  gp_Pnt p;
  gp_Vec before, after;
  const double u = curve->Knot(i);
  curve->LocalD1(u, i - 1, i, p, before);
  curve->LocalD1(u, i, i + 1, p, after);
  // The angle to a null vector is undefined and the kernel raises an exception for it, so a
  // vanishing tangent on either side is reported as no kink.
  if (before.Magnitude() <= gp::Resolution() || after.Magnitude() <= gp::Resolution())
    return false;
  // Only direction matters, not speed: (1, 0, 0) against (3, 0, 0) gives 0. Against (1, 0.1, 0)
  // the angle is about 0.0997, a kink for a tolerance of 0.05 but not for 0.1.
  return before.Angle(after) > angular;
}

// A multiplicity above the degree no longer guarantees continuity, so it counts without measuring.
// Otherwise the positions computed from the left and the right span are compared; i must be an
// interior knot, as in Kinked.
bool Broken(const Curve& curve, int i, double resolution) {
  if (curve->Multiplicity(i) > curve->Degree())
    return true;
  const double u = curve->Knot(i);
  return curve->LocalValue(u, i - 1, i).Distance(curve->LocalValue(u, i, i + 1)) > resolution;
}

// What one finding stands for depends on the type. Close knots, degenerate arcs, breaks and kinks
// are counted per knot or span, whatever the number of curves, while the other types add up over
// the curves. An unknown type gives 0.
int CurveFindings(const std::vector<Curve>& curves, int type, const Bounds& bounds) {
  const Curve& reference = curves.front();
  const int nbKnots = reference->NbKnots();
  int found = 0;
  switch (type) {
  case QORNurbsCloseKnots:
    return CloseKnots(KnotsOf(reference), bounds.knot);
  case QORNurbsCollapsed:
    for (const Curve& curve : curves)
      found += Collapsed(PolesOf(curve), bounds.resolution) ? 1 : 0;
    return found;
  case QORNurbsBadEndTangent:
    for (const Curve& curve : curves)
      found += BadEndTangents(curve, bounds);
    return found;
  case QORNurbsClosureMismatch:
    for (const Curve& curve : curves)
      found += MismatchedEnds(curve->Pole(1), curve->Pole(curve->NbPoles()), bounds.resolution);
    return found;
  case QORNurbsBadWeights:
    for (const Curve& curve : curves)
      found += BadWeights(WeightsOf(curve));
    return found;
  case QORNurbsDegenerateArc:
    for (int i = 1; i < nbKnots; ++i)
      found += DegenerateSpan(curves, i, bounds) ? 1 : 0;
    return found;
  case QORNurbsBreak:
    for (int i = 2; i < nbKnots; ++i)
      for (const Curve& curve : curves)
        if (Broken(curve, i, bounds.resolution)) {
          // Leaving the inner loop here keeps one knot to one finding, even if several curves
          // break at it.
          ++found;
          break;
        }
    return found;
  case QORNurbsKink:
    // Kinks are looked for only where the multiplicity equals the degree: there the knot vector
    // guarantees position but not tangent. With degree 3 a double knot still guarantees a
    // continuous first derivative, and a multiplicity above 3 belongs to the break check.
    for (int i = 2; i < nbKnots; ++i)
      if (reference->Multiplicity(i) == reference->Degree())
        for (const Curve& curve : curves)
          if (Kinked(curve, i, bounds.angular)) {
            ++found;
            break;
          }
    return found;
  default:
    return 0;
  }
}

// --- Surfaces: rows of poles, and the curve checks on parameter lines ------------------------

// The poles of row index along direction alongU (i varies for alongU, j fixed = index).
std::vector<gp_Pnt> RowOf(const Surface& surface, bool alongU, int index) {
  std::vector<gp_Pnt> row;
  const int n = alongU ? surface->NbUPoles() : surface->NbVPoles();
  for (int k = 1; k <= n; ++k)
    row.push_back(alongU ? surface->Pole(k, index) : surface->Pole(index, k));
  return row;
}

// The parameter line running along u (alongU, at fixed v) or along v at the share f of the other
// direction's range; null when the kernel's line is not a B-spline.
Curve LineAt(const Surface& surface, bool alongU, double f) {
  double u0, u1, v0, v1;
  surface->Bounds(u0, u1, v0, v1);
  // A line along u has v fixed, so it comes from VIso, and the other way round. With v from 2 to
  // 6, f = 0.25 gives the line at v = 3.
  Handle(Geom_Curve) line =
      alongU ? surface->VIso(v0 + f * (v1 - v0)) : surface->UIso(u0 + f * (u1 - u0));
  return Handle(Geom_BSplineCurve)::DownCast(line);
}

// The parameter lines of one surface, spread over it (count of them each way), each extracted
// once: the checks of one run read the same lines (the two boundary lines are among the spread
// ones too), and extracting them is most of a surface check's cost.
class SurfaceLines {
public:
  // Holds a reference, so the handle passed in must outlive the cache. Lines already extracted do
  // not follow later changes of the surface, so a changed surface needs a new cache.
  explicit SurfaceLines(const Surface& surface) : _surface(surface) {}
  // Five lines lie at f = 0, 0.25, 0.5, 0.75 and 1, and a later request for two finds 0 and 1
  // already stored. The returned reference stays valid while other sets are added, because
  // inserting into a std::map does not move its elements. The list can be shorter than count, or
  // empty.
  const std::vector<Curve>& Get(bool alongU, int count) {
    auto found = _sets.find({alongU, count});
    if (found != _sets.end())
      return found->second;
    std::vector<Curve> lines;
    for (int s = 0; s < count; ++s) {
      const double f = count == 1 ? 0.5 : static_cast<double>(s) / (count - 1);
      auto line = _lines.find({alongU, f});
      // A null line is stored too, so a failed extraction is not repeated; it is only left out of
      // the set.
      if (line == _lines.end())
        line = _lines.emplace(std::make_pair(alongU, f), LineAt(_surface, alongU, f)).first;
      if (!line->second.IsNull())
        lines.push_back(line->second);
    }
    return _sets.emplace(std::make_pair(alongU, count), std::move(lines)).first->second;
  }

private:
  const Surface& _surface;
  std::map<std::pair<bool, double>, Curve> _lines;
  std::map<std::pair<bool, int>, std::vector<Curve>> _sets;
};

int SurfaceFindings(const Surface& surface, int type, const Bounds& bounds, SurfaceLines& cache) {
  int found = 0;
  // Each type is examined once along u and once along v and the counts add up, so a surface shrunk
  // to a point yields two collapse findings.
  for (const bool alongU : {true, false}) {
    const int nbKnots = alongU ? surface->NbUKnots() : surface->NbVKnots();
    const int degree = alongU ? surface->UDegree() : surface->VDegree();
    const int rows = alongU ? surface->NbVPoles() : surface->NbUPoles();
    switch (type) {
    case QORNurbsCloseKnots: {
      TColStd_Array1OfReal knots(1, nbKnots);
      if (alongU)
        surface->UKnots(knots);
      else
        surface->VKnots(knots);
      found += CloseKnots(knots, bounds.knot);
      break;
    }
    case QORNurbsCollapsed: {
      // A single collapsed row, such as the pole of a sphere-like patch, is no finding. The
      // direction counts only when each of its rows shrinks to a point of its own, and the loop
      // stops at the first row that does not.
      bool all = true;
      for (int j = 1; j <= rows && all; ++j)
        all = Collapsed(RowOf(surface, alongU, j), bounds.resolution);
      found += all ? 1 : 0;
      break;
    }
    case QORNurbsBadEndTangent:
      // The two boundary lines running in this direction.
      for (const Curve& line : cache.Get(alongU, 2))
        found += BadEndTangents(line, bounds);
      break;
    case QORNurbsClosureMismatch: {
      const int n = alongU ? surface->NbUPoles() : surface->NbVPoles();
      // The largest gap over the opposite boundary rows decides: one pair further apart than
      // resolution makes the surface open in this direction, and if no pair exceeds the confusion
      // distance it is already closed.
      double largest = 0.0;
      for (int j = 1; j <= rows; ++j) {
        const gp_Pnt a = alongU ? surface->Pole(1, j) : surface->Pole(j, 1);
        const gp_Pnt b = alongU ? surface->Pole(n, j) : surface->Pole(j, n);
        largest = std::max(largest, a.Distance(b));
      }
      found += largest <= bounds.resolution && largest > Precision::Confusion() ? 1 : 0;
      break;
    }
    case QORNurbsBadWeights:
      // The weights form one grid with no direction of its own, so they are looked at in the first
      // pass only; otherwise each finding would count twice.
      if (alongU && (surface->IsURational() || surface->IsVRational())) {
        std::vector<double> weights;
        for (int i = 1; i <= surface->NbUPoles(); ++i)
          for (int j = 1; j <= surface->NbVPoles(); ++j)
            weights.push_back(surface->Weight(i, j));
        found += BadWeights(weights);
      }
      break;
    case QORNurbsDegenerateArc: {
      const std::vector<Curve>& lines = cache.Get(alongU, kSurfaceLines);
      if (!lines.empty())
        for (int i = 1; i < lines.front()->NbKnots(); ++i)
          found += DegenerateSpan(lines, i, bounds) ? 1 : 0;
      break;
    }
    case QORNurbsBreak:
    case QORNurbsKink: {
      const std::vector<Curve>& lines = cache.Get(alongU, kSurfaceLines);
      for (int i = 2; i < nbKnots; ++i) {
        const int multiplicity = alongU ? surface->UMultiplicity(i) : surface->VMultiplicity(i);
        bool hit = false;
        // The surface's own multiplicity already settles a break, so it is found even when no
        // parameter line could be extracted.
        if (type == QORNurbsBreak)
          hit = multiplicity > degree;
        // Index i is taken from the surface but used on the lines, so the lines are consulted only
        // when their knot count agrees.
        if (!lines.empty() && lines.front()->NbKnots() == nbKnots)
          for (const Curve& line : lines)
            hit = hit || (type == QORNurbsBreak
                              ? Broken(line, i, bounds.resolution)
                              : multiplicity == degree && Kinked(line, i, bounds.angular));
        found += hit ? 1 : 0;
      }
      break;
    }
    default:
      break;
    }
  }
  return found;
}

// For curves the cache is passed along unused, which is why it may be built on a null surface
// handle.
int Findings(const QORNurbsQuality::Definition& definition, int type, const Bounds& bounds,
             SurfaceLines& cache) {
  return definition.isSurface ? SurfaceFindings(definition.surface, type, bounds, cache)
                              : CurveFindings(definition.curves, type, bounds);
}

// The findings on a definition that may have changed since the last look: its lines afresh.
int Findings(const QORNurbsQuality::Definition& definition, int type, const Bounds& bounds) {
  SurfaceLines cache(definition.surface);
  return Findings(definition, type, bounds, cache);
}

// --- Corrections -------------------------------------------------------------------------------

// Close knots are merged: the later interior knot moves onto the one before it and the two
// multiplicities add up (the poles stay), then the merged knot is lowered back where the curve
// allows it. The kernel's own knot removal cannot take a knot a tiny span away from another one.
// Pairs that hold an end knot, or that would exceed the degree, are left as they are.

// The knot to merge of a close pair (i, i + 1) among n knots, or 0 when the pair cannot merge.
int MergeIndex(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& multiplicities,
               int degree, int i, double tolerance) {
  const int n = knots.Upper();
  // The end knots delimit the parameter range, so a pair holding one of them is refused. For
  // degree 3, interior multiplicities 1 and 2 add up to 3 and return i + 1, while 2 and 2 would
  // make 4 and return 0.
  if (knots(i + 1) - knots(i) >= tolerance || i == 1 || i + 1 == n)
    return 0;
  return multiplicities(i) + multiplicities(i + 1) <= degree ? i + 1 : 0;
}

// The knot vector with knot `merged` folded into the one before it.
void Fold(const TColStd_Array1OfReal& knots, const TColStd_Array1OfInteger& multiplicities,
          int merged, TColStd_Array1OfReal& outKnots, TColStd_Array1OfInteger& outMults) {
  // The output arrays must start at 1 and be one shorter than the input, and merged must be at
  // least 2. Knots 0, 0.5, 0.501, 1 with multiplicities 4, 1, 1, 4 and merged = 3 become 0, 0.5, 1
  // with 4, 2, 4: the sum stays 10, so the 6 poles of a cubic still fit.
  int k = 1;
  for (int i = knots.Lower(); i <= knots.Upper(); ++i) {
    if (i == merged) {
      outMults(k - 1) += multiplicities(i);
      continue;
    }
    outKnots(k) = knots(i);
    outMults(k) = multiplicities(i);
    ++k;
  }
}

// Compares points at equal parameters, so a curve with the same shape but shifted parameters also
// shows a gap. Four knots give 40 steps, that is 41 points, both ends included.
double CurveGap(const Curve& a, const Curve& b) {
  double largest = 0.0;
  const double first = a->FirstParameter(), last = a->LastParameter();
  const int samples = kThoroughSamples * a->NbKnots();
  for (int s = 0; s <= samples; ++s) {
    const double t = first + (last - first) * s / samples;
    largest = std::max(largest, a->Value(t).Distance(b->Value(t)));
  }
  return largest;
}

Curve MergedCurve(const Curve& curve, int merged) {
  TColStd_Array1OfReal knots(1, curve->NbKnots());
  TColStd_Array1OfInteger multiplicities(1, curve->NbKnots());
  curve->Knots(knots);
  curve->Multiplicities(multiplicities);
  TColStd_Array1OfReal outKnots(1, curve->NbKnots() - 1);
  TColStd_Array1OfInteger outMults(1, curve->NbKnots() - 1);
  Fold(knots, multiplicities, merged, outKnots, outMults);
  TColgp_Array1OfPnt poles(1, curve->NbPoles());
  curve->Poles(poles);
  Curve made;
  if (curve->IsRational()) {
    TColStd_Array1OfReal weights(1, curve->NbPoles());
    curve->Weights(weights);
    made = new Geom_BSplineCurve(poles, weights, outKnots, outMults, curve->Degree());
  } else {
    made = new Geom_BSplineCurve(poles, outKnots, outMults, curve->Degree());
  }
  // Back to the larger of the two multiplicities where the curve stays within tolerance.
  const int lower = std::max(multiplicities(merged - 1), multiplicities(merged));
  // The removal is tried on a copy, so that the curve with the summed multiplicity remains as the
  // result if the kernel refuses. The merged knot now has index merged - 1.
  Curve lowered = Handle(Geom_BSplineCurve)::DownCast(made->Copy());
  if (lowered->RemoveKnot(merged - 1, lower, Precision::Confusion()))
    made = lowered;
  return made;
}

bool MergeCloseKnots(std::vector<Curve>& curves, const Bounds& bounds) {
  bool changed = false;
  // The index stays put after a successful merge, because the kept knot may now be close to its
  // next neighbour. Each round either advances i or removes a knot, so the loop ends.
  for (int i = 1; i < curves.front()->NbKnots();) {
    const Curve& reference = curves.front();
    TColStd_Array1OfReal knots(1, reference->NbKnots());
    TColStd_Array1OfInteger multiplicities(1, reference->NbKnots());
    reference->Knots(knots);
    reference->Multiplicities(multiplicities);
    const int merged = MergeIndex(knots, multiplicities, reference->Degree(), i, bounds.knot);
    if (merged == 0) {
      ++i;
      continue;
    }
    std::vector<Curve> trial;
    bool within = true;
    for (const Curve& curve : curves) {
      Curve made = MergedCurve(curve, merged);
      within = within && CurveGap(curve, made) <= bounds.resolution;
      trial.push_back(made);
    }
    // The curves are replaced together or not at all: were one merged alone, its knot indices
    // would no longer match those of the others.
    if (within) {
      curves = trial;
      changed = true;
    } else {
      ++i;
    }
  }
  return changed;
}

// The same along one direction of a surface.
Surface MergedSurface(const Surface& surface, bool alongU, int merged) {
  // Only the knot vector of the chosen direction is folded; the other one, the poles and the
  // weights pass through as they are. The summed multiplicity stays, with no attempt at knot
  // removal.
  const int nbKnots = alongU ? surface->NbUKnots() : surface->NbVKnots();
  TColStd_Array1OfReal knots(1, nbKnots);
  TColStd_Array1OfInteger multiplicities(1, nbKnots);
  if (alongU) {
    surface->UKnots(knots);
    surface->UMultiplicities(multiplicities);
  } else {
    surface->VKnots(knots);
    surface->VMultiplicities(multiplicities);
  }
  TColStd_Array1OfReal outKnots(1, nbKnots - 1);
  TColStd_Array1OfInteger outMults(1, nbKnots - 1);
  Fold(knots, multiplicities, merged, outKnots, outMults);
  TColStd_Array1OfReal otherKnots(1, alongU ? surface->NbVKnots() : surface->NbUKnots());
  TColStd_Array1OfInteger otherMults(1, otherKnots.Upper());
  if (alongU) {
    surface->VKnots(otherKnots);
    surface->VMultiplicities(otherMults);
  } else {
    surface->UKnots(otherKnots);
    surface->UMultiplicities(otherMults);
  }
  TColgp_Array2OfPnt poles(1, surface->NbUPoles(), 1, surface->NbVPoles());
  surface->Poles(poles);
  TColStd_Array2OfReal weights(1, surface->NbUPoles(), 1, surface->NbVPoles());
  surface->Weights(weights);
  const TColStd_Array1OfReal& uKnots = alongU ? outKnots : otherKnots;
  const TColStd_Array1OfInteger& uMults = alongU ? outMults : otherMults;
  const TColStd_Array1OfReal& vKnots = alongU ? otherKnots : outKnots;
  const TColStd_Array1OfInteger& vMults = alongU ? otherMults : outMults;
  return new Geom_BSplineSurface(poles, weights, uKnots, vKnots, uMults, vMults, surface->UDegree(),
                                 surface->VDegree());
}

double SurfaceGap(const Surface& a, const Surface& b) {
  double u0, u1, v0, v1;
  a->Bounds(u0, u1, v0, v1);
  // The grid follows the knot counts: 4 by 3 knots give 41 by 31 points.
  const int nu = kThoroughSamples * a->NbUKnots(), nv = kThoroughSamples * a->NbVKnots();
  double largest = 0.0;
  for (int i = 0; i <= nu; ++i)
    for (int j = 0; j <= nv; ++j) {
      const double u = u0 + (u1 - u0) * i / nu, v = v0 + (v1 - v0) * j / nv;
      largest = std::max(largest, a->Value(u, v).Distance(b->Value(u, v)));
    }
  return largest;
}

bool MergeCloseKnots(Surface& surface, const Bounds& bounds) {
  bool changed = false;
  for (const bool alongU : {true, false}) {
    for (int i = 1; i < (alongU ? surface->NbUKnots() : surface->NbVKnots());) {
      const int n = alongU ? surface->NbUKnots() : surface->NbVKnots();
      TColStd_Array1OfReal knots(1, n);
      TColStd_Array1OfInteger multiplicities(1, n);
      if (alongU) {
        surface->UKnots(knots);
        surface->UMultiplicities(multiplicities);
      } else {
        surface->VKnots(knots);
        surface->VMultiplicities(multiplicities);
      }
      const int merged = MergeIndex(
          knots, multiplicities, alongU ? surface->UDegree() : surface->VDegree(), i, bounds.knot);
      if (merged == 0) {
        ++i;
        continue;
      }
      Surface made = MergedSurface(surface, alongU, merged);
      // A rejected merge leaves the surface as it was and moves on to the next pair; an accepted
      // one looks at the same index again.
      if (SurfaceGap(surface, made) <= bounds.resolution) {
        surface = made;
        changed = true;
      } else {
        ++i;
      }
    }
  }
  return changed;
}

// Acts on the ends the kernel's check flags; when it flags neither, or returns no curve, the curve
// stays as it is. The handle in the vector is replaced.
bool FixEndTangents(std::vector<Curve>& curves, const Bounds& bounds) {
  bool changed = false;
  for (Curve& curve : curves) {
    GeomLib_CheckBSplineCurve check(curve, bounds.resolution, kTurnedBack);
    Standard_Boolean first = Standard_False, last = Standard_False;
    check.NeedTangentFix(first, last);
    if (!first && !last)
      continue;
    check.FixTangent(first, last);
    Curve fixed = check.FixedTangent(first, last);
    if (!fixed.IsNull()) {
      curve = fixed;
      changed = true;
    }
  }
  return changed;
}

bool CloseEnds(std::vector<Curve>& curves, const Bounds& bounds) {
  bool changed = false;
  for (const Curve& curve : curves) {
    const int n = curve->NbPoles();
    const gp_Pnt a = curve->Pole(1), b = curve->Pole(n);
    if (!MismatchedEnds(a, b, bounds.resolution))
      continue;
    // Each end pole moves by half the gap, so by at most half the resolution. On a clamped curve
    // the end poles are the end points, so the ends then coincide.
    const gp_Pnt middle((a.XYZ() + b.XYZ()) / 2.0);
    // This changes the shared geometry behind the handle, although the handle itself is const
    // here, so the curves must be a private copy.
    curve->SetPole(1, middle);
    curve->SetPole(n, middle);
    changed = true;
  }
  return changed;
}

bool CloseEnds(Surface& surface, const Bounds& bounds) {
  bool changed = false;
  for (const bool alongU : {true, false}) {
    const int n = alongU ? surface->NbUPoles() : surface->NbVPoles();
    const int rows = alongU ? surface->NbVPoles() : surface->NbUPoles();
    double largest = 0.0;
    for (int j = 1; j <= rows; ++j)
      largest =
          std::max(largest, (alongU ? surface->Pole(1, j) : surface->Pole(j, 1))
                                .Distance(alongU ? surface->Pole(n, j) : surface->Pole(j, n)));
    // The same test as in the surface check, made for the whole boundary before any pole moves, so
    // that a side is closed completely or left alone.
    if (!(largest <= bounds.resolution && largest > Precision::Confusion()))
      continue;
    for (int j = 1; j <= rows; ++j) {
      const gp_Pnt a = alongU ? surface->Pole(1, j) : surface->Pole(j, 1);
      const gp_Pnt b = alongU ? surface->Pole(n, j) : surface->Pole(j, n);
      const gp_Pnt middle((a.XYZ() + b.XYZ()) / 2.0);
      if (alongU) {
        surface->SetPole(1, j, middle);
        surface->SetPole(n, j, middle);
      } else {
        surface->SetPole(j, 1, middle);
        surface->SetPole(j, n, middle);
      }
    }
    changed = true;
  }
  return changed;
}

// Returns whether the geometry changed. Types without a correction, and end tangents on a surface,
// give false and leave the definition untouched.
bool Correct(QORNurbsQuality::Definition& definition, int type, const Bounds& bounds) {
  switch (type) {
  case QORNurbsCloseKnots:
    return definition.isSurface ? MergeCloseKnots(definition.surface, bounds)
                                : MergeCloseKnots(definition.curves, bounds);
  case QORNurbsBadEndTangent:
    return !definition.isSurface && FixEndTangents(definition.curves, bounds);
  case QORNurbsClosureMismatch:
    return definition.isSurface ? CloseEnds(definition.surface, bounds)
                                : CloseEnds(definition.curves, bounds);
  default:
    return false;
  }
}

} // namespace

QORNurbsQuality::QORNurbsQuality(QORGeoFactory* container, std::unique_ptr<Definition> definition)
    : QOROperator(container, nullptr), _definition(std::move(definition)) {}

QORNurbsQuality::~QORNurbsQuality() = default;

bool QORNurbsQuality::AddCheck(int type, int severity, double tolerance, int checkMode) {
  // The range test matters beyond this call: the types of findings come from here. Severity 0
  // files a finding as an error, 1 as a warning.
  if (type < 0 || type >= kNumberOfTypes || (severity != 0 && severity != 1))
    return false;
  _checks.push_back({type, severity, tolerance, checkMode});
  return true;
}

int QORNurbsQuality::GetFindingType(int i) const {
  // Indices start at 1 and run through the errors first, then the warnings. With 2 errors and 3
  // warnings, i = 4 reads _warnings[1]; 0 or 6 gives -1.
  const int errors = GetNumberOfErrors();
  if (i >= 1 && i <= errors)
    return _errors[i - 1];
  if (i > errors && i <= errors + GetNumberOfWarnings())
    return _warnings[i - errors - 1];
  return -1;
}

bool QORNurbsQuality::AddCorrection(int type) {
  // RunCorrection indexes _corrected with the type, so a value outside the range must not enter
  // the queue.
  if (type < 0 || type >= kNumberOfTypes)
    return false;
  _corrections.push_back(type);
  return true;
}

void QORNurbsQuality::ClearResults() {
  _errors.clear();
  _warnings.clear();
}

int QORNurbsQuality::RunOperator() {
  if (_checks.empty())
    return QORRunInvalidInput;
  const QORGeoFactory* container = GetContainer();
  const QORTolerance& tolerance = *container->GetTolerance();
  // The definition does not change during the run: its lines serve every check.
  SurfaceLines cache(_definition->surface);
  for (const Request& request : _checks) {
    // A tolerance that is not positive means the container's resolution. The knot and angular
    // tolerances come from the container whatever the request says.
    Bounds bounds{request.tolerance > 0.0 ? request.tolerance : container->GetResolution(),
                  tolerance.GetKnotTolerance(), tolerance.GetAngularTolerance(),
                  request.mode == 1 ? kThoroughSamples : kFinalSamples};
    const int found = Findings(*_definition, request.type, bounds, cache);
    std::vector<int>& into = request.severity == 0 ? _errors : _warnings;
    // Adds one entry per finding, so 3 kinks put the type in the list three times. Entries are
    // appended in the order the checks were added.
    into.insert(into.end(), static_cast<std::size_t>(found), request.type);
  }
  return QORRunOk;
}

int QORNurbsQuality::RunCorrection() {
  // Results of an earlier run are dropped first, so even an early return leaves no stale counts or
  // objects; an object not yet taken is destroyed here.
  std::fill(std::begin(_corrected), std::end(_corrected), 0);
  _newForm.reset();
  _newBipar.reset();
  if (_corrections.empty())
    return QORRunInvalidInput;
  const QORGeoFactory* container = GetContainer();
  const QORTolerance& tolerance = *container->GetTolerance();
  const Bounds bounds{container->GetResolution(), tolerance.GetKnotTolerance(),
                      tolerance.GetAngularTolerance(), kThoroughSamples};
  try {
    std::unique_ptr<Definition> copy = _definition->Copy();
    bool changed = false;
    for (int type : _corrections) {
      // The copy carries the corrections made so far, so their order matters, and each count
      // starts from fresh lines because the surface may have changed.
      const int before = Findings(*copy, type, bounds);
      if (before == 0 || !Correct(*copy, type, bounds))
        continue;
      changed = true;
      // Adds up because the same type may be queued more than once. The drop is held at 0 or
      // above, since a correction can also leave more findings than before.
      _corrected[type] += std::max(0, before - Findings(*copy, type, bounds));
    }
    // Without a change the run still succeeds, but both Take functions return null.
    if (changed) {
      if (copy->isSurface)
        _newBipar.reset(QORFrFNurbsKernel::NewBipar(copy->surface, copy->tolerance));
      else
        _newForm.reset(
            QORFrFNurbsKernel::NewMultiForm(copy->dimension, copy->curves, copy->tolerance));
    }
    return QORRunOk;
  } catch (const Standard_Failure&) {
    // A kernel exception can come after some corrections have been counted, so the counts are
    // cleared as well and none is reported without an object.
    std::fill(std::begin(_corrected), std::end(_corrected), 0);
    _newForm.reset();
    _newBipar.reset();
    return QORRunKernelFailure;
  }
}

int QORNurbsQuality::GetCorrectionDiagnostic(int type) const {
  return type >= 0 && type < kNumberOfTypes ? _corrected[type] : 0;
}

// Ownership passes to the caller, and a second call returns null until another run builds a form.
QORFrFNurbsMultiForm* QORNurbsQuality::TakeNewMultiForm() { return _newForm.release(); }

QORFrFNurbsBipar* QORNurbsQuality::TakeNewBipar() { return _newBipar.release(); }

QORNurbsQuality* QORCreateNurbsQuality(QORGeoFactory* container, const QORFrFNurbsMultiForm* form) {
  if (!container || !form || !form->IsValid())
    return nullptr;
  auto definition = std::make_unique<QORNurbsQuality::Definition>();
  // The curves are cloned, so later changes to the form do not reach the checks. A form that
  // yields no curves gives null, since the finders read the first curve without testing for one.
  for (const Curve& curve : QORFrFNurbsKernel::CurvesOf(*form))
    definition->curves.push_back(Handle(Geom_BSplineCurve)::DownCast(curve->Copy()));
  definition->dimension = QORFrFNurbsKernel::DimensionOf(*form);
  definition->tolerance = QORFrFNurbsKernel::ToleranceOf(*form);
  if (definition->curves.empty())
    return nullptr;
  return new QORNurbsQuality(container, std::move(definition));
}

QORNurbsQuality* QORCreateNurbsQuality(QORGeoFactory* container, const QORFrFNurbsBipar* bipar) {
  if (!container || !bipar || !bipar->IsValid())
    return nullptr;
  auto definition = std::make_unique<QORNurbsQuality::Definition>();
  definition->isSurface = true;
  definition->surface =
      Handle(Geom_BSplineSurface)::DownCast(QORFrFNurbsKernel::SurfaceOf(*bipar)->Copy());
  definition->tolerance = QORFrFNurbsKernel::ToleranceOf(*bipar);
  return new QORNurbsQuality(container, std::move(definition));
}
