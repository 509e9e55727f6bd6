// Normal projection of 3D curves onto a grid of surface patches.
#include "QORListOfProjectionCrvSur.h"

#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QOROperatorPCurves.h"

#include <Approx_CurveOnSurface.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <ProjLib_CompProjectedCurve.hxx>

#include <algorithm>
#include <cmath>
#include <new>

using namespace QOROperatorKernel;
using namespace QOROperatorPCurves;

// Projects 3D curves along the surface normals onto a grid of patches and makes p-curves from the
// results. RunOperator calls Project, which runs ProjectOnPatch for the pairs of curve piece and
// patch, orders the parts with InWalkOrder and turns them into p-curves in _results. SetTolerance
// bounds how far a projected part may be from its curve, so it has to be called before the run.
// The getters and FillPCurveLists then read the stored results.
QOR_IMPLEMENT_CLASS(QORListOfProjectionCrvSur, QORClassPlain, QOROperator, QORNullLateType,
                    "Operators")

namespace {

// The approximation of each projected piece in (u, v): C2, bounded degree and segments.
constexpr int kMaxDegree = 8;
constexpr int kMaxSegments = 100;

// The parts of a piece that project onto one patch within the largest distance (negative: any).
void ProjectOnPatch(const KernelPiece& piece, const KernelPatch& patch, std::size_t patchIndex,
                    double resolution, double largest, std::vector<TracePart>& parts) {
  // The adaptor is bounded by the patch's own limits, so the projection works on the patch and not
  // on the full extent of its geometry.
  Handle(GeomAdaptor_Surface) surface =
      new GeomAdaptor_Surface(patch.geometry, patch.u1, patch.u2, patch.v1, patch.v2);
  Handle(ProjLib_CompProjectedCurve) projected =
      new ProjLib_CompProjectedCurve(0.1 * resolution, surface, piece.adaptor, largest);
  for (int i = 1; i <= projected->NbCurves(); ++i) {
    double a = 0.0, b = 0.0;
    projected->Bounds(i, a, b);
    gp_Pnt2d single;
    // A projection that shrinks to a single point, as for a line along the surface normal, has no
    // length to make a p-curve from.
    if (!(b > a) || projected->IsSinglePnt(i, single))
      continue;
    // The bounds are clipped to the piece before the length is tested: [-0.1, 2] on a piece over
    // [0, 1.5] becomes [0, 1.5]. What is left must be at least the resolution long in 3D.
    a = std::max(a, piece.first);
    b = std::min(b, piece.last);
    if (!(b > a) || GCPnts_AbscissaPoint::Length(*piece.adaptor, a, b) < resolution)
      continue;
    Approx_CurveOnSurface approx(projected, surface, a, b, 0.1 * resolution);
    // The last two flags ask for the 2D curve alone, as the 3D curve is not used here.
    approx.Perform(kMaxSegments, kMaxDegree, GeomAbs_C2, Standard_False, Standard_True);
    if (!approx.IsDone() || approx.Curve2d().IsNull())
      continue;
    Handle(Geom2d_Curve) trace = approx.Curve2d();
    const int samples = SamplesFor(trace, a, b);
    // The fitted trace is measured again. If its largest gap exceeds the limit, the whole part is
    // dropped, not shortened.
    if (largest >= 0.0 && LargestGap(*piece.adaptor, patch, trace, a, b, samples) > largest)
      continue;
    parts.push_back({patchIndex, a, b, trace});
  }
}

} // namespace

QORListOfProjectionCrvSur::QORListOfProjectionCrvSur(QORGeoFactory* container,
                                                     QORSoftwareConfiguration* configuration,
                                                     const QORListPtrQORCurve& curves,
                                                     QORMultiSurface* surfaces, int skill)
    : QOROperator(container, configuration, nullptr, skill), _surfaces(surfaces) {
  // List positions count from 1, stored curves from 0; GetFromCurveIndex reports the latter.
  for (int i = 1; i <= curves.Size(); ++i)
    _curves.emplace_back(curves[i]);
}

QORListOfProjectionCrvSur::~QORListOfProjectionCrvSur() = default;

// A negative value or NaN fails the comparison and leaves the previous tolerance in force.
void QORListOfProjectionCrvSur::SetTolerance(double tolerance) {
  if (tolerance >= 0.0)
    _tolerance = tolerance;
}

QORPCurve* QORListOfProjectionCrvSur::GetPCurve(int i) const {
  if (i < 1 || i > GetNumberOfPCurves())
    return nullptr;
  return _results[static_cast<std::size_t>(i - 1)].pcurve.Ptr();
}

int QORListOfProjectionCrvSur::GetFromCurveIndex(int i) const {
  if (i < 1 || i > GetNumberOfPCurves())
    return -1;
  return _results[static_cast<std::size_t>(i - 1)].curveIndex;
}

// Unlike the curve index, the surface index counts from 1. An i out of range gives -1.
int QORListOfProjectionCrvSur::GetSurfaceIndex(int i) const {
  if (i < 1 || i > GetNumberOfPCurves())
    return -1;
  return _results[static_cast<std::size_t>(i - 1)].surfaceIndex;
}

