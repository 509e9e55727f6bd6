// The healing component's repair and simplification, with the kernel's history of every step.
#include "PLYXHealingImpl.h"

#include "QORBody.h"
#include "QORGeoFactory.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepTools.hxx>
#include <BRepTools_Modifier.hxx>
#include <BRep_Tool.hxx>
#include <GeomLProp_SLProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Plane.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeCustom_ConvertToBSpline.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Shape.hxx>
#include <ShapeFix_Wireframe.hxx>
#include <ShapeUpgrade_UnifySameDomain.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>

#include <vector>

namespace {

/// The history's record of a step whose images are given one sub-shape at a time.
template <class Image>
void RecordImages(const TopoDS_Shape& before, BRepTools_History& history, Image image) {
  static constexpr TopAbs_ShapeEnum kTypes[] = {TopAbs_SOLID, TopAbs_FACE, TopAbs_EDGE,
                                                TopAbs_VERTEX};
  for (TopAbs_ShapeEnum type : kTypes) {
    TopTools_IndexedMapOfShape shapes;
    TopExp::MapShapes(before, type, shapes);
    for (int i = 1; i <= shapes.Extent(); ++i) {
      const TopoDS_Shape after = image(shapes(i));
      if (after.IsNull())
        history.Remove(shapes(i));
      else if (!after.IsSame(shapes(i)) && after.ShapeType() == type)
        history.AddModified(shapes(i), after);
    }
  }
}

/// The image of s in the copy (s itself when the copy does not know it).
TopoDS_Shape CopyOf(const BRepBuilderAPI_Copy& copy, const TopoDS_Shape& s) {
  const TopTools_ListOfShape& images = const_cast<BRepBuilderAPI_Copy&>(copy).Modified(s);
  return images.IsEmpty() ? s : images.First();
}

/// Whether a history records any change.
bool Changed(const BRepTools_History& history) {
  return history.HasModified() || history.HasGenerated() || history.HasRemoved();
}

/// The step's history merged into the run's, when it has one.
void Compose(BRepTools_History& run, const Handle(BRepTools_History) & step) {
  if (!step.IsNull())
    run.Merge(*step);
}

/// The fixes at precision with tolerance as the largest: wires, faces, shells and solids
/// (ShapeFix_Shape), then, with wireframe, the gaps and small edges of the wireframe.
TopoDS_Shape Fix(const TopoDS_Shape& shape, double precision, double tolerance,
                 BRepTools_History& history, bool wireframe) {
  Handle(ShapeFix_Shape) fix = new ShapeFix_Shape(shape);
  fix->SetPrecision(precision);
  fix->SetMinTolerance(precision);
  fix->SetMaxTolerance(tolerance);
  // After the sewing the faces were fixed already: the shells and solids are what remains.
  if (!wireframe) {
    fix->FixShellTool()->FixFaceMode() = Standard_False;
    fix->FixFreeFaceMode() = Standard_False;
  }
  fix->Perform();
  Compose(history, fix->Context()->History());
  TopoDS_Shape fixed = fix->Shape();
  if (!wireframe)
    return fixed;

  Handle(ShapeFix_Wireframe) frame = new ShapeFix_Wireframe(fixed);
  frame->SetPrecision(precision);
  frame->SetMaxTolerance(tolerance);
  frame->ModeDropSmallEdges() = Standard_True;
  frame->FixWireGaps();
  frame->FixSmallEdges();
  Compose(history, frame->Context()->History());
  return frame->Shape();
}

/// Whether shape has free edges (used by one face only, seams and degenerate edges aside).
bool HasFreeEdges(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape faces;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Edge& edge = TopoDS::Edge(faces.FindKey(i));
    if (faces(i).Extent() == 1 && !BRep_Tool::Degenerated(edge) &&
        !BRep_Tool::IsClosed(edge, TopoDS::Face(faces(i).First())))
      return true;
  }
  return false;
}

