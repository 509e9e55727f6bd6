// A free point of the exchange model.
#pragma once

#include "QORExchangeModelElement.h"
#include "QORMathPoint.h"

/// A point. Answers QORIExchangePoint.
class QORExchangeModelPoint : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelPoint)
public:
  /// false, unchanged, for a non-finite coordinate.
  bool SetPoint(const QORMathPoint& point);
  const QORMathPoint& Point() const { return _point; }

  /// Writes the point (3 doubles); S_OK, E_INVALIDARG for a null point.
  HRESULT GetPointData(double* point);

private:
  QORMathPoint _point;
};