double QORListOfProjectionCrvSur::GetLargestDistance(int& curveIndex, int& surfaceIndex) const {
  curveIndex = _largestCurve;
  surfaceIndex = _largestSurface;
  return _largestDistance;
}

// Sorts the p-curves into one list per input curve, where lists has n slots. An empty slot gets a
// new list, which is left to the caller; a slot already filled is appended to, so slots must be
// null or point to a valid list. Returns the number of p-curves appended.
int QORListOfProjectionCrvSur::FillPCurveLists(QORListPtrQORPCurve** lists, int n) const {
  if (!lists)
    return 0;
  int appended = 0;
  for (const Result& result : _results) {
    // Results of curves beyond the n slots are passed over and not counted.
    if (result.curveIndex < 0 || result.curveIndex >= n)
      continue;
    QORListPtrQORPCurve*& list = lists[result.curveIndex];
    if (!list)
      list = new QORListPtrQORPCurve;
    list->Append(result.pcurve.Ptr());
    ++appended;
  }
  return appended;
}

void QORListOfProjectionCrvSur::ClearResults() {
  _results.clear();
  _largestDistance = 0.0;
  _largestCurve = _largestSurface = -1;
}

int QORListOfProjectionCrvSur::RunOperator() {
  // A failing run leaves no p-curve of its own in the container.
  auto dropMade = [this] {
    // Removal relies on the pointers in _results, so the clearing comes after it.
    for (Result& result : _results)
      GetContainer()->Remove(result.pcurve.Ptr());
    _results.clear();
  };
  int code = QORRunKernelFailure;
  try {
    code = Project();
  } catch (...) {
    dropMade();
    throw;
  }
  // A run without solution has no p-curves to remove, since Project reports it only for empty
  // results.
  if (code != QORRunOk && code != QORRunNoSolution)
    dropMade();
  return code;
}

int QORListOfProjectionCrvSur::Project() {
  if (_curves.empty() || !_surfaces || !_surfaces->IsValid())
    return QORRunInvalidInput;
  const double resolution = ResolutionOf(GetContainer());
  const int nbV = _surfaces->GetNbV();
  std::vector<KernelPatch> grid;
  for (int iU = 1; iU <= _surfaces->GetNbU(); ++iU)
    for (int iV = 1; iV <= nbV; ++iV) {
      KernelPatch patch;
      if (!KernelPatchOf(_surfaces->GetPatch(iU, iV), _surfaces->GetPatchLimits(iU, iV), patch))
        return QORRunInvalidInput;
      grid.push_back(patch);
    }

  for (std::size_t c = 0; c < _curves.size(); ++c) {
    std::vector<KernelPiece> pieces;
    if (!_curves[c] || !KernelPiecesOf(_curves[c], pieces))
      return QORRunInvalidInput;
    for (const KernelPiece& piece : pieces) {
      std::vector<TracePart> parts;
      // The patches are tried independently, so a stretch facing several of them can give several
      // parts; InWalkOrder receives them together.
      for (std::size_t g = 0; g < grid.size(); ++g)
        ProjectOnPatch(piece, grid[g], g, resolution, _tolerance, parts);
      bool uncovered = false; // parts too far away are simply not projected
      for (const TracePart& part : InWalkOrder(parts, piece, resolution, HUGE_VAL, uncovered)) {
        const KernelPatch& patch = grid[part.patch];
        // The final argument is fixed at false: unlike the lay-down, no straightness test is made
        // on the trace.
        QORPCurve* pcurve =
            MakePCurve(GetContainer(), patch, piece, part.trace, part.first, part.last, false);
        if (!pcurve)
          return QORRunKernelFailure;
        // The grid is read u-major, so the list position is the grid index + 1.
        const int surfaceIndex = static_cast<int>(part.patch) + 1;
        // In a grid of 2 by 3, patch (2, 1) has grid index 3 and is therefore reported as surface
        // 4.
        _results.push_back({pcurve, static_cast<int>(c), surfaceIndex});
        const int samples = SamplesFor(part.trace, part.first, part.last);
        const double gap =
            LargestGap(*piece.adaptor, patch, part.trace, part.first, part.last, samples);
        // The first p-curve is recorded even with a gap of 0, so that the indices become valid.
        if (gap > _largestDistance || _largestCurve < 0) {
          _largestDistance = gap;
          _largestCurve = static_cast<int>(c);
          _largestSurface = surfaceIndex;
        }
      }
    }
  }
  return _results.empty() ? QORRunNoSolution : QORRunOk;
}

QORListOfProjectionCrvSur*
QORCreateProjection(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                    const QORListPtrQORCurve* curves, const QORListPtrQORSurface* surfaces, int nbU,
                    int nbV, const QORMathDirection* direction, int skill) {
  // Projection along a given direction is not offered: a non-null direction yields null.
  if (!container || !curves || !surfaces || direction)
    return nullptr;
  // The flat surface list becomes an nbU by nbV grid. Its validity is not checked here; Project
  // answers an invalid grid with QORRunInvalidInput.
  QORMultiSurface_var grid = QORMultiSurface_var::Adopt(new QORMultiSurface(nbU, nbV, *surfaces));
  return new QORListOfProjectionCrvSur(container, configuration, *curves, grid, skill);
}
