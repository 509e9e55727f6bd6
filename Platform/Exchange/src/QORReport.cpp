// Report of the exchange framework: entries kept in call order, and their text.
#include "QORReport.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// The pointer lives in a function-local static, so it is initialised to null on first use, even
// when another file's static initialisation asks for the report. It is a plain pointer: storing a
// report here does not keep it alive.
std::atomic<QORReport*>& InstalledReport() {
  static std::atomic<QORReport*> report{nullptr};
  return report;
}

// Copies a triple given as a pointer; a null pointer leaves the has-flag cleared.
void CopyTriple(const double* from, bool& has, double (&to)[3]) {
  has = from != nullptr;
  // All three values are written in either case, so a missing triple reads as zeros and the
  // has-flag alone tells it from a real (0, 0, 0). A non-null pointer must give at least three
  // doubles.
  for (int i = 0; i < 3; ++i)
    to[i] = from ? from[i] : 0.0;
}

// The entry of the long PutMsgGeometricProperties forms (form 12 or 14); the 12-argument form has
// no independent-surface area or centre and passes 0 and null for them.
QORReportEntry LongGeometricEntry(int form, int flag, const double* centre, double area,
                                  double surfaceArea, double volume, double length,
                                  const double* surfaceCentre, const double* point,
                                  unsigned char validity, double areaAccuracy,
                                  double volumeAccuracy, double furtherAccuracy,
                                  const double* centreAccuracy, const double* boxExtents) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::GeometricProperties;
  QORReportGeometricProperties& g = entry.geometric;
  // FormatGeometric reads the form to choose what it prints: 14 adds the surface area and surface
  // centre, while 12 leaves out these two placeholders.
  g.form = form;
  g.flag = flag;
  CopyTriple(centre, g.hasCentre, g.centre);
  g.area = area;
  g.surfaceArea = surfaceArea;
  g.volume = volume;
  g.length = length;
  CopyTriple(surfaceCentre, g.hasSurfaceCentre, g.surfaceCentre);
  CopyTriple(point, g.hasPoint, g.point);
  g.validity = validity;
  g.areaAccuracy = areaAccuracy;
  g.volumeAccuracy = volumeAccuracy;
  g.furtherAccuracy = furtherAccuracy;
  CopyTriple(centreAccuracy, g.hasCentreAccuracy, g.centreAccuracy);
  CopyTriple(boxExtents, g.hasBoxExtents, g.boxExtents);
  return entry;
}

// %g keeps six significant digits, so 1234567.0 becomes 1.23457e+06. The text is meant for reading
// and cannot restore the exact value.
std::string Number(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", value);
  return buffer;
}

std::string Triple(bool has, const double (&values)[3]) {
  // The dash keeps a triple that was not given distinct from one measured at the origin, which
  // prints as (0, 0, 0).
  if (!has)
    return "-";
  return "(" + Number(values[0]) + ", " + Number(values[1]) + ", " + Number(values[2]) + ")";
}

std::string FormatGeometric(const QORReportGeometricProperties& g) {
  std::string who = g.flag ? "output" : "input";
  if (g.form == 2)
    return std::string("Geometric properties: ") +
           (g.flag ? "area " + Number(g.area) : "length " + Number(g.length));
  std::string line = "Geometric properties (" + who + "): area " + Number(g.area);
  if (g.form == 14)
    line += ", surface area " + Number(g.surfaceArea);
  line += ", volume " + Number(g.volume) + ", length " + Number(g.length) + ", centre " +
          Triple(g.hasCentre, g.centre);
  if (g.form == 14)
    line += ", surface centre " + Triple(g.hasSurfaceCentre, g.surfaceCentre);
  // validity is an unsigned char; std::to_string promotes it to an integer, so 1 prints as the
  // digit 1 and not as a control character.
  line += ", point " + Triple(g.hasPoint, g.point) + ", valid " + std::to_string(g.validity) +
          ", accuracies " + Number(g.areaAccuracy) + " / " + Number(g.volumeAccuracy) + " / " +
          Number(g.furtherAccuracy) + ", centre accuracy " +
          Triple(g.hasCentreAccuracy, g.centreAccuracy) + ", box extents " +
          Triple(g.hasBoxExtents, g.boxExtents);
  return line;
}

