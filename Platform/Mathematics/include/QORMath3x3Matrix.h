// 3x3 matrix of doubles: the linear part of 3D transformations.
#pragma once

#include "QORMathVector.h"

/// A 3x3 matrix, elements addressed (row, column) from 0. NaN elements propagate through every
/// product; a matrix holding one is singular.
class QORMath3x3Matrix {
public:
  /// The identity matrix.
  QORMath3x3Matrix();
  /// The matrix whose columns are column0, column1, column2.
  QORMath3x3Matrix(const QORMathVector& column0, const QORMathVector& column1,
                   const QORMathVector& column2);
  /// The matrix given row by row.
  QORMath3x3Matrix(double a00, double a01, double a02, double a10, double a11, double a12,
                   double a20, double a21, double a22);

  /// Element (row, column); NaN when an index is outside 0..2.
  double GetElement(int row, int column) const;
  /// Sets element (row, column); an index outside 0..2 changes nothing.
  void SetElement(int row, int column, double value);
  /// Column column as a vector; NaN coordinates when the index is outside 0..2.
  QORMathVector GetColumn(int column) const;

  /// Matrix times column vector.
  QORMathVector operator*(const QORMathVector& vector) const;
  /// Matrix product this · other (other applied first).
  QORMath3x3Matrix operator*(const QORMath3x3Matrix& other) const;
  /// Exact element-wise comparison.
  bool operator==(const QORMath3x3Matrix& other) const;
  /// Negation of ==.
  bool operator!=(const QORMath3x3Matrix& other) const { return !(*this == other); }

  /// The determinant (NaN when an element is NaN).
  double GetDeterminant() const;
  /// The transposed matrix.
  QORMath3x3Matrix GetTranspose() const;
  /// Writes the inverse into inverse and returns true. Returns false and leaves inverse unchanged
  /// when the matrix is singular: its determinant is at most QORFunctionEpsg times the product
  /// of its row lengths (a test independent of the matrix's scale), or an element is not finite.
  bool ComputeInverse(QORMath3x3Matrix& inverse) const;

private:
  double _m[3][3];
};
