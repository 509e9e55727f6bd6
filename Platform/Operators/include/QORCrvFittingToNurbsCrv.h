// NURBS fitting of a curve or a p-curve at a tolerance: an exact conversion where the kernel has
// one, an approximation checked against the tolerance otherwise.
#pragma once

#include "QORCrvLimits.h"
#include "QOROperator.h"

class QORCurve;
class QORNurbsCurve;
class QORPNurbs;

/// The integer option of the fitting factory.
enum QORCrvFittingOption : int {
  /// Every piece is approximated by a polynomial B-spline, even where an exact (possibly
  /// rational) conversion exists.
  QORCrvFittingApproximate = 0,
  /// Lines, conics and B-splines are converted exactly (conics give rational B-splines); other
  /// kinds (offset curves, p-curves on curved supports in 3D ...) are approximated.
  QORCrvFittingExactWherePossible = 1,
};

/// Makes a NURBS version of a piece of a curve (its limits, walked from their start to their
/// end): a QORNurbsCurve for a 3D curve (an edge curve gives one NURBS across its components),
/// a QORPNurbs on the same support for a p-curve (fitted in the support's (u, v)). The result has
/// its own B-spline parameter, increasing from the piece's start to its end.
///
/// Deviation: the largest distance in 3D between the piece and the result found by sampling
/// both ways: from points of the piece to the result and from points of the result to the piece,
/// at S = max(100, 20 x the result's arcs) equally spaced parameters of the result and S of the
/// piece (spread evenly over its components, at least 20 each), ends included; 0, without
/// sampling, for an exact conversion of a single piece (the same trace). A result is kept
/// only when its deviation is at most the tolerance; an approximation above it is tried again at a
/// quarter of the tolerance, up to the retry count (SetRetry).
///
/// Run answers:
///   QORRunOk: GetResult is the NURBS (a root of the container, held by the operator too),
///     GetDeviation its deviation (<= tolerance), IsExact whether no approximation was needed;
///   QORRunInvalidInput: a curve without geometry or support, NaN or empty limits, a piece
///     shorter than the fitting tolerance (a degenerate curve: a piece shorter than the
///     resolution is fitted at a tighter tolerance); no result, deviation NaN;
///   QORRunToleranceNotReached: no result within the tolerance, the arc count and the retries;
///     no result, GetDeviation the smallest deviation reached;
///   QORRunKernelFailure: no result, deviation NaN.
class QORCrvFittingToNurbsCrv : public QOROperator {
  QOR_DECLARE_CLASS(QORCrvFittingToNurbsCrv)
public:
  /// Default largest number of arcs of the result, and of retries.
  static constexpr int kDefaultMaxArcs = 1000;
  static constexpr int kDefaultRetries = 3;

  ~QORCrvFittingToNurbsCrv() override;

  /// Approximated arcs join with C2 continuity (C1 by default).
  void SetContinuityC2();
  /// The result's degree is at most 3 (at most 9 by default); exact conversions of curves of a
  /// higher degree are then approximated.
  void SetCubic();
  /// The result's parameter runs over the input limits' range [low, high] (its knots scaled
  /// linearly) instead of the B-spline's own.
  void SetKeepRange();
  /// Replaces the tolerance (a finite positive length; another value is ignored).
  void SetTolerance(double tolerance);
  /// The largest number of arcs (knot spans) of the result (>= 1; another value is ignored).
  void SetMaxNbArcs(int maxArcs);
  /// Retries at a tighter tolerance when an approximation misses the tolerance (>= 0; another
  /// value is ignored).
  void SetRetry(int retries);

  /// The tolerance of the next Run, and the option (QORCrvFittingOption) it was made with.
  double GetTolerance() const { return _tolerance; }
  int GetOption() const { return _option; }

  /// The NURBS curve or p-NURBS made by the last successful Run; null otherwise.
  QORCurve* GetResult() const { return _result.Ptr(); }
  /// The result as a NURBS curve (null for a p-NURBS or without result).
  QORNurbsCurve* GetNurbsCurve() const;
  /// The result as a p-NURBS (null for a 3D NURBS or without result).
  QORPNurbs* GetPNurbs() const;
  /// The deviation (see the class comment); NaN before Run and after the failures that say so.
  double GetDeviation() const { return _deviation; }
  /// Whether the result is an exact conversion of the input.
  bool IsExact() const { return _exact; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORCrvFittingToNurbsCrv* QORCreateCrvFittingToNurbsCrv(QORGeoFactory*,
                                                                QORSoftwareConfiguration*,
                                                                QORCurve*, const QORCrvLimits&,
                                                                double, int, int);
  QORCrvFittingToNurbsCrv(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                          QORCurve* curve, const QORCrvLimits& limits, double tolerance, int option,
                          int skill);
  int FitCurve();
  int FitPCurve();

  QOR_var<QORCurve> _curve;
  QORCrvLimits _limits;
  double _tolerance;
  int _option;
  bool _c2 = false;
  bool _cubic = false;
  bool _keepRange = false;
  int _maxArcs = kDefaultMaxArcs;
  int _retries = kDefaultRetries;

  QOR_var<QORCurve> _result;
  double _deviation;
  bool _exact = false;
};

/// A new fitting of curve (a curve or a p-curve) between limits (empty limits: its current
/// limits) at tolerance; option is a QORCrvFittingOption (another value is taken as
/// QORCrvFittingExactWherePossible). The operator holds its inputs; the result is made in
/// container. The caller removes the operator. Null for a null container or curve, a p-curve
/// whose support is in another container, or a tolerance that is NaN or not positive.
QORCrvFittingToNurbsCrv* QORCreateCrvFittingToNurbsCrv(QORGeoFactory* container,
                                                       QORSoftwareConfiguration* configuration,
                                                       QORCurve* curve, const QORCrvLimits& limits,
                                                       double tolerance,
                                                       int option = QORCrvFittingExactWherePossible,
                                                       int skill = QORSkillFull);

/// The same factory under its other spelling.
inline QORCrvFittingToNurbsCrv*
QORPGMCreateCrvFittingToNurbsCrv(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                                 QORCurve* curve, const QORCrvLimits& limits, double tolerance,
                                 int option = QORCrvFittingExactWherePossible,
                                 int skill = QORSkillFull) {
  return QORCreateCrvFittingToNurbsCrv(container, configuration, curve, limits, tolerance, option,
                                       skill);
}