std::string FormatCheck(const QORReportCheckProperties& c) {
  return "Check of properties: status " + std::to_string(c.status) + ", centroid distance " +
         Number(c.centroidDistance) + " (relative " + Number(c.relativeCentroidDistance) +
         "), area " + Number(c.areaDeviation) + " (relative " + Number(c.relativeAreaDeviation) +
         "), shell area " + Number(c.shellAreaDeviation) + " (relative " +
         Number(c.relativeShellAreaDeviation) + "), volume " + Number(c.volumeDeviation) +
         " (relative " + Number(c.relativeVolumeDeviation) + "), length " +
         Number(c.lengthDeviation) + " (relative " + Number(c.relativeLengthDeviation) + "), " +
         Number(c.extra1) + ", " + Number(c.extra2);
}

} // namespace

QORReport::QORReport() = default;
QORReport::~QORReport() = default;

QORReport* QORReport::StaticReport() { return InstalledReport().load(); }

// The swap is one atomic step that returns the former report, so a caller can put it back later.
// Passing null uninstalls the current report. No reference is taken or dropped, so the caller must
// keep the report alive while it is installed.
QORReport* QORReport::SetStaticReport(QORReport* report) {
  return InstalledReport().exchange(report);
}

// The class qualifier is needed: an unqualified call would find this free function again and
// recurse without end.
QORReport* StaticReport() { return QORReport::StaticReport(); }

void QORReport::PutCharMsg(const char* text) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::CharMessage;
  entry.text = text;
  Keep(std::move(entry));
}

void QORReport::PutReport(QORBaseUnknown* property, int status, int count) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::ElementStatus;
  // The entry holds the property until Clear or the end of the report, because Format asks it for
  // its class name only later. Null is accepted and printed as "(no property)".
  entry.property = property;
  entry.status = status;
  entry.count = count;
  Keep(std::move(entry));
}

// Same as the element form, but identified by a type text instead of a property. CountStatus and
// Print add both kinds into the same totals.
void QORReport::PutReport(const QORUnicodeString& typeText, int status, int count) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::TypeStatus;
  entry.text = typeText;
  entry.status = status;
  entry.count = count;
  Keep(std::move(entry));
}

void QORReport::UpdatePropertiesStatus(const char* propertyName, int status) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::PropertiesStatus;
  entry.text = propertyName;
  entry.status = status;
  {
    // The inner block releases the mutex before Keep locks it again; std::mutex is not recursive,
    // so holding it across that call would deadlock.
    std::lock_guard<std::mutex> lock(_mutex);
    // The map keeps the latest status per name, while the entry list keeps the whole sequence:
    // statuses 1 and then 2 for one name leave two entries, and GetPropertiesStatus answers 2.
    _propertyStatus[entry.text.Std()] = status;
  }
  Keep(std::move(entry));
}

HRESULT QORReport::GetPropertiesStatus(const char* propertyName, int& status) const {
  // The lookup below builds a std::string from the name, which is undefined for null. S_FALSE also
  // passes a SUCCEEDED test, so callers must compare with S_OK before reading status, which is
  // left untouched here.
  if (!propertyName)
    return S_FALSE;
  std::lock_guard<std::mutex> lock(_mutex);
  auto found = _propertyStatus.find(propertyName);
  if (found == _propertyStatus.end())
    return S_FALSE;
  status = found->second;
  return S_OK;
}

void QORReport::PutMsgGeometricProperties(int kind, double value) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::GeometricProperties;
  // Form 2 sends FormatGeometric into its short branch, which prints a single value and skips the
  // triples and accuracies.
  entry.geometric.form = 2;
  entry.geometric.flag = kind;
  if (kind == 1)
    entry.geometric.area = value;
  else
    entry.geometric.length = value;
  Keep(std::move(entry));
}

