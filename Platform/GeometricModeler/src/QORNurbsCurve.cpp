// NURBS curve of the modeler.
#include "QORNurbsCurve.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"

#include <TColgp_Array1OfPnt.hxx>

#include <new>

using namespace QORCurveConversions;

// Presents a Geom_BSplineCurve as the modeler's NURBS curve. Each getter takes the curve afresh
// from the curve kernel and hands it to the conversion helpers. The factory method checks the
// data, builds the B-spline, fills the kernel of a new object and only then adopts it.
QOR_IMPLEMENT_CLASS(QORNurbsCurve, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORNurbsCurveHRX, QORClassPlain, QORNurbsCurve, QORNullLateType,
                    "GeometricModeler")

namespace {
Handle(Geom_BSplineCurve) BSplineOf(const QORNurbsCurve* curve) {
  // DownCast gives a null handle when the kernel holds no curve or one of another kind, so users
  // of the result must allow for null.
  return Handle(Geom_BSplineCurve)::DownCast(QORKernelOf(curve)->curve);
}
} // namespace

QORNurbsCurve::QORNurbsCurve() = default;
QORNurbsCurve::~QORNurbsCurve() = default;

QORKnotVector QORNurbsCurve::GetKnotVector() const { return KnotVectorOf(BSplineOf(this)); }

int QORNurbsCurve::GetDegree() const { return DegreeOf(BSplineOf(this)); }

bool QORNurbsCurve::IsRational() const { return IsRationalBSpline(BSplineOf(this)); }

int QORNurbsCurve::GetNumberOfControlPoints() const { return NbPolesOf(BSplineOf(this)); }

QORMathPoint QORNurbsCurve::GetControlPoint(int i) const {
  Handle(Geom_BSplineCurve) curve = BSplineOf(this);
  if (!HasPole(curve, i))
    return NaNPoint();
  return FromGp(curve->Pole(i));
}

double QORNurbsCurve::GetWeight(int i) const { return WeightOf(BSplineOf(this), i); }

QORNurbsCurveHRX::QORNurbsCurveHRX() = default;
QORNurbsCurveHRX::~QORNurbsCurveHRX() = default;
int QORNurbsCurveHRX::GetKindCode() const { return QORKindNurbsCurve; }

QORNurbsCurve* QORGeoFactory::CreateNurbsCurve(const QORKnotVector& knots,
                                               const QORMathPoint* poles, const double* weights,
                                               int nbPoles) {
  if (!poles || !IsUsableBSplineData(knots, nbPoles, weights))
    return nullptr;
  // The array runs from 1 to nbPoles, as the kernel numbers poles, and is sized only after the
  // data check has accepted nbPoles.
  TColgp_Array1OfPnt kernelPoles(1, nbPoles);
  if (!ToKernelPoles(poles, kernelPoles))
    return nullptr;
  Handle(Geom_BSplineCurve) curve = MakeBSpline<Geom_BSplineCurve>(knots, kernelPoles, weights);
  if (curve.IsNull())
    return nullptr;
  QORNurbsCurveHRX* nurbs = new (std::nothrow) QORNurbsCurveHRX;
  if (!nurbs)
    return nullptr;
  QORCurveKernel* kernel = QORKernelOf(nurbs);
  kernel->curve = curve;
  // The new curve starts with the whole parameter range of its B-spline as limits.
  kernel->limits = QORCrvLimits(curve->FirstParameter(), curve->LastParameter());
  AdoptRoot(nurbs);
  return nurbs;
}
