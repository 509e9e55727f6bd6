// Improvement of a chain of curve pieces.
#include "QORCurvesImprovement.h"

#include "QORCurveKernel.h"
#include "QORGeoFactory.h"
#include "QORLocalizer2DFrom3D.h"
#include "QORNurbsCurve.h"
#include "QOROperatorKernel.h"
#include "QORPCurve.h"
#include "QORPNurbs.h"
#include "QORSurface.h"

#include <BSplCLib.hxx>
#include <Geom2dAPI_PointsToBSpline.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <GeomAPI_Interpolate.hxx>
#include <GeomAPI_PointsToBSpline.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

// Merges neighbouring curve pieces that meet closely enough into single B-splines and passes the
// other pieces through unchanged. Improve reads the pieces, groups them into runs, samples each
// run of several pieces and fits the points, in space or in the (u, v) of a support when a
// localizer is set. Each run adds one entry to _results in chain order, and _deformation keeps the
// largest distance found between merged pieces and their results. RunOperator wraps this so that
// curves made by a run that fails or throws are removed from the container.
QOR_IMPLEMENT_CLASS(QORCurvesImprovement, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

constexpr double kPi = 3.14159265358979323846;
// This is the least number of points on a piece for the fit, and the basis of the sampling that
// measures the deformation.
constexpr int kMinSamples = 20;
// A run is sampled with this many points in all at least, spread by length.
constexpr int kRunSamples = 200;
constexpr int kMinDegree = 3;
constexpr int kMaxDegree = 8;
// Multiplies the container's resolution to give the default join tolerance and the default length
// below which tangents are not compared.
constexpr double kJoinFactor = 10.0;
constexpr double kLargeFactor = 100.0;

// One input piece: its 3D points sampled along its use, its ends and end tangents, its length.
struct Piece {
  QORCurve* curve = nullptr;
  // The kernel form serves the distance searches, while the points themselves are evaluated on the
  // curve.
  std::vector<KernelPiece> kernel;
  double length = 0.0;
  gp_Pnt start, end;
  gp_Vec startTangent, endTangent;
};

gp_Pnt At(const QORCurve* curve, double t) { return ToGp(curve->EvalPoint(t)); }

// Fills a piece from the curve's own limits and fails when the kernel form is unavailable or the
// length is not finite.
bool ReadPiece(QORCurve* curve, Piece& piece) {
  if (!curve || !KernelPiecesOf(curve, piece.kernel))
    return false;
  piece.curve = curve;
  const QORCrvLimits limits = curve->GetLimits();
  const double t0 = limits.GetStart(), t1 = limits.GetEnd();
  piece.start = At(curve, t0);
  piece.end = At(curve, t1);
  // The step carries the sign of the direction of use, so both tangents point along the walk. With
  // limits from 10 to 0 it is -0.001 and the second point is at 9.999, inside the piece.
  const double h = 1e-4 * (t1 - t0);
  piece.startTangent = gp_Vec(piece.start, At(curve, t0 + h));
  piece.endTangent = gp_Vec(At(curve, t1 - h), piece.end);
  piece.length = curve->ComputeLength(limits);
  return std::isfinite(piece.length);
}

// Points of a piece along its use (count of them, ends included).
void Sample(const Piece& piece, int count, std::vector<gp_Pnt>& points) {
  // The count must be at least 2 because the step divides by count - 1. The last point then falls
  // on the end of the limits.
  const QORCrvLimits limits = piece.curve->GetLimits();
  for (int i = 0; i < count; ++i)
    points.push_back(At(piece.curve, limits.GetStart() +
                                         (limits.GetEnd() - limits.GetStart()) * i / (count - 1)));
}

double Angle(const gp_Vec& a, const gp_Vec& b) {
  // A zero vector has no direction and the kernel's angle would raise an exception on it, so it
  // counts as aligned.
  if (a.Magnitude() <= 0.0 || b.Magnitude() <= 0.0)
    return 0.0;
  return a.Angle(b);
}

// Distance from a point to the nearest of the pieces.
double DistanceToPieces(const gp_Pnt& point, const std::vector<Piece>& pieces, int first,
                        int last) {
  // Starts at infinity, so an empty range of pieces reads as infinitely far.
  double best = HUGE_VAL;
  for (int i = first; i <= last; ++i)
    for (const KernelPiece& k : pieces[static_cast<std::size_t>(i)].kernel) {
      double parameter = 0.0;
      best = std::min(best, DistanceToCurve(point, *k.adaptor, k.first, k.last, parameter));
    }
  return best;
}

} // namespace

