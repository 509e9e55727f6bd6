// An axis system of the exchange model.
#include "QORExchangeModelCoordinateSystem.h"

// Stores an axis system as one frame and hands it back as a 3 by 3 matrix and an origin. SetAxes
// leaves the checking to the frame and returns its verdict.
QOR_IMPLEMENT_CLASS(QORExchangeModelCoordinateSystem, QORClassPlain, QORExchangeModelElement,
                    QORNullLateType, "ExchangeModel")

bool QORExchangeModelCoordinateSystem::SetAxes(const QORMathPoint& origin,
                                               const QORMathVector& axis,
                                               const QORMathVector& reference) {
  return _frame.Set(origin, axis, reference);
}

void QORExchangeModelCoordinateSystem::GetElementOfUCS(double axes[3][3], double* origin) const {
  // Either output may be null when the caller does not want it.
  if (axes) {
    const QORMathVector* columns[3] = {&_frame.x, &_frame.y, &_frame.z};
    // Each axis fills one column, so axes[2][0] is the Z coordinate of the x axis.
    for (int c = 0; c < 3; ++c) {
      axes[0][c] = columns[c]->GetX();
      axes[1][c] = columns[c]->GetY();
      axes[2][c] = columns[c]->GetZ();
    }
  }
  if (origin)
    _frame.origin.GetCoord(origin);
}
