// The modeler's checker on the kernel's BRepCheck.
#include "QORHRXChecker.h"

#include "QORBody.h"
#include "QORTopologyKernel.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_Face.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepCheck_Status.hxx>
#include <BRepCheck_Wire.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <vector>

namespace {
// Runs the kernel's shape analysis on a body and turns each status into a rule, a category, a
// message and the cell concerned. Check walks the sub-shapes and passes each error through
// CountedReport and ReportError to the behaviour, which may cancel it. Crossing face boundaries
// are left out of that walk and searched for by CheckSelfIntersections when the behaviour lists
// their rule. The result counts the errors that were not cancelled, while QORHRXCheckCounts also
// records those found and cancelled.
QORHRXCheck::Category CategoryOf(TopAbs_ShapeEnum type) {
  switch (type) {
  case TopAbs_SHELL:
    return QORHRXCheck::CategoryShell;
  case TopAbs_FACE:
    return QORHRXCheck::CategoryFace;
  case TopAbs_WIRE:
    return QORHRXCheck::CategoryWire;
  case TopAbs_EDGE:
    return QORHRXCheck::CategoryEdge;
  case TopAbs_VERTEX:
    return QORHRXCheck::CategoryVertex;
  default:
    // Solids, compsolids and compounds have no category of their own and count as the body.
    return QORHRXCheck::CategoryBody;
  }
}

bool IsSelfIntersection(BRepCheck_Status status) {
  return status == BRepCheck_SelfIntersectingWire || status == BRepCheck_IntersectingWires;
}

int RuleOf(BRepCheck_Status status, TopAbs_ShapeEnum type) {
  switch (status) {
  case BRepCheck_NoCurveOnSurface:
  case BRepCheck_No3DCurve:
  case BRepCheck_InvalidPointOnCurve:
  case BRepCheck_InvalidPointOnCurveOnSurface:
  case BRepCheck_InvalidPointOnSurface:
  case BRepCheck_InvalidCurveOnSurface:
  case BRepCheck_InvalidCurveOnClosedSurface:
  case BRepCheck_InvalidRange:
  case BRepCheck_InvalidDegeneratedFlag:
  case BRepCheck_InvalidSameRangeFlag:
  case BRepCheck_InvalidSameParameterFlag:
  case BRepCheck_EmptyWire:
  case BRepCheck_NoSurface:
  case BRepCheck_InvalidPolygonOnTriangulation:
  case BRepCheck_InvalidToleranceValue:
    // The geometric statuses share one case list and are split here: a point off its curve is a
    // vertex tolerance error, a curve off its surface or a wrong same-parameter flag is an edge
    // off its face, and the rest are invalid geometry.
    return status == BRepCheck_InvalidPointOnCurve ? QORHRXCheck::RuleVertexTolerance
           : status == BRepCheck_InvalidCurveOnSurface ||
                   status == BRepCheck_InvalidSameParameterFlag
               ? QORHRXCheck::RuleEdgeOffFace
               : QORHRXCheck::RuleInvalidGeometry;
  case BRepCheck_NotClosed:
    // The kernel says "not closed" of a wire and of a shell; a shell that must be closed and is
    // not has edges used by one face only.
    return type == TopAbs_SHELL ? QORHRXCheck::RuleFreeEdge : QORHRXCheck::RuleOpenWire;
  case BRepCheck_RedundantEdge:
    return QORHRXCheck::RuleOpenWire;
  case BRepCheck_NotConnected:
  case BRepCheck_InvalidMultiConnexity:
  case BRepCheck_EmptyShell:
  case BRepCheck_SubshapeNotInShape:
    return QORHRXCheck::RuleDisconnectedEdges;
  case BRepCheck_BadOrientation:
  case BRepCheck_BadOrientationOfSubshape:
  case BRepCheck_InvalidImbricationOfShells:
  case BRepCheck_EnclosedRegion:
    return QORHRXCheck::RuleBadOrientation;
  case BRepCheck_FreeEdge:
    return QORHRXCheck::RuleFreeEdge;
  case BRepCheck_SelfIntersectingWire:
  case BRepCheck_IntersectingWires:
    return QORHRXCheck::RuleSelfIntersectingFace;
  default:
    return QORHRXCheck::RuleOther;
  }
}

QORUnicodeString MessageOf(BRepCheck_Status status, TopAbs_ShapeEnum type) {
  // Indexed by the TopAbs_ShapeEnum value, so the order must follow that enum: TopAbs_FACE is 4
  // and picks "face".
  static const char* const kTypes[] = {"compound", "compsolid", "solid",  "shell", "face",
                                       "wire",     "edge",      "vertex", "shape"};
  QORUnicodeString code;
  code.BuildFromNum(static_cast<int>(status), "%d");
  return QORUnicodeString("kernel check status ") + code + " on a " + kTypes[type];
}
// Rule 50: a face whose wire crosses itself or whose wires cross each other.
// Reports one error and counts it, and whether it was cancelled.
bool CountedReport(const QORHRXCheckBehavior* behavior, int ruleId, const QORUnicodeString& message,
                   QORHRXCheck::Category category, const QORIHRXObject* object,
                   QORHRXCheckCounts& counts) {
  // Counted before the behaviour is asked, so found includes cancelled errors: three errors with
  // one cancelled give found 3, cancelled 1 and two remaining.
  ++counts.found;
  const bool stays = QORHRXChecker::ReportError(behavior, ruleId, message, category, object);
  if (!stays)
    ++counts.cancelled;
  return stays;
}

int CheckSelfIntersections(QORBody* body, const TopoDS_Shape& shape,
                           const QORHRXCheckBehavior* behavior, QORHRXCheckCounts& counts) {
  int remaining = 0;
  // The map holds each face once, even one shared by two shells, so a face is not reported twice.
  // Its indices start at 1.
  TopTools_IndexedMapOfShape faces;
  TopExp::MapShapes(shape, TopAbs_FACE, faces);
  for (int i = 1; i <= faces.Extent(); ++i) {
    const TopoDS_Face& face = TopoDS::Face(faces(i));
    bool crossing = false;
    // Stops at the first crossing wire, since a face yields at most one error here.
    for (TopExp_Explorer wires(face, TopAbs_WIRE); wires.More() && !crossing; wires.Next()) {
      BRepCheck_Wire wireCheck(TopoDS::Wire(wires.Current()));
      TopoDS_Edge first, second;
      // Standard_False asks the kernel to return the status without recording it in the check
      // result; first and second receive the crossing edges and are not used.
      crossing = wireCheck.SelfIntersect(face, first, second, Standard_False) ==
                 BRepCheck_SelfIntersectingWire;
    }
    // Wires are tested against each other only when none crosses itself, as the face is already
    // faulty otherwise.
    if (!crossing) {
      BRepCheck_Face faceCheck(face);
      crossing = faceCheck.IntersectWires(Standard_False) == BRepCheck_IntersectingWires;
    }
    if (!crossing)
      continue;
    // A face with no cell in the body is reported on the body itself.
    QORIHRXObject* cell = QORCellOf(body, face);
    if (CountedReport(behavior, QORHRXCheck::RuleSelfIntersectingFace,
                      "the boundary of a face crosses itself", QORHRXCheck::CategoryFace,
                      cell ? cell : body, counts))
      ++remaining;
  }
  return remaining;
}
} // namespace