QORCurvesImprovement::QORCurvesImprovement(QORGeoFactory* container,
                                           QORSoftwareConfiguration* configuration,
                                           const QORListPtrQORCurve& curves,
                                           const QORRawCollint* flags, int skill)
    : QOROperator(container, configuration, nullptr, skill), _deformation(kNaN) {
  for (int i = 1; i <= curves.Size(); ++i)
    _curves.emplace_back(curves[i]);
  // Without flags the list stays empty, which Improve reads as every piece being allowed to merge.
  if (flags)
    _flags = *flags;
}

QORCurvesImprovement::~QORCurvesImprovement() = default;

void QORCurvesImprovement::SetLocalizer(QORLocalizer2DFrom3D* localizer) { _localizer = localizer; }

// Appends one entry per run to each list without clearing them. First and last are the 1-based
// positions of the input pieces covered.
void QORCurvesImprovement::GetResults(QORListPtrQORCurve& curves, QORListPtrQORCrvLimits& limits,
                                      QORRawCollint& first, QORRawCollint& last,
                                      QORRawCollint& orientation) const {
  for (const Result& result : _results) {
    curves.Append(result.curve.Ptr());
    // Each limits object is allocated here, and the operator keeps no pointer to it.
    limits.Append(new QORCrvLimits(result.curve->GetLimits()));
    first.Append(result.first);
    last.Append(result.last);
    // Merged curves are sampled along the use of their pieces and the others keep their own
    // limits, so every result runs with the chain.
    orientation.Append(1);
  }
}

void QORCurvesImprovement::ClearResults() {
  _results.clear();
  _deformation = kNaN;
}

int QORCurvesImprovement::RunOperator() {
  int code = QORRunKernelFailure;
  // Only curves created by the run are taken out of the container. Unmerged entries are the
  // caller's own curves and are merely dropped from the list.
  auto dropMade = [this] {
    for (Result& result : _results)
      if (result.made)
        GetContainer()->Remove(result.curve.Ptr());
    _results.clear();
  };
  try {
    // The clean-up has to cover exceptions too, as kernel calls may throw after earlier runs have
    // already added curves to the container.
    code = Improve();
  } catch (...) {
    dropMade();
    throw;
  }
  if (code != QORRunOk)
    dropMade();
  return code;
}

