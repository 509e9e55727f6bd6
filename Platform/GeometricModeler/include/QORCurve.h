// Base of the modeler's curves: limits, evaluation, closure and length, whatever the kind.
#pragma once

#include "QORCrvLimits.h"
#include "QORGeometry.h"
#include "QORKnotVector.h"
#include "QORListPtr.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"

#include <memory>

struct QORCurveKernel;

/// A curve of 3D space with a parameter t and current limits (start, end). The limits choose the
/// piece of the curve in use; start may be above end (reversed limits), and then the start point
/// is the point at the larger parameter. The maximal limits are the largest the kind accepts.
///
/// Evaluation answers for any finite t, inside the limits or not (outside, the curve's own
/// extension: a line goes on, a B-spline's end polynomial is extended). A NaN parameter, or a
/// curve without geometry (made by CreateItself and not yet filled), answers NaN points and
/// vectors, false and NaN measures. Every kind derives from this class; the p-curves
/// (QORPCurve) are curves evaluated on a support surface.
class QORCurve : public QORGeometry {
  QOR_DECLARE_CLASS(QORCurve)
public:
  ~QORCurve() override;
  QORCurve(const QORCurve&) = delete;
  QORCurve& operator=(const QORCurve&) = delete;

  /// A copy of the current limits (empty only for a curve without geometry).
  QORCrvLimits GetLimits() const;
  /// Copies the current limits into limits.
  void GetLimits(QORCrvLimits& limits) const;
  /// Replaces the current limits and returns true. Start and end are kept as given (reversed
  /// limits stay reversed). On a periodic curve any interval up to one period is accepted, a
  /// longer one is cut to one period from its start; on another curve each end is brought into
  /// the maximal limits. Either adjustment sets QORCrvLimits::kStateClamped in the stored
  /// limits. Returns false and changes nothing for empty limits, a NaN or infinite end, or start
  /// equal to end (also after the adjustment).
  bool SetLimits(const QORCrvLimits& limits);
  /// The largest limits of the curve, low to high: [0, 2 pi] for a circle or an ellipse, the
  /// knot range of a B-spline, [-M, M] for an unbounded line (M the container's model size).
  /// Empty for a curve without geometry.
  virtual QORCrvLimits GetMaxLimits() const;
  /// Whether the parameter is periodic (circle, ellipse, periodic B-spline).
  virtual bool IsPeriodic() const;
  /// The period of a periodic curve, 0 for another.
  virtual double GetPeriod() const;

  /// Point at parameter t.
  virtual QORMathPoint EvalPoint(double t) const;
  /// Point at parameter t; NaN for the empty parameter.
  QORMathPoint EvalPoint(const QORCrvParam& t) const;
  /// Points at the start and at the end of the current limits.
  QORMathPoint GetStartPoint() const;
  QORMathPoint GetEndPoint() const;
  /// First derivative dP/dt at t.
  virtual QORMathVector EvalFirstDeriv(double t) const;
  /// dP/dt at the start and at the end of the current limits (the derivative along t, whatever
  /// the order of the limits).
  QORMathVector GetStartFirstDeriv() const;
  QORMathVector GetEndFirstDeriv() const;
  /// The parameter start + ratio (end - start) of the current limits (0.5 gives the middle);
  /// the empty parameter for a NaN ratio or a curve without limits.
  QORCrvParam InterpolateParam(double ratio) const;

  /// Whether the piece in use is closed: its start and end points are within the container's
  /// resolution of each other (a full circle is, a half circle is not).
  virtual bool IsClosed() const;
  /// Length of the piece in use (arc length between the current limits); NaN when it cannot be
  /// measured.
  double GetLength() const;
  /// Arc length between the two ends of limits (in either order); NaN for empty limits, a NaN
  /// end or a curve without geometry.
  virtual double ComputeLength(const QORCrvLimits& limits) const;
  /// Whether the curve is a p-curve (a curve on a support surface).
  virtual bool IsPCurve() const;
  /// The B-spline knot vector of the curve: its own for a NURBS or spline, the degree-1 vector
  /// on the current limits for a line; an empty (invalid) vector for the other kinds.
  virtual QORKnotVector GetKnotVector() const;
  /// Number of arcs: those of the knot vector when it is valid, the number of components of an
  /// edge curve, else 1 (0 for a curve without geometry).
  virtual int GetNumberOfArcs() const;

protected:
  /// A curve with an empty kernel of the base kind.
  QORCurve();
  /// A curve on the given kernel (a derived kernel for p-curves and edge curves).
  explicit QORCurve(std::unique_ptr<QORCurveKernel> kernel);

private:
  friend QORCurveKernel* QORKernelOf(const QORCurve* curve);
  std::unique_ptr<QORCurveKernel> _kernel;
};

using QORCurve_var = QOR_var<QORCurve>;
/// A non-owning list of curves, numbered from 1 (the curves stay alive while listed).
using QORListPtrQORCurve = QORListPtr<QORCurve>;
