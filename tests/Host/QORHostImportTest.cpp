// The import command with the module: exit statuses, its one line on errors, and an output file
// that is never spoiled.
#include "QORHostImport.h"
#include "QORHostLedger.h"
#include "QORHostModule.h"
#include "QORHostTestFiles.h"
#include "QORHostTranslation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {
int RunCommand(const std::vector<std::string>& words, std::string& out, std::string& err) {
  std::vector<const char*> args;
  for (const std::string& word : words)
    args.push_back(word.c_str());
  std::ostringstream o, e;
  const int status =
      QORHostRunImport(static_cast<int>(args.size()), args.data(), PAXDREL_MODULE_PATH, o, e);
  out = o.str();
  err = e.str();
  return status;
}
} // namespace

TEST(QORHostImportTest, ABodyNothingConverts_AnswersTwoAndNamesTheFailures) {
  // Import answers success when no element converted and the module then writes nothing: the
  // command says so (exit 2, the ledger naming the kinds) and leaves an existing file alone.
  QORHostTestFolder folder;
  const std::string input = folder.File("point.igs");
  const std::string output = folder.File("point.VRAX");
  ASSERT_TRUE(QORHostWritePointIges(input));
  ASSERT_TRUE(QORHostWriteBytes(output, "earlier"));
  std::string out, err;
  EXPECT_EQ(RunCommand({input, "-o", output}, out, err), QORHostImportIncomplete);
  EXPECT_NE(out.find("116"), std::string::npos) << out;
  EXPECT_NE(out.find("Written: nothing"), std::string::npos) << out;
  EXPECT_NE(err.find("no element could be converted"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(QORHostReadBytes(output), "earlier");

  QORHostImportReport report = QORHostImportFile(input, output);
  ASSERT_NE(report.translation, nullptr);
  const QORHostLedger ledger(*report.translation);
  EXPECT_EQ(ledger.Count(QORHostOutcome::Handed), 0) << "every handed element is settled";
  ASSERT_NE(ledger.Line("116"), nullptr);
  EXPECT_EQ(ledger.Line("116")->Count(QORHostOutcome::NoImporter), 1);
  EXPECT_FALSE(report.written);
}

TEST(QORHostImportTest, NoFileCanBeWritten_AnswersOneWithTheFileAndTheReason) {
  QORHostTestFolder folder;
  const std::string box = folder.File("box.stp");
  ASSERT_TRUE(QORHostWriteBoxStep(box));
  ASSERT_TRUE(QORHostWriteBytes(folder.File("junk.igs"), "not an IGES file at all\n"));
  struct Case {
    std::vector<std::string> words;
    const char* reason;
  };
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
  EXPECT_EQ(QORHostDefaultImportOutput("/a/b/part.IGES"), "/a/b/part.VRAX");
  EXPECT_EQ(QORHostDefaultImportOutput("part.stp"), "part.VRAX");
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
      // An arc, a conic (no importer yet: status 4 against the group) and a B-spline.
      {"example-arcs.iges", "402", QORHostOutcome::Failed, 4, 2},
      {"line_03.step", "GEOMETRIC_CURVE_SET", QORHostOutcome::Created, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string output = folder.File(std::string(c.file) + ".VRAX");
    for (const bool flags : {false, true}) {
      QORHostImportOptions options;
      options.fullTopology = options.groups = flags;
      const QORHostImportReport report =
          QORHostImportFile(std::string(PAXDREL_CAD_DIR) + "/" + c.file, output, nullptr, options);
      ASSERT_NE(report.translation, nullptr) << report.error;
      const QORHostLedger ledger(*report.translation);
      const QORHostLedgerLine* line = ledger.Line(c.kind);
      ASSERT_NE(line, nullptr);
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
  RunCommand({std::string(PAXDREL_CAD_DIR) + "/example-arcs.iges", "--full-topology", "--groups",
              "-o", output},
             out, err);
  EXPECT_EQ(err.find("usage"), std::string::npos) << err;
  EXPECT_NE(out.find("through members"), std::string::npos) << "the ledger's column";
  EXPECT_NE(out.find("faces rescued"), std::string::npos) << out;
  EXPECT_NE(out.find("shells recovered"), std::string::npos) << out;
}
