// A vertex of the exchange model.
#pragma once

#include "QORExchangeModelElement.h"
#include "QORMathPoint.h"

/// A vertex at a point. Answers QORIExchangeVertex.
class QORExchangeModelVertex : public QORExchangeModelElement {
  QOR_DECLARE_CLASS(QORExchangeModelVertex)
public:
  /// false, unchanged, for a coordinate that is not finite.
  bool SetPoint(const QORMathPoint& point);
  bool HasPoint() const { return _hasPoint; }
  const QORMathPoint& Point() const { return _point; }

  /// Writes the point: S_OK; E_FAIL for a null point or a vertex without point.
  HRESULT GetPoint(double* point);

private:
  bool _hasPoint = false;
  QORMathPoint _point;
};
