// P-line of the modeler.
#include "QORPLine.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORPCurveSupport.h"

#include <Geom2d_Line.hxx>

#include <new>

using namespace QORCurveConversions;

// Keeps a p-line as a kernel line through the start point with a unit direction, and limits from 0
// to the distance between the two points, so the parameter is a length in the (u, v) plane.
// CreatePLine and SetPoints build this state by the same segment test and the same LineBetween.
QOR_IMPLEMENT_CLASS(QORPLine, QORClassPlain, QORPCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPLineHRX, QORClassPlain, QORPLine, QORNullLateType, "GeometricModeler")

namespace {
Handle(Geom2d_Line) LineOf(const QORPLine* line) {
  return Handle(Geom2d_Line)::DownCast(QORKernelOf(line)->curve2d);
}

bool IsUsableSegment(const QORSurParam& start, const QORSurParam& end, double resolution) {
  return IsFinite(start) && IsFinite(end) && start.DistanceTo(end) > resolution;
}

// Needs points that passed IsUsableSegment: gp_Dir2d raises an exception for a vector of zero
// length.
Handle(Geom2d_Line) LineBetween(const QORSurParam& start, const QORSurParam& end) {
  return new Geom2d_Line(ToGp(start), gp_Dir2d(gp_Vec2d(ToGp(start), ToGp(end))));
}
} // namespace

QORPLine::QORPLine() = default;
QORPLine::~QORPLine() = default;

QORSurParam QORPLine::GetOrigin() const {
  // Read from the kernel line's location, not from the limits: the start point given at creation
  // or to SetPoints.
  Handle(Geom2d_Line) line = LineOf(this);
  return line.IsNull() ? NaNSurParam() : SurParamFromGp(line->Location());
}

QORMathVector2D QORPLine::GetDirection() const {
  Handle(Geom2d_Line) line = LineOf(this);
  return line.IsNull() ? QORMathVector2D(kNaN, kNaN) : FromGp(line->Direction());
}

void QORPLine::GetPoints(QORSurParam& start, QORSurParam& end) const {
  start = GetStartSurParam();
  end = GetEndSurParam();
}

bool QORPLine::SetPoints(const QORSurParam& start, const QORSurParam& end) {
  // A refused segment leaves the line as it was.
  if (!IsUsableSegment(start, end, ResolutionOf(this)))
    return false;
  QORPCurveKernel* kernel = QORKernelOf(this);
  // Curve, shift and limits change together, because the limits count from the new line's origin.
  // From (1, 1) to (4, 5) the direction is (0.6, 0.8) and the limits are 0 and 5.
  kernel->curve2d = LineBetween(start, end);
  kernel->parameterShift = 0.0;
  kernel->limits = QORCrvLimits(0.0, start.DistanceTo(end));
  return true;
}

QORPLineHRX::QORPLineHRX() = default;
QORPLineHRX::~QORPLineHRX() = default;
int QORPLineHRX::GetKindCode() const { return QORKindPLine; }

QORPLine* QORGeoFactory::CreatePLine(const QORSurParam& start, const QORSurParam& end,
                                     QORSurface* support) {
  if (!QORPCurveSupport::IsUsableSupport(support, this) ||
      !IsUsableSegment(start, end, GetResolution()))
    return nullptr;
  return static_cast<QORPLine*>(
      QORPCurveSupport::Finish(*this, new (std::nothrow) QORPLineHRX, LineBetween(start, end), 0.0,
                               QORCrvLimits(0.0, start.DistanceTo(end)), support));
}
