// The curve cleaner on real modeler geometry and operators: chains merged within the deformation
// limit (at and above it), closed chains cut back in two, the roads that clean nothing, the
// drivers that clean an importer's list and a loop's edges, and the loop cleaning and re-join of
// a shell's faces.
#include "QORPartCleanCurve.h"

#include "QORCircle.h"
#include "QORCurvesImprovement.h"
#include "QORCylinder.h"
#include "QORDXStats.h"
#include "QORDomain.h"
#include "QORGeoFactory.h"
#include "QORHRXChecker.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORNurbsCurve.h"
#include "QORPLine.h"
#include "QORPartCurveTools.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepGProp.hxx>
#include <BRep_Builder.hxx>
#include <GProp_GProps.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <gp_Pln.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace paxdrel_test;

namespace {

// Drives QORPartCleanCurve directly, through the fixture's Run, and indirectly, through
// CleanCurves, CleanEdges and CleanFaceJoin. Input curves are built in a container of resolution
// 0.001, and each outcome is read from four places: the status code, the result list, the number
// of roots in the container, and the messages or counters recorded on the way. Root counts are
// taken just before the call under test, so a leftover copy or an unremoved curve shows as a wrong
// difference. A result list belongs to the test, which deletes it; the curves it points to stay in
// the container unless they are removed separately.
constexpr double kPi = 3.14159265358979323846;

class QORPartCleanCurveTest : public ::testing::Test {
protected:
  // The current statistics pointer is global state. It is set in the constructor body, when _stats
  // is already built, and the destructor clears it before _stats goes away, so no later test
  // counts into a dead object.
  QORPartCleanCurveTest() : _container(MakeContainer(0.001)) { QORDXStats::SetCurrent(&_stats); }
  ~QORPartCleanCurveTest() override {
    QORDXStats::SetCurrent(nullptr);
    QORPartCurveTools::DeleteInstance();
  }

  // Walks the container's roots from Next(nullptr) until null. The object is only compared by
  // address here, never dereferenced, so a curve that the cleaner has dropped can still be asked
  // about.
  bool IsRoot(const QORIHRXObject* object) const {
    for (QORIHRXObject* root = _container->Next(nullptr); root; root = _container->Next(root))
      if (root == object)
        return true;
    return false;
  }
  // A counter that cannot be read gives 0.0, the same as one whose sum is zero, so a test must
  // expect a non-zero value to prove that something was counted.
  double Stat(int id) const {
    QORDXStatsCounter counter;
    return _stats.GetCounter(id, counter) == S_OK ? counter.sum : 0.0;
  }
  QORLine* Line(double x0, double y0, double x1, double y1) {
    return _container->CreateLine(QORMathPoint(x0, y0, 0), QORMathPoint(x1, y1, 0));
  }
  // Ten collinear lines along a side of length 10.
  QORListPtrQORCurve Side() {
    QORListPtrQORCurve lines;
    for (int i = 0; i < 10; ++i)
      lines.Append(Line(i, 0, i + 1, 0));
    return lines;
  }
  // Ten lines zigzagging by 0.0008 about the x axis (joints below 5 degrees).
  QORListPtrQORCurve Zigzag() {
    // Even lines climb from 0 to 0.0008 and odd ones come back, so neighbours share their end
    // points. Each slope is about 0.046 degrees, which makes a joint turn by about 0.09 degrees.
    QORListPtrQORCurve lines;
    for (int i = 0; i < 10; ++i)
      lines.Append(Line(i, i % 2 ? 0.0008 : 0.0, i + 1, i % 2 ? 0.0 : 0.0008));
    return lines;
  }
  // Cuts the turn into equal arcs. The end of arc i and the start of arc i + 1 come from the same
  // expression, so the parameters match exactly; eight arcs of a full turn span pi / 4 each.
  QORListPtrQORCurve Arcs(double radius, int count, double turn = 2 * kPi) {
    const QORMathPlane plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
    QORListPtrQORCurve arcs;
    for (int i = 0; i < count; ++i)
      arcs.Append(
          _container->CreateCircle(radius, plane, i * turn / count, (i + 1) * turn / count));
    return arcs;
  }
  // The settings must be made before the cleaner runs. GetResult is called whatever the status,
  // which lets the failing cases check that the result is null. The list outlives the local
  // cleaner and the caller deletes it.
  int Run(QORListPtrQORCurve& curves, int closure, double limit, double factor,
          QORListPtrQORCurve*& result, int pcurveMode = 0) {
    QORPartCleanCurve cleaner(_container.Ptr(), &curves, nullptr);
    cleaner.SetClosureMode(closure);
    cleaner.SetMaxDeformation(limit);
    cleaner.SetModeFactor(factor);
    cleaner.SetPCurveMode(pcurveMode);
    const int status = cleaner.Run();
    cleaner.GetResult(result);
    return status;
  }

