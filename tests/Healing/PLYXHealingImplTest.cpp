// The healing component on real defective geometry: what its check finds, what its repair and
// simplification make, and the identifier pairs they give.
#include "QORDefectiveShapes.h"

#include "QORBody.h"
#include "QORCloseOperator.h"
#include "QORComponent.h"
#include "QORExchangeInterfaceIds.h"
#include "QORFace.h"
#include "QORGeoFactory.h"
#include "QORHRXCheckBehavior.h"
#include "QORHRXChecker.h"
#include "QORHealing.h"
#include "QORIExchangeHealing.h"
#include "QORIExchangeHealingReport.h"
#include "QORRawColldouble.h"
#include "QORSurface.h"
#include "QORTopologyKernel.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace {

// Shared by all containers here. The defects are sized around it: the small edge of 0.0005 lies
// below it, the gaps of 0.003 and 0.005 above it.
constexpr double kResolution = 0.001;

// A plain copy of one report, so that tests can look at it without the component's interfaces.
// What the values mean, and how many there are, depends on the kind.
struct Anomaly {
  std::string kind;
  std::vector<QORLONG32> ids;
  std::vector<double> values;
};

struct CheckResult {
  // The failing start values, E_FAIL and -1, keep a check that wrote nothing from passing for one
  // that found nothing.
  HRESULT result = E_FAIL;
  int checked = -1, errors = -1, warnings = -1, filtered = -1;
  std::vector<Anomaly> anomalies;
  int Count(const char* kind) const {
    int n = 0;
    for (const Anomaly& a : anomalies)
      n += a.kind == kind ? 1 : 0;
    return n;
  }
};

class HealingTest : public ::testing::Test {
protected:
  // Registration has to come before the first instantiation. A failed ASSERT here makes the test
  // framework skip the test body, so tests may use _healing without looking at it.
  void SetUp() override {
    ASSERT_TRUE(QORHealingRegisterComponent());
    _container = QORGeoFactory_var::Adopt(new QORGeoFactory(kResolution));
    _healing = NewComponent();
    ASSERT_TRUE(_healing);
  }

  // The component comes back as an untyped pointer; the cast is right because the same interface
  // was asked for by its id. The reference that came with it is handed to the returned variable.
  // On failure the variable is empty, which SetUp catches.
  static QORIExchangeHealing_var NewComponent() {
    void* out = nullptr;
    if (FAILED(QORInstantiateComponent("PLYXHealingImpl", IID_QORIExchangeHealing, &out)))
      return QORIExchangeHealing_var();
    return QORIExchangeHealing_var::Adopt(static_cast<QORIExchangeHealing*>(out));
  }

  QORBody* Body(const TopoDS_Shape& shape) {
    QORBody* body = QORMakeBodyFromShape(_container.Ptr(), shape);
    // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a value.
    EXPECT_NE(body, nullptr);
    return body;
  }

  // Runs the component on one body and copies its reports into plain vectors. The component's
  // lists count from 1, the copies from 0, so the first value of the first report is
  // anomalies[0].values[0].
  CheckResult Check(QORBody* body, QORGeoFactory* container = nullptr) {
    CheckResult out;
    QORListPtrQORBody bodies;
    bodies.Append(body);
    QORListValQORBaseUnknown_var reports;
    out.result = _healing->Check(container ? container : _container.Ptr(), bodies, out.checked,
                                 out.errors, out.warnings, out.filtered, reports);
    for (int i = 1; i <= reports.Size(); ++i) {
      // The variable is empty if the object has no report interface; that is recorded as a failure
      // and the entry is skipped.
      QORIExchangeHealingReport_var report(reports[i]);
      EXPECT_TRUE(report);
      if (!report)
        continue;
      Anomaly anomaly;
      QORUnicodeString kind;
      report->GetAnomalyType(kind);
      anomaly.kind = kind.ConvertToChar();
      QORListValQORLONG32 ids;
      report->GetHRXElementIds(ids);
      for (int k = 1; k <= ids.Size(); ++k)
        anomaly.ids.push_back(ids[k]);
      QORRawColldouble values;
      report->GetValues(values);
      for (int k = 1; k <= values.Size(); ++k)
        anomaly.values.push_back(values[k]);
      out.anomalies.push_back(anomaly);
    }
    return out;
  }