bool QORHRXChecker::ReportError(const QORHRXCheckBehavior* behavior, int ruleId,
                                const QORUnicodeString& message, QORHRXCheck::Category category,
                                const QORIHRXObject* object) {
  // With no behaviour nobody can cancel, so the error stays.
  if (!behavior)
    return true;
  return behavior->Report(ruleId, message, category, object);
}

int QORHRXChecker::Check(QORBody* body, const QORHRXCheckBehavior* behavior) {
  QORHRXCheckCounts counts;
  return Check(body, behavior, counts);
}

// Returns -1 for a null body, 0 when the body has no kernel shape, and otherwise the number of
// errors left standing. A behaviour passed in takes precedence over the installed one.
int QORHRXChecker::Check(QORBody* body, const QORHRXCheckBehavior* behavior,
                         QORHRXCheckCounts& counts) {
  // Reset before any early return, so the caller never reads counts from an earlier check.
  counts = QORHRXCheckCounts();
  if (!body)
    return -1;
  if (!behavior)
    behavior = QORHRXCheckBehavior::GetInstalled();
  QORBodyKernel* kernel = QORKernelOf(body);
  if (!kernel || kernel->shape.IsNull())
    return 0;
  const bool geometric = behavior && behavior->GetDefinition() == QORHRXCheckGeometric;
  const bool selfIntersection =
      behavior && behavior->HasCleanerRule(QORHRXCheck::RuleSelfIntersectingFace);
  // Declared outside the try so that errors already counted survive a kernel exception: two left
  // by the loop and then a failure give 3, unless the failure is cancelled.
  int remaining = 0;
  try {
    // The second argument turns on the geometric controls. They run when the behaviour asks for
    // them and also when there is no behaviour at all; any other definition limits the analysis to
    // topology.
    BRepCheck_Analyzer analyzer(kernel->shape, geometric || !behavior);
    TopTools_IndexedMapOfShape subShapes;
    TopExp::MapShapes(kernel->shape, subShapes);
    for (int i = 1; i <= subShapes.Extent(); ++i) {
      const TopoDS_Shape& shape = subShapes(i);
      const Handle(BRepCheck_Result)& result = analyzer.Result(shape);
      if (result.IsNull())
        continue;
      // Each status once per sub-shape: the shape's own and those found in its context.
      std::vector<BRepCheck_Status> statuses;
      for (BRepCheck_ListIteratorOfListOfStatus it(result->Status()); it.More(); it.Next())
        statuses.push_back(it.Value());
      // A sub-shape is also checked within the shapes that use it, such as an edge within each of
      // its faces, and those statuses are kept apart from its own.
      for (result->InitContextIterator(); result->MoreShapeInContext();
           result->NextShapeInContext())
        for (BRepCheck_ListIteratorOfListOfStatus it(result->StatusOnShape()); it.More(); it.Next())
          statuses.push_back(it.Value());
      std::vector<BRepCheck_Status> seen;
      for (BRepCheck_Status status : statuses) {
        if (status == BRepCheck_NoError)
          continue;
        // An edge with the same bad status in two faces appears twice in statuses but is reported
        // once.
        if (std::find(seen.begin(), seen.end(), status) != seen.end())
          continue;
        seen.push_back(status);
        // Crossing boundaries are rule 50's, found below when that rule is on.
        if (IsSelfIntersection(status))
          continue;
        QORIHRXObject* cell = QORCellOf(body, shape);
        if (!cell)
          cell = body;
        if (CountedReport(behavior, RuleOf(status, shape.ShapeType()),
                          MessageOf(status, shape.ShapeType()), CategoryOf(shape.ShapeType()), cell,
                          counts))
          ++remaining;
      }
    }
    // Kept inside the try because these kernel checks can throw as well.
    if (selfIntersection)
      remaining += CheckSelfIntersections(body, kernel->shape, behavior, counts);
  } catch (const Standard_Failure&) {
    // The kernel's checker itself failed: the body is reported invalid as a whole.
    if (CountedReport(behavior, QORHRXCheck::RuleOther, "the kernel's checker failed",
                      QORHRXCheck::CategoryBody, body, counts))
      ++remaining;
  }
  return remaining;
}
