// Private helpers of the topology family: the kernel guard, orientations, boxes, the ordered
// children of shapes, and the body operations that the domain and cell sources share.
#pragma once

#include "QORTopologyKernel.h"

#include <Standard_Failure.hxx>
#include <TopAbs_Orientation.hxx>
#include <TopAbs_ShapeEnum.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <utility>
#include <vector>

class QORMathBox;

namespace QORTopologyShapeTools {

/// Runs body and answers its result, or failure when the kernel raises.
template <class R, class F>
R Guard(R failure, F&& body) {
  try {
    return body();
  } catch (const Standard_Failure&) {
    return failure;
  }
}

/// QORTopOrientation of a kernel orientation.
short OrientationOf(TopAbs_Orientation orientation);
/// Kernel orientation of a QORTopOrientation given by a caller (1 forward, -1 reversed); another
/// value is refused (false).
bool KernelOrientationOf(int orientation, TopAbs_Orientation& result);

/// Bounding box of shape, tight on its geometry; unbounded sides are infinite. False (box empty)
/// when the shape has no geometry. May raise Standard_Failure.
bool FillBox(const TopoDS_Shape& shape, QORMathBox& box);
/// Whether some geometry of shape is unbounded. May raise Standard_Failure.
bool IsUnbounded(const TopoDS_Shape& shape);

/// Direct children of shape of the given type, in order, orientations composed with shape's.
std::vector<QORTopChild> Children(const TopoDS_Shape& shape, TopAbs_ShapeEnum type);
/// Edge uses of wire in the order it runs (BRepTools_WireExplorer, with face when not null, for
/// seams and closed surfaces), then its internal and external edges; the stored order when the
/// edges do not form one chain.
std::vector<QORTopChild> OrderedEdges(const TopoDS_Wire& wire, const TopoDS_Face* face);
/// Wires of face (taken forward) as it uses them, the outer one (BRepTools::OuterWire) first.
std::vector<QORTopChild> FaceLoops(const TopoDS_Face& face);
/// Dimension of a domain's shape type (solid and compsolid 3, shell 2, wire 1, vertex 0), -1
/// for another type.
int DomainDimension(TopAbs_ShapeEnum type);

/// The cached TopExp::MapShapes of the body's shape.
const TopTools_IndexedMapOfShape& SubShapes(QORBodyKernel& body);
/// Index (0-based) of the body's own domain whose shape IsSame shape, or -1.
int DomainIndex(const QORBodyKernel& body, const TopoDS_Shape& shape);
/// The body's loop for wire of face (made on first request); null when face does not use wire.
QORCell* LoopOf(QORBody* body, const TopoDS_Shape& face, const TopoDS_Shape& wire);
/// Gives the body's own domain a new shape (a domain edit): the domain object stays, the body's
/// compound is rebuilt and the objects of sub-shapes no longer held are dropped. False when
/// domain is not one of the body's own domains. May raise Standard_Failure.
bool ReplaceDomainShape(QORBody* body, QORDomain* domain, const TopoDS_Shape& shape);
/// Builds the solids awaiting the body's completion (QORBody::Complete) and appends their lumps
/// to the body's domains; forgets what awaited. False (no domain added) when one cannot be built.
/// May raise Standard_Failure.
bool BuildPendingSolids(QORBody* body);
/// The signed volume enclosed by shell as it is oriented (faces as used). May raise
/// Standard_Failure.
double SignedVolumeOfShell(const TopoDS_Shape& shell);

} // namespace QORTopologyShapeTools
