// Private helpers of the intersection curve importer's two source files: its settings, messages,
// timers and the reading of the guiding points.
#pragma once

#include "QORBaseUnknown.h"
#include "QORIExchangeIntersectionCurve.h"
#include "QORMathPoint.h"
#include "QORVar.h"

#include <string>
#include <vector>

class QORExchangeErr;

namespace QORPartIntersectionCurveSupport {

inline constexpr const char* kSourceFile = "QORPartImportedIntersectionCurve";
/// The fixed line of the error raised again by CreateInBrastin.
inline constexpr int kLineRethrow = 1194;

/// Settings read once per process, on first use.
bool ManagementForNewSet();
bool ManagementForRattrapSet();
bool DisableVertexTolerancesSet();
bool ParametersOnICSet();
bool InitializeOldParamSet();
/// Read at every call.
bool RetrieveGeomKOSet();

/// "%g" of value.
std::string Number(double value);

/// Statistics timer id running while the object lives (when statistics are kept).
class ScopedTimer {
public:
  explicit ScopedTimer(int id);
  ~ScopedTimer();
  ScopedTimer(const ScopedTimer&) = delete;
  ScopedTimer& operator=(const ScopedTimer&) = delete;

private:
  int _id;
};

/// The importer's messages about one input, each gated by the sink's current level.
class Messages {
public:
  Messages(QORExchangeErr* sink, const QORBaseUnknown_var& input);
  /// "QORPartImportedSurface.Msg.Create" with the operation and the importer's class (level 2).
  void Entry(const char* operation) const;
  /// key about the input's property, severity 2 (level 2).
  void AboutInput(const char* key) const;
  /// key about another element's property, severity 2 (level 2).
  void AboutProperty(const char* key, QORBaseUnknown* element) const;
  /// "QORPartImportedIntersectionCurve.Error.IntersectioKO" (level 2).
  void IntersectionKO() const;
  /// A numbered text from the given level (4 unless said).
  void Text(const std::string& text, int level = 4) const;
  /// "[7955] - IntCurve - Array of points -" and the three coordinates (level 4).
  void PointTrace(double x, double y, double z) const;
  bool LevelReached(int level) const;

private:
  QORExchangeErr* _sink;
  QORBaseUnknown_var _input;
};

/// The guiding points of an input: the count points in order, then the start, then the end.
struct GuidePoints {
  /// False when the input gives no array or a count that cannot guide (see ReadGuidePoints).
  bool usable = false;
  std::vector<QORMathPoint> points;
  /// The number of guiding points (without the start and end).
  int count = 0;
  bool hasStartTolerance = false;
  bool hasEndTolerance = false;
  double startTolerance = -1.0;
  double endTolerance = -1.0;
  const QORMathPoint& Start() const { return points[points.size() - 2]; }
  const QORMathPoint& End() const { return points.back(); }
};

/// Whether a point count read from foreign data can be used: a finite whole number above 1 for
/// which three coordinates per point can be held by an int-indexed list.
bool IsUsableCount(double count);

/// Reads the guiding points of input (each traced): the code of GetPoints when it fails, else
/// S_OK with guides.usable false for a null array or an unusable count. The end points are the
/// input's GetEndPoints when it answers S_OK (with its vertex tolerances unless
/// QORDXDisableToleranceOnIntCurveVertices is set), else the first and last guiding points. The
/// coordinate array is freed.
HRESULT ReadGuidePoints(const QORBaseUnknown_var& input,
                        QORIExchangeIntersectionCurve_var& intersection, const Messages& messages,
                        GuidePoints& guides);

} // namespace QORPartIntersectionCurveSupport
