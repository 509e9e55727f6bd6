// Report of the exchange framework: the per-element outcome lines, the validation-property lines
// and the free texts of an import or export, kept in order and printable.
#pragma once

#include "QORSystemTypes.h"
#include "QORUnicodeString.h"
#include "QORVar.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <vector>

/// Kinds of report entries, one per report operation.
enum class QORReportEntryKind {
  CharMessage,           ///< PutCharMsg
  ElementStatus,         ///< PutReport(property, status, count)
  TypeStatus,            ///< PutReport(type text, status, count)
  PropertiesStatus,      ///< UpdatePropertiesStatus
  GeometricProperties,   ///< PutMsgGeometricProperties, any form
  GeometricPropertiesKO, ///< PutMsgGeometricPropertiesKO
  CheckProperties,       ///< PutMsgCheckProperties
  JoinFailure,           ///< SetMessageEchecJoin
  ReportMessage          ///< PutReportMsg
};

/// The values of one PutMsgGeometricProperties call. A value the call did not carry stays 0; a
/// triple given as a null pointer has its has-flag cleared.
struct QORReportGeometricProperties {
  /// 2 for the (kind, value) form, 12 or 14 for the long forms.
  int form = 0;
  /// First argument: 1 for measured (output) values, 0 for the input's values. In the short form:
  /// 1 when the value is an area, 0 when it is a length.
  int flag = 0;
  double area = 0.0;
  /// Area of independent surfaces (14-argument form only).
  double surfaceArea = 0.0;
  double volume = 0.0;
  double length = 0.0;
  bool hasCentre = false;
  double centre[3] = {0.0, 0.0, 0.0};
  /// Centre of independent surfaces (14-argument form only).
  bool hasSurfaceCentre = false;
  double surfaceCentre[3] = {0.0, 0.0, 0.0};
  /// Further point (a wire's centroid, or a zero triple).
  bool hasPoint = false;
  double point[3] = {0.0, 0.0, 0.0};
  unsigned char validity = 0;
  double areaAccuracy = 0.0;
  double volumeAccuracy = 0.0;
  double furtherAccuracy = 0.0;
  bool hasCentreAccuracy = false;
  double centreAccuracy[3] = {0.0, 0.0, 0.0};
  bool hasBoxExtents = false;
  double boxExtents[3] = {0.0, 0.0, 0.0};
};

/// The values of one PutMsgCheckProperties call, named after the deviations of
/// QORDXGvp::Equivalent in the order the senders pass them.
struct QORReportCheckProperties {
  int status = 0;
  double centroidDistance = 0.0;         ///< d0
  double relativeCentroidDistance = 0.0; ///< d4
  double relativeAreaDeviation = 0.0;    ///< d1
  double areaDeviation = 0.0;
  double shellAreaDeviation = 0.0;
  double volumeDeviation = 0.0;
  double lengthDeviation = 0.0;
  double relativeVolumeDeviation = 0.0;    ///< d2
  double relativeShellAreaDeviation = 0.0; ///< d5
  double relativeLengthDeviation = 0.0;    ///< d3
  double extra1 = 0.0;
  double extra2 = 0.0;
};

/// One entry of the report.
struct QORReportEntry {
  QORReportEntryKind kind = QORReportEntryKind::CharMessage;
  /// PutCharMsg, SetMessageEchecJoin: the text; PutReport by type and UpdatePropertiesStatus: the
  /// type or property name; PutReportMsg: the text argument.
  QORUnicodeString text;
  /// PutReport by property: the property (one reference).
  QORBaseUnknown_var property;
  /// PutReport and UpdatePropertiesStatus: the status; PutReportMsg: its first integer.
  int status = 0;
  /// PutReport: the count; PutReportMsg: its second integer.
  int count = 0;
  /// PutReportMsg: the context text and the parameter text.
  QORUnicodeString context;
  QORUnicodeString parameters;
  QORReportGeometricProperties geometric;
  QORReportCheckProperties check;
};

