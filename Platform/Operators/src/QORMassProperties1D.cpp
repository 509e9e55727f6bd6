// Length of a curve, a p-curve or a wire.
#include "QORMassProperties1D.h"

#include "QORCurve.h"
#include "QORCurveKernel.h"
#include "QOROperatorKernel.h"
#include "QORSoftwareConfiguration.h"

#include <GCPnts_AbscissaPoint.hxx>

#include <cmath>

using namespace QOROperatorKernel;

// Measures the length of a curve, or of the edges of a shape such as a wire. RunOperator picks the
// way by the object's actual type and stores the result in _length, with NaN for a failed
// measurement. GetLength runs the operator on first use if no run has been made, and later calls
// return the stored value until ClearResults resets it.
QOR_IMPLEMENT_CLASS(QORMassProperties1D, QORClassPlain, QOROperator, QORNullLateType, "Operators")

namespace {

// Adds up the lengths of the pieces within the limits. One piece that cannot be evaluated makes
// the whole result NaN, so a partial sum is not mistaken for the length.
double CurveLength(const QORCurve* curve, const QORCrvLimits& limits) {
  std::vector<CurvePiece> pieces;
  if (!CollectPieces(curve, limits, pieces))
    return kNaN;
  double length = 0.0;
  for (const CurvePiece& piece : pieces) {
    Handle(Adaptor3d_Curve) adaptor = AdaptorOf(piece);
    if (adaptor.IsNull())
      return kNaN;
    // The piece's limits are offset by the curve's shift to match the adaptor's parameters;
    // without it another stretch would be measured.
    const double shift = ShiftOf(piece.curve);
    length += GCPnts_AbscissaPoint::Length(*adaptor, piece.low + shift, piece.high + shift,
                                           QORMassProperties1D::kAccuracy);
  }
  return length;
}

} // namespace

QORMassProperties1D::QORMassProperties1D(QORSoftwareConfiguration* configuration, QORCurve* curve)
    : QOROperator(nullptr, configuration), _object(curve), _length(kNaN) {}

// Empty limits count as none given, in which case RunOperator uses the curve's own.
QORMassProperties1D::QORMassProperties1D(QORSoftwareConfiguration* configuration, QORCurve* curve,
                                         const QORCrvLimits& limits)
    : QOROperator(nullptr, configuration), _object(curve), _limits(limits),
      _hasLimits(!limits.IsEmpty()), _length(kNaN) {}

QORMassProperties1D::QORMassProperties1D(QORSoftwareConfiguration* configuration,
                                         QORIHRXObject* wire)
    : QOROperator(nullptr, configuration), _object(wire), _length(kNaN) {}

QORMassProperties1D::~QORMassProperties1D() = default;

void QORMassProperties1D::ClearResults() {
  _measured = false;
  _length = kNaN;
}

int QORMassProperties1D::RunOperator() {
  // Set before measuring, so a failed attempt also counts and GetLength does not repeat it.
  _measured = true;
  // The test is on the object, not on the constructor used: a curve passed in as a wire is
  // measured here as well.
  if (const QORCurve* curve = dynamic_cast<const QORCurve*>(_object.Ptr())) {
    _length = CurveLength(curve, _hasLimits ? _limits : curve->GetLimits());
    return std::isnan(_length) ? QORRunInvalidInput : QORRunOk;
  }
  const TopoDS_Shape shape = ShapeOf(_object.Ptr());
  if (shape.IsNull())
    return QORRunInvalidInput;
  _length = EdgesLength(shape, kAccuracy);
  return QORRunOk;
}

double QORMassProperties1D::GetLength() const {
  if (!_measured) {
    const_cast<QORMassProperties1D*>(this)->Run();
    // Set again so that later calls return the stored value whatever Run did.
    _measured = true;
  }
  return _length;
}

QORMassProperties1D* QORCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                               QORCurve* curve) {
  return curve ? new QORMassProperties1D(configuration, curve) : nullptr;
}

QORMassProperties1D* QORCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                               QORCurve* curve, const QORCrvLimits& limits) {
  return curve ? new QORMassProperties1D(configuration, curve, limits) : nullptr;
}

QORMassProperties1D* QORCreateMassProperties1D(QORSoftwareConfiguration* configuration,
                                               QORIHRXObject* wire) {
  // Objects of other kinds give null, so no operator is created for something that has no length
  // to measure.
  if (!wire || (!wire->IsAKindOf("QORBody") && !wire->IsAKindOf("QORTopObject") &&
                !wire->IsAKindOf("QORCurve")))
    return nullptr;
  return new QORMassProperties1D(configuration, wire);
}