  struct RepairResult {
    HRESULT result = E_FAIL;
    QORListPtrQORBody outputs;
    // Parallel lists: the element with id oldIds[i] became the one with id newIds[i]. An id may
    // occur more than once, as when two faces merge into one.
    QORListValQORULONG32 oldIds, newIds;
  };
  RepairResult Repair(QORBody* body, bool simplify = false) {
    RepairResult out;
    QORListPtrQORBody inputs;
    inputs.Append(body);
    // The modes are set on each call, so a repair never runs with those of an earlier one.
    _healing->SetModes(1, simplify ? 1 : 0, 0, 0);
    out.result = _healing->Repair(_container.Ptr(), inputs, out.outputs, out.oldIds, out.newIds, 0,
                                  0, nullptr);
    return out;
  }

  // The value stays in the component for the rest of the test. A failed ASSERT leaves only this
  // helper, not the test that called it.
  void SetMaxDeformation(double value) { ASSERT_EQ(_healing->SetMaxDeformation(value), S_OK); }

  QORGeoFactory_var _container;
  QORIExchangeHealing_var _healing;
};

// Returns a reference into the body, so a test that wants the shape as it was before an operation
// must copy it.
const TopoDS_Shape& ShapeOf(const QORBody* body) { return QORKernelOf(body)->shape; }

// Maps each edge to the different faces that use it; an edge with exactly one face is free. A
// closed box gives 0. With its top apart it gives 8: four edges round the top and four round the
// opening.
int FreeEdges(const TopoDS_Shape& shape) {
  TopTools_IndexedDataMapOfShapeListOfShape faces;
  TopExp::MapShapesAndUniqueAncestors(shape, TopAbs_EDGE, TopAbs_FACE, faces);
  int free = 0;
  for (int i = 1; i <= faces.Extent(); ++i)
    free += faces(i).Extent() == 1 ? 1 : 0;
  return free;
}

// The map holds a shared shape once, whatever its orientation, so a closed box has 12 edges here
// although its six faces visit 24.
int Count(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
  TopTools_IndexedMapOfShape map;
  TopExp::MapShapes(shape, type, map);
  return map.Extent();
}

double Area(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(shape, props, 1e-9);
  return props.Mass();
}

// The result carries a sign: a closed shell whose faces all point inwards gives a negative volume.
// Expecting +1000 therefore tests orientation as well as size.
double Volume(const TopoDS_Shape& shape) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(shape, props, 1e-9);
  return props.Mass();
}

// The kernel's own verdict, independent of what the healing component reports.
bool KernelValid(const TopoDS_Shape& shape) { return BRepCheck_Analyzer(shape).IsValid(); }

/// A behaviour that cancels every error of one rule.
class CancelRule : public QORHRXCheckBehavior {
public:
  explicit CancelRule(int rule) : _rule(rule) {}
  // The rule of the error in hand is not an argument; it is fetched with GetCurrentErrorMsg. 1
  // cancels the error and 0 lets it stand.
  unsigned char CancelError(QORHRXCheck::Category, const QORIHRXObject*) const override {
    QORUnicodeString message;
    int rule = 0;
    GetCurrentErrorMsg(message, rule);
    return rule == _rule ? 1 : 0;
  }

private:
  int _rule;
};

// --- The box whose top face stands apart -------------------------------------------------------

