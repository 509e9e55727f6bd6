// The curve tools' lay-down and projection of boundary curves onto a grid of patches, on the real
// operators: the p-curve lists, the distances and indices written back, the messages and texts,
// and the roads of a grid or a boundary that cannot give p-curves.
#include "QORPartCurveTools.h"

#include "QORDXStats.h"
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORNurbsCurve.h"
#include "QORNurbsSurface.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartFaceSpy.h"
#include "QORPartNames.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace paxdrel_test;

namespace {

// Posage reports its p-curve count under this key, while Projection uses
// QORPartImportedLoop.Info.NbPCurves, so counting this key tells which of the two calls spoke.
constexpr const char* kNbPCurvesKey = "QORPartImportedLoop.Info.oNbPCurves";

class QORPartCurveToolsLayDownTest : public ::testing::Test {
protected:
  // The container is made with the resolution 0.001, the r of the comments below; the distances in
  // the tests are chosen against it, for example 0.005 as 5 r.
  QORPartCurveToolsLayDownTest() : _container(MakeContainer(0.001)), _document(MakeDocument()) {
    _document->SetContainer(_container.Ptr());
    // The tools' measures go to the fixture's own object, where ExpectStatsStopped can read them.
    QORDXStats::SetCurrent(&_stats);
  }
  ~QORPartCurveToolsLayDownTest() override {
    // Unhooked first, because _stats is destroyed right after this body and the global pointer
    // would dangle.
    QORDXStats::SetCurrent(nullptr);
    for (QORListPtrQORPCurve* list : _lists)
      delete list;
    // Drops the singleton, so the next test starts with a fresh instance.
    QORPartCurveTools::DeleteInstance();
  }

  QORPartCurveTools& Tools() { return *QORPartCurveTools::GetInstance(); }