int QORCurvesImprovement::Improve() {
  const int n = static_cast<int>(_curves.size());
  // Flags are either absent or given one for each curve.
  if (n == 0 || (_flags.Size() != 0 && _flags.Size() != n))
    return QORRunInvalidInput;
  std::vector<Piece> pieces(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i)
    if (!ReadPiece(_curves[static_cast<std::size_t>(i)], pieces[static_cast<std::size_t>(i)]))
      return QORRunInvalidInput;
  // Surface mode takes its support from the first piece, which must therefore be a p-curve; every
  // run is then fitted on that support.
  QORSurface* support = nullptr;
  if (_localizer) {
    const QORPCurve* pcurve = dynamic_cast<const QORPCurve*>(pieces.front().curve);
    support = pcurve ? pcurve->GetSupport() : nullptr;
    if (!support)
      return QORRunInvalidInput;
  }

  // Settings that are not positive fall back on multiples of the resolution. For a resolution of
  // 0.001 the deformation limit is 0.0005, the join tolerance 0.01 and the large tolerance 0.1.
  const double r = ResolutionOf(GetContainer());
  const double maxDeformation = _maxDeformation > 0.0 ? _maxDeformation : 0.5 * r;
  const double fitTolerance = maxDeformation * _modeFactor;
  if (!(fitTolerance > 0.0) || !std::isfinite(fitTolerance))
    return QORRunInvalidInput;
  const double join = _joinTolerance > 0.0 ? _joinTolerance : kJoinFactor * r;
  // The large tolerance is never below the join tolerance, so the two gap classes tested in joins
  // cannot cross over.
  const double large = std::max(join, _largeTolerance > 0.0 ? _largeTolerance : kLargeFactor * r);
  const double angular = (_angularDegrees > 0 ? _angularDegrees : 1) * kPi / 180.0;
  const double medium = _mediumTolerance > 0.0 ? _mediumTolerance : kJoinFactor * r;
  // Piece indices start at 0 and the flag list at 1, hence the offset.
  auto flag = [this](int i) { return _flags.Size() == 0 || _flags[i + 1] != 0; };
  // Whether piece i and piece j (the next one) merge.
  auto joins = [&](int i, int j) {
    const Piece& a = pieces[static_cast<std::size_t>(i)];
    const Piece& b = pieces[static_cast<std::size_t>(j)];
    if (!flag(i) || !flag(j))
      return false;
    const double gap = a.end.Distance(b.start);
    // The end directions of a very short piece say little about the chain, so a pair with a piece
    // below the medium length counts as tangent without a test.
    const bool testTangents = a.length >= medium && b.length >= medium;
    const bool tangent = !testTangents || Angle(a.endTangent, b.startTangent) <= angular;
    if (_corners && !tangent)
      return false;
    // Within the join tolerance, position alone is enough when no continuity is asked for at the
    // joins; otherwise the tangents must agree as well.
    if (gap <= join)
      return _joinContinuity == 0 || tangent;
    // A wider gap is bridged only between tangent pieces. With tolerances of 0.01 and 0.1, a gap
    // of 0.05 merges if the directions agree and breaks the run if they do not.
    return gap <= large && tangent;
  };

  // Runs are inclusive index pairs that cover all the pieces in order. Five pieces with one break
  // after the second give (0, 1) and (2, 4).
  std::vector<std::pair<int, int>> runs;
  int runStart = 0;
  for (int i = 0; i + 1 < n; ++i)
    if (!joins(i, i + 1)) {
      runs.emplace_back(runStart, i);
      runStart = i + 1;
    }
  runs.emplace_back(runStart, n - 1);
  // The chain is closed into one periodic curve only when nothing broke it and its last piece also
  // joins the first.
  const bool closed = _closure && runs.size() == 1 && n > 1 && joins(n - 1, 0);

  _deformation = 0.0;
  for (const auto& run : runs) {
    // A piece on its own is returned as it is, marked as not made here, and adds nothing to the
    // deformation.
    if (run.first == run.second) {
      _results.push_back(
          {_curves[static_cast<std::size_t>(run.first)], run.first + 1, run.first + 1, false});
      continue;
    }
    double runLength = 0.0;
    for (int i = run.first; i <= run.second; ++i)
      runLength += pieces[static_cast<std::size_t>(i)].length;
    std::vector<gp_Pnt> points;
    for (int i = run.first; i <= run.second; ++i) {
      const Piece& piece = pieces[static_cast<std::size_t>(i)];
      // Points are shared out by length. Lengths 30 and 10 get 150 and 50 points, while a piece of
      // length 1 in a run of 100 would get 2 and is raised to 20.
      const int count = std::max(
          kMinSamples, static_cast<int>(std::ceil(kRunSamples * piece.length / runLength)));
      std::vector<gp_Pnt> own;
      Sample(piece, count, own);
      // The first point of a piece is the end of the one before (within the join tolerance).
      points.insert(points.end(), own.begin() + (points.empty() ? 0 : 1), own.end());
    }
    // The last point repeats the first within the tolerances, and a periodic interpolation must be
    // given that point only once.
    if (closed)
      points.pop_back();
    // Chord-length parameters from 0: the knots follow the arc length.
    std::vector<double> params(points.size(), 0.0);
    // Points 3 and then 4 apart get the parameters 0, 3 and 7.
    for (std::size_t i = 1; i < points.size(); ++i)
      params[i] = params[i - 1] + points[i - 1].Distance(points[i]);
    const GeomAbs_Shape continuity = _continuity >= 2 ? GeomAbs_C2 : GeomAbs_C1;
    const int count = static_cast<int>(points.size());

    QORCurve* made = nullptr;
    Handle(Adaptor3d_Curve) result;
    double first = 0.0, last = 0.0;
    if (support) {
      // Surface mode: the run's (u, v) through the localizer, each point searched from the one
      // before so that the run stays on one side of a seam.
      TColgp_Array1OfPnt2d uvs(1, count);
      TColStd_Array1OfReal parameters(1, count);
      QORSurParam previous;
      for (int i = 0; i < count; ++i) {
        int face = 0;
        QORSurParam uv;
        double distance = 0.0;
        // The first point is searched freely, and each later one gets the previous answer as its
        // hint. One failed search ends the whole run, since a gap in the trace cannot be fitted.
        if (!_localizer->Locate(FromGp(points[static_cast<std::size_t>(i)]), face, uv, distance,
                                i > 0 ? &previous : nullptr))
          return QORRunKernelFailure;
        previous = uv;
        uvs.SetValue(i + 1, gp_Pnt2d(uv.GetParamU(), uv.GetParamV()));
        parameters.SetValue(i + 1, params[static_cast<std::size_t>(i)]);
      }
      // The error of this fit is in (u, v) rather than in space; the distance in space is measured
      // at the end of the loop.
      Geom2dAPI_PointsToBSpline fit(uvs, parameters, kMinDegree, kMaxDegree, continuity,
                                    0.5 * fitTolerance);
      if (!fit.IsDone())
        return QORRunKernelFailure;
      Handle(Geom2d_BSplineCurve) bspline = fit.Curve();
      // The 2D fit answers its curve on [0, 1]: its knots go back onto the parameters given.
      {
        TColStd_Array1OfReal knots(1, bspline->NbKnots());
        bspline->Knots(knots);
        BSplCLib::Reparametrize(params.front(), params.back(), knots);
        bspline->SetKnots(knots);
      }
      QORPNurbsHRX* pnurbs = new QORPNurbsHRX;
      QORPCurveKernel* out = QORKernelOf(pnurbs);
      out->curve2d = bspline;
      out->limits = QORCrvLimits(bspline->FirstParameter(), bspline->LastParameter());
      // The new p-curve refers to the support of the first piece and does not copy it.
      out->SetSupport(support);
      GetContainer()->AdoptRoot(pnurbs);
      made = pnurbs;
      first = bspline->FirstParameter();
      last = bspline->LastParameter();
      // The adaptor gives the p-curve's points in space, so the deformation is measured the same
      // way for both modes.
      result = AdaptorOf(pnurbs, first, last);
    } else {
      Handle(Geom_BSplineCurve) bspline;
      if (closed) {
        // Periodic interpolation passes through every sample, so neither fitTolerance nor the
        // requested continuity is used for a closed chain.
        Handle(TColgp_HArray1OfPnt) through = new TColgp_HArray1OfPnt(1, count);
        for (int i = 0; i < count; ++i)
          through->SetValue(i + 1, points[static_cast<std::size_t>(i)]);
        // Only points the kernel cannot tell apart are refused: a short chain keeps its samples.
        GeomAPI_Interpolate interpolation(through, Standard_True, Precision::Confusion());
        interpolation.Perform();
        if (!interpolation.IsDone())
          return QORRunKernelFailure;
        bspline = interpolation.Curve();
      } else {
        TColgp_Array1OfPnt array(1, count);
        TColStd_Array1OfReal parameters(1, count);
        for (int i = 0; i < count; ++i) {
          array.SetValue(i + 1, points[static_cast<std::size_t>(i)]);
          parameters.SetValue(i + 1, params[static_cast<std::size_t>(i)]);
        }
        // An open run is approximated rather than interpolated: the curve may leave the samples by
        // up to fitTolerance, with a degree from 3 to 8.
        GeomAPI_PointsToBSpline fit(array, parameters, kMinDegree, kMaxDegree, continuity,
                                    fitTolerance);
        if (!fit.IsDone())
          return QORRunKernelFailure;
        bspline = fit.Curve();
      }
      QORNurbsCurveHRX* nurbs = new QORNurbsCurveHRX;
      QORCurveKernel* out = QORKernelOf(nurbs);
      out->curve = bspline;
      out->limits = QORCrvLimits(bspline->FirstParameter(), bspline->LastParameter());
      GetContainer()->AdoptRoot(nurbs);
      made = nurbs;
      first = bspline->FirstParameter();
      last = bspline->LastParameter();
      result = new GeomAdaptor_Curve(bspline);
    }
    // Recorded before the measurement, so that an exception thrown there still lets RunOperator
    // remove the curve.
    _results.push_back({made, run.first + 1, run.second + 1, true});

    // The deformation, both ways: the pieces' points to the result, the result's to the pieces.
    const int pieceCount = run.second - run.first + 1;
    // Points of the input pieces against the result show where the merged curve cuts a corner. The
    // 21 points per piece include both ends.
    for (int i = run.first; i <= run.second; ++i) {
      std::vector<gp_Pnt> own;
      Sample(pieces[static_cast<std::size_t>(i)], kMinSamples + 1, own);
      for (const gp_Pnt& p : own) {
        double parameter = 0.0;
        _deformation = std::max(_deformation, DistanceToCurve(p, *result, first, last, parameter));
      }
    }
    // Three merged pieces give 61 points, that is 20 steps per piece with both ends included.
    const int resultSamples = std::max(kMinSamples * pieceCount, kMinSamples) + 1;
    for (int i = 0; i < resultSamples; ++i) {
      const gp_Pnt p = result->Value(first + (last - first) * i / (resultSamples - 1));
      // The comparison is limited to the pieces of this run, because a neighbouring run passing
      // close by would hide a deviation.
      _deformation = std::max(_deformation, DistanceToPieces(p, pieces, run.first, run.second));
    }
  }
  return QORRunOk;
}

QORCurvesImprovement* QORPGMCreateCurvesImprovement(QORSoftwareConfiguration* configuration,
                                                    QORGeoFactory* container,
                                                    const QORListPtrQORCurve* curves,
                                                    const QORListPtrQORCrvLimits* limits,
                                                    const QORRawCollint* flags, int skill) {
  // A list of limits is refused, because the pieces are read on the limits of their own curves.
  if (!container || !curves || limits)
    return nullptr;
  return new QORCurvesImprovement(container, configuration, *curves, flags, skill);
}