/// The process-wide report is the host's: it installs one with SetStaticReport, and senders skip
/// the report while StaticReport gives null. Every operation keeps one entry, in call order;
/// Print writes them. Texts given as null pointers are kept empty.
class QORReport {
public:
  QORReport();
  virtual ~QORReport();
  QORReport(const QORReport&) = delete;
  QORReport& operator=(const QORReport&) = delete;

  /// The installed report, or null.
  static QORReport* StaticReport();
  /// Installs report (null removes it); returns the one replaced. The report stays its owner's.
  static QORReport* SetStaticReport(QORReport* report);

  /// A free report line, such as the size of the output file.
  void PutCharMsg(const char* text);
  /// The outcome of one element: its property (may be null), its status, a count (1).
  void PutReport(QORBaseUnknown* property, int status, int count = 1);
  /// The outcome of count elements of one type (such as "QORFace").
  void PutReport(const QORUnicodeString& typeText, int status, int count);
  /// Sets the status of a named property check (such as "GVP"); the last status holds.
  void UpdatePropertiesStatus(const char* propertyName, int status);
  /// S_OK and the status of propertyName, or S_FALSE (status untouched) when never updated.
  HRESULT GetPropertiesStatus(const char* propertyName, int& status) const;

  /// Short form: kind 1 with an area, kind 0 with a length.
  void PutMsgGeometricProperties(int kind, double value);
  /// 12-argument form: (flag, centre, area, volume, length, point, validity, area accuracy,
  /// volume accuracy, further accuracy, centre accuracy, box extents). Triples may be null.
  void PutMsgGeometricProperties(int flag, const double* centre, double area, double volume,
                                 double length, const double* point, unsigned char validity,
                                 double areaAccuracy, double volumeAccuracy, double furtherAccuracy,
                                 const double* centreAccuracy, const double* boxExtents);
  /// 14-argument form: (flag, centre, area, independent-surface area, volume, length,
  /// independent-surface centre, point, validity, area accuracy, volume accuracy, further
  /// accuracy, centre accuracy, box extents). Triples may be null.
  void PutMsgGeometricProperties(int flag, const double* centre, double area, double surfaceArea,
                                 double volume, double length, const double* surfaceCentre,
                                 const double* point, unsigned char validity, double areaAccuracy,
                                 double volumeAccuracy, double furtherAccuracy,
                                 const double* centreAccuracy, const double* boxExtents);
  /// A measure that failed.
  void PutMsgGeometricPropertiesKO();
  /// The comparison of output and input validation properties; the arguments in the order the
  /// senders pass them: (status, d0, d4, d1, area deviation, shell-area deviation, volume
  /// deviation, length deviation, d2, d5, d3, extra1, extra2).
  void PutMsgCheckProperties(int status, double d0, double d4, double d1, double areaDeviation,
                             double shellAreaDeviation, double volumeDeviation,
                             double lengthDeviation, double d2, double d5, double d3, double extra1,
                             double extra2);
  /// The reason a join failed.
  void SetMessageEchecJoin(const char* text);
  /// A coded entry: (severity, context, code, text, parameter text).
  void PutReportMsg(int severity, const char* context, int code, const char* text,
                    const char* parameters);

  /// Copies of the entries, in call order.
  std::vector<QORReportEntry> GetEntries() const;
  int GetEntryCount() const;
  /// Sum of the counts of the PutReport entries (both forms) with status.
  int CountStatus(int status) const;
  /// Forgets every entry and property status.
  void Clear();

  /// One entry as a line of text.
  static QORUnicodeString Format(const QORReportEntry& entry);
  /// Writes every entry, one line each, then the element totals by status (null: nothing).
  void Print(std::FILE* file) const;

protected:
  /// Called with every entry kept, after it is stored, outside the lock; does nothing here.
  virtual void OnEntry(const QORReportEntry& entry);

private:
  void Keep(QORReportEntry&& entry);

  mutable std::mutex _mutex;
  std::vector<QORReportEntry> _entries;
  std::map<std::string, int> _propertyStatus;
};

/// The installed report (QORReport::StaticReport), or null.
QORReport* StaticReport();
