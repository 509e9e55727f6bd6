// The document engine's check-up report of a healed body: the anomalies the healing component
// found before and after the repair, mapped to the input elements, sent as messages and counted.
#include "QORPartInterface.h"

#include "QORDXStats.h"
#include "QORExchangeErr.h"
#include "QORIExchangeHealingReport.h"
#include "QORIExchangeProperty.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORPartTools.h"
#include "QORRawColldouble.h"

#include <cstdio>
#include <string>

using QORPartTools::SendDetail;

namespace {

/// The categories of anomalies, numbered from 1, and the kinds of the first four.
constexpr int kCategories = 5;
// These numbers are also positions: counts is indexed by them directly, the two key tables by the
// number less one. Renumbering a category therefore means reordering both tables, and it moves the
// category to other statistics counters.
constexpr int kVertexGap = 1;
constexpr int kEdgeGap = 2;
constexpr int kVertexConfusion = 3;
constexpr int kEdgeConfusion = 4;
constexpr int kOtherAnomaly = 5;
/// The statistics counters of the first category before and after the repair; the others
/// follow two by two.
constexpr int kFirstBeforeCounter = 27;
// Category c uses counter 27 + 2 * (c - 1) before the repair and 28 + 2 * (c - 1) after it, so the
// five categories fill 27 to 36 without a gap.
constexpr int kFirstAfterCounter = 28;

// The order must follow the category numbers, because the totals are sent with keys[c - 1];
// kAfterKeys keeps the same order.
constexpr const char* kBeforeKeys[kCategories] = {
    "XHealingReport.Info.NbGapVertexBefore", "XHealingReport.Info.NbGapEdgesBefore",
    "XHealingReport.Info.NbConfVertexBefore", "XHealingReport.Info.NbConfEdgesBefore",
    "XHealingReport.Info.NbOtherAnomaliesBefore"};
constexpr const char* kAfterKeys[kCategories] = {
    "XHealingReport.Info.NbGapVertexAfter", "XHealingReport.Info.NbGapEdgesAfter",
    "XHealingReport.Info.NbConfVertexAfter", "XHealingReport.Info.NbConfEdgesAfter",
    "XHealingReport.Info.NbOtherAnomaliesAfter"};

/// Value i (from 1) written with "%g"; "0" for a value the anomaly does not give.
QORUnicodeString ValueText(const QORRawColldouble& values, int i) {
  // Positions count from 1. A list that is too short gives "0" rather than no text, so the
  // positional parameters of a message keep their places.
  if (i < 1 || i > values.Size())
    return QORUnicodeString("0");
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", values[i]);
  return QORUnicodeString(buffer);
}

/// Makes sure counts holds the five categories.
void EnsureCategories(QORListValQORLONG32& counts) {
  // Zeros are only added at the end, so figures already in the list are kept: an empty list
  // becomes five zeros, and a list of five or more is left alone.
  while (counts.Size() < kCategories)
    counts.Append(0);
}

} // namespace

// Looks up the stored property behind each element id of an anomaly and hands the input identifier
// found there back to the anomaly. Elements of the list that are not healing reports are skipped.
void QORPartInterface::MappingForCheckUpReport(QORListValQORBaseUnknown_var& anomalies) {
  for (int a = 1; a <= anomalies.Size(); ++a) {
    QORIExchangeHealingReport_var anomaly(anomalies[a]);
    if (!anomaly)
      continue;
    QORListValQORLONG32 ids;
    anomaly->GetHRXElementIds(ids);
    for (int i = 1; i <= ids.Size(); ++i) {
      // Declared inside the loop so that an id without a property cannot inherit the identifier of
      // the one before it.
      int inputId = -1;
      QORIExchangeProperty_var property;
      const unsigned int hrxId = static_cast<unsigned int>(ids[i]);
      GetPropertyFromHRXID(hrxId, property);
      // Puts -1 back after a failed GetId, so that whatever the call left in inputId is not passed
      // on.
      if (property && FAILED(property->GetId(&inputId)))
        inputId = -1;
      anomaly->SetInputElementId(inputId);
      SendDetail(QORUnicodeString("[7999] - XHealing - MappingForCheckUpReport : Search HRX_ID ") +
                 QORUnicodeString(std::to_string(ids[i])) + " , get Input_ID " +
                 QORUnicodeString(std::to_string(inputId)) + ".");
    }
  }
}

