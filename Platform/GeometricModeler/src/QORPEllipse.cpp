// P-ellipse of the modeler.
#include "QORPEllipse.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORGeoFactory.h"
#include "QORMathConstants.h"
#include "QORPCurveSupport.h"

#include <Geom2d_Ellipse.hxx>

#include <new>

using namespace QORCurveConversions;

// Stores a p-ellipse as a kernel ellipse with its major radius first, and gives back the radii and
// axis in the caller's order. When the first radius is the smaller, CreatePEllipse exchanges the
// radii, turns the frame a quarter turn and records a shift of -pi/2. The getters take a non-zero
// shift as the mark of that exchange and undo it.
QOR_IMPLEMENT_CLASS(QORPEllipse, QORClassPlain, QORPCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QORPEllipseHRX, QORClassPlain, QORPEllipse, QORNullLateType, "GeometricModeler")

namespace {
// The handle is null when the kernel curve is absent or of another type, which is what the getters
// test. The ellipse itself must not be null, as its kernel is dereferenced at once.
Handle(Geom2d_Ellipse) EllipseOf(const QORPEllipse* ellipse) {
  return Handle(Geom2d_Ellipse)::DownCast(QORKernelOf(ellipse)->curve2d);
}

// As for the 3D ellipse, the kernel keeps the major axis first; a shifted p-ellipse has its
// radii exchanged (X = D2, Y = -D1, kernel angle t - pi/2).
bool IsExchanged(const QORPEllipse* ellipse) { return QORKernelOf(ellipse)->parameterShift != 0.0; }
} // namespace

QORPEllipse::QORPEllipse() = default;
QORPEllipse::~QORPEllipse() = default;

double QORPEllipse::GetFirstRadius() const {
  Handle(Geom2d_Ellipse) ellipse = EllipseOf(this);
  if (ellipse.IsNull())
    return kNaN;
  return IsExchanged(this) ? ellipse->MinorRadius() : ellipse->MajorRadius();
}

double QORPEllipse::GetSecondRadius() const {
  Handle(Geom2d_Ellipse) ellipse = EllipseOf(this);
  if (ellipse.IsNull())
    return kNaN;
  return IsExchanged(this) ? ellipse->MajorRadius() : ellipse->MinorRadius();
}

QORSurParam QORPEllipse::GetCenter() const {
  Handle(Geom2d_Ellipse) ellipse = EllipseOf(this);
  return ellipse.IsNull() ? NaNSurParam() : SurParamFromGp(ellipse->Location());
}

QORMathAxis2D QORPEllipse::GetAxis() const {
  Handle(Geom2d_Ellipse) ellipse = EllipseOf(this);
  if (ellipse.IsNull())
    return QORMathAxis2D(QORMathPoint2D(kNaN, kNaN), QORMathVector2D(kNaN, kNaN),
                         QORMathVector2D(kNaN, kNaN));
  const gp_Ax22d& frame = ellipse->Position();
  QORMathPoint2D centre = FromGp(frame.Location());
  // Undoes the exchange: D1 = -Y' and D2 = X'. For D1 = (1, 0) and D2 = (0, 1) the kernel holds X'
  // = (0, 1) and Y' = (-1, 0), and -Y' is (1, 0) again.
  if (IsExchanged(this))
    return QORMathAxis2D(centre, -FromGp(frame.YDirection()), FromGp(frame.XDirection()));
  return QORMathAxis2D(centre, FromGp(frame.XDirection()), FromGp(frame.YDirection()));
}

double QORPEllipse::GetStartAngle() const {
  // The limits are stored as given at creation, in the modeler's angle from D1, so no shift is
  // applied even for exchanged radii.
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? kNaN : limits.GetStart();
}

double QORPEllipse::GetEndAngle() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? kNaN : limits.GetEnd();
}

QORCrvLimits QORPEllipse::GetMaxLimits() const {
  return EllipseOf(this).IsNull() ? QORCrvLimits() : QORCrvLimits(0.0, QOR2PI);
}

QORPEllipseHRX::QORPEllipseHRX() = default;
QORPEllipseHRX::~QORPEllipseHRX() = default;
int QORPEllipseHRX::GetKindCode() const { return QORKindPEllipse; }

QORPEllipse* QORGeoFactory::CreatePEllipse(const QORMathAxis2D& axis, double r1, double r2,
                                           double start, double end, QORSurface* support) {
  gp_Ax22d frame;
  if (!QORPCurveSupport::IsUsableSupport(support, this) || !FrameOfAxis2D(axis, frame) ||
      !IsUsableRadius(r1, GetResolution(), GetModelSize()) ||
      !IsUsableRadius(r2, GetResolution(), GetModelSize()) || !IsAcceptableArc(start, end))
    return nullptr;
  Handle(Geom2d_Curve) ellipse;
  double shift = 0.0;
  // Geom2d_Ellipse raises an exception when its major radius is less than its minor one. Equal
  // radii take this branch and keep a zero shift.
  if (r1 >= r2) {
    ellipse = new Geom2d_Ellipse(frame, r1, r2);
  } else {
    // X' = D2 and Y' = -D1 keep the axis's handedness: D2 ^ -D1 = D1 ^ D2.
    gp_Ax22d exchanged(frame.Location(), frame.YDirection(), frame.XDirection().Reversed());
    ellipse = new Geom2d_Ellipse(exchanged, r2, r1);
    // The kernel angle is t plus the shift. For r1 = 2 and r2 = 5 the kernel point 5 cos(t - pi/2)
    // X' + 2 sin(t - pi/2) Y' becomes 5 sin t D2 + 2 cos t D1, the ellipse asked for.
    shift = -QORPIBY2;
  }
  return static_cast<QORPEllipse*>(QORPCurveSupport::Finish(
      *this, new (std::nothrow) QORPEllipseHRX, ellipse, shift, QORCrvLimits(start, end), support));
}
