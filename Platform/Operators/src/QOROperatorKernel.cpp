// Private helpers of the operators: the kernel view of modeler curves, surfaces and bodies.
#include "QOROperatorKernel.h"

#include "QORBody.h"
#include "QORCurve.h"
#include "QORCurveKernel.h"
#include "QOREdgeCurve.h"
#include "QORGeoFactory.h"
#include "QOROperator.h"
#include "QORPCurve.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORTopObject.h"
#include "QORTopologyKernel.h"

#include <Adaptor3d_CurveOnSurface.hxx>
#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeVertex.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepExtrema_DistShapeShape.hxx>
#include <BRepLib.hxx>
#include <BRep_Tool.hxx>
#include <Extrema_ExtPC.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <Geom2dAdaptor_Curve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Precision.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_GTrsf2d.hxx>

#include <algorithm>

namespace QOROperatorKernel {

namespace {

// Fraction of the tolerance within which an edge's 3D curve follows a p-curve's trace.
constexpr double kEdgeCurveAccuracy = 1e-3;

// Exact comparison is enough: a map that differs from the identity by rounding only goes through
// AffineCurve2d, which handles it correctly at a little more cost.
bool IsIdentityMap(const QORSurfaceKernel& surface) {
  return surface.scaleU == 1.0 && surface.scaleV == 1.0 && surface.offsetU == 0.0 &&
         surface.offsetV == 0.0 && !surface.swapUV;
}

// A 2D curve seen through an affine map of the plane, on the same parameter: the p-curves' traces
// go from the modeler's (u, v) to the kernel's this way without any change of parameter (a
// conversion to a B-spline would change a conic's).
class AffineCurve2d : public Adaptor2d_Curve2d {
public:
  AffineCurve2d(const Handle(Adaptor2d_Curve2d) & base, const gp_GTrsf2d& map)
      : _base(base), _map(map) {
    const gp_Mat2d& m = map.VectorialPart();
    // The largest row sum of absolute values bounds how much the map can stretch a coordinate.
    // Scales of 2 and 3 without a swap give 3. Resolution relies on it.
    _norm = std::max(std::abs(m.Value(1, 1)) + std::abs(m.Value(1, 2)),
                     std::abs(m.Value(2, 1)) + std::abs(m.Value(2, 2)));
  }

  Handle(Adaptor2d_Curve2d) ShallowCopy() const override {
    return new AffineCurve2d(_base->ShallowCopy(), _map);
  }
  // The map acts on points, not on the parameter, so range, intervals, continuity and period are
  // those of the base curve.
  Standard_Real FirstParameter() const override { return _base->FirstParameter(); }
  Standard_Real LastParameter() const override { return _base->LastParameter(); }
  GeomAbs_Shape Continuity() const override { return _base->Continuity(); }
  Standard_Integer NbIntervals(const GeomAbs_Shape s) const override {
    return _base->NbIntervals(s);
  }
  void Intervals(TColStd_Array1OfReal& t, const GeomAbs_Shape s) const override {
    _base->Intervals(t, s);
  }
  Handle(Adaptor2d_Curve2d) Trim(const Standard_Real first, const Standard_Real last,
                                 const Standard_Real tol) const override {
    // The trimmed base is wrapped again; returning it bare would drop the map.
    return new AffineCurve2d(_base->Trim(first, last, tol), _map);
  }
  Standard_Boolean IsClosed() const override { return _base->IsClosed(); }
  Standard_Boolean IsPeriodic() const override { return _base->IsPeriodic(); }
  Standard_Real Period() const override { return _base->Period(); }
  gp_Pnt2d Value(const Standard_Real u) const override { return Point(_base->Value(u)); }
  void D0(const Standard_Real u, gp_Pnt2d& p) const override { p = Value(u); }
  void D1(const Standard_Real u, gp_Pnt2d& p, gp_Vec2d& v) const override {
    // The base writes its own values into the output arguments, which are then mapped in place:
    // the point by the whole map, the derivative by its linear part only.
    _base->D1(u, p, v);
    p = Point(p);
    v = Vector(v);
  }
  void D2(const Standard_Real u, gp_Pnt2d& p, gp_Vec2d& v1, gp_Vec2d& v2) const override {
    _base->D2(u, p, v1, v2);
    p = Point(p);
    v1 = Vector(v1);
    v2 = Vector(v2);
  }
  void D3(const Standard_Real u, gp_Pnt2d& p, gp_Vec2d& v1, gp_Vec2d& v2,
          gp_Vec2d& v3) const override {
    _base->D3(u, p, v1, v2, v3);
    p = Point(p);
    v1 = Vector(v1);
    v2 = Vector(v2);
    v3 = Vector(v3);
  }
  gp_Vec2d DN(const Standard_Real u, const Standard_Integer n) const override {
    return Vector(_base->DN(u, n));
  }
  Standard_Real Resolution(const Standard_Real r) const override {
    // A distance r in the mapped plane corresponds to at least r / _norm in the base plane. With
    // _norm 2, a resolution of 0.01 is asked of the base as 0.005. The test avoids dividing by
    // zero.
    return _base->Resolution(_norm > 0.0 ? r / _norm : r);
  }
  // Declared as a general curve so that algorithms evaluate it point by point; a line or circle
  // type would make them ask for the conic itself, which this class does not provide.
  GeomAbs_CurveType GetType() const override { return GeomAbs_OtherCurve; }
  Standard_Integer NbSamples() const override { return _base->NbSamples(); }

private:
  gp_Pnt2d Point(const gp_Pnt2d& p) const {
    gp_XY xy = p.XY();
    _map.Transforms(xy);
    return gp_Pnt2d(xy);
  }
  gp_Vec2d Vector(const gp_Vec2d& v) const {
    gp_XY xy = v.XY();
    // The translation is left out: shifting a curve does not change its derivatives.
    xy.Multiply(_map.VectorialPart());
    return gp_Vec2d(xy);
  }

