// NURBS curve of the modeler.
#include "QORNurbsCurve.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"

#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <new>

using namespace QORCurveConversions;

QOR_IMPLEMENT_CLASS(QORNurbsCurve, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORNurbsCurveHRX, QORClassPlain, QORNurbsCurve, QORNullLateType,
                    "GeometricModeler")

namespace {
Handle(Geom_BSplineCurve) BSplineOf(const QORNurbsCurve* curve) {
  return Handle(Geom_BSplineCurve)::DownCast(QORKernelOf(curve)->curve);
}
} // namespace

QORNurbsCurve::QORNurbsCurve() = default;
QORNurbsCurve::~QORNurbsCurve() = default;

QORKnotVector QORNurbsCurve::GetKnotVector() const { return KnotVectorOf(BSplineOf(this)); }

int QORNurbsCurve::GetDegree() const {
  Handle(Geom_BSplineCurve) curve = BSplineOf(this);
  return curve.IsNull() ? 0 : curve->Degree();
}

bool QORNurbsCurve::IsRational() const {
  Handle(Geom_BSplineCurve) curve = BSplineOf(this);
  return !curve.IsNull() && curve->IsRational();
}

int QORNurbsCurve::GetNumberOfControlPoints() const {
  Handle(Geom_BSplineCurve) curve = BSplineOf(this);
  return curve.IsNull() ? 0 : curve->NbPoles();
}

QORMathPoint QORNurbsCurve::GetControlPoint(int i) const {
  Handle(Geom_BSplineCurve) curve = BSplineOf(this);
  if (curve.IsNull() || i < 1 || i > curve->NbPoles())
    return NaNPoint();
  return FromGp(curve->Pole(i));
}

double QORNurbsCurve::GetWeight(int i) const {
  Handle(Geom_BSplineCurve) curve = BSplineOf(this);
  if (curve.IsNull() || i < 1 || i > curve->NbPoles())
    return kNaN;
  return curve->Weight(i);
}

QORNurbsCurveHRX::QORNurbsCurveHRX() = default;
QORNurbsCurveHRX::~QORNurbsCurveHRX() = default;
int QORNurbsCurveHRX::GetKindCode() const { return QORKindNurbsCurve; }

QORNurbsCurve* QORGeoFactory::CreateNurbsCurve(const QORKnotVector& knots,
                                               const QORMathPoint* poles, const double* weights,
                                               int nbPoles) {
  if (!poles || !IsUsableBSplineData(knots, nbPoles, weights))
    return nullptr;
  TColgp_Array1OfPnt kernelPoles(1, nbPoles);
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
  Handle(Geom_BSplineCurve) curve = Guard(Handle(Geom_BSplineCurve)(), [&] {
    if (!weights)
      return Handle(Geom_BSplineCurve)(new Geom_BSplineCurve(
          kernelPoles, kernelKnots, multiplicities, knots.GetDegree(), knots.IsPeriodic()));
    TColStd_Array1OfReal kernelWeights(1, nbPoles);
    for (int i = 0; i < nbPoles; ++i)
      kernelWeights(i + 1) = weights[i];
    return Handle(Geom_BSplineCurve)(new Geom_BSplineCurve(kernelPoles, kernelWeights, kernelKnots,
                                                           multiplicities, knots.GetDegree(),
                                                           knots.IsPeriodic()));
  });
  if (curve.IsNull())
    return nullptr;
  QORNurbsCurveHRX* nurbs = new (std::nothrow) QORNurbsCurveHRX;
  if (!nurbs)
    return nullptr;
  QORCurveKernel* kernel = QORKernelOf(nurbs);
  kernel->curve = curve;
  kernel->limits = QORCrvLimits(curve->FirstParameter(), curve->LastParameter());
  AdoptRoot(nurbs);
  return nurbs;
}