  QORGeoFactory_var _container;
  QORDXStats _stats;
};

// The two wider tolerances follow from the container's resolution of 0.001: the medium one is 10
// times it and the large one 100 times.
TEST_F(QORPartCleanCurveTest, Construction_ReadsTheContainersTolerances) {
  QORListPtrQORCurve curves = Side();
  QORPartCleanCurve cleaner(_container.Ptr(), &curves, nullptr);
  EXPECT_DOUBLE_EQ(cleaner.GetResolution(), 0.001);
  EXPECT_DOUBLE_EQ(cleaner.GetLargeTolerance(), 0.1);
  EXPECT_DOUBLE_EQ(cleaner.GetMediumTolerance(), 0.01);
  EXPECT_EQ(cleaner.GetModeFactor(), 1.0);
  EXPECT_EQ(cleaner.GetClosureMode(), 2);
  // A limit of 0 becomes half the resolution when the operator is made.
  QORCurvesImprovement* op = nullptr;
  // Making the operator is what replaces the limit of 0, so the limit is read only after this
  // call. The join tolerance checked below equals the cleaner's medium tolerance.
  ASSERT_EQ(cleaner.CreateImprovementOperator(op), 0);
  ASSERT_NE(op, nullptr);
  EXPECT_DOUBLE_EQ(cleaner.GetMaxDeformation(), 0.0005);
  EXPECT_DOUBLE_EQ(op->GetMaxDeformationSetting(), 0.0005);
  EXPECT_DOUBLE_EQ(op->GetJoinTolerance(), 0.01);
  EXPECT_EQ(op->GetAngularTolerance(), 5);
  op->Remove();

  // Without a container there is no resolution to derive from: the large tolerance stays at -1 and
  // Run stops with status 1.
  QORPartCleanCurve alone(nullptr, &curves, nullptr);
  EXPECT_EQ(alone.GetLargeTolerance(), -1.0);
  EXPECT_EQ(alone.Run(), 1);
}

TEST_F(QORPartCleanCurveTest, Side_OneCurveAndTheDroppedCurvesRemoved) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORListPtrQORCurve side = Side();
  // The driver rewrites this list and the count, while side keeps the ten original pointers for
  // the checks on what was removed.
  QORListValQORBaseUnknown_var elements;
  for (int i = 1; i <= side.Size(); ++i)
    elements.Append(QORBaseUnknown_var(side[i]));
  int count = elements.Size();
  const int open = 0;
  QORPartCurveTools::GetInstance()->CleanCurves(_container, 0.0, 1.0, &open, elements, count, 0);
  ASSERT_EQ(count, 1);
  ASSERT_EQ(elements.Size(), 1);
  QORCurve* merged = dynamic_cast<QORCurve*>(elements[1].Ptr());
  ASSERT_NE(merged, nullptr);
  EXPECT_TRUE(IsRoot(merged));
  for (int i = 1; i <= side.Size(); ++i)
    EXPECT_FALSE(IsRoot(side[i])) << "dropped curve " << i;
  EXPECT_EQ(sink.Count("QORPartCleanCurve.Info.Maxdef"), 1);
  // Counter 16 matches the ten curves handed in and counter 17 the one that is left.
  EXPECT_EQ(Stat(16), 10.0);
  EXPECT_EQ(Stat(17), 1.0);
}

