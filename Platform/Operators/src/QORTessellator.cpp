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
#include <GCPnts_TangentialDeflection.hxx>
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

/// The largest turn of the tangent between two points of a curve (radians). The sag is what
/// callers ask for; this only keeps long, gently curved chords from hiding a change of
/// direction, as the kernel's own mesher does by default.
constexpr double kAngularDeflection = 0.5;

bool IsUsableSag(double sag) { return std::isfinite(sag) && sag > 0.0; }

/// Appends the points of adaptor on [first, last] of its kernel parameter within sag, walked
/// backwards for sense -1; the first point is left out when it repeats the last one appended.
void AppendDiscretisation(const Adaptor3d_Curve& adaptor, double first, double last, int sense,
                          double sag, std::vector<QORMathPoint>& points) {
  GCPnts_TangentialDeflection discretiser(adaptor, first, last, kAngularDeflection, sag);
  const int count = discretiser.NbPoints();
  std::vector<QORMathPoint> piece;
  piece.reserve(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i)
    piece.push_back(FromGp(discretiser.Value(i)));
  if (sense < 0)
    std::reverse(piece.begin(), piece.end());
  for (const QORMathPoint& p : piece) {
    if (!points.empty() && points.back().DistanceTo(p) == 0.0)
      continue;
    points.push_back(p);
  }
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
      AppendDiscretisation(*adaptor, piece.low + shift, piece.high + shift, piece.sense, sag,
                           points);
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
    TopExp::MapShapes(copy, TopAbs_EDGE, edges);
    TopExp::MapShapes(copy, TopAbs_VERTEX, vertices);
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
    for (int i = 1; i <= edges.Extent(); ++i) {
      const TopoDS_Edge& edge = TopoDS::Edge(edges(i));
      if (BRep_Tool::Degenerated(edge) || !BRep_Tool::IsGeometric(edge))
        continue;
      BRepAdaptor_Curve adaptor(edge);
      AppendDiscretisation(adaptor, adaptor.FirstParameter(), adaptor.LastParameter(), 1, sag,
                           points);
    }
    for (int i = 1; i <= vertices.Extent(); ++i)
      points.push_back(FromGp(BRep_Tool::Pnt(TopoDS::Vertex(vertices(i)))));
  } catch (const Standard_Failure&) {
    points.clear();
    return QORRunKernelFailure;
  }
  return QORRunOk;
}
