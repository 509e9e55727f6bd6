// P-spline of the modeler.
#include "QORPSpline.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORPCurveSupport.h"
#include "QORPNurbs.h"

#include <Geom2dAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt2d.hxx>

#include <new>
#include <vector>

using namespace QORCurveConversions;

// Interpolates a 2D B-spline through given points and keeps both in the kernel, the B-spline as
// the curve and the points in a list beside it. GetPoint reads the list, while GetControlPoint
// reads the poles, which in general are other points. ConvertToPNurbs hands the knots and poles to
// the same container, which makes a separate p-NURBS on the same support.
QOR_IMPLEMENT_CLASS(QORPSpline, QORClassPlain, QORPCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPSplineHRX, QORClassPlain, QORPSpline, QORNullLateType, "GeometricModeler")

namespace {
Handle(Geom2d_BSplineCurve) BSplineOf(const QORPSpline* curve) {
  return Handle(Geom2d_BSplineCurve)::DownCast(QORKernelOf(curve)->curve2d);
}
} // namespace

QORPSpline::QORPSpline() = default;
QORPSpline::~QORPSpline() = default;

int QORPSpline::GetNumberOfPoints() const {
  return static_cast<int>(QORKernelOf(this)->throughPoints2d.size());
}

QORMathPoint2D QORPSpline::GetPoint(int i) const {
  const std::vector<gp_Pnt2d>& points = QORKernelOf(this)->throughPoints2d;
  // Points are counted from 1: with three points, 1 reads points[0], while 0 and 4 give NaN
  // coordinates.
  if (i < 1 || i > static_cast<int>(points.size()))
    return QORMathPoint2D(kNaN, kNaN);
  return FromGp(points[i - 1]);
}

QORKnotVector QORPSpline::GetKnotVector() const { return KnotVectorOf(BSplineOf(this)); }

int QORPSpline::GetNumberOfControlPoints() const { return NbPolesOf(BSplineOf(this)); }

QORMathPoint2D QORPSpline::GetControlPoint(int i) const {
  Handle(Geom2d_BSplineCurve) curve = BSplineOf(this);
  if (!HasPole(curve, i))
    return QORMathPoint2D(kNaN, kNaN);
  return FromGp(curve->Pole(i));
}

QORPNurbs* QORPSpline::ConvertToPNurbs() const {
  Handle(Geom2d_BSplineCurve) curve = BSplineOf(this);
  QORGeoFactory* container = GetContainer();
  // The container makes the result, so a spline that is in none cannot be converted.
  if (curve.IsNull() || !container)
    return nullptr;
  const int nbPoles = curve->NbPoles();
  std::vector<QORMathPoint2D> poles(nbPoles);
  for (int i = 1; i <= nbPoles; ++i)
    poles[i - 1] = FromGp(curve->Pole(i));
  // Null weights fit because interpolation yields a non-rational B-spline. The poles were moved
  // from the kernel's count from 1 to an array from 0.
  QORPNurbs* nurbs =
      container->CreatePNurbs(GetKnotVector(), poles.data(), nullptr, nbPoles, GetSupport());
  // CreatePNurbs sets the full knot range, so the spline's own limits are put back: for knots from
  // 0 to 10 and limits 2 to 5, the result would otherwise run from 0 to 10.
  if (nurbs)
    nurbs->SetLimits(GetLimits());
  return nurbs;
}

QORPSplineHRX::QORPSplineHRX() = default;
QORPSplineHRX::~QORPSplineHRX() = default;
int QORPSplineHRX::GetKindCode() const { return QORKindPSpline; }

QORPSpline* QORGeoFactory::CreatePSpline(int nbPoints, const QORMathPoint2D* points,
                                         QORSurface* support) {
  if (!QORPCurveSupport::IsUsableSupport(support, this) || !points || nbPoints < 2)
    return nullptr;
  Handle(TColgp_HArray1OfPnt2d) kernelPoints = new TColgp_HArray1OfPnt2d(1, nbPoints);
  // The array takes the points in kernel form during the interpolation and is read again below, so
  // the points kept are those used for the curve.
  Handle(Geom2d_BSplineCurve) curve =
      InterpolateThrough<Geom2dAPI_Interpolate, Geom2d_BSplineCurve>(points, GetResolution(),
                                                                     kernelPoints);
  if (curve.IsNull())
    return nullptr;
  QORPCurve* made = QORPCurveSupport::Finish(
      *this, new (std::nothrow) QORPSplineHRX, curve, 0.0,
      QORCrvLimits(curve->FirstParameter(), curve->LastParameter()), support);
  // Must come before the kernel is reached through the pointer, as Finish returns null after a
  // failed allocation.
  if (!made)
    return nullptr;
  std::vector<gp_Pnt2d>& kept = QORKernelOf(made)->throughPoints2d;
  for (int i = 1; i <= nbPoints; ++i)
    kept.push_back(kernelPoints->Value(i));
  return static_cast<QORPSpline*>(made);
}