/// The free edges sewn at tolerance.
TopoDS_Shape Sew(const TopoDS_Shape& shape, double tolerance, BRepTools_History& history) {
  BRepBuilderAPI_Sewing sewing(tolerance);
  sewing.Add(shape);
  sewing.Perform();
  const TopoDS_Shape sewn = sewing.SewedShape();
  if (sewn.IsNull())
    return shape;
  BRepTools_History step;
  RecordImages(shape, step, [&](const TopoDS_Shape& s) -> TopoDS_Shape {
    if (sewing.IsModifiedSubShape(s))
      return sewing.ModifiedSubShape(s);
    if (sewing.IsModified(s))
      return sewing.Modified(s);
    return s;
  });
  history.Merge(step);
  return sewn;
}

/// Faces on one surface and edges on one curve merged.
TopoDS_Shape Unify(const TopoDS_Shape& shape, double tolerance, BRepTools_History& history) {
  ShapeUpgrade_UnifySameDomain unify(shape, Standard_True, Standard_True, Standard_False);
  unify.SetLinearTolerance(tolerance);
  unify.Build();
  Compose(history, unify.History());
  return unify.Shape();
}

/// Offset surfaces (and their curves) converted to B-splines.
TopoDS_Shape OffsetsToBSplines(const TopoDS_Shape& shape, BRepTools_History& history) {
  Handle(ShapeCustom_ConvertToBSpline) conversion = new ShapeCustom_ConvertToBSpline;
  conversion->SetExtrusionMode(Standard_False);
  conversion->SetRevolutionMode(Standard_False);
  conversion->SetOffsetMode(Standard_True);
  conversion->SetPlaneMode(Standard_False);
  BRepTools_Modifier modifier(shape, conversion);
  if (!modifier.IsDone())
    return shape;
  const TopoDS_Shape converted = modifier.ModifiedShape(shape);
  BRepTools_History step;
  RecordImages(shape, step, [&](const TopoDS_Shape& s) { return modifier.ModifiedShape(s); });
  history.Merge(step);
  return converted;
}

/// B-spline faces planar within tolerance put on their plane.
TopoDS_Shape PlanarBSplinesToPlanes(const TopoDS_Shape& shape, double tolerance,
                                    BRepTools_History& history) {
  Handle(ShapeBuild_ReShape) reshape = new ShapeBuild_ReShape;
  bool replaced = false;
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(faces(i));
    TopLoc_Location location;
    Handle(Geom_Surface) surface = BRep_Tool::Surface(face, location);
    if (surface.IsNull() || !surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface)))
      continue;
    GeomLib_IsPlanarSurface planar(surface, tolerance);
    if (!planar.IsPlanar())
      continue;
    // The plane keeps the normal of the surface, so the face keeps its sense in its shell.
    gp_Pln frame = planar.Plan();
    double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
    BRepTools::UVBounds(face, u0, u1, v0, v1);
    GeomLProp_SLProps properties(surface, (u0 + u1) / 2.0, (v0 + v1) / 2.0, 1, tolerance);
    if (properties.IsNormalDefined() && properties.Normal().Dot(frame.Axis().Direction()) < 0.0) {
      gp_Ax3 position = frame.Position();
      position.ZReverse();
      frame.SetPosition(position);
    }
    Handle(Geom_Plane) plane = new Geom_Plane(frame);
    // The face rebuilt on the plane from its own wires; the p-curves follow from the 3D curves.
    TopoDS_Face forward = TopoDS::Face(face.Oriented(TopAbs_FORWARD));
    forward.Location(TopLoc_Location());
    BRepBuilderAPI_MakeFace make(plane, BRepTools::OuterWire(forward));
    if (!make.IsDone())
      continue;
    for (TopExp_Explorer wires(forward, TopAbs_WIRE); wires.More(); wires.Next())
      if (!wires.Current().IsSame(BRepTools::OuterWire(forward)))
        make.Add(TopoDS::Wire(wires.Current()));
    Handle(ShapeFix_Face) fix = new ShapeFix_Face(make.Face());
    fix->SetPrecision(tolerance);
    fix->Perform();
    TopoDS_Shape onPlane = fix->Face();
    onPlane.Location(location);
    reshape->Replace(face.Oriented(TopAbs_FORWARD), onPlane.Oriented(TopAbs_FORWARD));
    replaced = true;
  }
  if (!replaced)
    return shape;
  const TopoDS_Shape result = reshape->Apply(shape);
  Compose(history, reshape->History());
  return result;
}

} // namespace

