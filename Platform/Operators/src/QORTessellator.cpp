// Points of curves and bodies within a chordal sag.
#include "QORTessellator.h"

#include "QORBody.h"
#include "QORCurve.h"
#include "QOROperator.h"
#include "QOROperatorKernel.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_QuasiUniformDeflection.hxx>
#include <Poly_Polygon3D.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>

#include <algorithm>
#include <cmath>

using namespace QOROperatorKernel;

namespace {

/// The largest turn of the tangent between two facet nodes of a face (radians). The sag is what
/// callers ask for; this only keeps long, gently curved facets from hiding a change of
/// direction, as the kernel's own mesher does by default.
constexpr double kAngularDeflection = 0.5;

bool IsUsableSag(double sag) { return std::isfinite(sag) && sag > 0.0; }

/// Appends p unless it repeats the last point appended.
void AppendPoint(const QORMathPoint& p, std::vector<QORMathPoint>& points) {
  if (points.empty() || points.back().DistanceTo(p) != 0.0)
    points.push_back(p);
}

/// Appends the points of adaptor on [first, last] of its kernel parameter within sag, walked
/// backwards for sense -1; the first point is left out when it repeats the last one appended.
/// False when the kernel's discretiser gave no points.
bool AppendDiscretisation(const Adaptor3d_Curve& adaptor, double first, double last, int sense,
                          double sag, std::vector<QORMathPoint>& points) {
  GCPnts_QuasiUniformDeflection discretiser(adaptor, sag, first, last);
  if (!discretiser.IsDone())
    return false;
  const int count = discretiser.NbPoints();
  if (count < 1)
    return false;
  std::vector<QORMathPoint> piece;
  piece.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i)
    piece.push_back(FromGp(discretiser.Value(i)));
  if (sense < 0)
    std::reverse(piece.begin(), piece.end());
  for (const QORMathPoint& p : piece)
    AppendPoint(p, points);
  return true;
}

} // namespace

int QORTessellator::TessellateCurve(const QORCurve* curve, const QORCrvLimits& limits, double sag,
                                    std::vector<QORMathPoint>& points) {
  points.clear();
  if (!curve || !IsUsableSag(sag))
    return QORRunInvalidInput;
  try {
    std::vector<CurvePiece> pieces;
    if (!CollectPieces(curve, limits, pieces))
      return QORRunInvalidInput;
    for (const CurvePiece& piece : pieces) {
      Handle(Adaptor3d_Curve) adaptor = AdaptorOf(piece);
      if (adaptor.IsNull()) {
        points.clear();
        return QORRunInvalidInput;
      }
      const double shift = ShiftOf(piece.curve);
      if (!AppendDiscretisation(*adaptor, piece.low + shift, piece.high + shift, piece.sense, sag,
                                points)) {
        points.clear();
        return QORRunKernelFailure;
      }
    }
  } catch (const Standard_Failure&) {
    points.clear();
    return QORRunKernelFailure;
  }
  return points.empty() ? QORRunKernelFailure : QORRunOk;
}

int QORTessellator::TessellateBody(const QORBody* body, double sag,
                                   std::vector<QORMathPoint>& points) {
  points.clear();
  if (!body || !IsUsableSag(sag))
    return QORRunInvalidInput;
  const TopoDS_Shape shape = ShapeOf(body);
  if (shape.IsNull())
    return QORRunInvalidInput;
  try {
    // The mesher stores its facets on the faces it meshes: mesh a copy, so that the body (and
    // the file it is written to) keeps no triangulation.
    BRepBuilderAPI_Copy copier(shape, Standard_False, Standard_False);
    const TopoDS_Shape copy = copier.Shape();
    BRepMesh_IncrementalMesh mesher(copy, sag, Standard_False, kAngularDeflection, Standard_False);
    TopTools_IndexedMapOfShape faces, edges, vertices;
    TopExp::MapShapes(copy, TopAbs_FACE, faces);
    for (int i = 1; i <= faces.Extent(); ++i) {
      TopLoc_Location location;
      Handle(Poly_Triangulation) facets =
          BRep_Tool::Triangulation(TopoDS::Face(faces(i)), location);
      if (facets.IsNull())
        continue;
      const gp_Trsf placement = location.Transformation();
      for (int n = 1; n <= facets->NbNodes(); ++n)
        points.push_back(FromGp(facets->Node(n).Transformed(placement)));
    }
    if (faces.Extent() > 0)
      return QORRunOk;
    // A body without faces (wires, points) is seen through the polygons the mesher gives its
    // edges, then through its vertices when it has no edge either.
    TopExp::MapShapes(copy, TopAbs_EDGE, edges);
    for (int i = 1; i <= edges.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
      if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge))
        continue;
      TopLoc_Location location;
      Handle(Poly_Polygon3D) polygon = BRep_Tool::Polygon3D(edge, location);
      if (!polygon.IsNull()) {
        const gp_Trsf placement = location.Transformation();
        const TColgp_Array1OfPnt& nodes = polygon->Nodes();
        for (int n = nodes.Lower(); n <= nodes.Upper(); ++n)
          AppendPoint(FromGp(nodes(n).Transformed(placement)), points);
        continue;
      }
      BRepAdaptor_Curve adaptor(edge);
      AppendDiscretisation(adaptor, adaptor.FirstParameter(), adaptor.LastParameter(), 1, sag,
                           points);
    }
    if (edges.Extent() > 0)
      return QORRunOk;
    TopExp::MapShapes(copy, TopAbs_VERTEX, vertices);
    for (int i = 1; i <= vertices.Extent(); ++i)
      points.push_back(FromGp(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)))));
  } catch (const Standard_Failure&) {
    points.clear();
    return QORRunKernelFailure;
  }
  return QORRunOk;
}