TEST_F(QORPartCleanCurveTest, OneCurveOrTwoLongHalves_NothingToClean) {
  QORListPtrQORCurve one;
  one.Append(Line(0, 0, 1, 0));
  QORListValQORBaseUnknown_var elements;
  elements.Append(QORBaseUnknown_var(one[1]));
  int count = 1;
  // The closure argument is a null pointer here, where the other calls pass the address of a 0.
  // The single curve must come back as the same object, and both counters read 1.
  QORPartCurveTools::GetInstance()->CleanCurves(_container, 0.0, 1.0, nullptr, elements, count, 0);
  EXPECT_EQ(elements.Size(), 1);
  EXPECT_EQ(elements[1].Ptr(), one[1]);
  EXPECT_EQ(Stat(16), 1.0);
  EXPECT_EQ(Stat(17), 1.0);

  // Two half circles closing a chain, each spanning pi: untouched.
  QORListPtrQORCurve halves = Arcs(10.0, 2);
  const int roots = _container->GetRootCount();
  QORListPtrQORCurve* result = nullptr;
  // Status -1 tells "nothing to clean" apart from success (0) and from the positive failure codes.
  // No list is made and no root is added.
  EXPECT_EQ(Run(halves, 1, 0.0, 1.0, result), -1);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(_container->GetRootCount(), roots);

  // An arc missing 0.005 of its circumference and the short line closing it: cleaned.
  const double gap = 0.005 / 10.0;
  const QORMathPlane plane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0));
  QORListPtrQORCurve almost;
  almost.Append(_container->CreateCircle(10.0, plane, 0.0, 2 * kPi - gap));
  // The line runs from the arc's end back to its start. The gap of 0.0005 radians at radius 10 is
  // about 0.005 long, which is above the resolution of 0.001, so the line can be created.
  almost.Append(_container->CreateLine(almost[1]->GetEndPoint(), almost[1]->GetStartPoint()));
  ASSERT_NE(almost[2], nullptr);
  EXPECT_EQ(Run(almost, 1, 0.01, 1.0, result), 0);
  ASSERT_NE(result, nullptr);
  delete result;
}

// The deformation of the fit is not known beforehand, so a first run with a generous limit
// measures it, and the next two runs put the limit exactly at that value and just under it. The
// same zigzag list serves all three runs, so Run itself has to leave its input curves in place.
TEST_F(QORPartCleanCurveTest, DeformationLimit_AcceptedAtItRefusedAboveIt) {
  QORListPtrQORCurve zigzag = Zigzag();
  QORListPtrQORCurve* result = nullptr;
  RecordingSink sink(QORPartMessageLevel::kErrors);
  ASSERT_EQ(Run(zigzag, 0, 0.01, 1.0, result), 0);
  ASSERT_NE(result, nullptr);
  // Takes the deformation from the message of the first run. The value stays 0 if no such message
  // came, which the assertion after the loop catches.
  double d = 0.0;
  for (const QORExchangeMessage& message : sink.Sink().GetMessages())
    if (message.key.Std() == "QORPartCleanCurve.Info.Maxdef")
      d = message.parameters.front().doubleValue;
  ASSERT_GT(d, 0.0);
  for (int i = 1; i <= result->Size(); ++i)
    _container->Remove((*result)[i]);
  delete result;

  // The same fitting tolerance (limit x factor = 0.01) gives the same deformation.
  EXPECT_EQ(Run(zigzag, 0, d, 0.01 / d, result), 0);
  ASSERT_NE(result, nullptr);
  for (int i = 1; i <= result->Size(); ++i)
    _container->Remove((*result)[i]);
  delete result;

  const int roots = _container->GetRootCount();
  // The factor is recomputed along with the limit so that their product stays 0.01. If d were
  // 0.0004, the factor would be 25. The fit is therefore the same as before and only the
  // acceptance test changes.
  const double below = d * (1 - 1e-9);
  EXPECT_EQ(Run(zigzag, 0, below, 0.01 / below, result), 5);
  EXPECT_EQ(result, nullptr);
  // Three runs have been made and one was refused, so this counter reads 1.
  EXPECT_EQ(Stat(18), 1.0);
  EXPECT_EQ(_container->GetRootCount(), roots) << "the refused curve is removed";
  EXPECT_EQ(sink.LastInteger("QORPartCleanCurve.Warning.CleanCurvReturnCode"), 5);
}