// Counting and sending are kept apart: the anomalies are added to counts even when the message
// level lets nothing out, because SumUpHealing needs them for the statistics. The flag after
// selects the level, the opening and closing messages and the table of total keys.
void QORPartInterface::EditCheckUpReport(unsigned char after, QORIExchangeProperty_var& property,
                                         QORListValQORBaseUnknown_var& anomalies,
                                         QORListValQORLONG32& counts) {
  EnsureCategories(counts);
  // The report after the repair goes at every level, the one before from the informations on
  // (or at every level in the workshop test mode).
  const int level = after || QORPartSettings::Loaded()._Interface.PLYX_WKZ_TEST
                        ? QORPartMessageLevel::kAlways
                        : QORPartMessageLevel::kInfo;
  QORExchangeErr* sink = GetExchangeErr();
  // Without a sink nothing is sent, but the loop below still counts.
  const bool send = sink && sink->GetCurLevel() >= level;
  const int n = anomalies.Size();
  const char* catalog = QORPartCatalog::kImport;

  if (!after && send) {
    if (n == 0) {
      sink->PutMsgPard(property.Ptr(), "XHealingReport.Info.NoErrorBefore", catalog, level);
      // Leaving here skips no counting, since the list is empty.
      return;
    }
    sink->PutMsgPard(property.Ptr(), "XHealingReport.Warning.InitBefore", catalog, level);
  }

  // The input element's identifier and type, which the per-anomaly texts name.
  QORUnicodeString idText("0"), typeText;
  // Without a property the texts keep "0" and an empty type, and the messages still go out.
  if (property) {
    int id = 0;
    if (SUCCEEDED(property->GetId(&id)))
      idText = QORUnicodeString(std::to_string(id));
    property->GetType(&typeText);
  }

  for (int a = 1; a <= n; ++a) {
    QORIExchangeHealingReport_var anomaly(anomalies[a]);
    if (!anomaly)
      continue;
    QORUnicodeString kindText;
    anomaly->GetAnomalyType(kindText);
    QORListValQORLONG32 ids;
    anomaly->GetHRXElementIds(ids);
    QORRawColldouble values;
    anomaly->GetValues(values);
    // An anomaly with a null type gets the empty string, matches none of the four kinds and so
    // lands in the category of other anomalies.
    const std::string kind = kindText.IsNull() ? std::string() : kindText.ConvertToChar();
    bool mappingWanted = true;
    if (kind == "Vertex.GapXYZ") {
      counts[kVertexGap] += 1;
      if (send) {
        QORListValQORUnicodeString texts;
        texts.Append(idText);
        texts.Append(typeText);
        texts.Append(QORUnicodeString("0"));
        // Value 2 is left out on purpose of the parameter order: with the three texts above, the
        // message gets seven parameters, the last four being values 1, 3, 4 and 5.
        for (int v : {1, 3, 4, 5})
          texts.Append(ValueText(values, v));
        sink->PutMsgPars(texts, "XHealingReport.Info.ReportGapVertex", catalog);
      }
    } else if (kind == "Edge.GapXYZ") {
      counts[kEdgeGap] += 1;
      if (send)
        sink->PutMsgPard(property.Ptr(), "XHealingReport.Info.ReportGapEdge", catalog, level,
                         ValueText(values, 1));
    } else if (kind == "Vertex.ConfusionOnGeometry") {
      // Confusions are not followed by the "no mapping found" message, even when none of their ids
      // has a stored property.
      mappingWanted = false;
      counts[kVertexConfusion] += 1;
      if (send) {
        QORListValQORUnicodeString texts;
        texts.Append(idText);
        texts.Append(typeText);
        texts.Append(QORUnicodeString("0"));
        for (int v : {1, 2, 3})
          texts.Append(ValueText(values, v));
        sink->PutMsgPars(texts, "XHealingReport.Info.VertexConfusion", catalog);
      }
    } else if (kind == "Edge.ConfusionOnGeometry") {
      mappingWanted = false;
      counts[kEdgeConfusion] += 1;
      if (send)
        sink->PutMsgPard(property.Ptr(), "XHealingReport.Info.EdgeConfusion", catalog, level);
    } else {
      counts[kOtherAnomaly] += 1;
      if (send)
        sink->PutMsgPard(property.Ptr(), "XHealingReport.Info.OtherAnomaly", catalog, level);
    }

    bool found = false;
    // There is no early exit: each id with a stored property gets its own message, and found only
    // records that there was at least one.
    for (int i = 1; i <= ids.Size(); ++i) {
      QORIExchangeProperty_var stored;
      GetPropertyFromHRXID(static_cast<unsigned int>(ids[i]), stored);
      if (!stored)
        continue;
      found = true;
      if (send)
        sink->PutMsgPard(stored.Ptr(), "XHealingReport.Info.ImportedGeometriesData", catalog,
                         level);
    }
    if (!found && mappingWanted && send)
      sink->PutMsg("XHealingReport.Info.NoMappingFound", catalog);
  }

  if (!send)
    return;
  if (after && n == 0) {
    sink->PutMsgErr(property.Ptr(), "XHealingReport.Info.NoErrorAfter", catalog, level, nullptr,
                    nullptr);
    return;
  }
  if (n == 0)
    return;
  const char* const* keys = after ? kAfterKeys : kBeforeKeys;
  // The totals come from the caller's list, so they include whatever it held on entry. With counts
  // of 2, 0, 1, 0, 0 two messages go out: keys[0] with 2 and keys[2] with 1.
  for (int c = 1; c <= kCategories; ++c)
    if (counts[c] > 0)
      sink->PutMsgPard(property.Ptr(), keys[c - 1], catalog, level, counts[c]);
}

// Writes both lists to the statistics, zeros included. For category 3 the figure before goes to
// counter 27 + 4 = 31 and the one after to 32. Short lists are filled up in place, so the caller's
// lists may grow.
void QORPartInterface::SumUpHealing(QORListValQORLONG32& before, QORListValQORLONG32& after) {
  QORDXStats* stats = QORDXStats::QORDXStatsCurrent();
  if (!stats)
    return;
  EnsureCategories(before);
  EnsureCategories(after);
  for (int c = 1; c <= kCategories; ++c) {
    stats->Add(kFirstBeforeCounter + 2 * (c - 1), before[c]);
    stats->Add(kFirstAfterCounter + 2 * (c - 1), after[c]);
  }
}
