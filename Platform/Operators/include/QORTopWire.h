// A wire body made on a chain of curves, each on its limits and in its orientation.
#pragma once

#include "QORBody.h"
#include "QORCrvLimits.h"
#include "QOROperator.h"

#include <vector>

class QORCurve;
class QORWire;

/// Makes a wire body whose edges follow the given curves in order: curve i on limits i (walked
/// from their start to their end) in orientation i (1 along that walk, -1 against it). An edge
/// curve gives one edge per component it reaches. Consecutive curves must meet: the end of one
/// within the tolerance of the start of the next, where they share a vertex; the last and the
/// first share one too when they meet, closing the wire.
///
/// Run answers QORRunOk (GetResult: a new body in the container, held by it and by the
/// operator; GetWire its wire), QORRunNotConnected (two consecutive curves do not meet, unless
/// SetAllowDisconnected: then each connected run of curves becomes a wire of its own),
/// QORRunInvalidInput (a null curve, a curve without geometry, empty, NaN or zero-length limits,
/// an orientation other than 1 and -1) or QORRunKernelFailure; after a failure GetResult is
/// null.
class QORTopWire : public QOROperator {
  QOR_DECLARE_CLASS(QORTopWire)
public:
  ~QORTopWire() override;

  /// The largest gap between consecutive curves that is closed by a shared vertex (a finite
  /// positive length; another value is ignored). Default: the container's join tolerance.
  void SetTolerance(double tolerance);
  /// The tolerance the next Run joins curve ends with.
  double GetTolerance() const { return _tolerance; }
  /// Curves that do not meet start a new wire instead of failing the run.
  void SetAllowDisconnected();

  /// The wire body, or null.
  QORBody* GetResult() const { return _result.Ptr(); }
  /// Its first wire (held by the body), or null.
  QORWire* GetWire() const;

protected:
  int RunOperator() override;
  void ClearResults() override;
  QORTopWire(QORGeoFactory* container, QORTopData* data, int count, QORCurve* const* curves,
             const QORCrvLimits* limits, const short* orientations);

private:
  friend QORTopWire* QORCreateTopWire(QORGeoFactory*, QORTopData*, int, QORCurve* const*,
                                      const QORCrvLimits*, const short*);

  std::vector<QOR_var<QORCurve>> _curves;
  std::vector<QORCrvLimits> _limits;
  std::vector<short> _orientations;
  double _tolerance;
  bool _allowDisconnected = false;
  QORBody_var _result;
};

/// A new wire operator on count curves with their limits (null: each curve's current limits)
/// and orientations (null: all 1). The operator holds the curves and copies the arrays; the
/// caller removes it. Null for a null container, count < 1, a null array of curves or a null
/// curve in it.
QORTopWire* QORCreateTopWire(QORGeoFactory* container, QORTopData* data, int count,
                             QORCurve* const* curves, const QORCrvLimits* limits = nullptr,
                             const short* orientations = nullptr);
/// The same factory under its other spelling.
inline QORTopWire* QORPGMCreateTopWire(QORGeoFactory* container, QORTopData* data, int count,
                                       QORCurve* const* curves,
                                       const QORCrvLimits* limits = nullptr,
                                       const short* orientations = nullptr) {
  return QORCreateTopWire(container, data, count, curves, limits, orientations);
}