TEST_F(QORPartCleanCurveTest, ClosedChain_CutBackIntoTwoHalvesOrKeptWhenTooShort) {
  QORListPtrQORCurve circle = Arcs(10.0, 8);
  QORListPtrQORCurve* result = nullptr;
  ASSERT_EQ(Run(circle, 1, 0.0, 1.0, result), 0);
  ASSERT_NE(result, nullptr);
  // Eight arcs merge into one closed curve, which is then returned as two open ones. The checks
  // below require the halves to share the middle parameter and to close on each other at the other
  // end.
  ASSERT_EQ(result->Size(), 2);
  const QORCurve* first = (*result)[1];
  const QORCurve* second = (*result)[2];
  EXPECT_LT(first->GetEndPoint().DistanceTo(second->GetStartPoint()), 1e-9);
  EXPECT_NEAR(first->GetLimits().GetEnd(), second->GetLimits().GetStart(), 1e-12)
      << "they meet at the middle parameter";
  EXPECT_LT(first->GetStartPoint().DistanceTo(second->GetEndPoint()), 1e-9);
  delete result;

  // A closed chain of three pieces of total length 0.003 (degree-1 NURBS: lines and circles
  // refuse sizes under the resolution): the merged curve's half span is not above 2 r.
  RecordingSink sink(QORPartMessageLevel::kErrors);
  // Two knots of multiplicity 2 make four knot values, which is what a degree-1 curve with two
  // poles needs.
  const double knots[] = {0.0, 1.0};
  const int mults[] = {2, 2};
  const QORKnotVector degreeOne(1, false, 2, knots, mults);
  // The corners form an equilateral triangle of side 0.001. Half of the total length is 0.0015,
  // under the 0.002 that twice the resolution gives, so the cut is not made.
  const QORMathPoint corners[] = {QORMathPoint(0, 0, 0), QORMathPoint(0.001, 0, 0),
                                  QORMathPoint(0.0005, 0.001 * std::sqrt(0.75), 0)};
  QORListPtrQORCurve tiny;
  for (int i = 0; i < 3; ++i) {
    // The modulo brings the third piece back to the first corner, which closes the chain.
    const QORMathPoint poles[] = {corners[i], corners[(i + 1) % 3]};
    tiny.Append(_container->CreateNurbsCurve(degreeOne, poles, nullptr, 2));
  }
  for (int i = 1; i <= 3; ++i)
    ASSERT_NE(tiny[i], nullptr);
  const int roots = _container->GetRootCount();
  ASSERT_EQ(Run(tiny, 1, 0.01, 1.0, result), 0);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->Size(), 1);
  EXPECT_EQ(sink.Count("QORPartCleanCurve.Info.CurvSplitFailed"), 1);
  EXPECT_EQ(_container->GetRootCount(), roots + 1) << "the merged curve only: the copy is gone";
  delete result;
}

TEST_F(QORPartCleanCurveTest, PCurveModes_OnASupportOrRefused) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORListPtrQORCurve side = Side();
  QORListPtrQORCurve* result = nullptr;
  // The last argument asks for p-curve mode 2 on plain lines that lie on no surface. The run is
  // refused with status 1 and a warning.
  EXPECT_EQ(Run(side, 0, 0.0, 1.0, result, 2), 1);
  EXPECT_EQ(result, nullptr);
  EXPECT_EQ(sink.Count("QORPartCleanCurve.Warning.MemoryWarning"), 1);

  // Six p-lines along the iso v = 5 of a cylinder become one p-curve on the same support.
  QORCylinder* cylinder =
      _container->CreateCylinder(QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0),
                                             QORMathVector(0, 1, 0), QORMathVector(0, 0, 1)),
                                 10.0, 0.0, 20.0, 0.0, kPi);
  // U runs along the cylinder as arc length: six steps of 5 end at 30, which at radius 10 is 3
  // radians and stays inside the cylinder's range of pi.
  QORListPtrQORCurve plines;
  for (int i = 0; i < 6; ++i)
    plines.Append(_container->CreatePLine(QORSurParam(i * 5.0, 5.0),
                                          QORSurParam((i + 1) * 5.0, 5.0), cylinder));
  QORListValQORBaseUnknown_var elements;
  for (int i = 1; i <= plines.Size(); ++i)
    elements.Append(QORBaseUnknown_var(plines[i]));
  int count = elements.Size();
  const int open = 0;
  // Counted after the six p-lines and the cylinder exist, so the expected change is minus the six
  // inputs plus the merged curve.
  const int roots = _container->GetRootCount();
  QORPartCurveTools::GetInstance()->CleanCurves(_container, 0.0, 1.0, &open, elements, count, 1);
  ASSERT_EQ(count, 1);
  QORPCurve* merged = dynamic_cast<QORPCurve*>(elements[1].Ptr());
  ASSERT_NE(merged, nullptr);
  EXPECT_EQ(merged->GetSupport(), cylinder);
  EXPECT_NEAR(merged->GetStartSurParam().GetParamU(), 0.0, 1e-6);
  EXPECT_NEAR(merged->GetEndSurParam().GetParamU(), 30.0, 1e-6);
  EXPECT_EQ(_container->GetRootCount(), roots - 6 + 1) << "no skin left behind";
}

