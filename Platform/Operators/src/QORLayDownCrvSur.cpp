// Lay-down of 3D curves onto a grid of surface patches.
#include "QORLayDownCrvSur.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QOROperatorPCurves.h"
#include "QORSurface.h"

#include <GCE2d_MakeSegment.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAPI_InterCurveCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <ShapeConstruct_ProjectCurveOnSurface.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;
using namespace QOROperatorPCurves;

// Finds the stretches of 3D curves that lie on a grid of surface patches within a tolerance, and
// makes a p-curve for each stretch. RunOperator calls Lay, which converts patches and curves to
// kernel form and has LayOnPatch project a curve piece on a patch, cut the trace where it meets
// the patch box and keep the runs that pass LiesOn. The parts then go through InWalkOrder, and the
// p-curves made from them land in _results along with the distance figures. The getters read what
// the last run left there, so a run has to come first.
QOR_IMPLEMENT_CLASS(QORLayDownCrvSur, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// The lay-down tolerance is the container's join tolerance.
constexpr double kJoinFactor = 10.0;
// Crossings of a trace with the sides of a patch box are searched at this (u, v) precision.
constexpr double kCrossingPrecision = 1e-9;

// Ties a kernel patch to its grid position. The position is stored from 0, although
// QORMultiSurface is asked for patches from 1, and GetPatchIndices hands it out unchanged.
struct GridPatch {
  KernelPatch patch;
  int iU, iV; // from 0
};

// The kernel parameters in (first, last) where the trace crosses a side of the patch's box.
std::vector<double> BoxCrossings(const Handle(Geom2d_Curve) & trace, double first, double last,
                                 const KernelPatch& patch) {
  // Both ends are seeded, so the returned intervals cover the whole range even when the trace
  // meets no side.
  std::vector<double> cuts{first, last};
  // Trimming confines the intersection to the piece; the trimmed curve keeps the trace's own
  // parameters, so ParamOnFirst can be used as a cut directly.
  Handle(Geom2d_TrimmedCurve) piece = new Geom2d_TrimmedCurve(trace, first, last);
  const gp_Pnt2d corners[] = {gp_Pnt2d(patch.u1, patch.v1), gp_Pnt2d(patch.u2, patch.v1),
                              gp_Pnt2d(patch.u2, patch.v2), gp_Pnt2d(patch.u1, patch.v2)};
  for (int side = 0; side < 4; ++side) {
    GCE2d_MakeSegment segment(corners[side], corners[(side + 1) % 4]);
    // A box side whose two corners coincide gives no segment and can add no crossing.
    if (!segment.IsDone())
      continue;
    Geom2dAPI_InterCurveCurve crossing(piece, segment.Value(), kCrossingPrecision);
    for (int i = 1; i <= crossing.NbPoints(); ++i)
      cuts.push_back(crossing.Intersector().Point(i).ParamOnFirst());
    // A trace running along a side shares a stretch with it instead of crossing at a point, so the
    // ends of that stretch become the cuts.
    for (int i = 1; i <= crossing.Intersector().NbSegments(); ++i) {
      const IntRes2d_IntersectionSegment& common = crossing.Intersector().Segment(i);
      if (common.HasFirstPoint())
        cuts.push_back(common.FirstPoint().ParamOnFirst());
      if (common.HasLastPoint())
        cuts.push_back(common.LastPoint().ParamOnFirst());
    }
  }
  // Sorting has to come first, because the filter below compares a cut only with the last one
  // kept. With first 0 and last 1, the cuts 0, 1, 0.4 and 0.4 + 1e-10 come out as 0, 0.4, 1.
  std::sort(cuts.begin(), cuts.end());
  std::vector<double> kept;
  for (double cut : cuts)
    if (cut >= first && cut <= last && (kept.empty() || cut - kept.back() > kCrossingPrecision))
      kept.push_back(cut);
  // A crossing just before the end makes the filter drop last as a duplicate. For last = 1 and a
  // crossing at 1 - 5e-10, the kept crossing is moved to 1, so the final interval still ends
  // exactly at the end of the piece.
  if (kept.back() < last)
    kept.back() = last;
  return kept;
}

// Whether every sample of the trace on [a, b] is inside the patch and within tolerance of the
// curve.
bool LiesOn(const Adaptor3d_Curve& curve, const KernelPatch& patch,
            const Handle(Geom2d_Curve) & trace, double a, double b, double tolerance) {
  const int samples = SamplesFor(trace, a, b);
  for (int i = 0; i < samples; ++i) {
    // The first sample falls on a and the final one on b: 5 samples over [0, 2] give 0, 0.5, 1,
    // 1.5 and 2. The division needs SamplesFor to return at least 2.
    const double k = a + (b - a) * i / (samples - 1);
    const gp_Pnt2d uv = trace->Value(k);
    if (!patch.Contains(uv.X(), uv.Y()))
      return false;
    // Trace and curve share one parameter, so this measures the distance between points at equal
    // k, not the shortest distance from the curve to the patch.
    if (curve.Value(k).Distance(patch.Value(uv.X(), uv.Y())) > tolerance)
      return false;
  }
  return true;
}

// The parts of a kernel piece laid on one patch: the runs of box-crossing intervals that lie on
// it.
// analysis is the patch's surface analysis, made on first use and kept by the caller for the
// other pieces laid on that patch: its point-projection grid is most of a projection's cost.
void LayOnPatch(const KernelPiece& piece, const Handle(Geom_Curve) & curve3d, const GridPatch& grid,
                std::size_t patchIndex, double resolution, double tolerance,
                Handle(ShapeAnalysis_Surface) & analysis, std::vector<TracePart>& laid) {
  if (analysis.IsNull())
    analysis = new ShapeAnalysis_Surface(grid.patch.geometry);
  ShapeConstruct_ProjectCurveOnSurface projector;
  projector.Init(analysis, resolution);
  Handle(Geom_Curve) c3d = curve3d;
  Handle(Geom2d_Curve) trace;
  // A failed projection adds nothing for this patch and does not fail the run; the piece may still
  // lie on other patches.
  if (!projector.Perform(c3d, piece.first, piece.last, trace) || trace.IsNull())
    return;
  // This has to precede BoxCrossings and LiesOn, since both compare the trace with the limits of
  // this patch's box.
  trace = IntoPeriodOf(grid.patch, trace, piece.first, piece.last);
  const std::vector<double> cuts = BoxCrossings(trace, piece.first, piece.last, grid.patch);
  double runStart = 0.0;
  bool inRun = false;
  // Ends the open run at the given parameter. A run whose 3D length is below the resolution is
  // dropped, and a call with no open run does nothing, so callers need not check first.
  auto close = [&](double end) {
    if (inRun && GCPnts_AbscissaPoint::Length(*piece.adaptor, runStart, end) >= resolution)
      laid.push_back({patchIndex, runStart, end, trace});
    inRun = false;
  };
  // Neighbouring intervals that lie on the patch merge into one part. With cuts 0, 0.3, 0.7, 1 and
  // the results on, on, off, the run opens at 0 and closes at 0.7, giving the single part [0,
  // 0.7].
  for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
    const bool on = LiesOn(*piece.adaptor, grid.patch, trace, cuts[i], cuts[i + 1], tolerance);
    if (on && !inRun) {
      runStart = cuts[i];
      inRun = true;
    } else if (!on) {
      close(cuts[i]);
    }
  }
  // A run that reaches the end of the piece meets no failing interval to close it.
  close(cuts.back());
}

} // namespace

