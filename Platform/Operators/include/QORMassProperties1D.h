// Length of a curve, a p-curve or a wire, integrated by the kernel.
#pragma once

#include "QORCrvLimits.h"
#include "QOROperator.h"

class QORCurve;
class QORIHRXObject;

/// Measures the arc length of one of:
///   a curve or p-curve (a p-curve is measured in 3D on its support; an edge curve as the sum of
///     its components' parts) between given limits, its current limits by default;
///   a body, domain or cell: the total length of its edges, each edge once (a wire body's, a
///     wire's, an edge's).
/// The integration is adaptive, to the relative accuracy kAccuracy.
///
/// Results are measured by Run, or by the first read. Run answers QORRunOk, QORRunInvalidInput
/// (no input, a curve without geometry or support, empty or NaN limits, an object that is no
/// body, domain or cell, a detached cell; the length is then NaN) or QORRunKernelFailure (NaN).
class QORMassProperties1D : public QOROperator {
  QOR_DECLARE_CLASS(QORMassProperties1D)
public:
  /// Relative accuracy of the integration.
  static constexpr double kAccuracy = 1e-9;

  /// The operator on curve between its current limits (the operator holds configuration and
  /// curve; both may be null: Run then answers QORRunInvalidInput).
  QORMassProperties1D(QORSoftwareConfiguration* configuration, QORCurve* curve);
  /// The operator on curve between limits (in either order; empty limits: its current limits).
  QORMassProperties1D(QORSoftwareConfiguration* configuration, QORCurve* curve,
                      const QORCrvLimits& limits);
  /// The operator on the edges of a body, a domain or a cell.
  QORMassProperties1D(QORSoftwareConfiguration* configuration, QORIHRXObject* wire);
  ~QORMassProperties1D() override;

  /// The length; NaN when the run failed (see the class comment).
  double GetLength() const;

protected:
  int RunOperator() override;
  void ClearResults() override;

private:
  QOR_var<QORIHRXObject> _object;
  QORCrvLimits _limits;
  bool _hasLimits = false;
  mutable bool _measured = false;
  mutable double _length;
};

/// A new length operator on curve between its current limits; null for a null curve. The
/// caller removes it.
QORMassProperties1D* QORCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                               QORCurve* curve);
/// A new length operator on curve between limits (empty limits: its current limits); null for a
/// null curve.
QORMassProperties1D* QORCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                               QORCurve* curve, const QORCrvLimits& limits);
/// A new length operator on the edges of a body, a domain or a cell; null for null or another
/// kind of object (a curve given this way is measured on its current limits).
QORMassProperties1D* QORCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                               QORIHRXObject* wire);

/// The same factories under their other spelling.
inline QORMassProperties1D* QORPGMCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                                         QORCurve* curve) {
  return QORCreateMassProperties1D(configuration, curve);
}
inline QORMassProperties1D* QORPGMCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                                         QORCurve* curve,
                                                         const QORCrvLimits& limits) {
  return QORCreateMassProperties1D(configuration, curve, limits);
}
inline QORMassProperties1D* QORPGMCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                                         QORIHRXObject* wire) {
  return QORCreateMassProperties1D(configuration, wire);
}
