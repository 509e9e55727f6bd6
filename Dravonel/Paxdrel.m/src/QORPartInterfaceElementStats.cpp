// The document engine's element statistics: the input elements behind a datum feature and the
// size of the body made from them.
#include "QORPartInterface.h"

#include "QORBody.h"
#include "QORDXStats.h"
#include "QORHRXDebug.h"
#include "QORIExchangeEdge.h"
#include "QORIExchangeEdgeUse.h"
#include "QORIExchangeFace.h"
#include "QORIExchangeLoop.h"
#include "QORIExchangePCurve.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORIExchangeSurface.h"
#include "QORIExchangeTrimmedSurface.h"
#include "QORIExchangeVolume.h"
#include "QORIExchangeWire.h"

#include <memory>

namespace {
/// Statistics of the input elements and of the body made from them.
constexpr int kInputFacesCounter = 39;
// The edge and surface counters receive numbers of distinct identifiers, whereas the input face
// counter goes up by one at each visit of the walk.
constexpr int kInputEdgesCounter = 40;
constexpr int kBodyFacesCounter = 41;
constexpr int kBodyEdgesCounter = 42;
constexpr int kBodyStreamCounter = 43;
constexpr int kInputSurfacesCounter = 46;
constexpr int kBodyMeasureTimer = 34;
constexpr int kInputWalkTimer = 35;

/// The kinds the walk descends through, highest first: a child is walked only as a lower kind.
enum WalkKind {
  // The numeric order is what ends the walk: Walk compares these values, so a new kind needs a
  // number below the kinds that may contain it.
  kVolume = 6,
  kShell = 5,
  kFace = 4,
  kLoop = 3,
  kEdgeUse = 2,
  kLeaf = 1,
  kOther = 0
};

void CountInput(int id, double value) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->Add(id, value);
}

/// The identifier of element's property appended to ids, when it can be read.
void AppendId(const QORBaseUnknown_var& element, QORListValQORLONG32& ids) {
  // An element without a property, or whose identifier cannot be read, adds nothing, so the lists
  // cover identified elements only.
  const QORIExchangeProperty_var property(element);
  if (!property)
    return;
  int id = 0;
  if (SUCCEEDED(property->GetId(&id)))
    ids.Append(id);
}

template <class List>
std::unique_ptr<List> Owned(List* list) {
  // Takes ownership of a list returned by an Enum call, so that it is freed on each way out of a
  // case. A null list gives an empty pointer, which is why the loops test the pointer before
  // asking for the size.
  return std::unique_ptr<List>(list);
}

// The first match wins, so the order of the tests matters for an element that answers to several
// interfaces: one that is both a trimmed surface and a surface is walked as a face, with its
// loops, and not as a leaf.
WalkKind KindOf(const QORBaseUnknown_var& element) {
  if (QOR_var<QORIExchangeVolume>(element))
    return kVolume;
  if (QOR_var<QORIExchangeShell>(element))
    return kShell;
  if (QOR_var<QORIExchangeFace>(element) || QOR_var<QORIExchangeTrimmedSurface>(element))
    return kFace;
  if (QOR_var<QORIExchangeLoop>(element))
    return kLoop;
  if (QOR_var<QORIExchangeEdgeUse>(element))
    return kEdgeUse;
  if (QOR_var<QORIExchangeSurface>(element) || QOR_var<QORIExchangeWire>(element))
    return kLeaf;
  return kOther;
}