TEST_F(HealingTest, ShiftedTopFace_CheckListsTheFourSewingGaps) {
  QORBody* body = Body(QORShiftedTopBoxShape());
  ASSERT_EQ(FreeEdges(ShapeOf(body)), 8);
  const CheckResult check = Check(body);
  ASSERT_EQ(check.result, S_OK);
  EXPECT_EQ(check.checked, 1);
  EXPECT_EQ(check.errors, 4);
  EXPECT_EQ(check.warnings, 0);
  EXPECT_EQ(check.filtered, 0);
  ASSERT_EQ(check.anomalies.size(), 4u);
  std::set<QORLONG32> edges;
  for (const Anomaly& anomaly : check.anomalies) {
    EXPECT_EQ(anomaly.kind, "Edge.GapXYZ");
    // The sizes are asserted first because the lines below index into the vectors.
    ASSERT_EQ(anomaly.values.size(), 2u);
    EXPECT_NEAR(anomaly.values[0], 0.005, 1e-9);
    EXPECT_NEAR(anomaly.values[1], 10.0, 1e-9);
    ASSERT_EQ(anomaly.ids.size(), 2u);
    edges.insert(anomaly.ids.begin(), anomaly.ids.end());
  }
  // Each of the eight free edges is in exactly one pair.
  EXPECT_EQ(edges.size(), 8u);
}

TEST_F(HealingTest, ShiftedTopFace_RepairSewsAClosedShellTheCloseOperatorFills) {
  QORBody* body = Body(QORShiftedTopBoxShape());
  // A copy, not a reference, so that IsSame below compares with the shape from before the repair.
  const TopoDS_Shape before = ShapeOf(body);
  // Ten times the gap of 0.005, and it must be set before the repair runs.
  SetMaxDeformation(0.05);
  RepairResult repair = Repair(body);
  ASSERT_EQ(repair.result, S_OK);
  ASSERT_EQ(repair.outputs.Size(), 1);
  QORBody* healed = repair.outputs[1];
  EXPECT_EQ(healed->GetContainer(), _container.Ptr());
  const TopoDS_Shape& shape = ShapeOf(healed);
  EXPECT_EQ(Count(shape, TopAbs_SHELL), 1);
  // The open shape has 16 edges and 12 vertices; joining four edge pairs and four corner pairs
  // leaves the 12 and 8 of a closed box.
  EXPECT_EQ(FreeEdges(shape), 0);
  EXPECT_EQ(Count(shape, TopAbs_FACE), 6);
  EXPECT_EQ(Count(shape, TopAbs_EDGE), 12);
  EXPECT_EQ(Count(shape, TopAbs_VERTEX), 8);
  EXPECT_TRUE(KernelValid(shape));
  EXPECT_EQ(QORHRXChecker::Check(healed), 0);
  // Six faces of 100 still add up to 600, so sewing joined the edges without resizing the faces.
  EXPECT_NEAR(Area(shape), 600.0, 1e-9);
  EXPECT_TRUE(Check(healed).anomalies.empty());
  // The input is left as it was.
  EXPECT_TRUE(ShapeOf(body).IsSame(before));
  EXPECT_EQ(FreeEdges(ShapeOf(body)), 8);

  // Every face of the input has its image: six face pairs, the eight free edges merged in four.
  ASSERT_EQ(repair.oldIds.Size(), repair.newIds.Size());
  QORListPtrQORCell faces;
  body->GetCells(2, faces);
  // Locate counts from 1 and gives 0 for a missing id, so at least 1 means that the face has a
  // pair.
  for (int i = 1; i <= faces.Size(); ++i)
    EXPECT_GE(repair.oldIds.Locate(faces[i]->GetPersistentTag()), 1);
  QORListPtrQORCell newEdges;
  healed->GetCells(1, newEdges);
  for (int i = 1; i <= newEdges.Size(); ++i)
    EXPECT_GE(repair.newIds.Locate(newEdges[i]->GetPersistentTag()), 1);

  // Sewing yields a closed shell; the close operator turns it into a volume, 10 x 10 x 10 = 1000.
  QORCloseOperator* closer = QORPGMCreateCloseOperator(_container.Ptr(), nullptr, healed);
  ASSERT_NE(closer, nullptr);
  closer->SetTolerance(0.01);
  ASSERT_EQ(closer->Run(), QORRunOk);
  EXPECT_NEAR(Volume(ShapeOf(closer->GetResult())), 1000.0, 1e-6);
  // Comes last, after the result has been measured.
  closer->Remove();
}

