// 2x2 matrix of doubles: the linear part of 2D transformations.
#pragma once

#include "QORMathVector2D.h"

/// A 2x2 matrix, elements addressed (row, column) from 0. NaN elements propagate through every
/// product; a matrix holding one is singular.
class QORMath2x2Matrix {
public:
  /// The identity matrix.
  QORMath2x2Matrix();
  /// The diagonal matrix diag(a00, a11).
  QORMath2x2Matrix(double a00, double a11);
  /// The matrix given row by row.
  QORMath2x2Matrix(double a00, double a01, double a10, double a11);

  /// Element (row, column); NaN when an index is outside 0..1.
  double GetElement(int row, int column) const;
  /// Sets element (row, column); an index outside 0..1 changes nothing.
  void SetElement(int row, int column, double value);

  /// Matrix times column vector.
  QORMathVector2D operator*(const QORMathVector2D& vector) const;
  /// Matrix product this · other (other applied first).
  QORMath2x2Matrix operator*(const QORMath2x2Matrix& other) const;
  /// Exact element-wise comparison.
  bool operator==(const QORMath2x2Matrix& other) const;
  /// Negation of ==.
  bool operator!=(const QORMath2x2Matrix& other) const { return !(*this == other); }

  /// The determinant (NaN when an element is NaN).
  double GetDeterminant() const;
  /// The transposed matrix.
  QORMath2x2Matrix GetTranspose() const;
  /// Writes the inverse into inverse and returns true. Returns false and leaves inverse unchanged
  /// when the matrix is singular: its determinant is at most QORFunctionEpsg times the product
  /// of its row lengths (a test independent of the matrix's scale), or an element is not finite.
  bool ComputeInverse(QORMath2x2Matrix& inverse) const;

private:
  double _m[2][2];
};
