// Importer of a bounded exchange hyperbola arc (QORIExchangeHyperbola) as one 3D curve.
#include "QORPartImportedHyperbola.h"

#include "QORCurve.h"
#include "QORError.h"
#include "QORExchangeErr.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeHyperbola.h"
#include "QORIExchangeProperty.h"
#include "QORLine.h"
#include "QORMathAxis2D.h"
#include "QORMathConstants.h"
#include "QORPCurve.h"
#include "QORPCurveEquation.h"
#include "QORPartCurveTools.h"
#include "QORPartError.h"
#include "QORPartImportedConicSupport.h"
#include "QORPartInterface.h"
#include "QORPartNames.h"
#include "QORPartTrace.h"
#include "QORPlane.h"

#include <algorithm>
#include <cmath>
#include <new>

// Turns a bounded hyperbola arc into one 3D curve: it reads the axes, finds the parameter range,
// builds the arc as a curve in a plane and converts that to 3D. The range comes from the curve's
// own parameters or, without them, from its two end points. If building fails in the end-point
// case, a straight line between the ends takes its place and is reported as degenerate. When the
// axes cannot be read, CheckAngles only examines and reports the data and yields no geometry. The
// plane and the plane curve are helpers, removed once the 3D curve has been tried.
QOR_IMPLEMENT_CLASS(QORPartImportedHyperbola, QORClassPlain, QORPartImportedCurve, QORNullLateType,
                    "Dravonel")

using namespace QORPartImportedConicSupport;

namespace {

constexpr const char* kSourceFile = "QORPartImportedHyperbola";
// These positions tell apart the throw points in this importer; they are fixed numbers and do not
// follow edits.
constexpr int kLineNoContainer = 153;
constexpr int kLineArcRefused = 304;
constexpr int kLineDegenerate = 434;
constexpr int kLineCreate = 504;

constexpr const char* kKeyNoContainer = "QORPartImported.Error.GeomFact";
constexpr const char* kKeyHyperbola = "QORPartImportedHyperbola.Error.Hyperbole";
constexpr const char* kKeyDegenerate = "QORPartImported.Error.EntityDegener";

void SendAbout(QORBaseUnknown* property, const char* key) {
  // Without a sink the message is dropped silently, so callers need no test of their own.
  if (QORExchangeErr* sink = GetExchangeErr())
    sink->PutMsgPard(property, key, QORPartCatalog::kImport, QORPartMessageLevel::kErrors);
}

/// The angle in degrees, in [0, 360), of the direction from centre to p in the plane (U, V); false
/// when its cosine is beyond 1 + r either way (p not where the plane says).
bool AngleOf(const QORMathPoint& p, const QORMathPoint& centre, const QORMathVector& u,
             const QORMathVector& v, double r, double& degrees) {
  const QORMathVector d = UnitDirection(p - centre);
  const double c = u * d;
  // Rounding can push the cosine slightly past 1, and acos would then give NaN. With r = 0.001 a
  // cosine of 1.0005 is accepted and clamped to 1, giving 0 degrees, while 1.002 is refused.
  if (c > 1.0 + r || c < -(1.0 + r))
    return false;
  double angle = std::acos(std::clamp(c, -1.0, 1.0));
  // acos only covers 0 to 180 degrees; the sign along V picks the other half. A direction straight
  // against V has cosine 0, so 90 degrees becomes 270.
  if (v * d < 0.0)
    angle = QOR2PI - angle;
  degrees = angle * QORRadianToDegree;
  return true;
}

} // namespace

QORPartImportedHyperbola::QORPartImportedHyperbola() {
  PartTracePut(1, "TracePart : default CONSTRUCTOR QORPartImportedHyperbola");
}

QORPartImportedHyperbola::~QORPartImportedHyperbola() {
  PartTracePut(1, "TracePart : DESTRUCTOR QORPartImportedHyperbola");
}

