// The new optimiser of continuity: a free-form NURBS curve (or p-curve) or surface brought to C2
// within a tolerance, as a new definition the caller owns.
#pragma once

#include "QOROperator.h"

#include <memory>

class QORFrFNurbsBipar;
class QORFrFNurbsMultiForm;
class QORSurface;

/// Raises the continuity of a copy of its input to C2 everywhere: first every inner knot is
/// lowered by knot removal as far as the result stays within the tolerance (the kernel's
/// Geom_BSplineCurve::RemoveKnot, Geom_BSplineSurface::RemoveUKnot / RemoveVKnot); where a knot is
/// still below C2 (the two sides run at different speeds), the input is approximated again at C2
/// (a C2 least-squares fit of the curve, GeomAPI_PointsToBSpline; GeomConvert_ApproxSurface at GeomAbs_C2 each way). The input is never
/// changed.
///
/// Curves (CreateGlobalMultiFormOptimiseContinuity): the tolerance is a length in space. A form of
/// dimension 3 is measured in space directly; a (u, v) form of dimension 2 is measured in space
/// on the support surface given by SetSupportSurface (the point of the support at the form's
/// (u, v), the modeler's parameters of that surface): its removal and refit run at a (u, v)
/// tolerance derived from the support's largest speed over the form and are tightened (up to
/// three times by 4) until the deviation in space is within the tolerance. A (u, v) form without
/// support is measured in (u, v). A form of several curves keeps its one knot vector: only the
/// removal runs.
///
/// Surfaces (CreateSlidingBiparOptimiseContinuity): SetKeepSegmentation(1) keeps every knot
/// (each is only lowered to C2 by removal, no refit).
///
/// Deviation: the largest distance between the input and the result over samples of the input's
/// knot spans (6 per span, at most 60 per direction), each the smaller of the distance at the
/// same parameter and the distance to the result's nearest point (GeomAPI_ProjectPointOnCurve,
/// GeomAPI_ProjectPointOnSurf); in space for a p-curve (the distance at the same parameter).
/// GetDeviation answers it as a length; GetBiparDeviation as a fraction of the tolerance.
///
/// Run answers:
///   QORRunOk (0): a result C2 at every inner knot within the tolerance (GetResult or
///     GetResultBipar, GetDeviation, GetBiparDeviation, HasSlidParameters);
///   QORRunInvalidInput: an invalid input, a (u, v) form on a support without geometry;
///   QORRunToleranceNotReached: no C2 result within the tolerance (no result; deviation -1.0),
///     including a surface result whose parameters slid when sliding is not allowed;
///   QORRunKernelFailure: no result.
class QOROptimiseContinuity : public QOROperator {
  QOR_DECLARE_CLASS(QOROptimiseContinuity)
public:
  /// The one strategy of Configure (and its default): knot removal, then the refit where a knot
  /// stays below C2.
  static constexpr int kRemovalThenRefit = 1;

  ~QOROptimiseContinuity() override;

  /// Chooses the strategy: kRemovalThenRefit (1) is the only one; false and no change for
  /// another value.
  bool Configure(int strategy);
  /// Support surface of a (u, v) form (held by the operator); null measures in (u, v) again.
  /// Ignored for a 3D form and for surfaces.
  void SetSupportSurface(QORSurface* support);
  /// Surfaces: non-zero keeps every knot (removal down to C2 only, no refit).
  void SetKeepSegmentation(int keep);

  /// A new multi-form (the caller deletes it) of the last successful run on a curve; null
  /// otherwise.
  QORFrFNurbsMultiForm* GetResult() const;
  /// A new bipar (the caller deletes it) of the last successful run on a surface; null otherwise.
  QORFrFNurbsBipar* GetResultBipar() const;
  /// The deviation as a length; -1.0 before a successful run.
  double GetDeviation() const { return _deviation; }
  /// The deviation divided by the tolerance; -1.0 before a successful run.
  double GetBiparDeviation() const;
  /// Surfaces: whether the result's point at some sampled (u, v) of the input's box lies further
  /// than the tolerance from the input's point at the same (u, v) (the parameters slid); false
  /// before a successful run and for curves.
  bool HasSlidParameters() const { return _slid; }

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  friend QOROptimiseContinuity* CreateGlobalMultiFormOptimiseContinuity(const QORFrFNurbsMultiForm*,
                                                                        double, int);
  friend QOROptimiseContinuity* CreateSlidingBiparOptimiseContinuity(const QORFrFNurbsBipar*, int,
                                                                     double, int);
  QOROptimiseContinuity(double tolerance);
  int RunOnCurve();
  int RunOnSurface();

  std::unique_ptr<QORFrFNurbsMultiForm> _form;
  std::unique_ptr<QORFrFNurbsBipar> _bipar;
  QOR_var<QORSurface> _support;
  double _tolerance;
  int _strategy = kRemovalThenRefit;
  int _level = 0;
  bool _sliding = false;
  int _minimumDegree = 0;
  bool _keepSegmentation = false;

  std::unique_ptr<QORFrFNurbsMultiForm> _resultForm;
  std::unique_ptr<QORFrFNurbsBipar> _resultBipar;
  double _deviation = -1.0;
  bool _slid = false;
};

/// A new optimiser of a copy of form (the caller deletes it, or calls Remove) at tolerance;
/// level is the caller's optimisation level (kept, any value: this optimiser has one behaviour,
/// the global one). Null for a null or invalid form or a NaN or non-positive tolerance.
QOROptimiseContinuity* CreateGlobalMultiFormOptimiseContinuity(const QORFrFNurbsMultiForm* form,
                                                               double tolerance, int level);
/// A new optimiser of a copy of bipar at tolerance. sliding 1 lets the parameters slide (the
/// result is accepted whatever HasSlidParameters says), 0 refuses a result whose parameters slid.
/// The result's degrees are raised to at least minimumDegree (0 or less: no raise). Null for a
/// null or invalid bipar, sliding other than 0 and 1, or a NaN or non-positive tolerance.
QOROptimiseContinuity* CreateSlidingBiparOptimiseContinuity(const QORFrFNurbsBipar* bipar,
                                                            int sliding, double tolerance,
                                                            int minimumDegree);
