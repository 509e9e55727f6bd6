// P-NURBS of the modeler.
#include "QORPNurbs.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORPCurveSupport.h"

#include <TColgp_Array1OfPnt2d.hxx>

#include <new>

using namespace QORCurveConversions;

// Holds a p-curve as a 2D kernel B-spline and reads knots, degree, poles and weights from it on
// demand. The getters fetch it through BSplineOf, whose handle is null when the kernel curve is
// not a B-spline, and leave the conversion to shared helpers. CreatePNurbs checks the data,
// converts the poles and builds the curve before an object is allocated.
QOR_IMPLEMENT_CLASS(QORPNurbs, QORClassPlain, QORPCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPNurbsHRX, QORClassPlain, QORPNurbs, QORNullLateType, "GeometricModeler")

namespace {
Handle(Geom2d_BSplineCurve) BSplineOf(const QORPNurbs* curve) {
  return Handle(Geom2d_BSplineCurve)::DownCast(QORKernelOf(curve)->curve2d);
}
} // namespace

QORPNurbs::QORPNurbs() = default;
QORPNurbs::~QORPNurbs() = default;

QORKnotVector QORPNurbs::GetKnotVector() const { return KnotVectorOf(BSplineOf(this)); }

int QORPNurbs::GetDegree() const { return DegreeOf(BSplineOf(this)); }

bool QORPNurbs::IsRational() const { return IsRationalBSpline(BSplineOf(this)); }

int QORPNurbs::GetNumberOfControlPoints() const { return NbPolesOf(BSplineOf(this)); }

QORMathPoint2D QORPNurbs::GetControlPoint(int i) const {
  Handle(Geom2d_BSplineCurve) curve = BSplineOf(this);
  // Poles are counted from 1, as in the kernel. The index is tested before Pole is called, and a
  // refused one gives NaN coordinates.
  if (!HasPole(curve, i))
    return QORMathPoint2D(kNaN, kNaN);
  return FromGp(curve->Pole(i));
}

double QORPNurbs::GetWeight(int i) const { return WeightOf(BSplineOf(this), i); }

QORPNurbsHRX::QORPNurbsHRX() = default;
QORPNurbsHRX::~QORPNurbsHRX() = default;
int QORPNurbsHRX::GetKindCode() const { return QORKindPNurbs; }

QORPNurbs* QORGeoFactory::CreatePNurbs(const QORKnotVector& knots, const QORMathPoint2D* poles,
                                       const double* weights, int nbPoles, QORSurface* support) {
  // The data check must precede the pole array, which is sized by nbPoles. Null weights are what
  // QORPSpline::ConvertToPNurbs passes for its non-rational curve.
  if (!QORPCurveSupport::IsUsableSupport(support, this) || !poles ||
      !IsUsableBSplineData(knots, nbPoles, weights))
    return nullptr;
  TColgp_Array1OfPnt2d kernelPoles(1, nbPoles);
  if (!ToKernelPoles(poles, kernelPoles))
    return nullptr;
  Handle(Geom2d_BSplineCurve) curve = MakeBSpline<Geom2d_BSplineCurve>(knots, kernelPoles, weights);
  if (curve.IsNull())
    return nullptr;
  // The limits start as the curve's full parameter range; a caller wanting less narrows them
  // afterwards.
  return static_cast<QORPNurbs*>(QORPCurveSupport::Finish(
      *this, new (std::nothrow) QORPNurbsHRX, curve, 0.0,
      QORCrvLimits(curve->FirstParameter(), curve->LastParameter()), support));
}