/// The walk below element, which is of kind parent or lower; children of a kind not lower than
/// their parent's are not walked, so a malformed input cannot make the walk go round.
void Walk(const QORBaseUnknown_var& element, int parent, QORListValQORLONG32& edgeIds,
          QORListValQORLONG32& surfaceIds) {
  if (!element)
    return;
  const WalkKind kind = KindOf(element);
  // The kind has to fall strictly at each step, so the walk is at most six levels deep. Levels may
  // be skipped: a face found directly in a volume's list is still walked, since 4 is below 6.
  if (kind == kOther || kind >= parent)
    return;
  switch (kind) {
  case kVolume: {
    auto shells = Owned(QOR_var<QORIExchangeVolume>(element)->EnumShells());
    for (int i = 1; shells && i <= shells->Size(); ++i)
      Walk((*shells)[i], kind, edgeIds, surfaceIds);
    return;
  }
  case kShell: {
    auto faces = Owned(QOR_var<QORIExchangeShell>(element)->EnumFaces());
    for (int i = 1; faces && i <= faces->Size(); ++i)
      Walk((*faces)[i], kind, edgeIds, surfaceIds);
    return;
  }
  case kFace: {
    // Counted per visit: a face reached through two shells counts twice, unlike edges and
    // surfaces, whose duplicates are removed by identifier.
    CountInput(kInputFacesCounter, 1.0);
    QORIExchangeSurface_var surface;
    std::unique_ptr<QORListValQORIExchangeLoop_var> loops;
    // Both kinds of face supply the same two things, a support surface and loops, so the steps
    // after the branch are shared.
    if (const QOR_var<QORIExchangeFace> face{element}) {
      surface = face->GetSurface();
      loops = Owned(face->EnumLoops());
    } else {
      const QOR_var<QORIExchangeTrimmedSurface> trimmed(element);
      surface = trimmed->GetSurface();
      loops = Owned(trimmed->EnumLoops());
    }
    AppendId(surface, surfaceIds);
    for (int i = 1; loops && i <= loops->Size(); ++i)
      Walk((*loops)[i], kind, edgeIds, surfaceIds);
    return;
  }
  case kLoop: {
    const QOR_var<QORIExchangeLoop> loop(element);
    auto uses = Owned(loop->EnumEdgesUses());
    // Edge uses come first, and the plain edges are read only when there are none; reading both
    // would list the same edges by two routes.
    if (uses && uses->Size() > 0) {
      for (int i = 1; i <= uses->Size(); ++i)
        Walk((*uses)[i], kind, edgeIds, surfaceIds);
      return;
    }
    auto edges = Owned(loop->EnumEdges());
    for (int i = 1; edges && i <= edges->Size(); ++i)
      AppendId((*edges)[i], edgeIds);
    return;
  }
  case kEdgeUse: {
    const QOR_var<QORIExchangeEdgeUse> use(element);
    const QORIExchangeEdge_var edge = use->GetEdge();
    // A use without a 3D edge is represented by its parameter curve, whose identifier goes into
    // the edge list and so counts as an edge.
    if (edge)
      AppendId(edge, edgeIds);
    else
      AppendId(use->GetPCurve(), edgeIds);
    return;
  }
  case kLeaf: {
    // A bare surface counts as one input face, but its identifier is not added to surfaceIds; a
    // wire adds only its edges.
    if (QOR_var<QORIExchangeSurface>(element)) {
      CountInput(kInputFacesCounter, 1.0);
      return;
    }
    auto edges = Owned(QOR_var<QORIExchangeWire>(element)->GetListOfEdge());
    for (int i = 1; edges && i <= edges->Size(); ++i)
      AppendId((*edges)[i], edgeIds);
    return;
  }
  default:
    return;
  }
}

/// Runs a timer of the current statistics for its lifetime.
class TimerScope {
public:
  explicit TimerScope(int id) : _id(id) {
    // Without current statistics nothing is started. The destructor asks for the statistics again
    // instead of keeping a pointer.
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
      stats->StartTimer(_id);
  }
  ~TimerScope() {
    if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
      stats->EndTimer(_id);
  }
  // A copy would end the same timer a second time.
  TimerScope(const TimerScope&) = delete;
  TimerScope& operator=(const TimerScope&) = delete;

private:
  int _id;
};
} // namespace

void QORPartInterface::DumpInputElements(const QORBaseUnknown_var& element,
                                         QORListValQORLONG32& edgeIds,
                                         QORListValQORLONG32& surfaceIds) {
  // Starting one above the highest kind lets a volume through: 6 >= 7 is false. Any lower kind may
  // be the starting element as well.
  Walk(element, kVolume + 1, edgeIds, surfaceIds);
}

// Everything here serves the statistics, so without them even the walk is skipped. The input is
// measured before the body is looked at, so its figures are recorded even when no body was made.
void QORPartInterface::DumpHRXElements(const QORBaseUnknown_var& input,
                                       const QORBaseUnknown_var& body) {
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (!stats)
    return;
  {
    // The inner block ends this timer before the one for the body starts, so the two durations do
    // not overlap.
    TimerScope timer(kInputWalkTimer);
    QORListValQORLONG32 edgeIds;
    QORListValQORLONG32 surfaceIds;
    DumpInputElements(input, edgeIds, surfaceIds);
    // An edge shared by two faces is met twice: identifiers 12, 15, 12 count as two edges.
    edgeIds.RemoveDuplicates();
    surfaceIds.RemoveDuplicates();
    if (edgeIds.Size() > 0)
      stats->Add(kInputEdgesCounter, edgeIds.Size());
    if (surfaceIds.Size() > 0)
      stats->Add(kInputSurfacesCounter, surfaceIds.Size());
  }
  TimerScope timer(kBodyMeasureTimer);
  const QORBody_var made(body);
  if (!made)
    return;
  int vertices = 0, edges = 0, faces = 0, volumes = 0;
  made->GetCellCounts(vertices, edges, faces, volumes);
  stats->Add(kBodyFacesCounter, faces);
  stats->Add(kBodyEdgesCounter, edges);
  // The stream size is left out when the debug interface is not available; the face and edge
  // counts are already recorded by then.
  if (QORHRXDebug* debug = QORHRXDebug::GetHRXImplement())
    stats->Add(kBodyStreamCounter, static_cast<double>(debug->GetCumulatedStreamSize(made.Ptr())));
}
