// Edge curve of the modeler: a chain of pieces of other curves, walked with one parameter.
#pragma once

#include "QORCurve.h"

/// An ordered chain of components, each a piece of a reference curve (a curve of the same
/// container, held by the edge curve) walked forwards (sense +1) or backwards (sense -1). The
/// piece's limits may be given in either order: the piece runs from its low to its high
/// parameter and the sense alone orients it. Consecutive components join within the container's
/// join tolerance.
///
/// The edge curve's own parameter t runs from 0 across the components: component i takes the
/// interval [T(i-1), T(i)] whose length is that of its piece's parameter interval, and
/// t = T(i-1) + s maps to low + s on the component for sense +1, to high - s for sense -1.
/// Maximal limits [0, T(n)]. Component indices are 1-based. Outside [0, T(n)] the first or last
/// component is extended.
class QOREdgeCurve : public QORCurve {
  QOR_DECLARE_CLASS(QOREdgeCurve)
public:
  ~QOREdgeCurve() override;

  /// Number of components (0 without geometry).
  int GetNumberOfComponents() const;
  /// Reference curve of component i, 1-based (held by the edge curve, no reference added); null
  /// out of range.
  QORCurve* GetComponent(int i) const;
  /// The piece of component i's curve as it was given; empty out of range.
  QORCrvLimits GetComponentPiece(int i) const;
  /// Sense of component i (+1 or -1); 0 out of range.
  int GetComponentSense(int i) const;
  /// The interval [T(i-1), T(i)] of the edge parameter that component i takes; empty out of
  /// range.
  QORCrvLimits GetComponentDomain(int i) const;
  /// The part of component i's curve that the edge curve's current limits use, in that curve's
  /// parameter. With orientation 1 the start and end follow the edge curve from its current start
  /// to its current end (so a component of sense -1 gets reversed limits); with orientation 0
  /// they run from low to high. Empty when the current limits do not reach the component, for an
  /// index out of range or another orientation.
  QORCrvLimits MapLimitsOnComponent(int i, int orientation = 1) const;
  /// The component (1-based index) and its curve's parameter for edge parameter t; false (outputs
  /// unchanged) for a NaN t or an edge curve without components. At a junction the earlier
  /// component answers.
  bool MapParameter(double t, int& index, double& componentParameter) const;

  /// The first reference curve (the one that follows none), or null without components.
  QORCurve* GetFirstReferenceCurve() const;
  /// The reference curve of the component that follows the first component on curve after;
  /// null at the end, for null or for a curve that is not a component.
  QORCurve* GetNextReferenceCurve(const QORCurve* after) const;

  /// [0, T(n)] (empty without components).
  QORCrvLimits GetMaxLimits() const override;
  using QORCurve::EvalPoint;
  QORMathPoint EvalPoint(double t) const override;
  QORMathVector EvalFirstDeriv(double t) const override;
  /// The sum of the lengths of the components' parts between the two edge parameters.
  double ComputeLength(const QORCrvLimits& limits) const override;
  /// The number of components.
  int GetNumberOfArcs() const override;
  /// The reference curves.
  void CollectUsedObjects(std::vector<QORIHRXObject*>& used) const override;

protected:
  QOREdgeCurve();
};

/// The concrete edge curve (late type "QOREdgeCurveHRX").
class QOREdgeCurveHRX : public QOREdgeCurve {
  QOR_DECLARE_CLASS(QOREdgeCurveHRX)
public:
  QOREdgeCurveHRX();
  ~QOREdgeCurveHRX() override;
  /// QORKindEdgeCurve.
  int GetKindCode() const override;
};

using QOREdgeCurve_var = QOR_var<QOREdgeCurve>;
using QOREdgeCurveHRX_var = QOR_var<QOREdgeCurveHRX>;