QORCurve* QORPartImportedHyperbola::Make3DCurve(QORPCurve* pcurve) {
  QORPartCurveTools* tools = QORPartCurveTools::GetInstance();
  // Null here is not an exception, so it does not trigger the straight-line fallback; the caller
  // reports it as a failed hyperbola.
  if (!tools || !pcurve)
    return nullptr;
  return tools->GlobalCreate3DCurve(pcurve);
}

QORListValQORBaseUnknown_var*
QORPartImportedHyperbola::CreateInBrastin(QORBaseUnknown_var& input,
                                          QORPartInterface* documentEngine) {
  if (!documentEngine)
    return nullptr;
  try {
    QORGeoFactory_var container = documentEngine->GetGeometricContainer();
    if (!container) {
      // The throw below is raised inside this function's try, so the handler at the end catches it
      // and throws again with kLineCreate.
      if (QORExchangeErr* sink = GetExchangeErr())
        sink->PutMsg(kKeyNoContainer, QORPartCatalog::kImport);
      (new QORPartError)->Throw(kSourceFile, kLineNoContainer);
    }
    QORIExchangeHyperbola_var hyperbola(input);
    QORIExchangeCurve_var curve(input);
    // Both interfaces are needed, one for the axes and one for the bounds. CheckAngles depends on
    // this test, as it uses both without checking them again.
    if (!hyperbola || !curve) {
      PartTracePut(4, "<E> Hyperbole non supportee\n");
      PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupported);
      return nullptr;
    }
    QORIExchangeProperty_var property(input);
    PartTracePut(2, "Create Hyperbola in Part \n");
    TraceName(property.Ptr(), "Hyperbola to create in Part %s \n",
              "Hyperbola to create in Part : %s \n");

    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, transverse[3] = {0, 0, 0};
    double a = 0.0, b = 0.0;
    if (FAILED(hyperbola->GetHyperbolaAxes(origin, normal, transverse, &a, &b)))
      return CheckAngles(input, container.Ptr());

    double s = 0.0, e = 0.0;
    double ps[3] = {0, 0, 0}, pe[3] = {0, 0, 0};
    bool byEndPoints = false;
    // Parameters are preferred; end points are read only when this does not return exactly S_OK.
    // An arc with neither is unbounded and is recorded as not supported.
    if (curve->GetParamExtents(&s, &e) != S_OK) {
      if (curve->GetEndPoints(ps, pe) != S_OK) {
        PartTracePut(4, "<E> Hyperbole non limitee\n");
        PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupported);
        return nullptr;
      }
      byEndPoints = true;
    }

    const QORMathPlane frame = ConicFrame(origin, normal, transverse);
    QORPlane* plane = container->CreatePlane(frame);
    // The frame already carries the position and directions of the conic, so within the plane the
    // axis is simply the origin with unit directions.
    const QORMathAxis2D axis(QORMathPoint2D(0.0, 0.0), QORMathVector2D(1.0, 0.0),
                             QORMathVector2D(0.0, 1.0));
    if (byEndPoints) {
      // The point a cosh t, b sinh t lies b sinh t across the axis: t = asinh(v / b), which
      // std::asinh computes without the cancellation of ln(x + sqrt(x^2 + 1)) for large negative
      // x.
      double u = 0.0, vs = 0.0, ve = 0.0;
      // Only the second coordinate is used; u is overwritten by the next call and then ignored.
      frame.Project(Point(ps), u, vs);
      frame.Project(Point(pe), u, ve);
      // With b = 2 and ends at -2 and 2 across the axis, the range runs from asinh(-1), about
      // -0.881, to 0.881. A b that is not positive cannot be divided by, so both bounds become 0.
      if (b > 0.0) {
        s = std::asinh(vs / b);
        e = std::asinh(ve / b);
      } else {
        s = e = 0.0;
      }
    }

    // Declared outside the inner try so that whatever was built before a failure can still be
    // handed to RemoveIntermediates.
    QORPCurveEquation* pcurve = nullptr;
    QORCurve* result = nullptr;
    bool segment = false;
    try {
      pcurve = container->CreatePHyperbola(axis, a, b, s, e, plane);
      result = Make3DCurve(pcurve);
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      // The end points were filled in only when they supplied the bounds. An arc given by
      // parameters has no ends to join, so its error goes on to the outer handler.
      if (!byEndPoints)
        error->Throw(kSourceFile, kLineArcRefused);
      result = container->CreateLine(Point(ps), Point(pe));
      segment = result != nullptr;
    }
    // Comes before the test on the result, so the helpers are removed even when no 3D curve was
    // made.
    RemoveIntermediates(container.Ptr(), result, pcurve, plane);

    if (!result) {
      SendAbout(property.Ptr(), kKeyHyperbola);
      return nullptr;
    }
    auto* list = new QORListValQORBaseUnknown_var;
    list->Append(QORBaseUnknown_var(result));
    if (segment) {
      // The straight segment keeps the geometry between the two ends, but it is not the
      // hyperbola: the element is not reported as created.
      PutResult(input.Ptr(), result, QORPartStatus::kDegenerate);
      SendAbout(property.Ptr(), kKeyHyperbola);
    } else {
      PutResult(input.Ptr(), result, QORPartStatus::kCreated);
    }
    return list;
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    error->Throw(kSourceFile, kLineCreate);
  }
}

