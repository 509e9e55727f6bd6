// Spline curve of the modeler.
#include "QORSplineCurve.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORNurbsCurve.h"

#include <GeomAPI_Interpolate.hxx>
#include <TColgp_HArray1OfPnt.hxx>

#include <new>
#include <vector>

using namespace QORCurveConversions;

// Makes a curve through given points and keeps both the resulting B-spline and the points
// themselves. Point queries read the stored points, while knot and control point queries and the
// conversion to a NURBS curve read the B-spline. The two sets are distinct, and control points
// need not lie on the curve.
QOR_IMPLEMENT_CLASS(QORSplineCurve, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORSplineCurveHRX, QORClassPlain, QORSplineCurve, QORNullLateType,
                    "GeometricModeler")

namespace {
Handle(Geom_BSplineCurve) BSplineOf(const QORSplineCurve* curve) {
  return Handle(Geom_BSplineCurve)::DownCast(QORKernelOf(curve)->curve);
}
} // namespace

QORSplineCurve::QORSplineCurve() = default;
QORSplineCurve::~QORSplineCurve() = default;

int QORSplineCurve::GetNumberOfPoints() const {
  return static_cast<int>(QORKernelOf(this)->throughPoints.size());
}

QORMathPoint QORSplineCurve::GetPoint(int i) const {
  const std::vector<gp_Pnt>& points = QORKernelOf(this)->throughPoints;
  // Points are numbered from 1 to the count, so 0 and count + 1 both give a NaN point.
  if (i < 1 || i > static_cast<int>(points.size()))
    return NaNPoint();
  return FromGp(points[i - 1]);
}

QORKnotVector QORSplineCurve::GetKnotVector() const { return KnotVectorOf(BSplineOf(this)); }

int QORSplineCurve::GetNumberOfControlPoints() const { return NbPolesOf(BSplineOf(this)); }

QORMathPoint QORSplineCurve::GetControlPoint(int i) const {
  Handle(Geom_BSplineCurve) curve = BSplineOf(this);
  if (!HasPole(curve, i))
    return NaNPoint();
  return FromGp(curve->Pole(i));
}

QORNurbsCurve* QORSplineCurve::ConvertToNurbs() const {
  Handle(Geom_BSplineCurve) curve = BSplineOf(this);
  QORGeoFactory* container = GetContainer();
  // The new curve is made by this curve's own container, so without one there is no conversion.
  if (curve.IsNull() || !container)
    return nullptr;
  const int nbPoles = curve->NbPoles();
  std::vector<QORMathPoint> poles(nbPoles);
  // Kernel poles count from 1 and the vector from 0: pole 1 goes to poles[0].
  for (int i = 1; i <= nbPoles; ++i)
    poles[i - 1] = FromGp(curve->Pole(i));
  QORNurbsCurve* nurbs =
      container->CreateNurbsCurve(GetKnotVector(), poles.data(), nullptr, nbPoles);
  if (nurbs)
    nurbs->SetLimits(GetLimits());
  return nurbs;
}

QORSplineCurveHRX::QORSplineCurveHRX() = default;
QORSplineCurveHRX::~QORSplineCurveHRX() = default;
int QORSplineCurveHRX::GetKindCode() const { return QORKindSplineCurve; }

QORSplineCurve* QORGeoFactory::CreateSplineCurve(int nbPoints, const QORMathPoint* points) {
  // A curve needs two points at least.
  if (!points || nbPoints < 2)
    return nullptr;
  // Shared with the interpolation and read back below as the points to keep.
  Handle(TColgp_HArray1OfPnt) kernelPoints = new TColgp_HArray1OfPnt(1, nbPoints);
  Handle(Geom_BSplineCurve) curve = InterpolateThrough<GeomAPI_Interpolate, Geom_BSplineCurve>(
      points, GetResolution(), kernelPoints);
  if (curve.IsNull())
    return nullptr;
  QORSplineCurveHRX* spline = new (std::nothrow) QORSplineCurveHRX;
  if (!spline)
    return nullptr;
  // The kernel state is filled before AdoptRoot hands the curve to the container.
  QORCurveKernel* kernel = QORKernelOf(spline);
  kernel->curve = curve;
  kernel->throughPoints.reserve(nbPoints);
  for (int i = 1; i <= nbPoints; ++i)
    kernel->throughPoints.push_back(kernelPoints->Value(i));
  // A new spline starts with the whole parameter range of its B-spline.
  kernel->limits = QORCrvLimits(curve->FirstParameter(), curve->LastParameter());
  AdoptRoot(spline);
  return spline;
}
