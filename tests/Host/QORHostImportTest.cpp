// The import command with the module: exit statuses, its one line on errors, and an output file
// that is never spoiled.
#include "QORHostImport.h"
#include "QORExchangeModelCloudPolygon.h"
#include "QORExchangeModelPoint.h"
#include "QORHostLedger.h"
#include "QORHostModule.h"
#include "QORHostTestFiles.h"
#include "QORHostTranslation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <sstream>
#include <vector>

namespace {
// Runs the import in two ways: RunCommand hands words to the command as its arguments and keeps
// the exit status and both output streams, while other tests call QORHostImportFile and look into
// the report's translation, ledger and measures. That direct call is given no module path, so
// those tests first hold the module in a static QORHostModule or, in the first test, run the
// command with the path. Records are read in the translation's order, which the point checks rely
// on. Files are written into a QORHostTestFolder made by the test itself.
int RunCommand(const std::vector<std::string>& words, std::string& out, std::string& err) {
  // The pointers lead into the strings of words, which must stay unchanged until the command
  // returns. No program name is put first, so an empty words gives an argument count of 0, and
  // data() may then be null.
  std::vector<const char*> args;
  for (const std::string& word : words)
    args.push_back(word.c_str());
  std::ostringstream o, e;
  // Output and errors go to separate streams, so a test can count the lines of the errors without
  // the ledger's lines among them.
  const int status =
      QORHostRunImport(static_cast<int>(args.size()), args.data(), PAXDREL_MODULE_PATH, o, e);
  out = o.str();
  err = e.str();
  return status;
}
} // namespace

TEST(QORHostImportTest, ABodyNothingConverts_AnswersTwoAndNamesTheFailures) {
  // Import answers success when no element converted and the module then writes nothing: the
  // command says so (exit 2, the ledger naming the kinds) and leaves an existing file alone. A
  // line shorter than the resolution is degenerate (status 2).
  QORHostTestFolder folder;
  const std::string input = folder.File("short.igs");
  const std::string output = folder.File("short.VRAX");
  ASSERT_TRUE(QORHostWriteShortLineIges(input));
  // Known bytes stand at the output path before the run, so a file emptied, replaced or removed by
  // the command would show when they are read back.
  ASSERT_TRUE(QORHostWriteBytes(output, "earlier"));
  std::string out, err;
  EXPECT_EQ(RunCommand({input, "-o", output}, out, err), QORHostImportIncomplete);
  EXPECT_NE(out.find("110"), std::string::npos) << out;
  EXPECT_NE(out.find("Written: nothing"), std::string::npos) << out;
  EXPECT_NE(err.find("no element could be converted"), std::string::npos) << err;
  // Exactly one newline rules out a second message as well as a line left without its end.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(QORHostReadBytes(output), "earlier");

  // The same import is run again without the command, since the status number of the failure is
  // checked in the ledger's data rather than in the printed text.
  QORHostImportReport report = QORHostImportFile(input, output);
  ASSERT_NE(report.translation, nullptr);
  const QORHostLedger ledger(*report.translation);
  EXPECT_EQ(ledger.Count(QORHostOutcome::Handed), 0) << "every handed element is settled";
  ASSERT_NE(ledger.Line("110"), nullptr);
  EXPECT_EQ(ledger.Line("110")->Count(QORHostOutcome::Failed), 1);
  // failures is keyed by status, so count(2) only tells that status 2 occurred; the line above
  // settles that there was one failure.
  EXPECT_EQ(ledger.Line("110")->failures.count(2), 1u);
  EXPECT_FALSE(report.written);
}

