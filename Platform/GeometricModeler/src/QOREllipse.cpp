// Ellipse of the modeler.
#include "QOREllipse.h"

#include "QORCurveConversions.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QORError.h"
#include "QORGeoFactory.h"
#include "QORMathConstants.h"

#include <Geom_Ellipse.hxx>

#include <new>

using namespace QORCurveConversions;

// Represents an ellipse whose first radius may be the smaller one, on top of a kernel ellipse that
// demands the major radius first. MakeEllipse exchanges the axes when needed and records this as a
// non-zero parameter shift, from which the radius and plane getters recover the values as they
// were passed in. Without a kernel ellipse the radii, centre and plane are NaN. The two ways to
// create one differ on bad input: the full ellipse returns null, the arc throws.
QOR_IMPLEMENT_CLASS(QOREllipse, QORClassPlain, QORCurve, QORNullLateType, "GeometricModeler")
QOR_IMPLEMENT_CLASS(QOREllipseHRX, QORClassPlain, QOREllipse, QORNullLateType, "GeometricModeler")

namespace {
// Message identifier of the error raised when an arc of a conic is refused.
constexpr unsigned int kRefusedArc = 131080;

// Gives a null handle when the kernel holds no curve or one of another kind; the getters test for
// this.
Handle(Geom_Ellipse) EllipseOf(const QOREllipse* ellipse) {
  return Handle(Geom_Ellipse)::DownCast(QORKernelOf(ellipse)->curve);
}

// The kernel keeps the major axis first; a shifted ellipse has its radii exchanged (see
// QORCurveKernel).
bool IsExchanged(const QOREllipse* ellipse) { return QORKernelOf(ellipse)->parameterShift != 0.0; }

// The callers depend on this not returning: they go on to use the radii and the frame with no
// return of their own.
[[noreturn]] void RefuseArc(const char* reason, int line) {
  auto* error = new QORError(kRefusedArc, "QORGeometricModeler", reason);
  error->Throw("QOREllipse", line);
}
} // namespace

QOREllipse::QOREllipse() = default;
QOREllipse::~QOREllipse() = default;

// The radius along the plane's first direction, not the larger one: an ellipse made with 2 and 5
// gives 2 here and 5 from GetMajorRadius.
double QOREllipse::GetFirstRadius() const {
  Handle(Geom_Ellipse) ellipse = EllipseOf(this);
  if (ellipse.IsNull())
    return kNaN;
  return IsExchanged(this) ? ellipse->MinorRadius() : ellipse->MajorRadius();
}

double QOREllipse::GetSecondRadius() const {
  Handle(Geom_Ellipse) ellipse = EllipseOf(this);
  if (ellipse.IsNull())
    return kNaN;
  return IsExchanged(this) ? ellipse->MajorRadius() : ellipse->MinorRadius();
}

double QOREllipse::GetMajorRadius() const {
  Handle(Geom_Ellipse) ellipse = EllipseOf(this);
  return ellipse.IsNull() ? kNaN : ellipse->MajorRadius();
}

double QOREllipse::GetMinorRadius() const {
  Handle(Geom_Ellipse) ellipse = EllipseOf(this);
  return ellipse.IsNull() ? kNaN : ellipse->MinorRadius();
}

QORMathPoint QOREllipse::GetCenter() const {
  Handle(Geom_Ellipse) ellipse = EllipseOf(this);
  return ellipse.IsNull() ? NaNPoint() : FromGp(ellipse->Location());
}

QORMathPlane QOREllipse::GetPlane() const {
  Handle(Geom_Ellipse) ellipse = EllipseOf(this);
  if (ellipse.IsNull())
    return QORMathPlane(NaNPoint(), NaNVector(), NaNVector());
  const gp_Ax2& frame = ellipse->Position();
  QORMathPoint centre = FromGp(frame.Location());
  // Undoes the exchange of MakeEllipse. There kernel X is D2 and kernel Y is -D1, so D1 is -Y and
  // D2 is X.
  if (IsExchanged(this))
    return QORMathPlane(centre, -FromGp(frame.YDirection()), FromGp(frame.XDirection()));
  return QORMathPlane(centre, FromGp(frame.XDirection()), FromGp(frame.YDirection()));
}

