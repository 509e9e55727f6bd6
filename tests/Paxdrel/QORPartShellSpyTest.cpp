// Tests of the shell and volume dump: the merged transfer status, the bounds of the per-shell
// counters, which records are written under which name, and their texts.
#include "QORPartShellSpy.h"

#include "QORPartDocumentTestSupport.h"
#include "QORPartFaceSpy.h"
#include "QORVRAXTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

namespace {

using Spy = QORPartShellSpy;
using paxdrel_test::ScopedEnvironment;

// Binary mode keeps the line ends as they were written, so texts are compared byte for byte. A
// file that cannot be opened gives "<absent>", which a failing comparison tells apart from an
// empty file.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return "<absent>";
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Names come back without their folder and in a set, because directory iteration has no defined
// order and the tests compare whole folder contents.
std::set<std::string> FilesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

class QORPartShellSpyTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The spy's output settings are process-wide state, so they are reset both before and after
    // each test.
    QORDXHRXInfoResetForTest();
    // This object lives until the end of SetUp: the variables are in place while QORDXHRXInfoInit
    // runs on the next line, but it does not span the test bodies.
    ScopedEnvironment environment({{"DXDUMPHRX", "1"}, {"QORReport", nullptr}});
    QORDXHRXInfoInit(_folder.File("part").c_str());
  }
  void TearDown() override { QORDXHRXInfoResetForTest(); }
  // A prefix and not a file: a dump appends the record number, two letters and an extension to it,
  // as in part_7_VK.dgs.
  std::string Base() const { return _folder.File("part"); }

  QORTempFolder _folder;
};

TEST_F(QORPartShellSpyTest, TransferStatuses_MergeIntoTheGlobalStatus) {
  struct Case {
    std::vector<int> statuses;
    int global;
  };
  // The merge follows a ranking and not the order of arrival: 0 beats 2, 2 beats 3, and 3 beats 1.
  // In {1, 3, 2} the 3 replaces the 1 and the 2 replaces the 3, while in {1, 0, 2} the 0 survives
  // the later 2. A status of -1 leaves the global status at its starting value 1.
  const Case cases[] = {
      {{1, 3, 2}, 2}, {{1, 0, 2}, 0}, {{1, 3}, 3}, {{2, 3}, 2}, {{1, 1}, 1}, {{-1}, 1},
  };
  for (const Case& c : cases) {
    Spy* record = Spy::MakeCurrent(1, Spy::kKindVolume, static_cast<int>(c.statuses.size()));
    ASSERT_NE(record, nullptr);
    for (int status : c.statuses) {
      Spy::SetTransferStatus(status);
      // The step after the last status moves the current index to the shell count, which is
      // allowed and leaves the merged status alone.
      Spy::NextShell();
    }
    EXPECT_EQ(record->GetGlobalStatus(), c.global) << ::testing::PrintToString(c.statuses);
  }
}

TEST_F(QORPartShellSpyTest, Bounds_PastTheShellCountNothingChanges) {
  Spy* record = Spy::MakeCurrent(3, Spy::kKindShell, 1);
  // With one shell, the first step moves the index from 0 to 1 and the second has to leave it
  // there. The calls that follow then have no shell to write to.
  Spy::NextShell();
  Spy::NextShell();
  Spy::AddRejectedFaces(4);
  Spy::AddReorientedFaces(4);
  Spy::AddFaceCounts(1, 1, 1, 1);
  Spy::SetTransferStatus(0);
  EXPECT_EQ(record->GetCurrentShell(), 1);
  EXPECT_EQ(record->GetShell(0)->rejectedFaces, 0);
  EXPECT_EQ(record->GetShell(0)->reorientedFaces, 0);
  EXPECT_EQ(record->GetShell(0)->okAfterRecovery, 0);
  // The status 0 set past the end must not reach the merge either, or the global status would have
  // dropped to 0.
  EXPECT_EQ(record->GetGlobalStatus(), 1);
  EXPECT_EQ(record->GetShell(1), nullptr);

  // A negative or too large count still yields a record, but one without shells, so callers need
  // no null check and the counter call below must find nothing to change.
  for (int count : {-1, 100001}) {
    Spy* refused = Spy::MakeCurrent(3, Spy::kKindVolume, count);
    ASSERT_NE(refused, nullptr);
    EXPECT_EQ(refused->GetShellCount(), 0);
    Spy::AddRejectedFaces(1);
  }
  // MakeCurrent deleted the records it replaced; this deletes the last.
  Spy::DeleteCurrent();
  // From here on there is no current record, and the static calls below must do nothing instead of
  // dereferencing null.
  EXPECT_EQ(Spy::GetCurrent(), nullptr);
  Spy::AddRejectedFaces(1);
  Spy::DeleteCurrent();
}

