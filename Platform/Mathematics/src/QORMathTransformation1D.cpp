// Affine map of the real line.
#include "QORMathTransformation1D.h"

#include <cmath>

// The map t → _a·t + _b is built from two samples, composed and inverted. When x0 equals x1 no
// slope can be derived, so only _b is set and _a keeps its initial value.
QORMathTransformation1D::QORMathTransformation1D(double x0, double y0, double x1, double y1) {
  if (x0 == x1) {
    _b = y0 - x0;
    return;
  }
  // Samples 0 → 32 and 100 → 212 give _a = 1.8 and _b = 32.
  _a = (y1 - y0) / (x1 - x0);
  _b = y0 - _a * x0;
}

void QORMathTransformation1D::GetCoef(double& a, double& b) const {
  a = _a;
  b = _b;
}

void QORMathTransformation1D::SetCoef(double a, double b) {
  _a = a;
  _b = b;
}

QORMathTransformation1D
QORMathTransformation1D::operator*(const QORMathTransformation1D& other) const {
  // a·(ao·t + bo) + b.
  return QORMathTransformation1D(_a * other._a, _a * other._b + _b);
}

bool QORMathTransformation1D::ComputeInverse(QORMathTransformation1D& inverse) const {
  if (_a == 0.0 || !std::isfinite(_a) || !std::isfinite(_b))
    return false;
  // The inverse of 2·t + 6 is 0.5·t − 3.
  inverse = QORMathTransformation1D(1.0 / _a, -_b / _a);
  return true;
}