double QOREllipse::GetStartAngle() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? kNaN : limits.GetStart();
}

double QOREllipse::GetEndAngle() const {
  const QORCrvLimits& limits = QORKernelOf(this)->limits;
  return limits.IsEmpty() ? kNaN : limits.GetEnd();
}

// A full turn even for an arc; the arc itself is in the kernel's limits.
QORCrvLimits QOREllipse::GetMaxLimits() const {
  return EllipseOf(this).IsNull() ? QORCrvLimits() : QORCrvLimits(0.0, QOR2PI);
}

QOREllipseHRX::QOREllipseHRX() = default;
QOREllipseHRX::~QOREllipseHRX() = default;
int QOREllipseHRX::GetKindCode() const { return QORKindEllipse; }

namespace {
QOREllipse* MakeEllipse(QORGeoFactory& container, double r1, double r2, const gp_Ax2& frame,
                        double start, double end) {
  QOREllipseHRX* ellipse = new (std::nothrow) QOREllipseHRX;
  if (!ellipse)
    return nullptr;
  QORCurveKernel* kernel = QORKernelOf(ellipse);
  // Geom_Ellipse refuses a major radius below the minor one. Equal radii take this branch and need
  // no shift.
  if (r1 >= r2) {
    kernel->curve = new Geom_Ellipse(frame, r1, r2);
  } else {
    // Major axis along D2, kernel Y = normal ^ D2 = -D1; the kernel angle is t - pi/2.
    gp_Ax2 exchanged(frame.Location(), frame.Direction(), frame.YDirection());
    kernel->curve = new Geom_Ellipse(exchanged, r2, r1);
    // At t = 0 the kernel angle is -pi/2, which points along the negative kernel Y axis. That is
    // D1, at the distance r1, as it would be without the exchange.
    kernel->parameterShift = -QORPIBY2;
  }
  // The limits stay in the modeler's angle; the shift is not applied to them.
  kernel->limits = QORCrvLimits(start, end);
  container.AdoptRoot(ellipse);
  return ellipse;
}
} // namespace

// The result is the full ellipse from 0 to 2 pi, and null reports a radius or plane that cannot be
// used.
QOREllipse* QORGeoFactory::CreateEllipse(double r1, double r2, const QORMathPlane& plane) {
  gp_Ax2 frame;
  if (!IsUsableRadius(r1, GetResolution(), GetModelSize()) ||
      !IsUsableRadius(r2, GetResolution(), GetModelSize()) || !FrameOfPlane(plane, frame))
    return nullptr;
  return MakeEllipse(*this, r1, r2, frame, 0.0, QOR2PI);
}

// Refused input leaves by an exception whose text names the first check that failed, in the order
// radii, plane, angles. Null can still come back when the allocation fails.
QOREllipse* QORGeoFactory::CreateEllipse(double r1, double r2, const QORMathPlane& plane,
                                         double start, double end) {
  gp_Ax2 frame;
  if (!IsUsableRadius(r1, GetResolution(), GetModelSize()) ||
      !IsUsableRadius(r2, GetResolution(), GetModelSize()))
    RefuseArc("CreateEllipse: a radius is NaN, not above the resolution or beyond the model size",
              __LINE__);
  if (!FrameOfPlane(plane, frame))
    RefuseArc("CreateEllipse: the plane is NaN or its directions are parallel", __LINE__);
  if (!IsAcceptableArc(start, end))
    RefuseArc("CreateEllipse: the angles are NaN, equal or more than a turn apart", __LINE__);
  return MakeEllipse(*this, r1, r2, frame, start, end);
}
