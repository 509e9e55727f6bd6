// An edge: a 1-D cell of a body, with its curve and its p-curves on the faces it bounds.
#include "QOREdge.h"

#include "QORCurve.h"
#include "QORFace.h"
#include "QORGeoFactory.h"
#include "QORPCurve.h"
#include "QORSurface.h"
#include "QORTopologyGeometry.h"
#include "QORTopologyKinds.h"
#include "QORTopologyShapeTools.h"
#include "QORVertex.h"

#include <BRep_Tool.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

// Answers questions about an edge of a body from its kernel shape, and makes the modeler curve and
// p-curves of the edge on request. The queries test that the edge is attached before they touch
// the shape, and a detached edge gives null, false or zero. GetCurve keeps the curve it makes in
// the edge's kernel record and hands it out again while that curve stays in the container;
// GetParameters and CollectUsedObjects rely on this record. CreatePCurve keeps nothing, so a
// repeated call makes another p-curve.
QOR_IMPLEMENT_CLASS(QOREdge, QORClassPlain, QORCell, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORCXEdge, QORClassPlain, QOREdge, QORNullLateType, "GeometricModeler")

using namespace QORTopologyShapeTools;

namespace {

TopoDS_Edge EdgeOf(const QOREdge* edge) { return TopoDS::Edge(QORKernelOf(edge)->shape); }

// The vertex is chosen by the orientation of the edge and then turned into the matching cell of
// its body. On a reversed edge whose curve runs from A to B, the start is therefore B and the end
// is A.
QORVertex* VertexOf(const QOREdge* edge, bool last) {
  if (!edge->IsAttached())
    return nullptr;
  return Guard<QORVertex*>(nullptr, [&]() -> QORVertex* {
    const TopoDS_Edge shape = EdgeOf(edge);
    // Oriented ends: the forward edge starts at its first vertex.
    const TopoDS_Vertex vertex =
        last ? TopExp::LastVertex(shape, Standard_True) : TopExp::FirstVertex(shape, Standard_True);
    // An edge that is unbounded at this end has no vertex there.
    if (vertex.IsNull())
      return nullptr;
    return static_cast<QORVertex*>(QORCellOf(edge->GetBody(), vertex));
  });
}

} // namespace

QOREdge::QOREdge() = default;
QOREdge::~QOREdge() = default;

int QOREdge::GetDimension() const { return 1; }

QORVertex* QOREdge::GetStartVertex() const { return VertexOf(this, false); }

QORVertex* QOREdge::GetEndVertex() const { return VertexOf(this, true); }

bool QOREdge::IsDegenerated() const {
  if (!IsAttached())
    return false;
  return Guard(false, [&] { return BRep_Tool::Degenerated(EdgeOf(this)) == Standard_True; });
}

// For an edge the kernel compares the end vertices: it is closed when both are the same vertex, as
// on a full circle.
bool QOREdge::IsClosed() const {
  if (!IsAttached())
    return false;
  return Guard(false, [&] { return BRep_Tool::IsClosed(EdgeOf(this)) == Standard_True; });
}

double QOREdge::GetTolerance() const {
  if (!IsAttached())
    return 0.0;
  return Guard(0.0, [&] { return BRep_Tool::Tolerance(EdgeOf(this)); });
}

QORCurve* QOREdge::GetCurve(short* orientation) const {
  // Set before the checks, so that each early return leaves Other; only a call that returns a
  // curve changes it to Forward.
  if (orientation)
    *orientation = QORTopOrientationOther;
  QORGeoFactory* container = GetContainer();
  if (!IsAttached() || !container)
    return nullptr;
  QORTopObjectKernel& kernel = *QORKernelOf(this);
  auto* curve = static_cast<QORCurve*>(kernel.geometry.Ptr());
  // A curve that was removed from the container is no longer the edge's: make a new one.
  if (!curve || curve->GetContainer() != container) {
    // The old reference goes first: if no curve can be made, nothing stale stays behind and the
    // next call tries again.
    kernel.geometry = nullptr;
    curve = Guard<QORCurve*>(nullptr, [&]() -> QORCurve* {
      const TopoDS_Edge edge = EdgeOf(this);
      // A degenerated edge, such as the one at the pole of a sphere, shrinks to a point and has no
      // usable 3-D curve.
      if (BRep_Tool::Degenerated(edge))
        return nullptr;
      double first = 0.0, last = 0.0;
      // This form of the call applies the edge's location to the curve; first and last receive the
      // parameter range the edge covers.
      Handle(Geom_Curve) geometry = BRep_Tool::Curve(edge, first, last);
      if (geometry.IsNull())
        return nullptr;
      return QORTopologyGeometry::MakeCurve(*container, geometry, first, last);
    });
    if (!curve)
      return nullptr;
    kernel.geometry = curve;
  }
  if (orientation)
    *orientation = QORTopOrientationForward;
  return curve;
}

// Reads the curve's current limits, so the first call may make the curve. When there is none,
// start and end keep the caller's values.
bool QOREdge::GetParameters(double& start, double& end) const {
  const QORCurve* curve = GetCurve();
  if (!curve)
    return false;
  const QORCrvLimits limits = curve->GetLimits();
  start = limits.GetStart();
  end = limits.GetEnd();
  return true;
}

// A side of 0 takes the first use of the edge in the face; another value must equal the
// orientation of the use, which is how a caller picks one side of a seam.
QORPCurve* QOREdge::CreatePCurve(const QORFace* face, short side, short* sense) const {
  if (sense)
    *sense = QORTopOrientationOther;
  QORGeoFactory* container = GetContainer();
  if (!face || !IsAttached() || !container || face->GetBody() != GetBody())
    return nullptr;
  QORSurface* support = face->GetSurface();
  if (!support)
    return nullptr;
  return Guard<QORPCurve*>(nullptr, [&]() -> QORPCurve* {
    const TopoDS_Face faceShape = TopoDS::Face(QORKernelOf(face)->shape);
    const TopoDS_Edge edge = EdgeOf(this);
    // The face's uses of the edge: one, or two (one each way) for a seam.
    TopoDS_Edge chosen;
    for (TopExp_Explorer it(faceShape, TopAbs_EDGE); it.More() && chosen.IsNull(); it.Next()) {
      // IsSame ignores orientation, so both uses of a seam get past this test and side decides
      // between them.
      if (!it.Current().IsSame(edge))
        continue;
      const short useSense = OrientationOf(it.Current().Orientation());
      if (side == 0 || side == useSense)
        chosen = TopoDS::Edge(it.Current());
    }
    if (chosen.IsNull())
      return nullptr;
    double first = 0.0, last = 0.0;
    // The chosen use is passed, not the edge of this cell: on a seam the kernel stores two 2-D
    // curves and selects one by the orientation of the edge it is given.
    Handle(Geom2d_Curve) curve2d = BRep_Tool::CurveOnSurface(chosen, faceShape, first, last);
    if (curve2d.IsNull())
      return nullptr;
    QORPCurve* pcurve = QORTopologyGeometry::MakePCurve(*container, support, curve2d, first, last);
    if (pcurve && sense)
      *sense = OrientationOf(chosen.Orientation());
    return pcurve;
  });
}

// Reports a curve that has already been made and does not make one for the purpose.
void QOREdge::CollectUsedObjects(std::vector<QORIHRXObject*>& used) const {
  if (QORIHRXObject* curve = QORKernelOf(this)->geometry.Ptr())
    used.push_back(curve);
}

QORCXEdge::QORCXEdge() = default;
QORCXEdge::~QORCXEdge() = default;

int QORCXEdge::GetKindCode() const { return QORKindEdge; }
