// Tests of the report and the statistics: entries kept as given, and real timers and memory
// measures with nesting and unbalanced calls.
#include "QORReport.h"
#include "QORDXStats.h"

#include "ExchangeServicesTestSupport.h"
#include "QORLiveObjectCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using exchange_test::MakeObject;

namespace {

// Renders the report to text by printing into a temporary file and reading it back, because Print
// writes to a FILE. The temporary file is removed when it is closed.
std::string Printed(const QORReport& report) {
  std::FILE* file = std::tmpfile();
  report.Print(file);
  std::string text;
  // The stream goes from writing to reading, and C requires a repositioning in between. The rewind
  // also flushes what Print left in the buffer.
  std::rewind(file);
  // The character stays an int until after the comparison, so that a byte of 0xFF is not mistaken
  // for EOF.
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
    text += static_cast<char>(c);
  std::fclose(file);
  return text;
}

} // namespace

TEST(QORReportTest, StaticReport_IsTheInstalledReport) {
  QORReport report;
  // The setter returns the report installed before. It must be put back before the local report
  // goes out of scope, or the static pointer would dangle for later tests.
  QORReport* before = QORReport::SetStaticReport(&report);
  EXPECT_EQ(StaticReport(), &report);
  EXPECT_EQ(QORReport::SetStaticReport(before), &report);
}

TEST(QORReportTest, Entries_AreKeptInOrderWithTheirValues) {
  // Declared outside the inner block, so that the report, the copied entries and the property are
  // all destroyed before the balance is checked.
  QORLiveObjectCheck live;
  {
    QORReport report;
    QORBaseUnknown_var property = MakeObject();
    report.PutReport(property, 1);
    report.PutReport(property, 2, 1);
    report.PutReport(nullptr, 0, 1);
    report.PutReport("QORFace", 1, 5);
    report.PutReport("QORFace", 6, 2);
    report.PutCharMsg("\n\nTaille du fichier de sortie en octets         : 1024");
    // Both updates of the same name become entries of their own. The later lookup by name answers
    // with the last one, 0.
    report.UpdatePropertiesStatus("GVP", 1);
    report.UpdatePropertiesStatus("GVP", 0);
    report.SetMessageEchecJoin("Sewing failed");
    report.PutReportMsg(3, "", 7, "Volume<0", "volume #4");
    report.PutMsgGeometricPropertiesKO();
    report.PutCharMsg(nullptr);

    std::vector<QORReportEntry> entries = report.GetEntries();
    // One entry for each Put or Update call above, twelve in all, the repeated and null ones
    // included. Index 9 is therefore the PutReportMsg call and index 11 the null message.
    ASSERT_EQ(entries.size(), 12u);
    EXPECT_EQ(entries[0].kind, QORReportEntryKind::ElementStatus);
    EXPECT_EQ(entries[0].property.Ptr(), property.Ptr());
    EXPECT_EQ(entries[0].count, 1);
    EXPECT_TRUE(entries[2].property.IsNull());
    EXPECT_EQ(entries[3].kind, QORReportEntryKind::TypeStatus);
    EXPECT_EQ(entries[3].text, "QORFace");
    EXPECT_EQ(entries[9].kind, QORReportEntryKind::ReportMessage);
    EXPECT_EQ(entries[9].status, 3);
    EXPECT_EQ(entries[9].count, 7);
    EXPECT_EQ(entries[9].parameters, "volume #4");
    // A null message is kept as null and not turned into an empty string.
    EXPECT_TRUE(entries[11].text.IsNull());
    // The counts are summed, not the entries: 1 from the first property and 5 from QORFace give 6.
    // The "GVP" update to 1 is not part of the sum, which would otherwise be 7.
    EXPECT_EQ(report.CountStatus(1), 6);
    EXPECT_EQ(report.CountStatus(6), 2);
    int status = -5;
    EXPECT_EQ(report.GetPropertiesStatus("GVP", status), S_OK);
    EXPECT_EQ(status, 0);
    // An unknown name is answered with S_FALSE, which is a success code. Callers must compare with
    // S_OK rather than test for failure.
    EXPECT_EQ(report.GetPropertiesStatus("Other", status), S_FALSE);

    std::string text = Printed(report);
    EXPECT_NE(text.find("Type QORFace: status 6 x 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Join failed: Sewing failed"), std::string::npos);
    EXPECT_NE(text.find("Total with status 1: 6"), std::string::npos);
  }
  live.ExpectBalanced(); // the report released the property it held
}