  // A flat bicubic NURBS patch over [x0, x1] x [y0, y1] at height 0 whose (u, v) is (x, y).
  QORSurface* FlatPatch(double x0, double x1, double y0, double y1) {
    // Two knots of multiplicity 4 at degree 3 give 8 - 3 - 1 = 4 poles in each direction, hence
    // the 16 poles below.
    const int mults[] = {4, 4};
    const double knotsU[] = {x0, x1}, knotsV[] = {y0, y1};
    const QORKnotVector ku(3, false, 2, knotsU, mults), kv(3, false, 2, knotsV, mults);
    QORMathPoint poles[16];
    // Poles at equal thirds of the range make the cubic reproduce a linear map, so x = u and y = v
    // exactly: for [0, 5] the pole abscissae are 0, 5/3, 10/3 and 5. The index i runs along u and
    // j along v, v varying fastest.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        poles[i * 4 + j] = QORMathPoint(x0 + (x1 - x0) * i / 3.0, y0 + (y1 - y0) * j / 3.0, 0.0);
    return _container->CreateNurbsSurface(ku, kv, poles, nullptr, 4, 4);
  }
  // The plane [0, 10]^2 as n x n patches (u-major list).
  QORListPtrQORSurface Plane(int n) {
    QORListPtrQORSurface patches;
    const double step = 10.0 / n;
    // With n = 2 the list holds [0, 5] x [0, 5], then [0, 5] x [5, 10], [5, 10] x [0, 5] and [5,
    // 10] x [5, 10]: patch (iU, iV) stands at iU n + iV + 1 in the 1-based list.
    for (int iU = 0; iU < n; ++iU)
      for (int iV = 0; iV < n; ++iV)
        patches.Append(FlatPatch(iU * step, (iU + 1) * step, iV * step, (iV + 1) * step));
    return patches;
  }
  QORLine* Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    return _container->CreateLine(QORMathPoint(x0, y0, z0), QORMathPoint(x1, y1, z1));
  }
  // The square (1, 1)-(9, 9) as four lines in loop order.
  QORListPtrQORCurve Square() {
    // Each line starts where the one before ends, and the fourth closes the loop. The list is
    // indexed from 1 and the _lists array from 0, so the p-curves of square[2] are in _lists[1].
    QORListPtrQORCurve lines;
    lines.Append(Line(1, 1, 0, 9, 1, 0));
    lines.Append(Line(9, 1, 0, 9, 9, 0));
    lines.Append(Line(9, 9, 0, 1, 9, 0));
    lines.Append(Line(1, 9, 0, 1, 1, 0));
    return lines;
  }
  // A square of side 0.0004 at (5, 5) as four degree-1 NURBS (lines refuse lengths under r):
  // a boundary of total length 0.0016, below 2 r.
  QORListPtrQORCurve TinySquare() {
    const double knots[] = {0.0, 1.0};
    const int mults[] = {2, 2};
    // Degree 1 with two knots of multiplicity 2 gives 4 - 1 - 1 = 2 poles, a straight segment.
    const QORKnotVector degreeOne(1, false, 2, knots, mults);
    const QORMathPoint corners[] = {QORMathPoint(5, 5, 0), QORMathPoint(5.0004, 5, 0),
                                    QORMathPoint(5.0004, 5.0004, 0), QORMathPoint(5, 5.0004, 0)};
    QORListPtrQORCurve segments;
    for (int i = 0; i < 4; ++i) {
      // The modulo closes the loop: segment 3 runs from corner 3 back to corner 0.
      const QORMathPoint poles[] = {corners[i], corners[(i + 1) % 4]};
      segments.Append(_container->CreateNurbsCurve(degreeOne, poles, nullptr, 2));
    }
    return segments;
  }
  // An array of n null list entries, freed by the fixture (the lists of the array before too).
  QORListPtrQORPCurve** Lists(int n) {
    for (QORListPtrQORPCurve* list : _lists)
      delete list;
    // The old lists are gone and the storage may move, so a pointer from an earlier call must not
    // be used after this one. The entries start null and the tools create the lists.
    _lists.assign(static_cast<std::size_t>(n), nullptr);
    return _lists.data();
  }
  // Without an array given, a fresh one with an entry per curve is taken, which frees the lists of
  // the call before; a test that wants to keep lists across two calls passes its own array. The
  // results land in the members and overwrite those of the last call.
  int Posage(QORListPtrQORSurface& surfaces, QORListPtrQORCurve& curves, int nbU, int nbV,
             QORListPtrQORPCurve** lists = nullptr) {
    return Tools().Posage(&surfaces, &curves, lists ? lists : Lists(curves.Size()), nbU, nbV,
                          &_nbPCurves, &_flag, _document.Ptr(), &_largest, &_curveIndex,
                          &_surfaceIndex);
  }
  std::vector<std::string> TestTexts(const RecordingSink& sink) const {
    std::vector<std::string> texts;
    for (const QORExchangeMessage& message : const_cast<RecordingSink&>(sink).Sink().GetMessages())
      if (message.kind == QORExchangeMessageKind::TestText)
        texts.push_back(message.text.Std());
    return texts;
  }
  // No timer or memory measure of the two roads is left running.
  void ExpectStatsStopped() const {
    for (int id : {4, 5}) {
      QORDXStatsTimer timer;
      // An id for which the getter does not answer S_OK is skipped, so a measure without a record
      // passes.
      if (_stats.GetTimer(id, timer) == S_OK) {
        EXPECT_EQ(timer.depth, 0) << "timer " << id;
      }
      QORDXStatsMemory memory;
      if (_stats.GetMemory(id, memory) == S_OK) {
        EXPECT_EQ(memory.depth, 0) << "memory " << id;
      }
    }
  }

  // Members are destroyed in reverse order, so the document, which was handed this container, goes
  // before it.
  QORGeoFactory_var _container;
  QORTestDocument_var _document;
  QORDXStats _stats;
  std::vector<QORListPtrQORPCurve*> _lists;
  // Start values that a successful call does not write, so a test can tell an output left
  // untouched from one that was set.
  int _nbPCurves = -1, _flag = -1, _curveIndex = -7, _surfaceIndex = -7;
  double _largest = -7.0;
};