// Reached when the axes cannot be read. It traces the angles of the ends and of the axis around
// the centre and records why the arc is not imported; each return is null, and a degenerate arc
// throws.
QORListValQORBaseUnknown_var* QORPartImportedHyperbola::CheckAngles(QORBaseUnknown_var& input,
                                                                    QORGeoFactory* container) {
  QORIExchangeHyperbola_var hyperbola(input);
  QORIExchangeCurve_var curve(input);
  QORIExchangeProperty_var property(input);
  double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, axis[3] = {0, 0, 0};
  double first = 0.0, second = 0.0;
  if (FAILED(hyperbola->GetHyperbolaData(centre, normal, axis, &first, &second))) {
    SendAbout(property.Ptr(), kKeyHyperbola);
    return nullptr;
  }
  double ps[3] = {0, 0, 0}, pe[3] = {0, 0, 0};
  curve->GetEndPoints(ps, pe);

  const double r = container->GetResolution();
  // The angles are measured in the plane's own first and second directions, which need not follow
  // the hyperbola's axis; the axis angle is therefore worked out separately as a3.
  const QORMathPlane plane(Point(centre), UnitDirection(Vector(normal)));
  const QORMathVector u = plane.GetFirstDirection();
  const QORMathVector v = plane.GetSecondDirection();
  double a1 = 0.0, a2 = 0.0, a3 = 0.0;
  if (!AngleOf(Point(ps), Point(centre), u, v, r, a1)) {
    PartTracePut(4, "Invalid Cosang 1 \n");
    return nullptr;
  }
  if (!AngleOf(Point(pe), Point(centre), u, v, r, a2)) {
    PartTracePut(4, "Invalid Cosang 2 \n");
    return nullptr;
  }
  if (-a1 >= a2)
    a2 += 360.0;
  PartTracePrint(4, " StartParam = %f, EndParam = %f \n", -a1, a2);
  // The start is taken as -a1, so a1 + a2 is the span: 30 and 50 degrees give 80. The resolution
  // is read as radians and converted, so r = 0.001 sets the limit at about 0.057 degrees.
  if (std::fabs(a2 + a1) <= QORRadianToDegree * r) {
    SendAbout(property.Ptr(), kKeyDegenerate);
    // Recorded before the throw, which leaves this method for the handler in CreateInBrastin.
    PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
    (new QORPartError)->Throw(kSourceFile, kLineDegenerate);
  }
  // AngleOf subtracts the centre again, so this measures the direction of the axis vector itself.
  if (!AngleOf(Point(centre) + Vector(axis), Point(centre), u, v, r, a3)) {
    PartTracePut(4, "Invalid Cosang 3 \n");
    return nullptr;
  }
  PartTracePrint(4, "PosParam = %f \n", a3);
  // Data that passes all the checks still ends as not supported, since no curve is built on this
  // path.
  PutResult(input.Ptr(), nullptr, QORPartStatus::kNotSupported);
  return nullptr;
}
