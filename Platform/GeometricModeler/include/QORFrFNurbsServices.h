// Makers of free-form NURBS definitions from raw B-spline data, periodic or not, always giving
// the clamped form.
#pragma once

class QORFrFNurbsBipar;
class QORFrFNurbsMultiForm;
class QORTolerance;

/// Raw data conventions of both makers: knots are the distinct knot values k1 <= k2 <= ... of a
/// direction with one multiplicity each (arrays of nbKnots entries); two successive values closer
/// than the knot-equality tolerance are one knot whose multiplicity is their sum (the first and
/// last values are kept for the first and last knots). Knots written out with their repeats (as
/// exchange data give them) can be handed with a multiplicity of 1 each: the merging makes the
/// multiplicities. The order is the degree + 1. The number of poles is what the knot vector
/// expects (see QORKnotVector): the sum of the multiplicities minus the order. A direction flagged
/// periodic is read in one of two ways, chosen by the pole count: as one period of a periodic
/// vector when the pole count is the sum minus the last multiplicity; otherwise as the
/// non-periodic B-spline of the same knots (the sum minus the order), which is how a periodic
/// B-spline is written out with its first degree poles repeated at the end (its range is then
/// [knot degree + 1, knot nbPoles + 1] of the written-out list). Poles and weights are numbered
/// from 1 in the text below and stored from 0 in the arrays.
///
/// Each maker returns a new object the caller owns (delete it), or null, never raising, for
/// inconsistent data: a null array, a count too small or not what the knots expect, a knot or
/// coordinate NaN or infinite, knots decreasing by more than the tolerance, a multiplicity below
/// 1 or above the degree (degree + 1 at the ends of a non-periodic direction) after merging,
/// a periodic direction that neither reading fits, rational with null weights or a weight
/// NaN, infinite or not positive, or a NaN or negative tolerance. A periodic input gives the
/// clamped, non-periodic form of the same geometry on the knot range.
class QORFrFNurbsServices {
public:
  QORFrFNurbsServices() = delete;

  /// A new multi-form of nbCurves curves of the dimension (3, or 2 for (u, v)) sharing one knot
  /// vector of the order on the nbKnots knots with their multiplicities. poles holds nbCurves x
  /// nbPoles points of dimension doubles each: pole i of curve c starts at
  /// poles[((c - 1) nbPoles + i - 1) dimension] (x, y[, z]); weights (read only when rational)
  /// holds the nbCurves x nbPoles weights in the same order. Knots closer than the tolerance's
  /// knot tolerance are merged; the multi-form keeps the tolerance object. Null also for
  /// nbCurves < 1 or a dimension other than 2 and 3.
  static QORFrFNurbsMultiForm*
  MakeNurbsCurveClamped(int order, int nbKnots, const double* knots, const int* multiplicities,
                        int dimension, bool rational, bool periodic, int nbCurves, int nbPoles,
                        const double* poles, const double* weights, const QORTolerance& tolerance);

  /// A new bipar of nbPolesU x nbPolesV poles of 3 doubles each: pole (i, j) starts at
  /// poles[((i - 1) nbPolesV + j - 1) 3] (the V index fastest); weights (read only when
  /// rational) in the same order, one per pole. The U direction has orderU, nbKnotsU knots and
  /// multiplicitiesU and the periodicity periodicU; the V direction likewise. Knots closer than
  /// knotEqualityTolerance are merged; the bipar keeps the default tolerance object
  /// (QORGetDefaultTolerance).
  static QORFrFNurbsBipar*
  MakeNurbsSurfaceClamped(int orderU, int nbKnotsU, const double* knotsU,
                          const int* multiplicitiesU, int orderV, int nbKnotsV,
                          const double* knotsV, const int* multiplicitiesV, bool rational,
                          bool periodicU, bool periodicV, int nbPolesU, int nbPolesV,
                          const double* poles, const double* weights, double knotEqualityTolerance);
};