QORLayDownCrvSur::QORLayDownCrvSur(QORGeoFactory* container,
                                   QORSoftwareConfiguration* configuration,
                                   const QORListPtrQORCurve& curves, QORMultiSurface* surfaces,
                                   int skill)
    : QOROperator(container, configuration, nullptr, skill), _surfaces(surfaces) {
  // The input list counts from 1 and _curves from 0, so the curve indices reported later are one
  // less than the list positions.
  for (int i = 1; i <= curves.Size(); ++i)
    _curves.emplace_back(curves[i]);
}

QORLayDownCrvSur::~QORLayDownCrvSur() = default;

double QORLayDownCrvSur::GetTolerance() const { return kJoinFactor * ResolutionOf(GetContainer()); }

// Takes i from 1 and gives null outside the range.
QORPCurve* QORLayDownCrvSur::GetPCurve(int i) const {
  if (i < 1 || i > GetNumberOfPCurves())
    return nullptr;
  return _results[static_cast<std::size_t>(i - 1)].pcurve.Ptr();
}

// Takes i from 1 but returns a curve index from 0; -1 marks an i out of range.
int QORLayDownCrvSur::GetFromCurveIndex(int i) const {
  if (i < 1 || i > GetNumberOfPCurves())
    return -1;
  return _results[static_cast<std::size_t>(i - 1)].curveIndex;
}