// The format must take one int and then one double. Since %g keeps six significant digits, the
// measured value itself has to be passed, not the nominal one, to match a message text exactly.
std::string Printed(const char* format, int i, double value) {
  char text[256];
  std::snprintf(text, sizeof(text), format, i, value);
  return text;
}

TEST_F(QORPartCurveToolsLayDownTest, Square_OneListPerLineOnOnePatchOrOnAGrid) {
  // On one patch each line gives one p-curve, 4 in all. On the 2 x 2 grid the borders lie at x = 5
  // and y = 5, and each line, running from 1 to 9, crosses one of them and is cut in two, 8 in
  // all.
  for (int n : {1, 2}) {
    SCOPED_TRACE(n);
    RecordingSink sink(QORPartMessageLevel::kTexts);
    QORListPtrQORSurface patches = Plane(n);
    QORListPtrQORCurve square = Square();
    ASSERT_EQ(Posage(patches, square, n, n), 1);
    EXPECT_EQ(_nbPCurves, 4 * n);
    EXPECT_EQ(_flag, 0);
    for (int i = 0; i < 4; ++i) {
      ASSERT_NE(_lists[i], nullptr);
      EXPECT_EQ(_lists[i]->Size(), n) << "line " << i;
    }
    EXPECT_EQ(sink.Count(kNbPCurvesKey), 1);
    EXPECT_EQ(sink.LastInteger(kNbPCurvesKey), 4 * n);
    EXPECT_EQ(sink.Count("QORPartImportedLoop.Warning.PbPosage"), 0);
    EXPECT_TRUE(TestTexts(sink).empty()) << "no distance above the resolution";
    ExpectStatsStopped();
    // The entries are set back to null because the next Posage goes through Lists, which deletes
    // whatever the array still holds; a stale pointer would be deleted twice.
    for (QORListPtrQORPCurve*& list : _lists) {
      delete list;
      list = nullptr;
    }
  }
}

TEST_F(QORPartCurveToolsLayDownTest, Distances_WrittenAndReportedAboveTheResolution) {
  RecordingSink sink(QORPartMessageLevel::kTexts);
  QORListPtrQORSurface patches = Plane(1);
  // The third line 0.005 (5 r) above the plane: laid, with that distance.
  QORListPtrQORCurve lifted = Square();
  // Index 3 of the list is the third line, reported below as curve 2, since the curve index
  // written back counts from 0. The surface index is 1 for the only patch.
  lifted[3] = Line(9, 9, 0.005, 1, 9, 0.005);
  ASSERT_EQ(Posage(patches, lifted, 1, 1), 1);
  EXPECT_NEAR(_largest, 0.005, 1e-6);
  EXPECT_EQ(_curveIndex, 2);
  EXPECT_EQ(_surfaceIndex, 1);
  std::vector<std::string> texts = TestTexts(sink);
  ASSERT_EQ(texts.size(), 1u) << "no [8880]: the pieces meet on the surface";
  EXPECT_EQ(
      texts[0],
      Printed("[8888] Le posage a detecte une distance surface - courbe No. %d : %g", 2, _largest));

  // The last line stops 0.005 short of the first line's start.
  sink.Clear();
  QORListPtrQORCurve open = Square();
  // The loop now has a gap from (1, 1.005) to (1, 1), 5 r long, while every line still lies on the
  // plane. So only the loop text [8880] is expected and no curve distance [8888].
  open[4] = Line(1, 9, 0, 1, 1.005, 0);
  // The call before wrote 2 and 1 here; without the reset the check that the indices stay
  // untouched would prove nothing.
  _curveIndex = _surfaceIndex = -7;
  ASSERT_EQ(Posage(patches, open, 1, 1), 1);
  texts = TestTexts(sink);
  ASSERT_EQ(texts.size(), 1u);
  char expected[128];
  std::snprintf(expected, sizeof(expected),
                "[8880] Le posage a detecte une distance loop-surface : %g", 0.005);
  // The fixed text is 55 characters long, so 56 takes in the leading 0 of the number as well. The
  // rest of the number is compared with a tolerance, as the measured gap need not print as exactly
  // 0.005.
  EXPECT_EQ(texts[0].substr(0, 56), std::string(expected).substr(0, 56));
  EXPECT_NEAR(std::stod(texts[0].substr(texts[0].rfind(' '))), 0.005, 1e-9);
  EXPECT_EQ(_curveIndex, -7) << "indices written only for a distance above the resolution";

  // At sink level 3 no text goes.
  sink.Clear();
  // The lifted boundary is used again because it is known to give a text at the level above, so
  // the silence comes from the level alone.
  sink.SetLevel(QORPartMessageLevel::kDetails);
  ASSERT_EQ(Posage(patches, lifted, 1, 1), 1);
  EXPECT_TRUE(TestTexts(sink).empty());
}