TEST_F(HealingTest, BehaviourCancellingFreeEdges_CountsTheGapsAsFilteredErrors) {
  CancelRule behaviour(QORHRXCheck::RuleFreeEdge);
  // The installed behaviour is a local object shared through a static call, so it must be taken
  // out again before this test ends, or later checks would reach a dead object.
  QORHRXCheckBehavior::Install(&behaviour);
  const CheckResult check = Check(Body(QORShiftedTopBoxShape()));
  QORHRXCheckBehavior::Install(nullptr);
  EXPECT_EQ(check.errors, 4);
  // A cancelled error is counted as filtered in addition to, not instead of, being an error, and
  // its report is still listed.
  EXPECT_EQ(check.filtered, 4);
  EXPECT_EQ(check.Count("Edge.GapXYZ"), 4);
}

// --- Faces with small edges and gaps ----------------------------------------------------------

TEST_F(HealingTest, SmallEdge_IsFoundAndRemovedWithoutImage) {
  QORBody* body = Body(QORSquareWithSmallEdgeShape());
  // The kernel has no objection to this shape; the edge is a defect only against the container's
  // resolution.
  EXPECT_TRUE(KernelValid(ShapeOf(body)));
  const CheckResult check = Check(body);
  ASSERT_EQ(check.anomalies.size(), 1u);
  EXPECT_EQ(check.anomalies[0].kind, "Edge.Small");
  EXPECT_NEAR(check.anomalies[0].values.at(0), 0.0005, 1e-9);
  EXPECT_EQ(check.errors, 1);

  // The edges of the right side: the lower one and the small one.
  QORLONG32 lower = 0, small = 0;
  QORListPtrQORCell edges;
  body->GetCells(1, edges);
  for (int i = 1; i <= edges.Size(); ++i) {
    const TopoDS_Edge edge = TopoDS::Edge(QORShapeOf(edges[i]));
    TopoDS_Vertex a, b;
    TopExp::Vertices(edge, a, b);
    const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
    // Both edges are found by geometry: their ends lie on x = 10, and the one shorter than 0.001
    // is the small one. The conditional picks which of the two variables receives the tag.
    if (std::fabs(p.X() - 10.0) < 1e-9 && std::fabs(q.X() - 10.0) < 1e-9)
      (std::fabs(p.Y() - q.Y()) < 0.001 ? small : lower) = edges[i]->GetPersistentTag();
  }
  // 0 means that the loop found no such edge.
  ASSERT_NE(lower, 0);
  ASSERT_NE(small, 0);
  ASSERT_EQ(check.anomalies[0].ids, std::vector<QORLONG32>{small});

  RepairResult repair = Repair(body);
  ASSERT_EQ(repair.result, S_OK);
  ASSERT_EQ(repair.outputs.Size(), 1);
  const TopoDS_Shape& shape = ShapeOf(repair.outputs[1]);
  EXPECT_EQ(Count(shape, TopAbs_EDGE), 4);
  EXPECT_NEAR(Area(shape), 100.0, 1e-6);
  EXPECT_TRUE(KernelValid(shape));
  EXPECT_EQ(repair.oldIds.Locate(static_cast<QORULONG32>(small)), 0);
  const int at = repair.oldIds.Locate(static_cast<QORULONG32>(lower));
  ASSERT_GE(at, 1);
  // Searching on from the next position finds nothing, so the lower edge has exactly one image.
  EXPECT_EQ(repair.oldIds.Locate(static_cast<QORULONG32>(lower), at + 1), 0);
  // Its image is the new right side, from (10, 0) to (10, 10).
  QORListPtrQORCell newEdges;
  repair.outputs[1]->GetCells(1, newEdges);
  bool found = false;
  for (int i = 1; i <= newEdges.Size(); ++i) {
    // newIds is read at the position found in oldIds, as the two lists run in parallel.
    if (newEdges[i]->GetPersistentTag() != repair.newIds[at])
      continue;
    found = true;
    const TopoDS_Edge edge = TopoDS::Edge(QORShapeOf(newEdges[i]));
    TopoDS_Vertex a, b;
    TopExp::Vertices(edge, a, b);
    EXPECT_NEAR(BRep_Tool::Pnt(a).Distance(BRep_Tool::Pnt(b)), 10.0, 0.001);
  }
  EXPECT_TRUE(found);
}