  Handle(Adaptor2d_Curve2d) _base;
  gp_GTrsf2d _map;
  double _norm = 1.0;
};

// The p-curve's trace between two of its modeler parameters (low < high) as a 2D curve in the
// support kernel's (u, v) (any parameter; used where only the trace matters, as for an edge).
Handle(Geom2d_Curve) KernelTraceBetween(const QORPCurve* curve, double low, double high) {
  const QORPCurveKernel* kernel = QORKernelOf(curve);
  return kernel ? QORKernelTraceBetween(*kernel, low, high) : Handle(Geom2d_Curve)();
}

void AppendPieces(const QORCurve* curve, double from, double to, double a, double b,
                  std::vector<CurvePiece>& pieces);

// The parts of an edge curve's components between edge parameters from < to, forward.
void AppendEdgeCurvePieces(const QOREdgeCurve* curve, double from, double to, double a, double b,
                           std::vector<CurvePiece>& pieces) {
  const QOREdgeCurveKernel* kernel = QORKernelOf(curve);
  const std::vector<QOREdgeCurveComponent>& components = kernel->GetComponents();
  for (std::size_t i = 0; i < components.size(); ++i) {
    const QOREdgeCurveComponent& component = components[i];
    // A component ends where the next one starts, so ComponentStart is also asked for the index
    // just past the last component.
    const double start = kernel->ComponentStart(i), end = kernel->ComponentStart(i + 1);
    const double lo = std::max(from, start), hi = std::min(to, end);
    // Components outside the range, or touching it only at an end, give lo >= hi and add no piece
    // of zero length.
    if (!(lo < hi) || !component.curve)
      continue;
    // Edge parameter e = ac u + bc on the component's curve.
    const double low = component.piece.GetLowParam(), high = component.piece.GetHighParam();
    const double ac = component.sense > 0 ? 1.0 : -1.0;
    // Take a component with piece 2 to 5 starting at edge parameter 10. Forward, bc = 8 and edge
    // parameter 11 is u = 3. Backward, bc = 15 and e = 15 - u, so the start 10 is u = 5 and the
    // end 13 is u = 2.
    const double bc = component.sense > 0 ? start - low : start + high;
    const double u1 = (lo - bc) / ac, u2 = (hi - bc) / ac;
    const std::size_t first = pieces.size();
    // Substituting e = ac u + bc into t = a e + b gives t = (a ac) u + (a bc + b). A backward
    // component has u1 > u2, hence the min and max that keep low below high.
    AppendPieces(component.curve, std::min(u1, u2), std::max(u1, u2), a * ac, a * bc + b, pieces);
    if (ac < 0.0) {
      // The component is walked backwards: its pieces come in the reverse order.
      std::reverse(pieces.begin() + static_cast<std::ptrdiff_t>(first), pieces.end());
      // Flipped rather than set to -1, because a component that is itself an edge curve may
      // already have added reversed pieces.
      for (std::size_t k = first; k < pieces.size(); ++k)
        pieces[k].sense = -pieces[k].sense;
    }
  }
}

// The forward pieces of curve between its parameters from < to, with t = a u + b.
void AppendPieces(const QORCurve* curve, double from, double to, double a, double b,
                  std::vector<CurvePiece>& pieces) {
  // Edge curves are resolved recursively, so the list ends up holding only pieces of curves that
  // have an adaptor of their own kind, never an edge curve.
  if (const QOREdgeCurve* edgeCurve = dynamic_cast<const QOREdgeCurve*>(curve)) {
    AppendEdgeCurvePieces(edgeCurve, from, to, a, b, pieces);
    return;
  }
  CurvePiece piece;
  piece.curve = curve;
  piece.low = from;
  piece.high = to;
  piece.a = a;
  piece.b = b;
  pieces.push_back(piece);
}

} // namespace

double ResolutionOf(const QORGeoFactory* container) {
  return container ? container->GetResolution() : kDefaultResolution;
}

double ResolutionOfObject(const QORIHRXObject* object) {
  // A null object, or one without a container, falls back to the default resolution.
  return ResolutionOf(object ? object->GetContainer() : nullptr);
}

// Answers an empty shape for null and for objects that are neither a body nor a topological
// object, so callers test IsNull instead of the kind.
TopoDS_Shape ShapeOf(const QORIHRXObject* object) {
  if (const QORBody* body = dynamic_cast<const QORBody*>(object)) {
    const QORBodyKernel* kernel = QORKernelOf(body);
    return kernel ? TopoDS_Shape(kernel->shape) : TopoDS_Shape();
  }
  if (const QORTopObject* top = dynamic_cast<const QORTopObject*>(object))
    return QORShapeOf(top);
  return TopoDS_Shape();
}

QORBody* MakeBody(QORGeoFactory* container, const TopoDS_Shape& shape) {
  return QORMakeBodyFromShape(container, shape);
}

bool CollectPieces(const QORCurve* curve, const QORCrvLimits& limits,
                   std::vector<CurvePiece>& pieces) {
  pieces.clear();
  // Empty, infinite, NaN and zero-length limits are all refused; the negated comparison also
  // catches low equal to high.
  if (!curve || limits.IsEmpty() || !std::isfinite(limits.GetStart()) ||
      !std::isfinite(limits.GetEnd()) || !(limits.GetLowParam() < limits.GetHighParam()))
    return false;
  const QORCurveKernel* kernel = QORKernelOf(curve);
  const bool isEdgeCurve = dynamic_cast<const QOREdgeCurve*>(curve) != nullptr;
  // The range 0 to 1 only serves to find out whether the curve has geometry. Edge curves are
  // exempt because AdaptorOf answers null for them by design; their components are checked later
  // by whoever builds adaptors.
  if (!kernel || (!isEdgeCurve && !AdaptorOf(curve, 0.0, 1.0)))
    return false;
  AppendPieces(curve, limits.GetLowParam(), limits.GetHighParam(), 1.0, 0.0, pieces);
  // Limits from 10 to 4 are collected over 4 to 10, then the order and every sense are turned
  // round. The pieces keep low < high, and a and b still give the parameter on the original curve.
  if (limits.GetStart() > limits.GetEnd()) {
    std::reverse(pieces.begin(), pieces.end());
    for (CurvePiece& piece : pieces)
      piece.sense = -piece.sense;
  }
  return !pieces.empty();
}

// The amount to add to a modeler parameter to get the kernel curve's parameter, and to subtract on
// the way back.
double ShiftOf(const QORCurve* curve) {
  const QORCurveKernel* kernel = QORKernelOf(curve);
  return kernel ? kernel->parameterShift : 0.0;
}

// Takes kernel parameters, the shift already added. The points are still in the modeler's (u, v);
// OnSurfaceAdaptor maps them to the kernel's.
Handle(Adaptor2d_Curve2d) ModelerTraceAdaptorOf(const QORPCurve* curve, double first, double last) {
  const QORPCurveKernel* kernel = QORKernelOf(curve);
  if (!kernel || kernel->curve2d.IsNull())
    return Handle(Adaptor2d_Curve2d)();
  return new Geom2dAdaptor_Curve(kernel->curve2d, first, last);
}

Handle(Adaptor3d_Curve)
    OnSurfaceAdaptor(const Handle(Adaptor2d_Curve2d) & modelerTrace, const QORSurface* surface) {
  const QORSurfaceKernel* kernel = SurfaceKernelOf(surface);
  if (modelerTrace.IsNull() || !kernel)
    return Handle(Adaptor3d_Curve)();
  Handle(Adaptor2d_Curve2d) trace = modelerTrace;
  // The kernel surface expects its own (u, v), so the trace goes through the surface's map. Since
  // the wrapper leaves the parameter alone, parameters of the trace stay valid on the resulting 3D
  // curve.
  if (!IsIdentityMap(*kernel))
    trace = new AffineCurve2d(modelerTrace, kernel->ModelerToKernel());
  return new Adaptor3d_CurveOnSurface(trace, new GeomAdaptor_Surface(kernel->surface));
}

Handle(Adaptor3d_Curve) AdaptorOf(const QORCurve* curve, double first, double last) {
  if (!curve || dynamic_cast<const QOREdgeCurve*>(curve))
    return Handle(Adaptor3d_Curve)();
  // Tested before the general case because a p-curve's points come from its trace and its support,
  // not from a 3D curve.
  if (const QORPCurve* pcurve = dynamic_cast<const QORPCurve*>(curve))
    return OnSurfaceAdaptor(ModelerTraceAdaptorOf(pcurve, first, last), pcurve->GetSupport());
  const QORCurveKernel* kernel = QORKernelOf(curve);
  if (!kernel || kernel->curve.IsNull())
    return Handle(Adaptor3d_Curve)();
  return new GeomAdaptor_Curve(kernel->curve, first, last);
}

Handle(Adaptor3d_Curve) AdaptorOf(const CurvePiece& piece) {
  const double shift = ShiftOf(piece.curve);
  // A piece stores modeler parameters; the adaptor is bounded in kernel ones.
  return AdaptorOf(piece.curve, piece.low + shift, piece.high + shift);
}

TopoDS_Edge MakeEdge(const CurvePiece& piece, const TopoDS_Vertex& atLow,
                     const TopoDS_Vertex& atHigh, double tolerance) {
  const double shift = ShiftOf(piece.curve);
  const double k1 = piece.low + shift, k2 = piece.high + shift;
  Handle(Adaptor3d_Curve) adaptor = AdaptorOf(piece);
  if (adaptor.IsNull())
    return TopoDS_Edge();
  // Vertices passed in are used as they are, so neighbouring edges given the same vertex are
  // joined there. A null one is replaced by a new vertex at that end of the piece.
  TopoDS_Vertex v1 = atLow, v2 = atHigh;
  if (v1.IsNull())
    v1 = BRepBuilderAPI_MakeVertex(adaptor->Value(k1));
  if (v2.IsNull())
    v2 = BRepBuilderAPI_MakeVertex(adaptor->Value(k2));
  if (const QORPCurve* pcurve = dynamic_cast<const QORPCurve*>(piece.curve)) {
    // The trace is requested with modeler parameters, without the shift, and may have a parameter
    // range of its own. That is why the edge below is bounded by the trace's first and last
    // parameters and not by k1 and k2.
    Handle(Geom2d_Curve) trace = KernelTraceBetween(pcurve, piece.low, piece.high);
    const QORSurfaceKernel* surface = SurfaceKernelOf(pcurve->GetSupport());
    if (trace.IsNull() || !surface)
      return TopoDS_Edge();
    BRepBuilderAPI_MakeEdge make(trace, surface->surface, v1, v2, trace->FirstParameter(),
                                 trace->LastParameter());
    if (!make.IsDone())
      return TopoDS_Edge();
    TopoDS_Edge edge = make.Edge();
    // The edge's 3D curve approximates the trace on the support; keep it far below the
    // tolerance so that lengths and distances on it stay those of the p-curve.
    BRepLib::BuildCurve3d(edge, kEdgeCurveAccuracy * tolerance);
    return edge;
  }
  BRepBuilderAPI_MakeEdge make(QORKernelOf(piece.curve)->curve, v1, v2, k1, k2);
  // The kernel refuses, for instance, vertices that do not lie on the curve at k1 and k2; the
  // caller then gets a null edge.
  return make.IsDone() ? make.Edge() : TopoDS_Edge();
}

double DistanceToCurve(const gp_Pnt& point, const Adaptor3d_Curve& curve, double first, double last,
                       double& parameter) {
  double best = std::numeric_limits<double>::infinity();
  // Extrema_ExtPC looks for feet of perpendiculars, so the ends are measured separately. For the
  // point (-3, 4, 0) and a segment on the x axis from 0 to 10 there is no foot, and the answer is
  // 5 at the first end. They also serve as the answer when the search fails.
  for (double end : {first, last}) {
    const double d = point.Distance(curve.Value(end));
    if (d < best) {
      best = d;
      parameter = end;
    }
  }
  // The kernel's extrema of conics only search ranges that start within the first period: a
  // periodic range is searched there and its answers moved back.
  double offset = 0.0;
  // With period 6.283 and range 7 to 8, floor gives 1 and the search runs over about 0.717 to
  // 1.717; the offset is added back to each answer. Since floor rounds down, a negative start is
  // also brought into the first period.
  if (curve.IsPeriodic() && curve.Period() > 0.0)
    offset = curve.Period() * std::floor(first / curve.Period());
  Extrema_ExtPC extrema(point, curve, first - offset, last - offset);
  if (!extrema.IsDone())
    return best;
  for (int i = 1; i <= extrema.NbExt(); ++i) {
    const double d = std::sqrt(extrema.SquareDistance(i));
    const double k = extrema.Point(i).Parameter() + offset;
    // An answer may lie outside the range by the kernel's parameter precision; it is then clamped,
    // so the returned parameter stays within first and last.
    if (d < best && k >= first - Precision::PConfusion() && k <= last + Precision::PConfusion()) {
      best = d;
      parameter = std::min(std::max(k, first), last);
    }
  }
  return best;
}

// Appends to out without clearing it, and may leave the pieces added so far when it answers false,
// so out is only to be used after true.
bool KernelPiecesOf(const QORCurve* curve, std::vector<KernelPiece>& out) {
  std::vector<CurvePiece> pieces;
  if (!curve || !CollectPieces(curve, curve->GetLimits(), pieces))
    return false;
  for (const CurvePiece& piece : pieces) {
    KernelPiece k;
    k.piece = piece;
    k.adaptor = AdaptorOf(piece);
    if (k.adaptor.IsNull())
      return false;
    // Kept with the piece so that a kernel parameter found on the adaptor can be turned back into
    // a modeler parameter.
    k.shift = ShiftOf(piece.curve);
    k.first = piece.low + k.shift;
    k.last = piece.high + k.shift;
    out.push_back(k);
  }
  return true;
}

void InteriorExtrema(const gp_Pnt& point, const Adaptor3d_Curve& curve, double first, double last,
                     std::vector<CurveExtremum>& extrema) {
  // As in DistanceToCurve: a periodic range is searched within the first period.
  double offset = 0.0;
  if (curve.IsPeriodic() && curve.Period() > 0.0)
    offset = curve.Period() * std::floor(first / curve.Period());
  Extrema_ExtPC found(point, curve, first - offset, last - offset);
  if (!found.IsDone())
    return;
  for (int i = 1; i <= found.NbExt(); ++i) {
    const double k = found.Point(i).Parameter() + offset;
    // Strict bounds leave out extrema at the ends themselves. Maxima are kept too and told apart
    // by IsMin; the results are appended to what the vector already holds.
    if (k > first && k < last)
      extrema.push_back({k, found.IsMin(i)});
  }
}

int ClosestOnSurface(const gp_Pnt& point, const QORSurface* surface, const QORSurLimits& limits,
                     double tolerance, double& distance, gp_Pnt& foot, double& u, double& v) {
  const QORSurfaceKernel* kernel = SurfaceKernelOf(surface);
  double u1, u2, v1, v2;
  // Missing geometry and empty, flat or infinite limits count as bad input, as opposed to a failed
  // computation below. The outputs are written only at the very end, so a failure leaves them as
  // they were.
  if (!kernel || !KernelBoxOf(*kernel, limits, u1, u2, v1, v2))
    return QORRunInvalidInput;
  // The piece is a face bounded by its box, so that a closest point on the boundary is found as
  // well as one inside.
  BRepBuilderAPI_MakeFace makeFace(kernel->surface, u1, u2, v1, v2, tolerance);
  if (!makeFace.IsDone())
    return QORRunKernelFailure;
  const TopoDS_Face face = makeFace.Face();
  BRepExtrema_DistShapeShape extrema(BRepBuilderAPI_MakeVertex(point).Shape(), face);
  if (!extrema.IsDone() || extrema.NbSolution() < 1)
    return QORRunKernelFailure;
  gp_Pnt2d uv;
  // Only the first solution is used, even where several points are equally near, as for the centre
  // of a sphere.
  const TopoDS_Shape support = extrema.SupportOnShape2(1);
  // What the kernel can tell about (u, v) depends on where the closest point lies. Inside the face
  // it gives both values; on an edge it gives one parameter, which is evaluated on the edge's
  // trace in the face; at a vertex the parameters are looked up in the face.
  switch (extrema.SupportTypeShape2(1)) {
  case BRepExtrema_IsInFace: {
    double a = 0.0, b = 0.0;
    extrema.ParOnFaceS2(1, a, b);
    uv.SetCoord(a, b);
    break;
  }
  case BRepExtrema_IsOnEdge: {
    double t = 0.0, first = 0.0, last = 0.0;
    extrema.ParOnEdgeS2(1, t);
    Handle(Geom2d_Curve) trace =
        BRep_Tool::CurveOnSurface(TopoDS::Edge(support), face, first, last);
    if (trace.IsNull())
      return QORRunKernelFailure;
    uv = trace->Value(t);
    break;
  }
  case BRepExtrema_IsVertex:
    uv = BRep_Tool::Parameters(TopoDS::Vertex(support), face);
    break;
  }
  // The face was built on the kernel surface, so the result has to be mapped back to the modeler's
  // (u, v).
  kernel->FromKernel(uv.X(), uv.Y(), u, v);
  foot = extrema.PointOnShape2(1);
  distance = extrema.Value();
  return QORRunOk;
}

bool IsInsideSolid(const TopoDS_Shape& shape, const gp_Pnt& point, double tolerance) {
  // The shape may hold several solids and lying in one is enough. A point on the boundary within
  // the tolerance counts as inside, and a shape without solids, such as an open shell, gives
  // false.
  for (TopExp_Explorer it(shape, TopAbs_SOLID); it.More(); it.Next()) {
    BRepClass3d_SolidClassifier classifier(it.Current(), point, tolerance);
    if (classifier.State() == TopAbs_IN || classifier.State() == TopAbs_ON)
      return true;
  }
  return false;
}

double EdgesLength(const TopoDS_Shape& shape, double accuracy, bool* exact) {
  // The map keeps an edge shared by two faces once: a unit cube gives 12 edges and a length of 12,
  // where walking its faces would count 24.
  TopTools_IndexedMapOfShape edges;
  TopExp::MapShapes(shape, TopAbs_EDGE, edges);
  double length = 0.0;
  bool straight = true;
  for (int i = 1; i <= edges.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
    // Degenerated edges, such as the pole of a sphere, have no length in space, and an edge
    // without geometry offers nothing to measure.
    if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge))
      continue;
    BRepAdaptor_Curve curve(edge);
    // The accuracy matters only for curves whose length is integrated; exact therefore stays true
    // when each measured edge is a line, and also when there are none.
    if (curve.GetType() != GeomAbs_Line)
      straight = false;
    length += GCPnts_AbscissaPoint::Length(curve, curve.FirstParameter(), curve.LastParameter(),
                                           accuracy);
  }
  if (exact)
    *exact = straight;
  return length;
}

