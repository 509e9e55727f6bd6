// An axis system of the exchange model.
#pragma once

#include "QORExchangeModelElement.h"
#include "QORExchangeModelFrame.h"

/// An axis system: origin and the right-handed unit directions X, Y, Z (the identity frame at the
/// world origin until set). Answers QORIExchangeCoordinateSystem.
class QORExchangeModelCoordinateSystem : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelCoordinateSystem)
public:
  /// Z along axis, X along reference made normal to it; false, unchanged, for an invalid frame.
  bool SetAxes(const QORMathPoint& origin, const QORMathVector& axis,
               const QORMathVector& reference);
  const QORExchangeModelFrame& Frame() const { return _frame; }

  /// Writes X, Y, Z as the columns of axes and the origin; a null axes or origin is left alone.
  void GetElementOfUCS(double axes[3][3], double* origin) const;

private:
  QORExchangeModelFrame _frame;
};