TEST_F(QORPartCurveToolsLayDownTest, LineOffTheSurface_ItsListEmptyAndTheFlagSet) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORListPtrQORSurface patches = Plane(1);
  QORListPtrQORCurve square = Square();
  // At 0.5 the line is 500 r off the plane, where 5 r was still laid in the distance test. Posage
  // then drops this line alone and still answers 1: the failure shows in the flag, the count of 3
  // and the warning, not in the status.
  square[2] = Line(9, 1, 0.5, 9, 9, 0.5);
  ASSERT_EQ(Posage(patches, square, 1, 1), 1);
  EXPECT_EQ(_nbPCurves, 3);
  EXPECT_EQ(_flag, 1);
  // The list is created even for a line without p-curves, so a caller meets an empty list here and
  // not a null entry.
  ASSERT_NE(_lists[1], nullptr);
  EXPECT_EQ(_lists[1]->Size(), 0);
  const std::vector<std::string> keys = sink.Keys();
  // The order matters: the warning comes while laying down, the count closes the call.
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], "QORPartImportedLoop.Warning.PbPosage");
  EXPECT_EQ(keys[1], kNbPCurvesKey);
  EXPECT_EQ(sink.LastInteger(kNbPCurvesKey), 3);
}

TEST_F(QORPartCurveToolsLayDownTest, ListsGiven_AreEmptiedAndReused) {
  QORListPtrQORSurface patches = Plane(1);
  QORListPtrQORCurve square = Square();
  QORListPtrQORPCurve** lists = Lists(4);
  // Only entry 2 is given and the others stay null, so one call covers both reusing a list and
  // creating one.
  lists[2] = new QORListPtrQORPCurve;
  QORListPtrQORPCurve* given = lists[2];
  ASSERT_EQ(Posage(patches, square, 1, 1, lists), 1);
  // The second call runs over lists already filled: without emptying, each would hold 2 p-curves.
  // Projection differs here, as it only appends.
  ASSERT_EQ(Posage(patches, square, 1, 1, lists), 1);
  EXPECT_EQ(lists[2], given) << "the same list";
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(lists[i]->Size(), 1) << "emptied before refilling: " << i;
}

