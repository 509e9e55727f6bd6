// Offset curve of the modeler.
#include "QOROffsetCurve.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"

#include <Geom_OffsetCurve.hxx>

#include <new>

using namespace QORCurveConversions;

// Presents a Geom_OffsetCurve as the modeler's offset curve. The getters read the distance and
// reference direction from the kernel curve. The factory method first checks that an offset
// direction exists along the basis, then offsets a copy of the basis geometry and gives the result
// the same parameter shift and limits.
QOR_IMPLEMENT_CLASS(QOROffsetCurve, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QOROffsetCurveHRX, QORClassPlain, QOROffsetCurve, QORNullLateType,
                    "GeometricModeler")

namespace {
Handle(Geom_OffsetCurve) OffsetOf(const QOROffsetCurve* curve) {
  return Handle(Geom_OffsetCurve)::DownCast(QORKernelOf(curve)->curve);
}
} // namespace

QOROffsetCurve::QOROffsetCurve() = default;
QOROffsetCurve::~QOROffsetCurve() = default;

double QOROffsetCurve::GetDistance() const {
  Handle(Geom_OffsetCurve) curve = OffsetOf(this);
  // Zero is a distance the factory accepts, so a missing offset curve is reported as NaN.
  return curve.IsNull() ? kNaN : curve->Offset();
}

QORMathVector QOROffsetCurve::GetReferenceDirection() const {
  Handle(Geom_OffsetCurve) curve = OffsetOf(this);
  return curve.IsNull() ? NaNVector() : FromGp(curve->Direction());
}

QOROffsetCurveHRX::QOROffsetCurveHRX() = default;
QOROffsetCurveHRX::~QOROffsetCurveHRX() = default;
int QOROffsetCurveHRX::GetKindCode() const { return QORKindOffsetCurve; }

QOROffsetCurve* QORGeoFactory::CreateOffsetCurve(const QORCurve* basis, double distance,
                                                 const QORMathVector& reference) {
  const QORCurveKernel* basisKernel = QORKernelOf(basis);
  // The reference must have a usable length because gp_Dir normalizes it further down.
  if (!basisKernel || basis->GetContainer() != this || basisKernel->curve.IsNull() ||
      !std::isfinite(distance) || !IsFinite(reference) ||
      reference.Norm() <= GetTolerance()->GetDirectionTolerance())
    return nullptr;
  const QORCrvLimits& limits = basisKernel->limits;
  // The normal B' ^ V must exist along the piece in use; sample its ends and middle.
  for (double ratio : {0.0, 0.5, 1.0}) {
    QORMathVector tangent = basis->EvalFirstDeriv(basis->InterpolateParam(ratio).GetParam());
    QORMathVector normal = tangent ^ reference;
    // The test is relative, so it bounds the sine of the angle between tangent and reference:
    // lengths 2 and 3 at 30 degrees give a normal of length 3, and 3 / 6 = 0.5.
    if (!IsFinite(normal) || normal.Norm() <= GetTolerance()->GetDirectionTolerance() *
                                                  tangent.Norm() * reference.Norm())
      return nullptr;
  }
  Handle(Geom_OffsetCurve) curve = Guard(Handle(Geom_OffsetCurve)(), [&] {
    // Offsetting a copy keeps the new curve independent of the basis curve's own geometry.
    Handle(Geom_Curve) copy = Handle(Geom_Curve)::DownCast(basisKernel->curve->Copy());
    return Handle(Geom_OffsetCurve)(new Geom_OffsetCurve(copy, distance, gp_Dir(ToGp(reference))));
  });
  if (curve.IsNull())
    return nullptr;
  QOROffsetCurveHRX* offset = new (std::nothrow) QOROffsetCurveHRX;
  if (!offset)
    return nullptr;
  QORCurveKernel* kernel = QORKernelOf(offset);
  kernel->curve = curve;
  // An offset curve has the same parameter as its basis, so shift and limits carry over unchanged.
  kernel->parameterShift = basisKernel->parameterShift;
  kernel->limits = limits;
  AdoptRoot(offset);
  return offset;
}
