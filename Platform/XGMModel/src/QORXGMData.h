// Checks of the data the XGM kinds are filled with, and the conversion of exchange B-spline knots.
#pragma once

#include "QORError.h"
#include "QORKnotVector.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint.h"
#include "QORMathPoint2D.h"
#include "QORMathVector.h"
#include "QORMathVector2D.h"

#include <vector>

/// The knot vector of order `order` (degree + 1) from nbKnots flat knots (each value written as
/// many times as its multiplicity, as exchange data gives them) for nbPoles poles. With periodic
/// set, the knots are read as one period of a periodic vector when they count that way
/// (poles = sum of multiplicities - last multiplicity); otherwise, and without the flag, as a
/// non-periodic vector (poles = knots - order), which also carries a periodic B-spline written
/// out unwrapped. Invalid (IsValid false) for a null array, a knot NaN, infinite or below the one
/// before it, or counts that fit neither reading.
QORKnotVector QORXGMKnotVectorFromFlatKnots(int order, int nbKnots, const double* knots,
                                            int nbPoles, bool periodic);

/// Whether the count values are all finite; false for a null array or a negative count.
bool QORXGMAreFinite(const double* values, int count);

/// The weights an element keeps: none (empty) when not rational, else a copy of the nbPoles
/// weights. False when rational and the array is null or a weight is NaN, infinite or not
/// positive.
bool QORXGMCopyWeights(bool rational, const double* weights, int nbPoles,
                       std::vector<double>& copy);

/// Whether every coordinate is finite.
bool QORXGMIsFinite(const QORMathPoint& point);
bool QORXGMIsFinite(const QORMathVector& vector);
bool QORXGMIsFinite(const QORMathPoint2D& point);
bool QORXGMIsFinite(const QORMathVector2D& vector);
/// Whether the origin and both directions are finite and the directions are not parallel.
bool QORXGMIsUsable(const QORMathPlane& plane);
/// Whether the origin and the three directions are finite and form a non-degenerate system.
bool QORXGMIsUsable(const QORMathAxis& axis);
/// Whether start and end are finite and distinct and at most one turn apart (a whole turn is
/// accepted).
bool QORXGMIsUsableArc(double start, double end);
/// Whether both are finite and distinct.
bool QORXGMIsUsableRange(double start, double end);

/// The object make() answers; a platform error raised inside (a creation the container refuses)
/// is released and gives null. Any other exception passes on.
template <class T, class Make>
T* QORXGMNullOnRefusal(Make make) {
  try {
    return make();
  } catch (...) {
    ThrowSmartPtr<QORError> refusal = QORCatchPlatformError();
    return nullptr;
  }
}