TEST_F(HealingTest, GapInAWire_IsOneVertexGapClosedByTheRepair) {
  QORBody* body = Body(QORSquareWithGapShape());
  EXPECT_FALSE(KernelValid(ShapeOf(body)));
  const CheckResult check = Check(body);
  ASSERT_EQ(check.Count("Vertex.GapXYZ"), 1);
  EXPECT_EQ(check.anomalies.size(), 1u);
  const Anomaly& gap = check.anomalies[0];
  ASSERT_EQ(gap.values.size(), 5u);
  EXPECT_NEAR(gap.values[0], 0.003, 1e-9);
  // The last three values are a point, (10.0015, 10, 0). Its x is the middle of a gap of 0.003
  // that starts at 10: 10 + 0.003 / 2.
  EXPECT_NEAR(gap.values[2], 10.0015, 1e-9);
  EXPECT_NEAR(gap.values[3], 10.0, 1e-9);
  EXPECT_NEAR(gap.values[4], 0.0, 1e-9);
  EXPECT_EQ(gap.ids.size(), 2u);

  RepairResult repair = Repair(body);
  ASSERT_EQ(repair.result, S_OK);
  ASSERT_EQ(repair.outputs.Size(), 1);
  const TopoDS_Shape& shape = ShapeOf(repair.outputs[1]);
  EXPECT_TRUE(KernelValid(shape));
  EXPECT_EQ(Count(shape, TopAbs_WIRE), 1);
  EXPECT_EQ(Count(shape, TopAbs_EDGE), 4);
  for (TopExp_Explorer wires(shape, TopAbs_WIRE); wires.More(); wires.Next())
    EXPECT_TRUE(BRep_Tool::IsClosed(wires.Current()));
  // Moving one end of a side of 10 by 0.003 changes the area by 10 x 0.003 / 2 = 0.015, which the
  // allowance of 0.02 covers.
  EXPECT_NEAR(Area(shape), 100.0, 0.02);
}

// --- Orientation --------------------------------------------------------------------------------

TEST_F(HealingTest, ReversedFace_IsFoundAndTurnedBack) {
  QORBody* body = Body(QORBoxWithReversedFaceShape());
  EXPECT_FALSE(KernelValid(ShapeOf(body)));
  const CheckResult check = Check(body);
  EXPECT_EQ(check.Count("Face.Orientation"), 1);
  RepairResult repair = Repair(body);
  ASSERT_EQ(repair.result, S_OK);
  ASSERT_EQ(repair.outputs.Size(), 1);
  const TopoDS_Shape& shape = ShapeOf(repair.outputs[1]);
  EXPECT_TRUE(KernelValid(shape));
  // A face left pointing the wrong way, or a shell turned inside out as a whole, would not give
  // +1000.
  EXPECT_NEAR(Volume(shape), 1000.0, 1e-6);
}

TEST_F(HealingTest, ValidBox_HasNoAnomalyAndNeedsNoRepair) {
  QORBody* body = Body(BRepPrimAPI_MakeBox(10.0, 10.0, 10.0).Shape());
  const CheckResult check = Check(body);
  EXPECT_EQ(check.result, S_OK);
  EXPECT_TRUE(check.anomalies.empty());
  EXPECT_EQ(check.errors, 0);
  RepairResult repair = Repair(body);
  // S_FALSE is a success code meaning that there was nothing to do, so it is compared exactly;
  // FAILED would not tell it from S_OK. No body and no pairs come with it.
  EXPECT_EQ(repair.result, S_FALSE);
  EXPECT_EQ(repair.outputs.Size(), 0);
  EXPECT_EQ(repair.oldIds.Size(), 0);
}

// --- Simplification -----------------------------------------------------------------------------

int SupportSurfaces(QORBody* body) {
  // Surfaces are told apart by tag, so two faces on one surface count once. The cells asked for
  // have dimension 2, which makes the cast to a face valid; a face without a surface is left out.
  QORListPtrQORCell faces;
  body->GetCells(2, faces);
  std::set<QORULONG32> tags;
  for (int i = 1; i <= faces.Size(); ++i)
    if (QORSurface* surface = static_cast<QORFace*>(faces[i])->GetSurface())
      tags.insert(surface->GetPersistentTag());
  return static_cast<int>(tags.size());
}