// Standalone points and point sets become modeler points and cloud bodies: the kernel's point
// writes a file of one vertex body; sample.igs (metres) four points at their millimetre
// coordinates; the point set of sample_curves.igs one cloud.
TEST(QORHostImportTest, PointsAndPointSets_AreCreated) {
  // A static object lasts past the end of the test, so the module's holder outlives the report and
  // the elements the report keeps.
  static QORHostModule module(PAXDREL_MODULE_PATH);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  QORHostTestFolder folder;
  const std::string input = folder.File("point.igs");
  ASSERT_TRUE(QORHostWritePointIges(input));
  QORHostImportReport report = QORHostImportFile(input, folder.File("point.VRAX"));
  ASSERT_NE(report.translation, nullptr) << report.error;
  // The ledger here is a temporary that ends with the statement, so the pointer from Line is used
  // at once and the next line builds a ledger anew.
  ASSERT_NE(QORHostLedger(*report.translation).Line("116"), nullptr);
  EXPECT_EQ(QORHostLedger(*report.translation).Line("116")->Count(QORHostOutcome::Created), 1);
  EXPECT_TRUE(report.written) << report.error;
  EXPECT_EQ(report.measures.bodies, 1);

  report =
      QORHostImportFile(std::string(PAXDREL_CAD_DIR) + "/sample.igs", folder.File("sample.VRAX"));
  ASSERT_NE(report.translation, nullptr) << report.error;
  const QORHostLedger ledger(*report.translation);
  ASSERT_NE(ledger.Line("116"), nullptr);
  EXPECT_EQ(ledger.Line("116")->Count(QORHostOutcome::Created), 4);
  EXPECT_TRUE(report.written) << report.error;
  EXPECT_EQ(report.measures.bodies, 4);
  // The corners of a square of one metre in the plane z = 0, so 1 in the file is 1000 here. They
  // are compared by index, which makes the order of the records part of what is tested.
  const std::vector<std::array<double, 3>> corners = {
      {0, 0, 0}, {1000, 0, 0}, {1000, 1000, 0}, {0, 1000, 0}};
  std::vector<std::array<double, 3>> handed;
  // The cast gives null for a record without an element or with one of another kind, so handed
  // gets the points alone, in record order.
  for (const QORHostRecord& record : report.translation->Records())
    if (auto* point = dynamic_cast<QORExchangeModelPoint*>(record.element.Ptr()))
      handed.push_back({point->Point().GetX(), point->Point().GetY(), point->Point().GetZ()});
  // This has to stop the test: the loop below reads handed[k] for every corner and would run past
  // the end if points were lacking.
  ASSERT_EQ(handed.size(), corners.size());
  for (std::size_t k = 0; k < corners.size(); ++k)
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(handed[k][i], corners[k][i], 1e-9) << "point " << k;
  // The bounds are read only once a box is known to exist.
  ASSERT_TRUE(report.measures.hasBox);
  // The box is flat: low and high are both 0 in z, as all four points lie in that plane. The other
  // two directions span 0 to 1000.
  const double low[3] = {0, 0, 0}, high[3] = {1000, 1000, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(report.measures.low[i], low[i], 1e-6) << i;
    EXPECT_NEAR(report.measures.high[i], high[i], 1e-6) << i;
  }

  report = QORHostImportFile(std::string(PAXDREL_CAD_DIR) + "/sample_curves.igs",
                             folder.File("sample_curves.VRAX"));
  ASSERT_NE(report.translation, nullptr) << report.error;
  // A new ledger is built because the one above counted the translation that the assignment has
  // just replaced.
  const QORHostLedger curves(*report.translation);
  ASSERT_NE(curves.Line("106"), nullptr);
  // Only the lack of an importer is ruled out for the kind as a whole; that the cloud itself was
  // created is checked on its own record below.
  EXPECT_EQ(curves.Line("106")->Count(QORHostOutcome::NoImporter), 0);
  const double expected[5][3] = {{3, 0, 1}, {2, 1, -1}, {2, 2, 0}, {0, 3, 1}, {-1, 2, 0}};
  int clouds = 0;
  for (const QORHostRecord& record : report.translation->Records()) {
    auto* cloud = dynamic_cast<QORExchangeModelCloudPolygon*>(record.element.Ptr());
    if (!cloud)
      continue;
    ++clouds;
    EXPECT_EQ(record.outcome, QORHostOutcome::Created);
    // The buffer below holds 15 numbers, three for each of five points, so another count must end
    // the test before the data is fetched.
    ASSERT_EQ(cloud->Count(), 5);
    double points[15];
    ASSERT_EQ(cloud->GetCloudPolygonData(5, points), S_OK);
    // The coordinates lie one point after another: for k = 1 and i = 2 the index is 3 * 1 + 2 = 5,
    // the z of the second point, expected to be -1.
    for (int k = 0; k < 5; ++k)
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(points[3 * k + i], expected[k][i], 1e-9) << "point " << k;
  }
  // Without this count the checks in the loop would pass unseen when no record held a cloud.
  EXPECT_EQ(clouds, 1);
}

