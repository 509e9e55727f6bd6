// A wire body made on a chain of curves.
#include "QORTopWire.h"

#include "QORCurve.h"
#include "QORGeoFactory.h"
#include "QOROperatorKernel.h"
#include "QORWire.h"

#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Precision.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>

using namespace QOROperatorKernel;

// Builds wires from a list of curves, each with limits and a walking direction. The run first cuts
// the curves into pieces in walking order, then assigns vertices to the whole list, and only then
// makes the edges, because neighbouring edges have to refer to the same vertex. A gap wider than
// the tolerance stops the run, or starts a new wire if disconnected input is allowed. The run
// starts noted with the vertices later tell the edge loop where a new wire begins.
QOR_IMPLEMENT_CLASS(QORTopWire, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// One piece of a curve as the wire walks it, with the points where the walk starts and ends.
struct Use {
  CurvePiece piece;
  gp_Pnt start, end;
  TopoDS_Vertex startVertex, endVertex;
};

TopoDS_Vertex NewVertex(const gp_Pnt& point, double tolerance) {
  BRepBuilderAPI_MakeVertex make(point);
  TopoDS_Vertex vertex = make.Vertex();
  BRep_Builder().UpdateVertex(vertex, tolerance);
  return vertex;
}

// A vertex tolerance that holds both ends of a gap.
double GapTolerance(double gap, double resolution) {
  // A gap of 0.003 with a resolution of 0.001 gives 0.003 + 1e-7; the small addition keeps the far
  // end inside despite rounding.
  return std::max(resolution, gap) + Precision::Confusion();
}

} // namespace

QORTopWire::QORTopWire(QORGeoFactory* container, QORTopData* data, int count,
                       QORCurve* const* curves, const QORCrvLimits* limits,
                       const short* orientations)
    : QOROperator(container, nullptr, data),
      _tolerance(container->GetTolerance()->GetJoinTolerance()) {
  // The container and the curves are used here without a test, so creation has to go through the
  // function that checks the input. Missing limits mean those of the curve, missing orientations
  // mean 1.
  for (int i = 0; i < count; ++i) {
    _curves.emplace_back(curves[i]);
    _limits.push_back(limits ? limits[i] : curves[i]->GetLimits());
    _orientations.push_back(orientations ? orientations[i] : short(1));
  }
}

QORTopWire::~QORTopWire() = default;

void QORTopWire::SetTolerance(double tolerance) {
  // An unusable value is ignored and the earlier tolerance stays.
  if (IsUsableTolerance(tolerance))
    _tolerance = tolerance;
}

void QORTopWire::SetAllowDisconnected() { _allowDisconnected = true; }

QORWire* QORTopWire::GetWire() const {
  // Null until a run has succeeded, and also if domain 1 is not a wire. When the run made several
  // wires, the others have to be taken from the body.
  return _result ? dynamic_cast<QORWire*>(_result->GetDomain(1)) : nullptr;
}

void QORTopWire::ClearResults() { _result = nullptr; }

int QORTopWire::RunOperator() {
  std::vector<Use> uses;
  for (std::size_t i = 0; i < _curves.size(); ++i) {
    std::vector<CurvePiece> pieces;
    if (!CollectPieces(_curves[i], _limits[i], pieces) ||
        (_orientations[i] != 1 && _orientations[i] != -1))
      return QORRunInvalidInput;
    // Walking a curve backwards reverses the order of its pieces as well as each sense: p(+1),
    // q(+1) becomes q(-1), p(-1).
    if (_orientations[i] == -1) {
      std::reverse(pieces.begin(), pieces.end());
      for (CurvePiece& piece : pieces)
        piece.sense = -piece.sense;
    }
    for (const CurvePiece& piece : pieces) {
      Handle(Adaptor3d_Curve) adaptor = AdaptorOf(piece);
      if (adaptor.IsNull())
        return QORRunInvalidInput;
      const double shift = ShiftOf(piece.curve);
      const gp_Pnt low = adaptor->Value(piece.low + shift);
      const gp_Pnt high = adaptor->Value(piece.high + shift);
      // A piece from 0 to 5 with sense -1 starts at the point for 5 and ends at the point for 0.
      uses.push_back({piece, piece.sense > 0 ? low : high, piece.sense > 0 ? high : low, {}, {}});
    }
  }

  // Vertices: consecutive uses that meet share one; a run that comes back to its start closes.
  const double resolution = ResolutionOf(GetContainer());
  std::vector<std::size_t> runStarts{0};
  uses[0].startVertex = NewVertex(uses[0].start, resolution);
  for (std::size_t j = 0; j < uses.size(); ++j) {
    Use& use = uses[j];
    const bool last = j + 1 == uses.size();
    if (!last) {
      Use& next = uses[j + 1];
      const double gap = use.end.Distance(next.start);
      if (gap <= _tolerance) {
        // The shared vertex sits at the end of the earlier piece, so its tolerance has to reach
        // across the gap to the later one.
        use.endVertex = next.startVertex = NewVertex(use.end, GapTolerance(gap, resolution));
        continue;
      }
      if (!_allowDisconnected)
        return QORRunNotConnected;
      use.endVertex = NewVertex(use.end, resolution);
      next.startVertex = NewVertex(next.start, resolution);
      runStarts.push_back(j + 1);
      continue;
    }
    Use& first = uses[runStarts.back()];
    // The last use is compared with the first of its own run, which may be itself: a full circle
    // then has one vertex at both ends.
    const double gap = use.end.Distance(first.start);
    if (gap <= _tolerance) {
      use.endVertex = first.startVertex;
      // Both uses refer to one underlying vertex, so the raised tolerance holds for the first edge
      // too. The maximum keeps a larger value that was set before.
      BRep_Builder().UpdateVertex(use.endVertex, std::max(BRep_Tool::Tolerance(use.endVertex),
                                                          GapTolerance(gap, resolution)));
    } else {
      use.endVertex = NewVertex(use.end, resolution);
    }
  }

  BRep_Builder builder;
  TopoDS_Compound wires;
  builder.MakeCompound(wires);
  TopoDS_Wire wire;
  for (std::size_t j = 0; j < uses.size(); ++j) {
    if (std::find(runStarts.begin(), runStarts.end(), j) != runStarts.end()) {
      // Index 0 is a run start, so a wire exists before the first edge is added. A later start
      // first stores the wire just finished; the last one is stored after the loop.
      if (!wire.IsNull())
        builder.Add(wires, wire);
      builder.MakeWire(wire);
    }
    const Use& use = uses[j];
    const bool forward = use.piece.sense > 0;
    // The edge is made along its curve, so the vertices go in from low to high, and with sense -1
    // the low end is where the walk ends. Reversing the edge when it is added then makes it follow
    // the walk.
    TopoDS_Edge edge = MakeEdge(use.piece, forward ? use.startVertex : use.endVertex,
                                forward ? use.endVertex : use.startVertex, resolution);
    if (edge.IsNull())
      return QORRunKernelFailure;
    builder.Add(wire, forward ? edge : TopoDS::Edge(edge.Reversed()));
  }
  builder.Add(wires, wire);

  _result = MakeBody(GetContainer(), wires);
  return _result ? QORRunOk : QORRunKernelFailure;
}

QORTopWire* QORCreateTopWire(QORGeoFactory* container, QORTopData* data, int count,
                             QORCurve* const* curves, const QORCrvLimits* limits,
                             const short* orientations) {
  if (!IsUsableWireInput(container, count, curves))
    return nullptr;
  return new QORTopWire(container, data, count, curves, limits, orientations);
}