// The overloads are told apart by their argument lists, and the stored form is the number of
// arguments: 2, 12 or 14. A null triple is recorded through its has-flag, so it stays distinct
// from a triple of zeros.
TEST(QORReportTest, GeometricProperties_EachFormKeepsItsArgumentsAndNullTriples) {
  QORReport report;
  const double centre[3] = {1, 2, 3}, zero[3] = {0, 0, 0}, accuracy[3] = {0.1, 0.2, 0.3};
  const double extents[3] = {4, 5, 6};
  // The largest double stands in the arguments to show that extreme values are stored unchanged,
  // since the comparison below is exact.
  const double big = std::numeric_limits<double>::max();
  const double bigs[3] = {big, big, big};
  report.PutMsgGeometricProperties(1, 6.0);
  // In the two-argument form the flag chooses the meaning of the value: with 1 the 6.0 above is
  // read back as an area, with 0 this 12.5 is read back as a length.
  report.PutMsgGeometricProperties(0, 12.5);
  report.PutMsgGeometricProperties(1, centre, 6.0, 0.0, 0.0, zero, 1, 0.2, 0.0, 0.0, accuracy,
                                   extents);
  report.PutMsgGeometricProperties(0, nullptr, 0.0, 0.0, 10.0, centre, 0, -1.0, -1.0, -1.0, nullptr,
                                   nullptr);
  report.PutMsgGeometricProperties(1, nullptr, 0.0, 0.0, 0.0, 10.0, nullptr, centre, 1, 0.0, 0.0,
                                   big, bigs, extents);
  // The relative area deviation comes before the absolute one, 0.001 then 0.006, whereas the
  // centroid distance comes before its relative value.
  report.PutMsgCheckProperties(1, 0.5, 0.05, 0.001, 0.006, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, -1.0,
                               -1.0);
  std::vector<QORReportEntry> entries = report.GetEntries();
  ASSERT_EQ(entries.size(), 6u);
  EXPECT_EQ(entries[0].geometric.form, 2);
  EXPECT_EQ(entries[0].geometric.area, 6.0);
  EXPECT_EQ(entries[1].geometric.length, 12.5);
  const QORReportGeometricProperties& shell = entries[2].geometric;
  EXPECT_EQ(shell.form, 12);
  EXPECT_TRUE(shell.hasCentre);
  EXPECT_EQ(shell.centre[2], 3.0);
  EXPECT_EQ(shell.validity, 1);
  EXPECT_EQ(shell.centreAccuracy[1], 0.2);
  EXPECT_EQ(shell.boxExtents[0], 4.0);
  const QORReportGeometricProperties& input = entries[3].geometric;
  EXPECT_EQ(input.flag, 0);
  EXPECT_FALSE(input.hasCentre);
  EXPECT_EQ(input.length, 10.0);
  EXPECT_TRUE(input.hasPoint);
  EXPECT_FALSE(input.hasCentreAccuracy);
  EXPECT_FALSE(input.hasBoxExtents);
  const QORReportGeometricProperties& wire = entries[4].geometric;
  EXPECT_EQ(wire.form, 14);
  EXPECT_EQ(wire.length, 10.0);
  EXPECT_FALSE(wire.hasSurfaceCentre);
  EXPECT_EQ(wire.point[1], 2.0);
  EXPECT_EQ(wire.furtherAccuracy, big);
  EXPECT_EQ(entries[5].check.centroidDistance, 0.5);
  EXPECT_EQ(entries[5].check.relativeCentroidDistance, 0.05);
  EXPECT_EQ(entries[5].check.relativeAreaDeviation, 0.001);
  EXPECT_EQ(entries[5].check.areaDeviation, 0.006);
  EXPECT_FALSE(Printed(report).empty());
}