namespace {
// A geometric set of two points and a curve set holding a point and a line, in metres.
const char* const kPointSetStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('points','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=APPLICATION_CONTEXT('core data for automotive mechanical design processes');
#2=MECHANICAL_CONTEXT('',#1,'mechanical');
#3=PRODUCT('points','points','',(#2));
#4=PRODUCT_DEFINITION_FORMATION('','',#3);
#5=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');
#6=PRODUCT_DEFINITION('design','',#4,#5);
#7=PRODUCT_DEFINITION_SHAPE('','',#6);
#8=SHAPE_DEFINITION_REPRESENTATION(#7,#9);
#9=GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION('',(#10,#11),#20);
#10=GEOMETRIC_SET('',(#12,#13));
#11=GEOMETRIC_CURVE_SET('',(#14,#15));
#12=CARTESIAN_POINT('',(1.,2.,3.));
#13=CARTESIAN_POINT('',(0.,0.,-0.5));
#14=CARTESIAN_POINT('',(0.25,0.,0.));
#15=LINE('',#16,#17);
#16=CARTESIAN_POINT('',(0.,0.,0.));
#17=VECTOR('',#18,1.);
#18=DIRECTION('',(1.,0.,0.));
#20=( GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#24))
GLOBAL_UNIT_ASSIGNED_CONTEXT((#21,#22,#23)) REPRESENTATION_CONTEXT('',''));
#21=( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT($,.METRE.) );
#22=( NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.) );
#23=( NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT() );
#24=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#21,'distance_accuracy_value','');
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

// The points of STEP geometric sets, a curve set's included, each become a modeler point at its
// coordinates in millimetres.
TEST(QORHostImportTest, StepPointsOfGeometricSets_AreCreatedInMillimetres) {
  // This test has its own static module, so it can also be run alone, without the test above
  // having loaded one.
  static QORHostModule module(PAXDREL_MODULE_PATH);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  QORHostTestFolder folder;
  const std::string input = folder.File("points.stp");
  ASSERT_TRUE(QORHostWriteBytes(input, kPointSetStep));
  const QORHostImportReport report = QORHostImportFile(input, folder.File("points.VRAX"));
  ASSERT_NE(report.translation, nullptr) << report.error;
  const QORHostLedger ledger(*report.translation);
  ASSERT_NE(ledger.Line("CARTESIAN_POINT"), nullptr);
  // The three are #12 and #13 of the first set and #14 of the curve set. #16 is a CARTESIAN_POINT
  // too, but it only places the line and must not be created as a point.
  EXPECT_EQ(ledger.Line("CARTESIAN_POINT")->Count(QORHostOutcome::Created), 3);
  // Metres times 1000, in the order of the sets: #13 has z = -0.5 and gives -500, #14 has x = 0.25
  // and gives 250.
  const double expected[3][3] = {{1000, 2000, 3000}, {0, 0, -500}, {250, 0, 0}};
  int k = 0;
  for (const QORHostRecord& record : report.translation->Records()) {
    auto* point = dynamic_cast<QORExchangeModelPoint*>(record.element.Ptr());
    // The bound on k keeps expected[k] within its three rows. A further point would be passed over
    // here, so the number of points created rests on the ledger's count above.
    if (!point || k >= 3)
      continue;
    EXPECT_NEAR(point->Point().GetX(), expected[k][0], 1e-9) << k;
    EXPECT_NEAR(point->Point().GetY(), expected[k][1], 1e-9) << k;
    EXPECT_NEAR(point->Point().GetZ(), expected[k][2], 1e-9) << k;
    // k moves on only for a point, so it numbers the points and not the records between them.
    ++k;
  }
  EXPECT_EQ(k, 3);
  EXPECT_TRUE(report.written) << report.error;
}

TEST(QORHostImportTest, NoFileCanBeWritten_AnswersOneWithTheFileAndTheReason) {
  QORHostTestFolder folder;
  // A sound input for the cases about the output name and the extra word, so that they cannot fail
  // for the input's sake.
  const std::string box = folder.File("box.stp");
  ASSERT_TRUE(QORHostWriteBoxStep(box));
  ASSERT_TRUE(QORHostWriteBytes(folder.File("junk.igs"), "not an IGES file at all\n"));
  struct Case {
    std::vector<std::string> words;
    const char* reason;
  };
  // Neither absent.stp nor part.dxf is written to the folder. The first must be reported as not
  // opening, the second as the wrong kind of file, so the ending has to be judged before the file
  // is opened.
  const Case cases[] = {
      {{folder.File("absent.stp")}, "cannot be opened"},
      {{folder.File("junk.igs")}, "not an IGES file"},
      {{folder.File("part.dxf")}, "not an IGES"},
      {{box, "-o", folder.File("out.txt")}, "does not end in .VRAX"},
      {{box, "-o", "/nonexistent-folder/out.VRAX"}, "no permission"},
      {{}, "usage"},
      {{box, "extra"}, "usage"},
  };
  for (const Case& c : cases) {
    std::string out, err;
    EXPECT_EQ(RunCommand(c.words, out, err), QORHostImportNoFile) << c.reason;
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  }
}

TEST(QORHostImportTest, DefaultOutput_IsTheInputWithTheVRAXEnding) {
  // The old ending is replaced whatever its letter case, and the folder is kept.
  EXPECT_EQ(QORHostDefaultImportOutput("/a/b/part.IGES"), "/a/b/part.VRAX");
  EXPECT_EQ(QORHostDefaultImportOutput("part.stp"), "part.VRAX");
  // The only dot is in the folder's name. Cutting at it would give /a.VRAX, so a dot before the
  // last slash must not count as an ending and the new one is appended.
  EXPECT_EQ(QORHostDefaultImportOutput("/a.b/part"), "/a.b/part.VRAX");
}

// Real files whose groups and curve sets the module now imports: a group makes nothing itself
// and records against itself only what its members could not be imported with; a curve set is
// one wire whose curves are kept as wire bodies.
TEST(QORHostImportTest, GroupsAndCurveSets_SettleThroughTheirMembers) {
  static QORHostModule module(PAXDREL_MODULE_PATH);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  QORHostTestFolder folder;
  struct Case {
    const char* file;
    const char* kind;
    QORHostOutcome outcome;
    int status;
    int bodies;
  };
  const Case cases[] = {
      // An arc, an ellipse and a B-spline: each its own body, nothing against the group.
      {"example-arcs.iges", "402", QORHostOutcome::ThroughMembers, 0, 3},
      {"line_03.step", "GEOMETRIC_CURVE_SET", QORHostOutcome::Created, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string output = folder.File(std::string(c.file) + ".VRAX");
    // Each file is imported with the flags off and then on, with the same counts expected. Both
    // passes use one output path, so the second meets the file the first wrote.
    for (const bool flags : {false, true}) {
      QORHostImportOptions options;
      options.fullTopology = options.groups = flags;
      const QORHostImportReport report =
          QORHostImportFile(std::string(PAXDREL_CAD_DIR) + "/" + c.file, output, nullptr, options);
      ASSERT_NE(report.translation, nullptr) << report.error;
      const QORHostLedger ledger(*report.translation);
      const QORHostLedgerLine* line = ledger.Line(c.kind);
      ASSERT_NE(line, nullptr);
      // One record of the kind with this outcome: the group or curve set itself. What its members
      // became shows in the number of bodies below.
      EXPECT_EQ(line->Count(c.outcome), 1);
      if (c.outcome == QORHostOutcome::Failed) {
        EXPECT_EQ(line->failures.count(c.status), 1u);
      }
      EXPECT_TRUE(report.written) << report.error;
      EXPECT_EQ(report.measures.bodies, c.bodies);
    }
  }
}

TEST(QORHostImportTest, TopologyAndGroupFlags_AreTakenAndTheLedgerNamesRecovery) {
  QORHostTestFolder folder;
  const std::string output = folder.File("arcs.VRAX");
  std::string out, err;
  // The exit status is left aside, as this test is about the words being accepted and about what
  // the ledger prints.
  RunCommand({std::string(PAXDREL_CAD_DIR) + "/example-arcs.iges", "--full-topology", "--groups",
              "-o", output},
             out, err);
  // A word the command does not take is answered with the usage line, as "extra" is above, so its
  // absence shows that both flags were read.
  EXPECT_EQ(err.find("usage"), std::string::npos) << err;
  EXPECT_NE(out.find("through members"), std::string::npos) << "the ledger's column";
  // The file gives only curve bodies, so the ledger has to name the recovery of faces and shells
  // even where there were none to recover.
  EXPECT_NE(out.find("faces rescued"), std::string::npos) << out;
  EXPECT_NE(out.find("shells recovered"), std::string::npos) << out;
}
