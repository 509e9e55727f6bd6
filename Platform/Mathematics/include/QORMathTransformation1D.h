// Affine map of the real line: reparameterisation of curves, t' = a·t + b.
#pragma once

/// t' = a·t + b. NaN coefficients propagate to every mapped value.
class QORMathTransformation1D {
public:
  /// The identity: a = 1, b = 0.
  QORMathTransformation1D() = default;
  /// The map with the given coefficients.
  QORMathTransformation1D(double a, double b) : _a(a), _b(b) {}
  /// The map sending x0 to y0 and x1 to y1. When x0 == x1 no slope follows from the two pairs:
  /// the result is the translation sending x0 to y0 (a = 1, b = y0 − x0).
  QORMathTransformation1D(double x0, double y0, double x1, double y1);

  /// The slope a and the offset b.
  double GetA() const { return _a; }
  double GetB() const { return _b; }
  /// Copies the coefficients into a and b.
  void GetCoef(double& a, double& b) const;
  /// Replaces the coefficients.
  void SetCoef(double a, double b);

  /// a·t + b.
  double Apply(double t) const { return _a * t + _b; }
  /// The composition "other first, then this": (this * other).Apply(t) ==
  /// Apply(other.Apply(t)).
  QORMathTransformation1D operator*(const QORMathTransformation1D& other) const;
  /// Writes the inverse map (t − b) / a into inverse and returns true. Returns false and leaves
  /// inverse unchanged when a is 0 or a coefficient is not finite.
  bool ComputeInverse(QORMathTransformation1D& inverse) const;

private:
  double _a = 1.0;
  double _b = 0.0;
};