TEST_F(QORPartCurveToolsLayDownTest, NoPCurve_PointLikeBoundaryBadGridAndMissingArguments) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORListPtrQORSurface patches = Plane(1);
  QORListPtrQORCurve tiny = TinySquare();
  for (int i = 1; i <= 4; ++i)
    ASSERT_NE(tiny[i], nullptr);
  // Counted before the call, to show that a boundary refused as point-like leaves no new root in
  // the container.
  const int roots = _container->GetRootCount();
  // The total length 0.0016 is below 2 r = 0.002, so the answer is -1, distinct from the 1 of a
  // lay-down and the 0 of missing arguments.
  EXPECT_EQ(Posage(patches, tiny, 1, 1), -1);
  EXPECT_EQ(_nbPCurves, 0);
  EXPECT_EQ(sink.Count("QORPartImportedLoop.Info.PosagePCurveNulle"), 1);
  EXPECT_EQ(_container->GetRootCount(), roots);
  ExpectStatsStopped();

  // A 0 x 2 grid makes no multi-surface: status 1 without p-curves.
  sink.Clear();
  QORListPtrQORCurve square = Square();
  EXPECT_EQ(Posage(patches, square, 0, 2), 1);
  EXPECT_EQ(_nbPCurves, 0);
  EXPECT_EQ(sink.Count("QORPartImportedLoop.Error.MultiSurf"), 1);
  // So does a list shorter than the grid.
  EXPECT_EQ(Posage(patches, square, 2, 2), 1);
  EXPECT_EQ(sink.Count("QORPartImportedLoop.Error.MultiSurf"), 2);
  ExpectStatsStopped();

  sink.Clear();
  QORListPtrQORPCurve** lists = Lists(4);
  // Called directly, as the fixture's helper cannot leave out an argument. A missing document,
  // boundary or list array each answers 0 and sends no message.
  EXPECT_EQ(Tools().Posage(&patches, &square, lists, 1, 1, &_nbPCurves, &_flag, nullptr, &_largest,
                           nullptr, nullptr),
            0);
  EXPECT_EQ(Tools().Posage(&patches, nullptr, lists, 1, 1, &_nbPCurves, &_flag, _document.Ptr(),
                           &_largest, nullptr, nullptr),
            0);
  EXPECT_EQ(Tools().Posage(&patches, &square, nullptr, 1, 1, &_nbPCurves, &_flag, _document.Ptr(),
                           &_largest, nullptr, nullptr),
            0);
  EXPECT_EQ(_nbPCurves, 0);
  EXPECT_EQ(_flag, 0);
  EXPECT_TRUE(sink.Keys().empty());
}

TEST_F(QORPartCurveToolsLayDownTest, PointLikeBoundary_RecordedOnTheCurrentFace) {
  // The recording state is global: it is reset here and again at the end, so that neither an
  // earlier test nor a later one shares it.
  QORDXHRXInfoResetForTest();
  {
    // The variables are needed only while QORDXHRXInfoInit runs; recording stays on after the
    // scope ends, as the IsRecording check confirms.
    ScopedEnvironment environment({{"DXDUMPHRX", "1"}, {"QORReport", nullptr}});
    QORDXHRXInfoInit("part.QORPart");
  }
  QORPartFaceSpy* record = QORPartFaceSpy::NewForFace(7);
  ASSERT_NE(record, nullptr);
  // One loop with three edges gives the two calls below room: the first writes to edge 0 and moves
  // on, the second writes to edge 1.
  QORPartFaceSpy::AllocateLoops(1);
  QORPartFaceSpy::SetNbEdges(3);
  ASSERT_TRUE(QORPartFaceSpy::IsRecording());
  QORListPtrQORSurface patches = Plane(1);
  QORListPtrQORCurve tiny = TinySquare();
  const double total = Tools().GetCurvesLength(&tiny);
  EXPECT_EQ(Posage(patches, tiny, 1, 1), -1);
  const QORPartFaceSpy::BoundaryRecord* boundary = record->GetBoundary(0);
  ASSERT_NE(boundary, nullptr);
  ASSERT_EQ(boundary->edges[0].pcurves.size(), 1u);
  const QORPartFaceSpy::PCurveRecord& entry = boundary->edges[0].pcurves[0];
  EXPECT_EQ(entry.method, QORPartFaceSpy::kMethodNone);
  EXPECT_EQ(entry.partial, 2) << "a point-like 3D curve";
  // The length recorded is that of the whole boundary, about 0.0016, not of one 0.0004 segment.
  EXPECT_DOUBLE_EQ(entry.length, total);
  EXPECT_EQ(boundary->currentEdge, 1) << "the record's edge advanced";

  // A boundary off the surface: an entry of kind 3 on the current edge, which stays.
  QORListPtrQORCurve raised;
  raised.Append(Line(1, 1, 0.5, 9, 1, 0.5));
  // The line is 0.5 above the plane and the tolerance 0.1, so nothing is projected. Unlike the
  // point-like case, the current edge does not advance.
  EXPECT_EQ(Tools().Projection(&patches, &raised, Lists(1), 1, 1, &_nbPCurves, 0.1, &_largest,
                               _document.Ptr(), nullptr, nullptr),
            0);
  ASSERT_EQ(boundary->edges[1].pcurves.size(), 1u);
  EXPECT_EQ(boundary->edges[1].pcurves[0].partial, 3);
  EXPECT_EQ(boundary->currentEdge, 1);
  QORPartFaceSpy::Free(record);
  QORDXHRXInfoResetForTest();
}