TEST(QORDXStatsTest, Counters_SumAndKeepTheValuesInOrder) {
  QORDXStats stats;
  // The previous current object is kept and reinstalled at the end, because stats is local to this
  // test.
  QORDXStats* before = QORDXStats::SetCurrent(&stats);
  EXPECT_EQ(QORDXStats::QORDXStatsCurrent(), &stats);
  stats.Add(19, 1012);
  stats.Add(19, 1044);
  stats.SetRattrapMode();
  stats.Add(20, 1);
  // Only this value reaches counter 19 while the rescue mode is on, so its rescue sum is 7 while
  // its full sum is 1012 + 1044 + 7 = 2063. The value given to counter 20 is kept apart.
  stats.Add(19, 7);
  stats.SetRattrapMode(); // already on: counted once
  stats.UnsetRattrapMode();
  // A NaN would spoil the sum for good, so it is refused and the counter stays at three calls.
  EXPECT_EQ(stats.Add(19, std::numeric_limits<double>::quiet_NaN()), E_INVALIDARG);
  QORDXStatsCounter counter;
  ASSERT_EQ(stats.GetCounter(19, counter), S_OK);
  EXPECT_EQ(counter.calls, 3);
  EXPECT_EQ(counter.sum, 2063.0);
  EXPECT_EQ(counter.values, (std::vector<double>{1012, 1044, 7}));
  EXPECT_EQ(counter.rescueCalls, 1);
  EXPECT_EQ(counter.rescueSum, 7.0);
  EXPECT_EQ(stats.GetCounter(21, counter), S_FALSE);
  EXPECT_EQ(stats.GetRattrapCount(), 1);
  EXPECT_FALSE(stats.IsRattrapMode());

  const double centroid[3] = {1, 2, 3}, point[3] = {-100000.0, -100000.0, -100000.0};
  EXPECT_EQ(stats.UpdateGeometricProperties(1.0, 6.0, 0.0, centroid, point), S_OK);
  // The refused update changes neither the update count nor the stored area.
  EXPECT_EQ(stats.UpdateGeometricProperties(std::nan(""), 6.0, 0.0, centroid, point), E_INVALIDARG);
  QORDXStatsGeometry geometry = stats.GetGeometry();
  EXPECT_EQ(geometry.updates, 1);
  EXPECT_EQ(geometry.area, 6.0);
  EXPECT_EQ(geometry.point[0], -100000.0);
  QORDXStats::SetCurrent(before);
}

// The depth goes 1, 2, 1, 0 over the nested pair, and the interval closes only on reaching 0. The
// first and the last EndTimer find depth 0 and are counted as unmatched.
TEST(QORDXStatsTest, Timers_MeasureFromTheOutermostStartAndIgnoreUnmatchedEnds) {
  QORDXStats stats;
  stats.EndTimer(9); // an end before any start changes nothing but its count
  stats.StartTimer(9);
  stats.StartTimer(9); // nested
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stats.EndTimer(9);
  // The bound is below the 20 ms slept, to leave room for clock granularity.
  EXPECT_GT(stats.GetElapsedSeconds(9), 0.015); // still running: the outer start holds
  stats.EndTimer(9);
  stats.EndTimer(9);
  QORDXStatsTimer timer;
  ASSERT_EQ(stats.GetTimer(9, timer), S_OK);
  EXPECT_EQ(timer.starts, 2);
  EXPECT_EQ(timer.intervals, 1);
  EXPECT_EQ(timer.unmatchedEnds, 2);
  EXPECT_EQ(timer.depth, 0);
  EXPECT_GE(timer.seconds, 0.015);
  EXPECT_EQ(stats.GetElapsedSeconds(9), timer.seconds);
  // A timer that was not started reads as zero seconds rather than as an error.
  EXPECT_EQ(stats.GetElapsedSeconds(15), 0.0);
}

TEST(QORDXStatsTest, Memory_MeasuresTheResidentGrowthOfTheProcess) {
  ASSERT_GT(QORDXStats::ResidentMemoryBytes(), 0);
  QORDXStats stats;
  // 64 MiB, large enough to stand out against the other memory changes of the process.
  const std::size_t size = 64u << 20;
  stats.StartMemoryUsed(11);
  std::vector<char> block(size, 1); // touched, so resident
  // The volatile read keeps the block in use, so that its allocation and filling are not optimised
  // away.
  volatile char touched = block[size / 2];
  stats.EndMemoryUsed(11);
  stats.EndMemoryUsed(11);
  QORDXStatsMemory memory;
  ASSERT_EQ(stats.GetMemory(11, memory), S_OK);
  EXPECT_EQ(memory.measures, 1);
  EXPECT_EQ(memory.unmatchedEnds, 1);
  // Half the block, 32 MiB, is enough: pages released elsewhere meanwhile may hide part of the
  // growth.
  EXPECT_GE(memory.lastDeltaBytes, static_cast<long long>(size) / 2) << "block " << touched;
}