// CleanEdges updates the list of each edge in place and also gathers all the curves in one output
// list. The failure of a single edge does not fail the call: it still returns 0, and only the
// message carries the edge's status.
TEST_F(QORPartCleanCurveTest, CleanEdges_EachEdgeApartTheListKeptOnFailure) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORListPtrQORCurve side = Side();
  QORListPtrQORCurve one1, one3, one4;
  one1.Append(Line(10, 0, 10, 10));
  one3.Append(Line(10, 10, 0, 10));
  one4.Append(Line(0, 10, 0, 0));
  QORListPtrQORCurve* edges[] = {&one1, &side, &one3, &one4};
  QORListPtrQORCurve* out = nullptr;
  ASSERT_EQ(
      QORPartCleanCurve::CleanEdges(edges, 4, _container.Ptr(), out, nullptr, nullptr, 0.0, 1.0),
      0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(out->Size(), 4);
  EXPECT_EQ((*out)[1], one1[1]) << "an edge of one curve is not run";
  EXPECT_EQ(side.Size(), 1);
  EXPECT_EQ((*out)[2], side[1]);
  delete out;

  // An edge whose merge deforms it beyond the limit keeps its pieces, in the edge's list and out.
  QORListPtrQORCurve zigzag = Zigzag();
  // Copies the pointers first, because the call may rewrite zigzag itself and there would be
  // nothing left to compare with.
  const QORListPtrQORCurve before = zigzag;
  QORListPtrQORCurve* failing[] = {&one1, &zigzag};
  sink.Clear();
  // Limit 1e-6 times factor 1e4 is again a fitting tolerance of 0.01, so the curve can be fitted,
  // but its deformation is far over the limit. The output then holds 1 + 10 = 11 curves.
  ASSERT_EQ(
      QORPartCleanCurve::CleanEdges(failing, 2, _container.Ptr(), out, nullptr, nullptr, 1e-6, 1e4),
      0);
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(zigzag.Size(), 10);
  for (int i = 1; i <= before.Size(); ++i)
    EXPECT_EQ(zigzag[i], before[i]) << "piece " << i;
  EXPECT_EQ(out->Size(), 11);
  EXPECT_EQ(sink.LastInteger("QORPartCleanCurve.Warning.CleanCurvReturnCode"), 5);
  delete out;
  EXPECT_EQ(
      QORPartCleanCurve::CleanEdges(nullptr, 4, _container.Ptr(), out, nullptr, nullptr, 0.0, 1.0),
      1);
}

// A 10 x 10 square face at x offset dx whose sides are each cut into five edges.
TopoDS_Face CutSquare(double dx) {
  // Each side of length 10 gives edges of length 2, so the wire has 20 edges. The default plane is
  // z = 0, where all the corners lie.
  BRepBuilderAPI_MakeWire wire;
  const gp_Pnt corners[] = {gp_Pnt(dx, 0, 0), gp_Pnt(dx + 10, 0, 0), gp_Pnt(dx + 10, 10, 0),
                            gp_Pnt(dx, 10, 0)};
  for (int side = 0; side < 4; ++side) {
    const gp_Pnt a = corners[side], b = corners[(side + 1) % 4];
    for (int k = 0; k < 5; ++k)
      wire.Add(BRepBuilderAPI_MakeEdge(gp_Pnt(a.XYZ() + (b.XYZ() - a.XYZ()) * (k / 5.0)),
                                       gp_Pnt(a.XYZ() + (b.XYZ() - a.XYZ()) * ((k + 1) / 5.0)))
                   .Edge());
  }
  return BRepBuilderAPI_MakeFace(gp_Pln(), wire.Wire()).Face();
}

// The explorer meets a shared subshape once for each parent, so an edge between two faces of a
// shell would count twice. Edges are therefore counted face by face.
int CountOf(const TopoDS_Shape& shape, TopAbs_ShapeEnum kind) {
  int count = 0;
  for (TopExp_Explorer it(shape, kind); it.More(); it.Next())
    ++count;
  return count;
}

