// NURBS fitting of a surface over a box of its (u, v) at a tolerance: an exact conversion where
// the kernel has one, an approximation checked against the tolerance otherwise.
#pragma once

#include "QOROperator.h"
#include "QORSurLimits.h"

class QORFrFNurbsBipar;
class QORNurbsSurface;
class QORSurface;

/// Makes a NURBS surface (QORNurbsSurface) of a surface piece: the surface over its limits (a
/// box of its modeler (u, v)). The result's parameters run over the same box, u along the
/// input's u and v along its v, so the result's point at (u, v) is the input's at (u, v)
/// wherever the input's parameter is polynomial in the kernel's (a plane; a cylinder's v; any
/// NURBS) and close to it elsewhere.
///
/// Deviation: the largest distance in 3D between the piece and the result found by sampling
/// both ways: from a grid of (N + 1) x (N + 1) points of the piece, equally spaced in the
/// kernel's parameters, to their projections on the result, and from the same grid of the
/// result to the piece; N = max(10, 4 x the larger arc count of the result) capped at 40,
/// boundaries included. A result is kept only when its deviation is at most the
/// tolerance; an approximation above it is tried again at a quarter of the tolerance, up to the
/// retry count.
///
/// Rational flag (factory): 1 allows a rational result (planes, quadrics and tori convert
/// exactly to rational NURBS), 0 asks a polynomial one (every curved kind is approximated).
///
/// Run answers:
///   QORRunOk: GetResultSurface is the NURBS surface (a root of the container, held by the
///     operator too), GetDeviation its deviation (<= tolerance), IsExact whether no
///     approximation was needed;
///   QORRunInvalidInput: a surface without geometry, an empty, NaN or flat box; no result,
///     deviation NaN;
///   QORRunToleranceNotReached: no result within the tolerance, the arc counts and the retries;
///     no result, GetDeviation the smallest deviation reached (NaN when no approximation came
///     out at all);
///   QORRunKernelFailure: no result, deviation NaN.
class QORSurFittingToNurbsSur : public QOROperator {
  QOR_DECLARE_CLASS(QORSurFittingToNurbsSur)
public:
  /// Default largest number of arcs in each direction, and of retries.
  static constexpr int kDefaultMaxArcs = 100;
  static constexpr int kDefaultRetries = 2;

  ~QORSurFittingToNurbsSur() override;

  /// The result's degrees are at most 3 (at most 9 by default).
  void SetCubic();
  /// Every surface is approximated, even where an exact conversion exists.
  void SetForceApproximation();
  /// The result is polynomial (as a rational flag 0).
  void SetNonRational();
  /// Continuity orders kept between the arcs of an approximation along u and v: 0, 1 or 2
  /// (default 1, 1); another value is ignored. Order 2 needs degree 5 and is taken as 1 with
  /// SetCubic.
  void SetContinuity(int orderU, int orderV);
  /// Replaces the tolerance (a finite positive length; another value is ignored).
  void SetTolerance(double tolerance);
  /// The largest numbers of arcs (knot spans) of the result along u and v (>= 1; another value
  /// is ignored).
  void SetMaxNbArcsU(int maxArcs);
  void SetMaxNbArcsV(int maxArcs);
  /// Retries at a tighter tolerance (>= 0; another value is ignored).
  void SetRetry(int retries);

  /// The tolerance of the next Run.
  double GetTolerance() const { return _tolerance; }

  /// The NURBS surface made by the last successful Run; null otherwise.
  QORSurface* GetResultSurface() const { return _result.Ptr(); }
  /// The same as a NURBS surface.
  QORNurbsSurface* GetNurbsSurface() const;
  /// The result as a new bipar (the caller deletes it): the free-form definition of the result
  /// surface on its limits, exact as the result is a NURBS, keeping the container's tolerance
  /// object; null when there is no result.
  QORFrFNurbsBipar* GetResultBipar() const;
  /// The deviation (see the class comment); NaN before Run and after the failures that say so.
  double GetDeviation() const { return _deviation; }
  /// Whether the result is an exact conversion of the input.
  bool IsExact() const { return _exact; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QORSurFittingToNurbsSur* QORCreateSurFittingToNurbsSur(QORGeoFactory*,
                                                                QORSoftwareConfiguration*,
                                                                QORSurface*, const QORSurLimits&,
                                                                double, int, int);
  QORSurFittingToNurbsSur(QORGeoFactory* container, QORSoftwareConfiguration* configuration,
                          QORSurface* surface, const QORSurLimits& limits, double tolerance,
                          int rational, int skill);

  QOR_var<QORSurface> _surface;
  QORSurLimits _limits;
  double _tolerance;
  bool _rational;
  bool _cubic = false;
  bool _forceApproximation = false;
  int _orderU = 1;
  int _orderV = 1;
  int _maxArcsU = kDefaultMaxArcs;
  int _maxArcsV = kDefaultMaxArcs;
  int _retries = kDefaultRetries;

  QOR_var<QORSurface> _result;
  double _deviation;
  bool _exact = false;
};

/// A new fitting of surface over limits (empty limits: its current limits when Run starts) at
/// tolerance, rational 1 (rational result allowed) or 0 (polynomial; another value is taken as
/// 1). The operator holds its inputs; the result is made in container. The caller removes the
/// operator. Null for a null container or surface, or a tolerance that is NaN or not positive.
QORSurFittingToNurbsSur* QORCreateSurFittingToNurbsSur(QORGeoFactory* container,
                                                       QORSoftwareConfiguration* configuration,
                                                       QORSurface* surface,
                                                       const QORSurLimits& limits, double tolerance,
                                                       int rational = 1, int skill = QORSkillFull);