TEST_F(QORPartCurveToolsLayDownTest, Projection_WithinTheTolerancePointLikeAndNullArray) {
  RecordingSink sink(QORPartMessageLevel::kErrors);
  QORListPtrQORSurface patches = Plane(1);
  QORListPtrQORCurve raised;
  raised.Append(Line(1, 1, 0.5, 9, 1, 0.5));
  QORListPtrQORPCurve** lists = Lists(1);
  // The distance 0.5 is within the tolerance 1.0, so the line gets its p-curve, although Posage
  // refuses a line at the same height.
  EXPECT_EQ(Tools().Projection(&patches, &raised, lists, 1, 1, &_nbPCurves, 1.0, &_largest,
                               _document.Ptr(), &_curveIndex, &_surfaceIndex),
            1);
  EXPECT_EQ(_nbPCurves, 1);
  ASSERT_NE(lists[0], nullptr);
  EXPECT_EQ(lists[0]->Size(), 1);
  EXPECT_NEAR(_largest, 0.5, 1e-6);
  EXPECT_EQ(_curveIndex, 0);
  EXPECT_EQ(_surfaceIndex, 1);
  EXPECT_EQ(sink.Count("QORPartImportedLoop.Info.NbPCurves"), 1);
  EXPECT_EQ(sink.LastInteger("QORPartImportedLoop.Info.NbPCurves"), 1);
  EXPECT_EQ(sink.Count(kNbPCurvesKey), 0) << "the projection's key has no o";

  sink.Clear();
  const int roots = _container->GetRootCount();
  // Same line and same array, with the tolerance now under the distance: the count falls to 0
  // while the list keeps the p-curve of the first call.
  EXPECT_EQ(Tools().Projection(&patches, &raised, lists, 1, 1, &_nbPCurves, 0.1, &_largest,
                               _document.Ptr(), &_curveIndex, &_surfaceIndex),
            0);
  EXPECT_EQ(_nbPCurves, 0);
  EXPECT_EQ(lists[0]->Size(), 1) << "the list is appended to only";
  EXPECT_TRUE(sink.Keys().empty());
  EXPECT_EQ(_container->GetRootCount(), roots);

  QORListPtrQORCurve tiny = TinySquare();
  // Lists(4) frees the array behind the local lists, which must not be read from here on. The
  // answer -1 matches Posage for a point-like boundary, but no message goes with it.
  EXPECT_EQ(Tools().Projection(&patches, &tiny, Lists(4), 1, 1, &_nbPCurves, -1.0, &_largest,
                               _document.Ptr(), nullptr, nullptr),
            -1);
  EXPECT_TRUE(sink.Keys().empty());

  // A null array: the operator runs and the distance is written, nothing is kept.
  _largest = -7.0;
  const int before = _container->GetRootCount();
  EXPECT_EQ(Tools().Projection(&patches, &raised, nullptr, 1, 1, &_nbPCurves, 1.0, &_largest,
                               _document.Ptr(), &_curveIndex, &_surfaceIndex),
            0);
  EXPECT_NEAR(_largest, 0.5, 1e-6);
  EXPECT_EQ(_nbPCurves, 0);
  EXPECT_EQ(_container->GetRootCount(), before) << "the p-curves not kept are not left behind";
}

} // namespace