TEST_F(QORPartCleanCurveTest, CleanFaceJoin_TheBodyKinds) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORBody* none = nullptr;
  EXPECT_EQ(QORPartCleanCurve::CheckUniqueDomain(nullptr, nullptr), 1);
  EXPECT_EQ(QORPartCleanCurve::CleanFaceJoin(none, _container.Ptr(), 0.01, -1.0, nullptr), 1);

  // Two domains: refused, the body unchanged.
  TopoDS_Compound two;
  BRep_Builder builder;
  builder.MakeCompound(two);
  builder.Add(two, CutSquare(0));
  // The first square ends at x = 10 and this one starts at x = 20, so they do not touch and form
  // two domains.
  builder.Add(two, CutSquare(20));
  QORBody* twoFaces = BodyOf(_container.Ptr(), two);
  ASSERT_EQ(twoFaces->GetNumberOfDomains(), 2);
  EXPECT_EQ(QORPartCleanCurve::CheckUniqueDomain(twoFaces, nullptr), 2);
  EXPECT_EQ(sink.Count("QORPartCleanCurve.Warning.ChkUnicDomain"), 1);
  QORBody* kept = twoFaces;
  // The body is passed by reference and replaced on success, hence the copy in kept. A refused
  // check comes back negated, 2 as -2 and 4 as -4, while a missing body gives 1.
  EXPECT_EQ(QORPartCleanCurve::CleanFaceJoin(kept, _container.Ptr(), 0.01, -1.0, nullptr), -2);
  EXPECT_EQ(kept, twoFaces);

  // A wire domain.
  QORBody* wire = BodyOf(_container.Ptr(), SegmentShape());
  EXPECT_EQ(QORPartCleanCurve::CheckUniqueDomain(wire, nullptr), 4);
  EXPECT_EQ(sink.Count("QORPartCleanCurve.Warning.ChkIsNotAShell"), 1);
  EXPECT_EQ(QORPartCleanCurve::CleanFaceJoin(wire, _container.Ptr(), 0.01, -1.0, nullptr), -4);

  // One face: cleaned.
  QORBody* face = BodyOf(_container.Ptr(), CutSquare(0));
  EXPECT_EQ(QORPartCleanCurve::CheckUniqueDomain(face, nullptr), 0);
  QORBody* cleaned = face;
  ASSERT_EQ(QORPartCleanCurve::CleanFaceJoin(cleaned, _container.Ptr(), 0.01, -1.0, nullptr), 0);
  EXPECT_NE(cleaned, face);
  // The 20 edges of the cut square are down to one for each side.
  EXPECT_EQ(CountOf(QORKernelOf(cleaned)->shape, TopAbs_EDGE), 4);

  // A shell of three squares side by side: cleaned face by face and joined again.
  TopoDS_Compound faces;
  builder.MakeCompound(faces);
  for (int i = 0; i < 3; ++i)
    builder.Add(faces, CutSquare(10.0 * i));
  // The squares start at x = 0, 10 and 20, so neighbours have coincident sides. Sewing makes these
  // shared, and without it the body would not be the single domain asserted below.
  BRepBuilderAPI_Sewing sewing(0.001);
  sewing.Add(faces);
  sewing.Perform();
  QORBody* shell = BodyOf(_container.Ptr(), sewing.SewedShape());
  ASSERT_EQ(shell->GetNumberOfDomains(), 1);
  sink.Clear();
  // Code 5 is not a refusal: it marks a single shell of several faces, three here as the message
  // says, and sends CleanFaceJoin through cleaning each face and joining them again.
  EXPECT_EQ(QORPartCleanCurve::CheckUniqueDomain(shell, nullptr), 5);
  EXPECT_EQ(sink.LastInteger("QORPartCleanCurve.Warning.ChkUnicShell"), 3);
  QORBody* joined = shell;
  ASSERT_EQ(QORPartCleanCurve::CleanFaceJoin(joined, _container.Ptr(), 0.01, -1.0, nullptr), 0);
  ASSERT_NE(joined, shell);
  const TopoDS_Shape result = QORKernelOf(joined)->shape;
  EXPECT_EQ(CountOf(result, TopAbs_SHELL), 1);
  EXPECT_EQ(CountOf(result, TopAbs_FACE), 3);
  for (TopExp_Explorer it(result, TopAbs_FACE); it.More(); it.Next()) {
    EXPECT_EQ(CountOf(it.Current(), TopAbs_EDGE), 4);
    // The edge count alone would not show a distorted border, so the area of each face must still
    // be 10 x 10.
    GProp_GProps area;
    BRepGProp::SurfaceProperties(it.Current(), area);
    EXPECT_NEAR(std::fabs(area.Mass()), 100.0, 1e-9);
  }
  EXPECT_EQ(QORHRXChecker::Check(joined), 0);

  QORListPtrQORBody empty;
  // Starts as a valid body to show that JoinBodies writes null itself when there is nothing to
  // join.
  QORBody* out = shell;
  EXPECT_EQ(QORPartCleanCurve::JoinBodies(_container.Ptr(), out, empty), 1);
  EXPECT_EQ(out, nullptr);
}

} // namespace