TEST_F(QORPartShellSpyTest, Dump_WhichRecordsAreWrittenUnderWhichName) {
  struct Case {
    // Unsigned, so that the largest number is written as 4294967295 in the file name and not as
    // -1.
    unsigned int number;
    unsigned int kind;
    int transfer;
    int final;
    const char* file; // null: none
  };
  // In these rows the extension is dgs when the final status is 1 and dgc otherwise. The first
  // letter is the kind, V or S. The second comes from the final status, or from the transfer
  // status when the final one is 1: record 9 gets D from its final 2, record 8 gets D from its
  // transfer 2.
  const Case cases[] = {
      {1, Spy::kKindShell, 1, 1, nullptr},          // clean transfer
      {7, Spy::kKindVolume, 0, 1, "part_7_VK.dgs"}, // rescued after a KO transfer
      {8, Spy::kKindShell, 2, 1, "part_8_SD.dgs"},  // rescued after a degenerate transfer
      {9, Spy::kKindShell, 1, 2, "part_9_SD.dgc"},  // degenerate in the end
      {10, Spy::kKindVolume, 0, 0, "part_10_VK.dgc"},
      {11, Spy::kKindShell, 3, -1, "part_11_SK.dgc"},
      {4294967295u, Spy::kKindShell, 0, 0, "part_4294967295_SK.dgc"},
  };
  // Grows with the cases and is compared with the whole folder each time, so a surplus file or a
  // lost earlier one also fails.
  std::set<std::string> expected;
  for (const Case& c : cases) {
    Spy::MakeCurrent(c.number, c.kind, 1);
    Spy::SetTransferStatus(c.transfer);
    Spy::SetFinalStatus(c.final);
    Spy::Dump(Spy::GetCurrent());
    if (c.file)
      expected.insert(c.file);
    EXPECT_EQ(FilesIn(_folder.Path()), expected) << c.number;
  }
  Spy::DeleteCurrent();
}

TEST_F(QORPartShellSpyTest, Dump_TextOfAVolumeOfTwoShells) {
  Spy::MakeCurrent(7, Spy::kKindVolume, 2);
  Spy::SetTransferStatus(0);
  Spy::AddRejectedFaces(3);
  // The four arguments are, in order, the OK, KO, thin and invalid faces of the text below.
  // Counters go to the current shell, so everything before NextShell belongs to shell 0.
  Spy::AddFaceCounts(5, 1, 2, 0);
  Spy::AddReorientedFaces(2);
  Spy::NextShell();
  // The global status stays KO, since the 0 of the first shell outranks this 2.
  Spy::SetTransferStatus(2);
  Spy::AddFaceCounts(4, 0, 0, 1);
  Spy::SetFinalStatus(1);
  Spy::Dump(Spy::GetCurrent());
  Spy::DeleteCurrent();

  const std::string expected =
      std::string("Type de la SoV d'entree: Volume\n") + "\n" + "*** Diagnostic ***\n" +
      "Shell rattrapee\n" + "<SMKO> Shell KO au transfert M2Y7 (Body invalide au Check)\n" + "\n" +
      "Statut Final       : OK\n" + "Statut M2Y7 Global : KO (Body invalide au check)\n" + "\n\n" +
      "Coque externe (No 0)\n" + "--------------------\n" +
      "Statut transfert M2Y7   : KO (Body invalide au check)\n" + "Faces Rejettees par M2Y7 = 3\n" +
      "Faces OK apres rattraps  = 5\n" + " dont Faces re-orientees = 2\n" +
      "Faces KO apres rattraps  = 1\n" + "Faces Fines              = 2\n" +
      "Faces Invalides          = 0\n" + "\n\n" + "Coque interne (No 1)\n" +
      "--------------------\n" + "Statut transfert M2Y7   : Degenere\n" +
      "Faces Rejettees par M2Y7 = 0\n" + "Faces OK apres rattraps  = 4\n" +
      " dont Faces re-orientees = 0\n" + "Faces KO apres rattraps  = 0\n" +
      "Faces Fines              = 0\n" + "Faces Invalides          = 1\n" + "\n\n";
  EXPECT_EQ(ReadFile(Base() + "_7_VK.dgs"), expected);
}

TEST_F(QORPartShellSpyTest, Dump_NothingWithoutBasePathOrLevel) {
  // Undoes the setup of the fixture. With it in place, the final status 0 set below would be
  // enough for a dgc file.
  QORDXHRXInfoClean();
  Spy::MakeCurrent(5, Spy::kKindShell, 1);
  Spy::SetFinalStatus(0);
  Spy::Dump(Spy::GetCurrent());
  Spy::Dump(nullptr);
  EXPECT_TRUE(FilesIn(_folder.Path()).empty());
  EXPECT_EQ(Spy::StatusName(4), std::string());
  // Negative statuses share the text of status 0, while the unknown status 4 above has an empty
  // one.
  EXPECT_STREQ(Spy::StatusName(-1), Spy::StatusName(0));
  Spy::DeleteCurrent();
}

} // namespace
