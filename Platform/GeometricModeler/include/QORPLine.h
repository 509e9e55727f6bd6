// P-line of the modeler: a straight line in the (u, v) of a support surface.
#pragma once

#include "QORMathVector2D.h"
#include "QORPCurve.h"

/// (u, v)(t) = origin + t direction with a unit direction: t is the signed distance in (u, v)
/// from the origin. A p-line made between two (u, v) points has its origin on the first and
/// limits [0, distance].
class QORPLine : public QORPCurve {
  QOR_DECLARE_CLASS(QORPLine)
public:
  ~QORPLine() override;

  /// The origin (u, v) as the p-line keeps it (at t = 0); NaN without geometry.
  QORSurParam GetOrigin() const;
  /// The unit direction in (u, v); NaN without geometry.
  QORMathVector2D GetDirection() const;
  /// The (u, v) at the start and at the end of the current limits (its two defining points for
  /// a p-line made between two points).
  void GetPoints(QORSurParam& start, QORSurParam& end) const;
  /// Re-places the p-line between two (u, v) points on the same support: origin start, direction
  /// towards end, limits [0, distance] (so exchanging the points reverses it). Returns false and
  /// changes nothing for a NaN or infinite value or points within the container's resolution.
  bool SetPoints(const QORSurParam& start, const QORSurParam& end);

protected:
  QORPLine();
};

/// The concrete p-line (late type "QORPLineHRX").
class QORPLineHRX : public QORPLine {
  QOR_DECLARE_CLASS(QORPLineHRX)
public:
  QORPLineHRX();
  ~QORPLineHRX() override;
  /// QORKindPLine.
  int GetKindCode() const override;
};

using QORPLine_var = QOR_var<QORPLine>;
using QORPLineHRX_var = QOR_var<QORPLineHRX>;
