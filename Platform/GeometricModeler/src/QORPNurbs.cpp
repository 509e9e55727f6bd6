// P-NURBS of the modeler.
#include "QORPNurbs.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORPCurveSupport.h"

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>

#include <new>

using namespace QORCurveConversions;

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

int QORPNurbs::GetDegree() const {
  Handle(Geom2d_BSplineCurve) curve = BSplineOf(this);
  return curve.IsNull() ? 0 : curve->Degree();
}

bool QORPNurbs::IsRational() const {
  Handle(Geom2d_BSplineCurve) curve = BSplineOf(this);
  return !curve.IsNull() && curve->IsRational();
}

int QORPNurbs::GetNumberOfControlPoints() const {
  Handle(Geom2d_BSplineCurve) curve = BSplineOf(this);
  return curve.IsNull() ? 0 : curve->NbPoles();
}

QORMathPoint2D QORPNurbs::GetControlPoint(int i) const {
  Handle(Geom2d_BSplineCurve) curve = BSplineOf(this);
  if (curve.IsNull() || i < 1 || i > curve->NbPoles())
    return QORMathPoint2D(kNaN, kNaN);
  return FromGp(curve->Pole(i));
}

double QORPNurbs::GetWeight(int i) const {
  Handle(Geom2d_BSplineCurve) curve = BSplineOf(this);
  if (curve.IsNull() || i < 1 || i > curve->NbPoles())
    return kNaN;
  return curve->Weight(i);
}

QORPNurbsHRX::QORPNurbsHRX() = default;
QORPNurbsHRX::~QORPNurbsHRX() = default;
int QORPNurbsHRX::GetKindCode() const { return QORKindPNurbs; }

QORPNurbs* QORGeoFactory::CreatePNurbs(const QORKnotVector& knots, const QORMathPoint2D* poles,
                                       const double* weights, int nbPoles, QORSurface* support) {
  if (!QORPCurveSupport::IsUsableSupport(support, this) || !poles ||
      !IsUsableBSplineData(knots, nbPoles, weights))
    return nullptr;
  TColgp_Array1OfPnt2d kernelPoles(1, nbPoles);
  for (int i = 0; i < nbPoles; ++i) {
    if (!IsFinite(poles[i]))
      return nullptr;
    kernelPoles(i + 1) = ToGp(poles[i]);
  }
  const int nbKnots = knots.GetNumberOfKnots();
  TColStd_Array1OfReal kernelKnots(1, nbKnots);
  TColStd_Array1OfInteger multiplicities(1, nbKnots);
  for (int i = 1; i <= nbKnots; ++i) {
    kernelKnots(i) = knots.GetKnotValue(i);
    multiplicities(i) = knots.GetKnotMultiplicity(i);
  }
  Handle(Geom2d_BSplineCurve) curve = Guard(Handle(Geom2d_BSplineCurve)(), [&] {
    if (!weights)
      return Handle(Geom2d_BSplineCurve)(new Geom2d_BSplineCurve(
          kernelPoles, kernelKnots, multiplicities, knots.GetDegree(), knots.IsPeriodic()));
    TColStd_Array1OfReal kernelWeights(1, nbPoles);
    for (int i = 0; i < nbPoles; ++i)
      kernelWeights(i + 1) = weights[i];
    return Handle(Geom2d_BSplineCurve)(
        new Geom2d_BSplineCurve(kernelPoles, kernelWeights, kernelKnots, multiplicities,
                                knots.GetDegree(), knots.IsPeriodic()));
  });
  if (curve.IsNull())
    return nullptr;
  return static_cast<QORPNurbs*>(QORPCurveSupport::Finish(
      *this, new (std::nothrow) QORPNurbsHRX, curve, 0.0,
      QORCrvLimits(curve->FirstParameter(), curve->LastParameter()), support));
}