void QORReport::PutMsgGeometricProperties(int flag, const double* centre, double area,
                                          double volume, double length, const double* point,
                                          unsigned char validity, double areaAccuracy,
                                          double volumeAccuracy, double furtherAccuracy,
                                          const double* centreAccuracy, const double* boxExtents) {
  Keep(LongGeometricEntry(12, flag, centre, area, 0.0, volume, length, nullptr, point, validity,
                          areaAccuracy, volumeAccuracy, furtherAccuracy, centreAccuracy,
                          boxExtents));
}

void QORReport::PutMsgGeometricProperties(int flag, const double* centre, double area,
                                          double surfaceArea, double volume, double length,
                                          const double* surfaceCentre, const double* point,
                                          unsigned char validity, double areaAccuracy,
                                          double volumeAccuracy, double furtherAccuracy,
                                          const double* centreAccuracy, const double* boxExtents) {
  Keep(LongGeometricEntry(14, flag, centre, area, surfaceArea, volume, length, surfaceCentre, point,
                          validity, areaAccuracy, volumeAccuracy, furtherAccuracy, centreAccuracy,
                          boxExtents));
}

void QORReport::PutMsgGeometricPropertiesKO() {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::GeometricPropertiesKO;
  Keep(std::move(entry));
}

void QORReport::PutMsgCheckProperties(int status, double d0, double d4, double d1,
                                      double areaDeviation, double shellAreaDeviation,
                                      double volumeDeviation, double lengthDeviation, double d2,
                                      double d5, double d3, double extra1, double extra2) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::CheckProperties;
  QORReportCheckProperties& c = entry.check;
  c.status = status;
  // The arguments do not arrive in pairs: the relative values d4, d1, d2, d5 and d3 belong to
  // centroid, area, volume, shell area and length. All of them are doubles, so the compiler cannot
  // notice a swapped pair.
  c.centroidDistance = d0;
  c.relativeCentroidDistance = d4;
  c.relativeAreaDeviation = d1;
  c.areaDeviation = areaDeviation;
  c.shellAreaDeviation = shellAreaDeviation;
  c.volumeDeviation = volumeDeviation;
  c.lengthDeviation = lengthDeviation;
  c.relativeVolumeDeviation = d2;
  c.relativeShellAreaDeviation = d5;
  c.relativeLengthDeviation = d3;
  c.extra1 = extra1;
  c.extra2 = extra2;
  Keep(std::move(entry));
}

void QORReport::SetMessageEchecJoin(const char* text) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::JoinFailure;
  entry.text = text;
  Keep(std::move(entry));
}

void QORReport::PutReportMsg(int severity, const char* context, int code, const char* text,
                             const char* parameters) {
  QORReportEntry entry;
  entry.kind = QORReportEntryKind::ReportMessage;
  // Severity and code reuse the status and count fields. CountStatus and Print therefore test the
  // kind before adding; otherwise a message of severity 2 with code 500 would add 500 to the total
  // of status 2.
  entry.status = severity;
  entry.context = context;
  entry.count = code;
  entry.text = text;
  entry.parameters = parameters;
  Keep(std::move(entry));
}

// The list is copied under the lock, so the caller can walk it while other threads add entries or
// call Clear. The copies also hold their properties.
std::vector<QORReportEntry> QORReport::GetEntries() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return _entries;
}

int QORReport::GetEntryCount() const {
  std::lock_guard<std::mutex> lock(_mutex);
  return static_cast<int>(_entries.size());
}

int QORReport::CountStatus(int status) const {
  std::lock_guard<std::mutex> lock(_mutex);
  int total = 0;
  // Counts are summed, not entries: an element entry with status 1 and count 3 plus a type entry
  // with status 1 and count 4 give 7.
  for (const QORReportEntry& entry : _entries)
    if ((entry.kind == QORReportEntryKind::ElementStatus ||
         entry.kind == QORReportEntryKind::TypeStatus) &&
        entry.status == status)
      total += entry.count;
  return total;
}

