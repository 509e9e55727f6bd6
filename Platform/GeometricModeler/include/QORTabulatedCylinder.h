// Tabulated cylinder of the modeler: a directrix curve swept along a direction; u runs along the
// directrix, v is the length along the direction.
#pragma once

#include "QORMathDirection.h"
#include "QORSurface.h"

class QORCurve;

/// P(u, v) = C(u) + v D: C the directrix at its own parameter u, D the unit extrusion direction,
/// v the signed length along it. u ranges over the directrix's maximal limits (periodic when the
/// directrix is), v is unbounded (maximal limits [-M, M]). The surface is made on the directrix's
/// current limits and the lengths [b0, b1]; it holds a reference on the directrix. The normal
/// du ^ dv is C'(u) ^ D.
class QORTabulatedCylinder : public QORSurface {
  QOR_DECLARE_CLASS(QORTabulatedCylinder)
public:
  ~QORTabulatedCylinder() override;

  /// The directrix (held by the surface; no reference added); null without geometry.
  QORCurve* GetDirectrix() const;
  /// Fills direction with the unit extrusion direction; leaves it unchanged without geometry.
  void GetDirection(QORMathDirection& direction) const;
  /// The lengths along the direction of the current limits (their low and high v); NaN without
  /// geometry.
  double GetBeginLength() const;
  double GetEndLength() const;
  /// Whether the kernel surface is a linear extrusion with its directrix.
  bool IsWellFormed() const override;

protected:
  QORTabulatedCylinder();
};

/// The concrete tabulated cylinder (late type "QORTabulatedCylinderHRX").
class QORTabulatedCylinderHRX : public QORTabulatedCylinder {
  QOR_DECLARE_CLASS(QORTabulatedCylinderHRX)
public:
  QORTabulatedCylinderHRX();
  ~QORTabulatedCylinderHRX() override;
  /// QORKindTabulatedCylinder.
  int GetKindCode() const override;
};

using QORTabulatedCylinder_var = QOR_var<QORTabulatedCylinder>;
using QORTabulatedCylinderHRX_var = QOR_var<QORTabulatedCylinderHRX>;