// Both indices are set to -1 before the range check, so they are defined even when the result is
// false.
bool QORLayDownCrvSur::GetPatchIndices(int i, int& iU, int& iV) const {
  iU = iV = -1;
  if (i < 1 || i > GetNumberOfPCurves())
    return false;
  iU = _results[static_cast<std::size_t>(i - 1)].iU;
  iV = _results[static_cast<std::size_t>(i - 1)].iV;
  return true;
}

// When the run laid nothing, the distance is 0 and the three indices are -1; the indices, not the
// distance, tell that case from a perfect fit.
double QORLayDownCrvSur::GetLargestDistance(int& curveIndex, int& iU, int& iV) const {
  curveIndex = _largestCurve;
  iU = _largestU;
  iV = _largestV;
  return _largestDistance;
}

void QORLayDownCrvSur::ClearResults() {
  _results.clear();
  _globalDistance = -1.0;
  _largestDistance = 0.0;
  _largestCurve = _largestU = _largestV = -1;
}

int QORLayDownCrvSur::RunOperator() {
  // A failing run leaves no p-curve of its own in the container.
  auto dropMade = [this] {
    // The container entries are removed while _results still holds the pointers; clearing first
    // would lose track of what to remove.
    for (Result& result : _results)
      GetContainer()->Remove(result.pcurve.Ptr());
    _results.clear();
  };
  int code = QORRunKernelFailure;
  try {
    code = Lay();
  } catch (...) {
    dropMade();
    throw;
  }
  // QORRunNoSolution needs no removal, because Lay returns it only when _results is empty.
  if (code != QORRunOk && code != QORRunNoSolution)
    dropMade();
  return code;
}