TEST_F(HealingTest, TwoCoplanarFaces_AreMergedIntoOneWithTheirPairs) {
  QORBody* body = Body(QORTwoCoplanarFacesShape());
  // The faces lie in one plane but on two surface objects, so the merge cannot depend on a shared
  // surface.
  EXPECT_EQ(SupportSurfaces(body), 2);
  QORListPtrQORCell faces;
  body->GetCells(2, faces);
  ASSERT_EQ(faces.Size(), 2);
  QORListPtrQORBody inputs, outputs;
  inputs.Append(body);
  QORListValQORULONG32 oldIds, newIds;
  ASSERT_EQ(_healing->Simplify(_container.Ptr(), inputs, outputs, oldIds, newIds, 0), S_OK);
  ASSERT_EQ(outputs.Size(), 1);
  QORBody* simplified = outputs[1];
  QORListPtrQORCell newFaces;
  simplified->GetCells(2, newFaces);
  ASSERT_EQ(newFaces.Size(), 1);
  EXPECT_NEAR(Area(ShapeOf(simplified)), 200.0, 1e-9);
  EXPECT_EQ(SupportSurfaces(simplified), 1);
  const QORULONG32 merged = newFaces[1]->GetPersistentTag();
  for (int f = 1; f <= 2; ++f) {
    const int at = oldIds.Locate(faces[f]->GetPersistentTag());
    ASSERT_GE(at, 1);
    // Both old faces point to the same new one, so the merged id stands twice in newIds.
    EXPECT_EQ(newIds[at], merged);
  }

  // Nothing more to simplify.
  QORListPtrQORBody again;
  QORListValQORULONG32 oldAgain, newAgain;
  // The list is reused, so the first input must go before the simplified body is put in.
  inputs.RemoveAll();
  inputs.Append(simplified);
  EXPECT_EQ(_healing->Simplify(_container.Ptr(), inputs, again, oldAgain, newAgain, 0), S_FALSE);
  EXPECT_EQ(again.Size(), 0);
}

// --- Arguments ----------------------------------------------------------------------------------

TEST_F(HealingTest, BadArguments_AnswerFailureCodes) {
  // NaN needs its own case: every ordered comparison with it is false, so a plain test for less
  // than zero would let it through.
  double negative = -1.0, nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_TRUE(FAILED(_healing->SetMaxDeformation(negative)));
  EXPECT_TRUE(FAILED(_healing->SetMaxDeformation(nan)));

  QORGeoFactory_var other = QORGeoFactory_var::Adopt(new QORGeoFactory(kResolution));
  QORBody* foreign = QORMakeBodyFromShape(other.Ptr(), QORShiftedTopBoxShape());
  QORListPtrQORBody bodies, outputs;
  bodies.Append(foreign);
  QORListValQORULONG32 oldIds, newIds;
  QORListValQORBaseUnknown_var reports;
  int a = 0, b = 0, c = 0, d = 0;
  // Two refusals for each operation: no container at all, and a container that does not own the
  // body. The cast gives both list entries the same type, which the loop needs.
  for (QORGeoFactory* container : {static_cast<QORGeoFactory*>(nullptr), _container.Ptr()}) {
    EXPECT_TRUE(FAILED(_healing->Check(container, bodies, a, b, c, d, reports)));
    EXPECT_TRUE(
        FAILED(_healing->Repair(container, bodies, outputs, oldIds, newIds, 0, 0, nullptr)));
    EXPECT_TRUE(FAILED(_healing->Simplify(container, bodies, outputs, oldIds, newIds, 0)));
  }
  // The failed calls must leave the output lists empty, so a caller finds no half-made results in
  // them.
  EXPECT_EQ(reports.Size(), 0);
  EXPECT_EQ(outputs.Size(), 0);
  // Refused values change nothing: the gaps of 0.005 are still within the default 0.01.
  EXPECT_EQ(Check(Body(QORShiftedTopBoxShape())).Count("Edge.GapXYZ"), 4);
}

} // namespace
