// The ledger: what the translation recorded, counted by kind and outcome, and when an import is
// complete; the identity the translation gives the elements it makes.
#include "QORHostLedger.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelLine.h"
#include "QORHostTranslation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

namespace {
// Fills translations by hand, with no file and no module, and checks what is derived from them.
// Entity makes an identity labelled "D" and its number, a label that comes back in the ledger's
// printout and in an element's info text. A ledger is built once the records are in, since it
// counts the translation it is given. The last two tests turn to the ids that Make gives to
// elements and to the scaling of lengths and tolerances.
QORHostEntity Entity(int number, const char* type, const char* name = "") {
  return QORHostEntity{number, type, "D" + std::to_string(number), name};
}
} // namespace

TEST(QORHostLedgerTest, CountsEachKindByOutcome_AndFailuresByStatus) {
  QORHostTranslation translation;
  // The count of entities in the file, not their highest number: entity 11 below is within it. Six
  // of the nine get a record, which leaves 9 - 6 = 3 as parameters.
  translation.SetEntityCount(9);
  translation.Record(Entity(1, "144"), QORHostOutcome::Created);
  translation.Record(Entity(3, "144"), QORHostOutcome::NoImporter);
  translation.Record(Entity(5, "144"), QORHostOutcome::Failed);
  // Record takes no status here, so it is set on the last record, which is entity 5 only until the
  // next call. Status 2 is what the ledger prints as degenerate.
  translation.Records().back().status = 2;
  translation.Record(Entity(7, "126"), QORHostOutcome::PartOf);
  translation.Record(Entity(9, "212"), QORHostOutcome::Skipped);
  translation.Record(Entity(11, "126"), QORHostOutcome::Invalid, nullptr, "a cycle");
  // A second record of an entity replaces the first.
  translation.Record(Entity(7, "126"), QORHostOutcome::PartOf);

  const QORHostLedger ledger(translation);
  ASSERT_EQ(ledger.Lines().size(), 3u);
  const QORHostLedgerLine* faces = ledger.Line("144");
  ASSERT_NE(faces, nullptr);
  EXPECT_EQ(faces->given, 3);
  EXPECT_EQ(faces->Count(QORHostOutcome::Created), 1);
  EXPECT_EQ(faces->Count(QORHostOutcome::NoImporter), 1);
  EXPECT_EQ(faces->failures.at(2), 1);
  // Entities 7 and 11. Counting the repeated record of 7 again would give 3 here and 7 records in
  // all below.
  EXPECT_EQ(ledger.Line("126")->given, 2);
  EXPECT_EQ(ledger.Recorded(), 6);
  EXPECT_EQ(ledger.Parameters(), 3);
  EXPECT_FALSE(ledger.Complete());

  std::ostringstream out;
  ledger.Print(out);
  EXPECT_NE(out.str().find("144: 1 degenerate"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("D11 126: invalid, a cycle"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("3 entities that are parameters"), std::string::npos) << out.str();
}

TEST(QORHostLedgerTest, Complete_OnlyWhenEveryHandedElementWasCreated) {
  struct Case {
    QORHostOutcome outcome;
    bool complete;
  };
  // PartOf and Skipped leave an import complete just as Created does; each of the other six
  // outcomes makes it incomplete.
  const Case cases[] = {{QORHostOutcome::Created, true},     {QORHostOutcome::PartOf, true},
                        {QORHostOutcome::Skipped, true},     {QORHostOutcome::Failed, false},
                        {QORHostOutcome::NoImporter, false}, {QORHostOutcome::NotDone, false},
                        {QORHostOutcome::Handed, false},     {QORHostOutcome::Invalid, false},
                        {QORHostOutcome::Unsupported, false}};
  for (const Case& c : cases) {
    QORHostTranslation translation;
    // One element is created in every case, so the result hangs on the second record alone and
    // shows that a success does not outweigh a failure.
    translation.Record(Entity(1, "110"), QORHostOutcome::Created);
    translation.Record(Entity(3, "110"), c.outcome);
    EXPECT_EQ(QORHostLedger(translation).Complete(), c.complete)
        << QORHostLedger::OutcomeName(c.outcome);
  }
}

TEST(QORHostTranslationTest, Make_GivesTheEntityNumberOnce_FurtherElementsAboveTheFile) {
  QORHostTranslation translation;
  // Numbers up to 99 are kept for the file's entities, so this comes before Make has to find an id
  // of its own.
  translation.ReserveEntityNumbers(99);
  const QORHostEntity face = Entity(7, "144", "lid");
  QOR_var<QORExchangeModelFace> first = translation.Make<QORExchangeModelFace>(face);
  QOR_var<QORExchangeModelFace> second = translation.Make<QORExchangeModelFace>(face);
  // Entity number 0 stands for no entity of the file, so this element needs a fresh id even though
  // it is the first made for its kind.
  QOR_var<QORExchangeModelLine> later = translation.Make<QORExchangeModelLine>(Entity(0, "110"));
  int id = 0;
  ASSERT_EQ(first->GetId(&id), S_OK);
  EXPECT_EQ(id, 7);
  ASSERT_EQ(second->GetId(&id), S_OK);
  EXPECT_GT(id, 99);
  ASSERT_EQ(later->GetId(&id), S_OK);
  EXPECT_GT(id, 99);
  QORUnicodeString text;
  first->GetName(text);
  EXPECT_EQ(text.Std(), "lid");
  first->GetType(&text);
  EXPECT_EQ(text.Std(), "144");
  // The text is handed over as a C buffer that the caller must release with free, after its last
  // use.
  char* info = first->GetInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(std::string(info), "D7 144");
  std::free(info);
}

TEST(QORHostUnitsTest, Tolerance_TakesTheFileValueScaled_ElseTheDefault) {
  QORHostUnits units;
  ASSERT_TRUE(units.SetToMillimetre(25.4));
  // Zero and NaN are refused and leave the factor as it was: the length below is still 2 * 25.4 =
  // 50.8.
  EXPECT_FALSE(units.SetToMillimetre(0.0));
  EXPECT_FALSE(units.SetToMillimetre(std::nan("")));
  EXPECT_DOUBLE_EQ(units.Length(2.0), 50.8);
  EXPECT_TRUE(units.SetFileTolerance(0.001));
  // The tolerance is given in the file's unit and scaled like a length: 0.001 * 25.4 = 0.0254.
  EXPECT_DOUBLE_EQ(units.Tolerance(), 0.0254);
  // Fresh units for each value, so that the default is what a refusal must leave. The last value
  // is positive but too large to be taken as a tolerance.
  for (double bad : {0.0, -1.0, std::nan(""), 1.0e3}) {
    QORHostUnits fresh;
    EXPECT_FALSE(fresh.SetFileTolerance(bad)) << bad;
    EXPECT_DOUBLE_EQ(fresh.Tolerance(), QORHostUnits::kDefaultTolerance);
  }
}