int QORLayDownCrvSur::Lay() {
  if (_curves.empty() || !_surfaces || !_surfaces->IsValid())
    return QORRunInvalidInput;
  const double resolution = ResolutionOf(GetContainer());
  const double tolerance = GetTolerance();

  std::vector<GridPatch> grid;
  // V runs fastest. In a grid of 2 by 3, patch (2, 1) gets grid index 3 and the stored position iU
  // = 1, iV = 0.
  for (int iU = 1; iU <= _surfaces->GetNbU(); ++iU)
    for (int iV = 1; iV <= _surfaces->GetNbV(); ++iV) {
      GridPatch patch;
      patch.iU = iU - 1;
      patch.iV = iV - 1;
      if (!KernelPatchOf(_surfaces->GetPatch(iU, iV), _surfaces->GetPatchLimits(iU, iV),
                         patch.patch))
        return QORRunInvalidInput;
      grid.push_back(patch);
    }

  // The ends of a laid part as points on its patch, in the direction the curve is walked. They
  // feed the global distance after the loops.
  struct Made {
    int curveIndex;
    gp_Pnt start, end;
  };
  std::vector<Made> made;
  bool uncovered = false;
  // One slot per patch, matched by grid index and kept across the curves and pieces, so that
  // LayOnPatch builds an analysis once per patch.
  std::vector<Handle(ShapeAnalysis_Surface)> analyses(grid.size());
  for (std::size_t c = 0; c < _curves.size(); ++c) {
    std::vector<KernelPiece> pieces;
    if (!_curves[c] || !KernelPiecesOf(_curves[c], pieces))
      return QORRunInvalidInput;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
      const KernelPiece& piece = pieces[p];
      const int sense = piece.piece.sense;
      Handle(Geom_Curve) curve3d = Curve3dOf(piece, 0.1 * resolution);
      if (curve3d.IsNull())
        return QORRunKernelFailure;
      std::vector<TracePart> laid;
      for (std::size_t g = 0; g < grid.size(); ++g)
        LayOnPatch(piece, curve3d, grid[g], g, resolution, tolerance, analyses[g], laid);
      // The uncovered flag is passed along from piece to piece and Lay does not reset it, since
      // the global distance below concerns the whole chain of curves.
      for (const TracePart& part : InWalkOrder(laid, piece, resolution, tolerance, uncovered)) {
        const GridPatch& patch = grid[part.patch];
        const int samples = SamplesFor(part.trace, part.first, part.last);
        const bool straight = IsStraight(part.trace, part.first, part.last, samples);
        QORPCurve* pcurve = MakePCurve(GetContainer(), patch.patch, piece, part.trace, part.first,
                                       part.last, straight);
        // P-curves made so far are already in _results, which lets RunOperator take them out of
        // the container after this return.
        if (!pcurve)
          return QORRunKernelFailure;
        _results.push_back({pcurve, static_cast<int>(c), patch.iU, patch.iV});
        const double gap =
            LargestGap(*piece.adaptor, patch.patch, part.trace, part.first, part.last, samples);
        // The test for a negative index records the first part even when its gap is 0, so the
        // indices are set whenever something was laid.
        if (gap > _largestDistance || _largestCurve < 0) {
          _largestDistance = gap;
          _largestCurve = static_cast<int>(c);
          _largestU = patch.iU;
          _largestV = patch.iV;
        }
        // A piece of negative sense is walked from its last parameter to its first: a part [2, 5]
        // then starts at 5 and ends at 2. Without the swap, the joins below would compare the
        // wrong ends.
        const double kStart = sense > 0 ? part.first : part.last;
        const double kEnd = sense > 0 ? part.last : part.first;
        const gp_Pnt2d a = part.trace->Value(kStart), b = part.trace->Value(kEnd);
        made.push_back({static_cast<int>(c), patch.patch.Value(a.X(), a.Y()),
                        patch.patch.Value(b.X(), b.Y())});
      }
    }
  }

  // -1 means that no global distance is available, because part of the curves was found uncovered.
  if (uncovered) {
    _globalDistance = -1.0;
  } else {
    _globalDistance = 0.0;
    // The largest jump from the end of one part to the start of the next, across pieces and curves
    // in list order. Jumps of 0.002 and 0.005 give 0.005; a single part gives 0.
    for (std::size_t i = 0; i + 1 < made.size(); ++i)
      _globalDistance = std::max(_globalDistance, made[i].end.Distance(made[i + 1].start));
    const QORCurve* firstCurve = _curves.front();
    const QORCurve* lastCurve = _curves.back();
    // The jump from the final part back to the first counts only if the input curves themselves
    // close within tolerance; on an open chain it would report the distance between its two free
    // ends.
    const bool loopCloses =
        made.size() > 1 &&
        ToGp(firstCurve->GetStartPoint()).Distance(ToGp(lastCurve->GetEndPoint())) <= tolerance;
    if (loopCloses)
      _globalDistance = std::max(_globalDistance, made.back().end.Distance(made.front().start));
  }
  if (_results.empty()) {
    _largestDistance = 0.0;
    _largestCurve = _largestU = _largestV = -1;
    return QORRunNoSolution;
  }
  return QORRunOk;
}

QORLayDownCrvSur* CreateLayDownCrvSur(QORGeoFactory* container,
                                      QORSoftwareConfiguration* configuration,
                                      const QORListPtrQORCurve* curves, QORMultiSurface* surfaces,
                                      int skill) {
  // Curves must be checked before the call below dereferences it. The configuration is passed on
  // unchecked.
  if (!container || !curves || !surfaces)
    return nullptr;
  return new QORLayDownCrvSur(container, configuration, *curves, surfaces, skill);
}
