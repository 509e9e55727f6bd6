// P-curve equation of the modeler, and the p-hyperbola and p-parabola made as such.
#include "QORPCurveEquation.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORPCurveSupport.h"

#include <Geom2d_Hyperbola.hxx>
#include <Geom2d_Parabola.hxx>

#include <cmath>
#include <new>

using namespace QORCurveConversions;

// Makes equation p-curves on a support surface in three ways: a hyperbola or a parabola built from
// a 2D axis, or a copy of the kernel curve of an existing p-curve. The creators check their input
// first and return null on a refusal. They then pass a kernel curve, a parameter shift and limits
// to MakeEquation, which allocates the object and lets QORPCurveSupport::Finish fill it and put it
// in the container. All three results report the same kind code.
QOR_IMPLEMENT_CLASS(QORPCurveEquation, QORClassPlain, QORPCurve, QORNullLateType,
                    "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPCurveEquationHRX, QORClassPlain, QORPCurveEquation, QORNullLateType,
                    "GeometricModeler")

QORPCurveEquation::QORPCurveEquation() = default;
QORPCurveEquation::~QORPCurveEquation() = default;

QORPCurveEquationHRX::QORPCurveEquationHRX() = default;
QORPCurveEquationHRX::~QORPCurveEquationHRX() = default;
int QORPCurveEquationHRX::GetKindCode() const { return QORKindPCurveEquation; }

namespace {
QORPCurveEquation* MakeEquation(QORGeoFactory& container, const Handle(Geom2d_Curve) & curve2d,
                                double shift, const QORCrvLimits& limits, QORSurface* support) {
  return static_cast<QORPCurveEquation*>(QORPCurveSupport::Finish(
      container, new (std::nothrow) QORPCurveEquationHRX, curve2d, shift, limits, support));
}

// Finite, distinct limits within [-bound, bound] (the maximal limits of an unbounded kind, see
// QORPCurve::GetMaxLimits).
bool IsUsableEquationLimits(double start, double end, double bound) {
  // Equal limits are refused but reversed ones are not: with bound 10, (3, -3) passes and (3, 3)
  // or (0, 11) fails.
  return std::isfinite(start) && std::isfinite(end) && start != end && std::fabs(start) <= bound &&
         std::fabs(end) <= bound;
}
} // namespace

QORPCurveEquation* QORGeoFactory::CreatePHyperbola(const QORMathAxis2D& axis, double a, double b,
                                                   double start, double end, QORSurface* support) {
  gp_Ax22d frame;
  // A hyperbola point is a cosh t along D1 and b sinh t along D2, so the asinh bound keeps the
  // larger radius times sinh t within the model size. For size 1000 and radii 10 and 5 it is
  // asinh(100), about 5.3. The radius tests stand first, so the division sees accepted radii.
  if (!QORPCurveSupport::IsUsableSupport(support, this) || !FrameOfAxis2D(axis, frame) ||
      !IsUsableRadius(a, GetResolution(), GetModelSize()) ||
      !IsUsableRadius(b, GetResolution(), GetModelSize()) ||
      !IsUsableEquationLimits(start, end, std::asinh(GetModelSize() / std::fmax(a, b))))
    return nullptr;
  // gp_Hypr2d puts no order on its radii: a stays along D1 even when a < b.
  Handle(Geom2d_Curve) hyperbola = new Geom2d_Hyperbola(frame, a, b);
  return MakeEquation(*this, hyperbola, 0.0, QORCrvLimits(start, end), support);
}

QORPCurveEquation* QORGeoFactory::CreatePParabola(const QORMathAxis2D& axis, double p, double start,
                                                  double end, QORSurface* support) {
  gp_Ax22d frame;
  if (!QORPCurveSupport::IsUsableSupport(support, this) || !FrameOfAxis2D(axis, frame) ||
      !IsUsableRadius(p, GetResolution(), GetModelSize()) ||
      !IsUsableEquationLimits(start, end, GetModelSize()))
    return nullptr;
  // y^2 = 2 p x: the focal distance is p / 2; the kernel's parameter is the y coordinate.
  Handle(Geom2d_Curve) parabola = new Geom2d_Parabola(frame, 0.5 * p);
  // With p = 4 the focal distance is 2, and a limit of 4 ends the curve at (2, 4).
  return MakeEquation(*this, parabola, 0.0, QORCrvLimits(start, end), support);
}

QORPCurveEquation* QORGeoFactory::CreatePCurveEquation(const QORPCurve* definition,
                                                       QORSurface* support) {
  const QORPCurveKernel* source = QORKernelOf(definition);
  if (!source || source->curve2d.IsNull() || source->limits.IsEmpty() ||
      !QORPCurveSupport::IsUsableSupport(support, this))
    return nullptr;
  // The deep copy keeps later changes of the definition's curve out of the new object. The shift
  // must travel with the limits: they are in the modeler's parameter, which differs from the
  // copied curve's by that shift.
  Handle(Geom2d_Curve) copy = Handle(Geom2d_Curve)::DownCast(source->curve2d->Copy());
  return MakeEquation(*this, copy, source->parameterShift, source->limits, support);
}