HRESULT PLYXHealingImpl::Repair(QORGeoFactory* container, QORListPtrQORBody& inputBodies,
                                QORListPtrQORBody& outputBodies, QORListValQORULONG32& oldIds,
                                QORListValQORULONG32& newIds, int edgesTrackerMode,
                                int elementCount, QORListValQORBaseUnknown_var* elements) {
  // The edges tracker and the elements being healed are the caller's business.
  (void)edgesTrackerMode;
  (void)elementCount;
  (void)elements;
  if (!BodiesOf(container, inputBodies) || inputBodies.Size() != 1)
    return E_INVALIDARG;
  QORBody* input = inputBodies[1];
  const TopoDS_Shape original = QORKernelOf(input)->shape;
  if (original.IsNull())
    return E_INVALIDARG;
  const double resolution = container->GetResolution();
  const double maxDeformation = MaxDeformation(container);
  const double precision = _largeTolerance ? maxDeformation : resolution;
  try {
    // Every step works on the copy: the input body's shape is never touched.
    BRepBuilderAPI_Copy copy(original, Standard_True, Standard_False);
    TopoDS_Shape shape = copy.Shape();
    BRepTools_History history;
    RecordImages(original, history, [&](const TopoDS_Shape& s) { return CopyOf(copy, s); });
    BRepTools_History changes;

    if (_repair) {
      if (_offset)
        shape = OffsetsToBSplines(shape, changes);
      shape = Fix(shape, precision, maxDeformation, changes, true);
      if (HasFreeEdges(shape)) {
        // Once the free edges are sewn the wires are whole: the shape's own fixes suffice.
        shape = Sew(shape, maxDeformation, changes);
        shape = Fix(shape, precision, maxDeformation, changes, false);
      }
    }
    if (_simplify)
      shape = Unify(shape, resolution, changes);

    // Nothing changed: a body is made only for what the check still finds.
    if (!Changed(changes)) {
      std::vector<Finding> findings;
      if (_repair)
        FindAnomalies(input, original, resolution, maxDeformation, findings);
      if (findings.empty())
        return S_FALSE;
    }
    history.Merge(changes);
    QORBody* made = Output(container, input, original, shape, history, oldIds, newIds);
    if (!made)
      return E_FAIL;
    outputBodies.Append(made);
    return S_OK;
  } catch (const Standard_Failure&) {
    return E_FAIL;
  }
}

HRESULT PLYXHealingImpl::Simplify(QORGeoFactory* container, QORListPtrQORBody& inputBodies,
                                  QORListPtrQORBody& outputBodies, QORListValQORULONG32& oldIds,
                                  QORListValQORULONG32& newIds, int edgesTrackerMode) {
  (void)edgesTrackerMode;
  if (!BodiesOf(container, inputBodies) || inputBodies.Size() != 1)
    return E_INVALIDARG;
  QORBody* input = inputBodies[1];
  const TopoDS_Shape original = QORKernelOf(input)->shape;
  if (original.IsNull())
    return E_INVALIDARG;
  const double resolution = container->GetResolution();
  const double maxDeformation = MaxDeformation(container);
  try {
    BRepBuilderAPI_Copy copy(original, Standard_True, Standard_False);
    TopoDS_Shape shape = copy.Shape();
    BRepTools_History history;
    RecordImages(original, history, [&](const TopoDS_Shape& s) { return CopyOf(copy, s); });
    BRepTools_History changes;
    shape = PlanarBSplinesToPlanes(shape, maxDeformation, changes);
    shape = Unify(shape, resolution, changes);
    if (!Changed(changes))
      return S_FALSE;
    history.Merge(changes);
    QORBody* made = Output(container, input, original, shape, history, oldIds, newIds);
    if (!made)
      return E_FAIL;
    outputBodies.Append(made);
    return S_OK;
  } catch (const Standard_Failure&) {
    return E_FAIL;
  }
}