void QORReport::Clear() {
  std::vector<QORReportEntry> old;
  std::lock_guard<std::mutex> lock(_mutex);
  // Swapping takes constant time, which keeps the lock short. Releasing a property may run its
  // destructor, and one that called back into this report would deadlock if the mutex were still
  // held.
  old.swap(_entries);
  _propertyStatus.clear();
  // `old` is declared before the lock, so the properties it holds are released after unlocking.
}

// Works on the given entry alone and takes no lock. There is no default case, so a kind not listed
// gives an empty text.
QORUnicodeString QORReport::Format(const QORReportEntry& entry) {
  std::string line;
  switch (entry.kind) {
  case QORReportEntryKind::CharMessage:
    line = entry.text.Std();
    break;
  case QORReportEntryKind::ElementStatus:
    line = "Element " +
           std::string(entry.property.IsNull() ? "(no property)" : entry.property->IsA()) +
           ": status " + std::to_string(entry.status) + " x " + std::to_string(entry.count);
    break;
  case QORReportEntryKind::TypeStatus:
    line = "Type " + entry.text.Std() + ": status " + std::to_string(entry.status) + " x " +
           std::to_string(entry.count);
    break;
  case QORReportEntryKind::PropertiesStatus:
    line = "Properties " + entry.text.Std() + ": status " + std::to_string(entry.status);
    break;
  case QORReportEntryKind::GeometricProperties:
    line = FormatGeometric(entry.geometric);
    break;
  case QORReportEntryKind::GeometricPropertiesKO:
    line = "Geometric properties: measure failed";
    break;
  case QORReportEntryKind::CheckProperties:
    line = FormatCheck(entry.check);
    break;
  case QORReportEntryKind::JoinFailure:
    line = "Join failed: " + entry.text.Std();
    break;
  case QORReportEntryKind::ReportMessage:
    // For this kind status is the severity and count the code, so severity 2, context A, code 500
    // starts the line with "Message 2 [A] 500".
    line = "Message " + std::to_string(entry.status) + " [" + entry.context.Std() + "] " +
           std::to_string(entry.count) + " " + entry.text.Std() + " " + entry.parameters.Std();
    break;
  }
  return QORUnicodeString(line);
}

void QORReport::Print(std::FILE* file) const {
  if (!file)
    return;
  // Printing from a copy keeps slow file output outside the mutex, and the totals match the
  // printed lines even if entries arrive meanwhile.
  std::vector<QORReportEntry> entries = GetEntries();
  // The ordered map makes the totals come out by ascending status.
  std::map<int, int> totals;
  for (const QORReportEntry& entry : entries) {
    // The text goes through %s because messages may contain percent signs. The temporary returned
    // by Format lives until fprintf has returned.
    std::fprintf(file, "%s\n", Format(entry).ConvertToChar());
    if (entry.kind == QORReportEntryKind::ElementStatus ||
        entry.kind == QORReportEntryKind::TypeStatus)
      totals[entry.status] += entry.count;
  }
  for (const auto& [status, count] : totals)
    std::fprintf(file, "Total with status %d: %d\n", status, count);
}

// Does nothing by default. Keep calls it on the reporting thread once the entry is stored and the
// mutex is free, so an implementation may query the report.
void QORReport::OnEntry(const QORReportEntry&) {}

void QORReport::Keep(QORReportEntry&& entry) {
  {
    std::lock_guard<std::mutex> lock(_mutex);
    // A named rvalue reference is an lvalue, so this copies the entry. Moving it here would leave
    // OnEntry with an emptied one.
    _entries.push_back(entry);
  }
  // Called after unlocking, so with several reporting threads these calls may come in another
  // order than the stored entries.
  OnEntry(entry);
}
