// Settings, messages, timers and guiding points of the intersection curve importer.
#include "QORPartImportedIntersectionCurveSupport.h"

#include "QORDXStats.h"
#include "QOREnvironment.h"
#include "QORExchangeErr.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeEdgeLimitsTolerance.h"
#include "QORIExchangeProperty.h"
#include "QORPartNames.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace QORPartIntersectionCurveSupport {

namespace {

// Second parameter of the creation message, after the name of the operation.
constexpr const char* kClassName = "QORPartImportedIntersectionCurve";
constexpr const char* kKeyCreate = "QORPartImportedSurface.Msg.Create";
constexpr const char* kKeyIntersectionKO = "QORPartImportedIntersectionCurve.Error.IntersectioKO";
/// Severity handed with the importer's Info and Error keys.
constexpr int kSeverity = 2;
/// A guiding polyline needs more than one point.
constexpr double kLeastCount = 1.0;

// Presence alone counts, the value is not looked at: a variable defined as "0" switches the
// setting on too.
bool IsSet(const char* name) { return QORGetEnv(name) != nullptr; }

// Reads three consecutive doubles; the caller must make sure they exist.
QORMathPoint PointAt(const double* xyz) { return QORMathPoint(xyz[0], xyz[1], xyz[2]); }

} // namespace

// Chooses the XGM road as the first one in CreateInBrastin. The static keeps the first answer, so
// changing the variable later in the process has no effect.
bool ManagementForNewSet() {
  static const bool set = IsSet("QORXGMManagementForIC_NEW");
  return set;
}
// Allows the XGM element to be tried after a failed road.
bool ManagementForRattrapSet() {
  static const bool set = IsSet("QORXGMManagementForIC_RATTRAP");
  return set;
}
// Works in ReadGuidePoints and so drops the vertex tolerances for the modeler operator and the XGM
// element alike.
bool DisableVertexTolerancesSet() {
  static const bool set = IsSet("QORDXDisableToleranceOnIntCurveVertices");
  return set;
}
// Makes GetXGMElement collect point parameters. They reach the element only if
// InitializeOldParamSet is true as well.
bool ParametersOnICSet() {
  static const bool set = IsSet("QORXGMParametersOnIC");
  return set;
}
bool InitializeOldParamSet() {
  static const bool set = IsSet("QORXGMInitializeOldParam");
  return set;
}
// Not cached, unlike the others, so recording can be switched on or off between two imports in one
// process.
bool RetrieveGeomKOSet() { return IsSet("QORDXRetrieveGeomKO"); }

// "%g" keeps six significant digits, so 0.0012345678 becomes 0.00123457. Good for messages, not
// for values to be read back.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

ScopedTimer::ScopedTimer(int id) : _id(id) {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->StartTimer(_id);
}

// The statistics object is looked up again, not remembered from the constructor, so the timer
// copes with there being none at either end.
ScopedTimer::~ScopedTimer() {
  if (QORDXStats* stats = QORDXStats::QORDXStatsCurrent())
    stats->EndTimer(_id);
}

// The sink is kept as a plain pointer and may be null; it must outlive this object. The input is
// held through a handle.
Messages::Messages(QORExchangeErr* sink, const QORBaseUnknown_var& input)
    : _sink(sink), _input(input) {}

// The null test comes first. Without a sink no level is reached, which silences the message
// methods, so callers need no test of their own.
bool Messages::LevelReached(int level) const { return _sink && _sink->GetCurLevel() >= level; }

void Messages::Entry(const char* operation) const {
  if (!LevelReached(QORPartMessageLevel::kErrors))
    return;
  const QORUnicodeString parameters[2] = {QORUnicodeString(operation),
                                          QORUnicodeString(kClassName)};
  _sink->PutMsgPars(2, parameters, kKeyCreate, QORPartCatalog::kImport);
}

void Messages::AboutInput(const char* key) const { AboutProperty(key, _input.Ptr()); }

void Messages::AboutProperty(const char* key, QORBaseUnknown* element) const {
  if (!LevelReached(QORPartMessageLevel::kErrors))
    return;
  // The element is put in a handle so that its property interface can be queried.
  const QORBaseUnknown_var handle(element);
  QORIExchangeProperty_var property(handle);
  _sink->PutMsgPard(property.Ptr(), key, QORPartCatalog::kImport, kSeverity);
}