const QORSurfaceKernel* SurfaceKernelOf(const QORSurface* surface) {
  const QORSurfaceKernel* kernel = surface ? QORKernelOf(surface) : nullptr;
  // Turns a kernel without geometry into null, so callers need a single test before they use the
  // surface.
  return kernel && !kernel->surface.IsNull() ? kernel : nullptr;
}

bool KernelBoxOf(const QORSurfaceKernel& surface, const QORSurLimits& limits, double& u1,
                 double& u2, double& v1, double& v2) {
  if (limits.IsEmpty())
    return false;
  // Two opposite corners are enough because the map only scales, shifts and swaps the axes. A
  // negative scale can reverse an interval, say 0 to 5 into 0 to -5, so each pair is sorted again
  // to -5 to 0.
  const gp_Pnt2d low = surface.ToKernel(limits.GetLowU(), limits.GetLowV());
  const gp_Pnt2d high = surface.ToKernel(limits.GetHighU(), limits.GetHighV());
  u1 = std::min(low.X(), high.X());
  u2 = std::max(low.X(), high.X());
  v1 = std::min(low.Y(), high.Y());
  v2 = std::max(low.Y(), high.Y());
  // Infinite limits, NaN and boxes without width or height are refused, since a bounded face
  // cannot be built on them.
  return std::isfinite(u1) && std::isfinite(u2) && std::isfinite(v1) && std::isfinite(v2) &&
         u1 < u2 && v1 < v2;
}

} // namespace QOROperatorKernel
