// Straight line of the modeler.
#include "QORLine.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"

#include <Geom_Line.hxx>

#include <new>

using namespace QORCurveConversions;

// Represents a straight line as an OpenCASCADE Geom_Line plus a parameter range, both held in the
// curve kernel. A Geom_Line is unbounded and its parameter is the distance from its origin, so the
// limits decide which stretch counts: 0 to the length for two points, minus to plus the model size
// for an origin and a direction. The factory functions fill the kernel of a QORLineHRX, the class
// that carries the kind code for saving, and then adopt it as a root.
QOR_IMPLEMENT_CLASS(QORLine, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORLineHRX, QORClassPlain, QORLine, QORNullLateType, "GeometricModeler")

namespace {
// Null when the kernel has no curve or one of another type; the getters then answer with NaN
// values or an empty knot vector.
Handle(Geom_Line) LineOf(const QORLine* line) {
  return Handle(Geom_Line)::DownCast(QORKernelOf(line)->curve);
}
} // namespace

QORLine::QORLine() = default;
QORLine::~QORLine() = default;

QORMathPoint QORLine::GetOrigin() const {
  Handle(Geom_Line) line = LineOf(this);
  return line.IsNull() ? NaNPoint() : FromGp(line->Position().Location());
}

QORMathVector QORLine::GetDirection() const {
  Handle(Geom_Line) line = LineOf(this);
  return line.IsNull() ? NaNVector() : FromGp(line->Position().Direction());
}

void QORLine::GetPoints(QORMathPoint& start, QORMathPoint& end) const {
  start = GetStartPoint();
  end = GetEndPoint();
}

// Changes the line only after both checks have passed, so a refused call leaves it as it was.
bool QORLine::SetPoints(const QORMathPoint& start, const QORMathPoint& end) {
  if (!IsFinite(start) || !IsFinite(end))
    return false;
  const double length = start.DistanceTo(end);
  // The negated test refuses a NaN length as well. Coinciding points must not get further, since
  // gp_Dir raises an exception for a zero vector.
  if (!(length > ResolutionOf(this)))
    return false;
  QORCurveKernel* kernel = QORKernelOf(this);
  kernel->curve = new Geom_Line(ToGp(start), gp_Dir(ToGp(end - start)));
  kernel->parameterShift = 0.0;
  // From (0, 0, 0) to (3, 4, 0) the direction is (0.6, 0.8, 0) and the limits are 0 to 5, so the
  // high limit falls on the end point.
  kernel->limits = QORCrvLimits(0.0, length);
  return true;
}

QORKnotVector QORLine::GetKnotVector() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  if (limits.IsEmpty() || LineOf(this).IsNull())
    return QORKnotVector();
  const double knots[2] = {limits.GetLowParam(), limits.GetHighParam()};
  // A degree 1 curve is clamped at its ends by multiplicity 2; the sum 4 minus degree minus 1
  // leaves 2 control points, the two ends.
  const int multiplicities[2] = {2, 2};
  return QORKnotVector(1, false, 2, knots, multiplicities);
}

QORLineHRX::QORLineHRX() = default;
QORLineHRX::~QORLineHRX() = default;
int QORLineHRX::GetKindCode() const { return QORKindLine; }

QORLine* QORGeoFactory::CreateLine(const QORMathPoint& start, const QORMathPoint& end) {
  // A distance equal to the resolution is still accepted here; NaN fails the comparison and gives
  // null.
  if (!IsFinite(start) || !IsFinite(end) || !(start.DistanceTo(end) >= GetResolution()))
    return nullptr;
  QORLineHRX* line = new (std::nothrow) QORLineHRX;
  if (!line)
    return nullptr;
  QORCurveKernel* kernel = QORKernelOf(line);
  kernel->curve = new Geom_Line(ToGp(start), gp_Dir(ToGp(end - start)));
  kernel->limits = QORCrvLimits(0.0, start.DistanceTo(end));
  AdoptRoot(line);
  return line;
}

// The length of direction has no influence, since gp_Dir normalises it; only a vector within the
// direction tolerance of zero is refused.
QORLine* QORGeoFactory::CreateLine(const QORMathPoint& origin, const QORMathVector& direction) {
  if (!IsFinite(origin) || !IsFinite(direction) ||
      direction.Norm() <= GetTolerance()->GetDirectionTolerance())
    return nullptr;
  QORLineHRX* line = new (std::nothrow) QORLineHRX;
  if (!line)
    return nullptr;
  QORCurveKernel* kernel = QORKernelOf(line);
  kernel->curve = new Geom_Line(ToGp(origin), gp_Dir(ToGp(direction)));
  // The origin lies at parameter 0, in the middle of the range: a model size of 1000 gives -1000
  // to 1000.
  kernel->limits = QORCrvLimits(-GetModelSize(), GetModelSize());
  AdoptRoot(line);
  return line;
}