void Messages::IntersectionKO() const { AboutInput(kKeyIntersectionKO); }

// level only decides whether the text is sent. Once past the gate it is posted as kTexts, also
// when the caller passed kErrors to have it appear at a lower sink level.
void Messages::Text(const std::string& text, int level) const {
  if (!LevelReached(level))
    return;
  _sink->PutUnicodeMessage(QORUnicodeString(text.c_str()), QORPartMessageLevel::kTexts,
                           QORExchangeErr::kDetailTextKind);
}

void Messages::PointTrace(double x, double y, double z) const {
  Text("[7955] - IntCurve - Array of points -");
  Text("   X = " + Number(x));
  Text("   Y = " + Number(y));
  Text("   Z = " + Number(z));
}

// The count arrives as a double, and these tests make its conversion to int exact. 2.0 passes;
// 1.0, 2.5, NaN and infinity do not. With a 32-bit int the upper limit is 715827882, so that three
// times the count still fits.
bool IsUsableCount(double count) {
  // The coordinates of the points are held in int-indexed lists: 3 per point.
  return std::isfinite(count) && count > kLeastCount && count == std::floor(count) &&
         count <= static_cast<double>(INT_MAX / 3);
}

HRESULT ReadGuidePoints(const QORBaseUnknown_var& input,
                        QORIExchangeIntersectionCurve_var& intersection, const Messages& messages,
                        GuidePoints& guides) {
  // Starts from the defaults, so nothing of an earlier reading survives in a reused object.
  guides = GuidePoints();
  double count = 0.0;
  double* array = nullptr;
  const HRESULT code = intersection->GetPoints(count, array);
  if (FAILED(code)) {
    // GetPoints may have allocated before it failed, and freeing null does nothing. The array goes
    // back through std::free on each return, so it has to come from the malloc family.
    std::free(array);
    return code;
  }
  // The code is S_OK here, so a caller must test usable as well: the modeler road gives up without
  // rescue, the XGM fill turns it into E_FAIL.
  if (!array || !IsUsableCount(count)) {
    std::free(array);
    return S_OK;
  }
  guides.count = static_cast<int>(count);
  // Room for the start and end appended below, so the vector does not reallocate.
  guides.points.reserve(static_cast<std::size_t>(guides.count) + 2);
  for (int i = 0; i < guides.count; ++i) {
    // Coordinates are packed as x, y, z per point: point 2 starts at array[6].
    const double* xyz = array + 3 * i;
    messages.PointTrace(xyz[0], xyz[1], xyz[2]);
    guides.points.push_back(PointAt(xyz));
  }
  // Copies, not references: replacing them by the curve's end points must leave the first and last
  // guiding points as they are.
  QORMathPoint start = guides.points.front();
  QORMathPoint end = guides.points.back();
  QORIExchangeCurve_var curve(input);
  double ps[3] = {0, 0, 0};
  double pe[3] = {0, 0, 0};
  if (curve && curve->GetEndPoints(ps, pe) == S_OK) {
    start = PointAt(ps);
    end = PointAt(pe);
    QORIExchangeEdgeLimitsTolerance_var tolerances(input);
    if (!DisableVertexTolerancesSet() && tolerances) {
      // Tolerances are read only with end points from GetEndPoints. A code other than S_OK leaves
      // the flag false, and callers then ignore the value.
      guides.hasStartTolerance = tolerances->GetStartTolerance(guides.startTolerance) == S_OK;
      guides.hasEndTolerance = tolerances->GetEndTolerance(guides.endTolerance) == S_OK;
    }
  }
  // Start() and End() rely on this order. With 5 guiding points the vector holds 7, the start at
  // index 5 and the end at index 6, while count stays 5.
  for (const QORMathPoint& point : {start, end}) {
    messages.PointTrace(point.GetX(), point.GetY(), point.GetZ());
    guides.points.push_back(point);
  }
  std::free(array);
  // Set last, once the points are in place, since Start() and End() need at least two of them.
  guides.usable = true;
  return S_OK;
}

} // namespace QORPartIntersectionCurveSupport
