// Private helpers of the curve family: value conversions between the modeler's mathematics and
// OpenCASCADE, input checks, and the guard that turns kernel failures into documented results.
#pragma once

#include "QORKnotVector.h"
#include "QORMathAxis2D.h"
#include "QORMathPlane.h"
#include "QORMathPoint.h"
#include "QORMathPoint2D.h"
#include "QORMathVector.h"
#include "QORMathVector2D.h"
#include "QORSurParam.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Standard_Failure.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <gp_Ax2.hxx>
#include <gp_Ax22d.hxx>
#include <gp_Pnt.hxx>
#include <gp_Pnt2d.hxx>
#include <gp_Vec.hxx>
#include <gp_Vec2d.hxx>

#include <cmath>
#include <limits>

class QORCurve;
class QORGeoFactory;
class QORIHRXObject;

namespace QORCurveConversions {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

inline gp_Pnt ToGp(const QORMathPoint& p) { return gp_Pnt(p.GetX(), p.GetY(), p.GetZ()); }
inline gp_Vec ToGp(const QORMathVector& v) { return gp_Vec(v.GetX(), v.GetY(), v.GetZ()); }
inline gp_Pnt2d ToGp(const QORMathPoint2D& p) { return gp_Pnt2d(p.GetU(), p.GetV()); }
inline gp_Pnt2d ToGp(const QORSurParam& p) { return gp_Pnt2d(p.GetParamU(), p.GetParamV()); }
inline gp_Vec2d ToGp(const QORMathVector2D& v) { return gp_Vec2d(v.GetX(), v.GetY()); }
inline QORMathPoint FromGp(const gp_Pnt& p) { return QORMathPoint(p.X(), p.Y(), p.Z()); }
inline QORMathVector FromGp(const gp_Vec& v) { return QORMathVector(v.X(), v.Y(), v.Z()); }
inline QORMathVector FromGp(const gp_Dir& v) { return QORMathVector(v.X(), v.Y(), v.Z()); }
inline QORMathPoint2D FromGp(const gp_Pnt2d& p) { return QORMathPoint2D(p.X(), p.Y()); }
inline QORMathVector2D FromGp(const gp_Vec2d& v) { return QORMathVector2D(v.X(), v.Y()); }
inline QORMathVector2D FromGp(const gp_Dir2d& v) { return QORMathVector2D(v.X(), v.Y()); }
inline QORSurParam SurParamFromGp(const gp_Pnt2d& p) { return QORSurParam(p.X(), p.Y()); }

inline QORMathPoint NaNPoint() { return QORMathPoint(kNaN, kNaN, kNaN); }
inline QORMathVector NaNVector() { return QORMathVector(kNaN, kNaN, kNaN); }
inline QORSurParam NaNSurParam() { return QORSurParam(kNaN, kNaN); }

inline bool IsFinite(double a) { return std::isfinite(a); }
inline bool IsFinite(const QORMathPoint& p) {
  return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}
inline bool IsFinite(const QORMathVector& v) {
  return std::isfinite(v.GetX()) && std::isfinite(v.GetY()) && std::isfinite(v.GetZ());
}
inline bool IsFinite(const QORMathPoint2D& p) {
  return std::isfinite(p.GetU()) && std::isfinite(p.GetV());
}
inline bool IsFinite(const QORMathVector2D& v) {
  return std::isfinite(v.GetX()) && std::isfinite(v.GetY());
}
inline bool IsFinite(const QORSurParam& p) {
  return std::isfinite(p.GetParamU()) && std::isfinite(p.GetParamV());
}

/// Resolution and model size of the object's container, or of a default container (resolution
/// 0.001) for an object outside any container.
double ResolutionOf(const QORIHRXObject* object);
double ModelSizeOf(const QORIHRXObject* object);

/// The right-handed frame of a plane for a conic: origin, normal first ^ second, X the first
/// direction, Y = normal ^ X (the second direction made orthogonal to the first, on its side).
/// False for a NaN or degenerate plane (directions parallel within the angular tolerance).
bool FrameOfPlane(const QORMathPlane& plane, gp_Ax2& frame);
/// The 2D frame of an axis: X its first direction, Y its second made orthogonal to X on its side
/// (a left-handed axis stays left-handed). False for a NaN or degenerate axis.
bool FrameOfAxis2D(const QORMathAxis2D& axis, gp_Ax22d& frame);

/// Whether a radius is usable in a container of that resolution and model size: finite, above
/// the resolution and within the model size.
bool IsUsableRadius(double radius, double resolution, double modelSize);

/// Whether start and end bound an arc of a closed conic: both finite, distinct, and at most one
/// turn apart.
bool IsAcceptableArc(double start, double end);

/// The knot vector of a B-spline (invalid for a null curve).
QORKnotVector KnotVectorOf(const Handle(Geom_BSplineCurve) & curve);
QORKnotVector KnotVectorOf(const Handle(Geom2d_BSplineCurve) & curve);
/// Whether a valid knot vector expects exactly nbPoles poles and the weights are null or all
/// finite and positive (the poles themselves are the caller's check).
bool IsUsableBSplineData(const QORKnotVector& knots, int nbPoles, const double* weights);

/// Runs body; a kernel failure (Standard_Failure) gives fallback instead.
template <class T, class Body>
T Guard(T fallback, Body body) {
  try {
    return body();
  } catch (const Standard_Failure&) {
    return fallback;
  }
}

// B-spline helpers shared by the 3D curves (Geom_BSplineCurve) and the p-curves
// (Geom2d_BSplineCurve), whose kernel classes have the same interface.

/// Degree of a B-spline; 0 for a null curve.
template <class BSpline>
int DegreeOf(const Handle(BSpline) & curve) {
  return curve.IsNull() ? 0 : curve->Degree();
}
/// Whether a B-spline is rational; false for a null curve.
template <class BSpline>
bool IsRationalBSpline(const Handle(BSpline) & curve) {
  return !curve.IsNull() && curve->IsRational();
}
/// Number of poles of a B-spline; 0 for a null curve.
template <class BSpline>
int NbPolesOf(const Handle(BSpline) & curve) {
  return curve.IsNull() ? 0 : curve->NbPoles();
}
/// Whether i (from 1) numbers a pole of a B-spline; false for a null curve.
template <class BSpline>
bool HasPole(const Handle(BSpline) & curve, int i) {
  return !curve.IsNull() && i >= 1 && i <= curve->NbPoles();
}
/// Weight of pole i (from 1) of a B-spline; NaN for a null curve or i out of range.
template <class BSpline>
double WeightOf(const Handle(BSpline) & curve, int i) {
  return HasPole(curve, i) ? curve->Weight(i) : kNaN;
}

/// Copies points into kernelPoles (numbered from 1, one per point); false at the first point
/// that is not finite.
template <class Point, class KernelPoles>
bool ToKernelPoles(const Point* points, KernelPoles& kernelPoles) {
  for (int i = 0; i < kernelPoles.Length(); ++i) {
    if (!IsFinite(points[i]))
      return false;
    kernelPoles.SetValue(i + 1, ToGp(points[i]));
  }
  return true;
}

/// The B-spline of class BSpline on knots through kernelPoles, rational when weights (one per
/// pole, already checked) are given; null when the kernel refuses the data.
template <class BSpline, class KernelPoles>
Handle(BSpline)
    MakeBSpline(const QORKnotVector& knots, const KernelPoles& kernelPoles, const double* weights) {
  const int nbKnots = knots.GetNumberOfKnots();
  TColStd_Array1OfReal kernelKnots(1, nbKnots);
  TColStd_Array1OfInteger multiplicities(1, nbKnots);
  for (int i = 1; i <= nbKnots; ++i) {
    kernelKnots(i) = knots.GetKnotValue(i);
    multiplicities(i) = knots.GetKnotMultiplicity(i);
  }
  return Guard(Handle(BSpline)(), [&] {
    if (!weights)
      return Handle(BSpline)(new BSpline(kernelPoles, kernelKnots, multiplicities,
                                         knots.GetDegree(), knots.IsPeriodic()));
    const int nbPoles = kernelPoles.Length();
    TColStd_Array1OfReal kernelWeights(1, nbPoles);
    for (int i = 0; i < nbPoles; ++i)
      kernelWeights(i + 1) = weights[i];
    return Handle(BSpline)(new BSpline(kernelPoles, kernelWeights, kernelKnots, multiplicities,
                                       knots.GetDegree(), knots.IsPeriodic()));
  });
}

/// The non-periodic B-spline of class BSpline interpolating points with Interpolate, after
/// copying them into kernelPoints (one per point, numbered from 1). Null for a point that is not
/// finite, two consecutive points not further apart than resolution, or a kernel failure.
template <class Interpolate, class BSpline, class Point, class KernelPoints>
Handle(BSpline) InterpolateThrough(const Point* points, double resolution,
                                   const Handle(KernelPoints) & kernelPoints) {
  for (int i = 0; i < kernelPoints->Length(); ++i) {
    if (!IsFinite(points[i]))
      return Handle(BSpline)();
    // Two consecutive points closer than the resolution leave the tangent undefined there.
    if (i > 0 && !(points[i].DistanceTo(points[i - 1]) > resolution))
      return Handle(BSpline)();
    kernelPoints->SetValue(i + 1, ToGp(points[i]));
  }
  return Guard(Handle(BSpline)(), [&] {
    Interpolate interpolation(kernelPoints, Standard_False, resolution);
    interpolation.Perform();
    return interpolation.IsDone() ? interpolation.Curve() : Handle(BSpline)();
  });
}

} // namespace QORCurveConversions
