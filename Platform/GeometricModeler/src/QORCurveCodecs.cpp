// Codecs of the curves, p-curves and points of the modeler in saved streams.
//
// 3D curve bytes:  kernel curve, parameter shift, limits, interpolated points.
// Edge curve:      limits, component count, then per component its curve's tag, piece limits,
//                  sense.
// P-curve bytes:   support surface's tag, kernel 2D curve, parameter shift, limits,
//                  interpolated 2D points.
// Point bytes:     cartesian: x y z; on a curve: the curve's tag and the parameter; on a
//                  surface: the surface's tag, u and v.
#include "QORHRXCodecTables.h"

#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORCurveKernel.h"
#include "QORCurveKinds.h"
#include "QOREdgeCurve.h"
#include "QOREllipse.h"
#include "QORHRXCodecSupport.h"
#include "QORLine.h"
#include "QORNurbsCurve.h"
#include "QOROffsetCurve.h"
#include "QORPCircle.h"
#include "QORPCurveEquation.h"
#include "QORPEllipse.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPSpline.h"
#include "QORPointOnCurve.h"
#include "QORPointOnSurface.h"
#include "QORSplineCurve.h"
#include "QORSurface.h"

#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Circle.hxx>
#include <Geom2d_Ellipse.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetCurve.hxx>

namespace {
// A new object of class T whose reader fills it; released when reading fails.
template <class T, class Fill>
QORIHRXObject* Make(QORHRXObjectReader& in, Fill&& fill) {
  // The holder owns the object while fill runs, so an exception thrown by a failed read releases
  // the half-filled object on the way out.
  QOR_var<T> object = QOR_var<T>::Adopt(new T);
  fill(*object);
  (void)in;
  T* made = object.Ptr();
  // The holder gives up its reference when this function returns. The extra one taken here keeps
  // the object alive and passes to the caller.
  made->AddRef();
  return made;
}

// Shared by the line, circle, ellipse, B-spline, spline and offset kinds. The four writes carry no
// labels that would let them be reordered, so ReadCurve has to take them in this same order. The
// downcast is unchecked: the table must pair this function only with kinds derived from QORCurve.
void WriteCurve(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const QORCurveKernel* kernel = QORKernelOf(static_cast<const QORCurve*>(&object));
  out.WriteBytes(QOREncodeCurve(kernel->curve));
  out.WriteDouble(kernel->parameterShift);
  QORWriteLimits(out, kernel->limits);
  QORWritePoints(out, kernel->throughPoints);
}

// The kernel geometry a kind is built on (a file may not give a kind another kind's geometry).
template <class Geometry>
bool IsOf(const opencascade::handle<Standard_Transient>& geometry) {
  return !geometry.IsNull() && geometry->IsKind(STANDARD_TYPE(Geometry));
}

// T is the class created and Geometry the kernel class its curve must have. The NURBS and spline
// kinds both ask for Geom_BSplineCurve, so this check cannot tell them apart; only the kind code
// does.
template <class T, class Geometry>
QORIHRXObject* ReadCurve(QORHRXObjectReader& in) {
  return Make<T>(in, [&](T& curve) {
    QORCurveKernel* kernel = QORKernelOf(static_cast<const QORCurve*>(&curve));
    kernel->curve = QORDecodeCurve(in, in.ReadBytes("curve geometry"), "curve geometry");
    // Rejects a null curve as well as a wrong one: a circle record that holds a Geom_Line stops
    // here, before an object exists whose class and geometry disagree.
    if (!IsOf<Geometry>(kernel->curve))
      in.Fail("curve without geometry of its kind", curve.IsA());
    kernel->parameterShift = in.ReadDouble("parameter shift");
    kernel->limits = QORReadLimits(in);
    kernel->throughPoints = QORReadPoints(in);
  });
}

// The count precedes the components because the reader needs it to know where the list ends. Each
// component's curve goes out as a reference, not as geometry, so its own bytes belong to that
// curve's record.
void WriteEdgeCurve(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const QOREdgeCurveKernel* kernel = QORKernelOf(static_cast<const QOREdgeCurve*>(&object));
  QORWriteLimits(out, kernel->limits);
  out.WriteLong(static_cast<long>(kernel->GetComponents().size()));
  for (const QOREdgeCurveComponent& component : kernel->GetComponents()) {
    out.WriteReference(component.curve);
    QORWriteLimits(out, component.piece);
    out.WriteLong(component.sense);
  }
}

// Reads into local variables and fills the kernel only after the last component has passed its
// checks.
QORIHRXObject* ReadEdgeCurve(QORHRXObjectReader& in) {
  return Make<QOREdgeCurveHRX>(in, [&](QOREdgeCurveHRX& curve) {
    QOREdgeCurveKernel* kernel = QORKernelOf(static_cast<const QOREdgeCurve*>(&curve));
    QORCrvLimits limits = QORReadLimits(in);
    long count = QORReadCount(in, "component count", 5 * 4);
    std::vector<QOREdgeCurveComponent> components;
    for (long i = 0; i < count; ++i) {
      QOREdgeCurveComponent component;
      // The typed holder stays null when the referenced object is not a curve, which the next test
      // turns into a failure. The code after it relies on Fail not returning.
      QOR_var<QORCurve> piece(in.ReadReference("component curve"));
      if (piece.IsNull())
        in.Fail("component is not a curve", "edge curve");
      component.curve = piece.Ptr();
      component.piece = QORReadLimits(in);
      // The bounds let through -1, 0 and 1; the test below then removes 0, leaving only the two
      // real directions.
      component.sense = static_cast<int>(in.ReadBoundedLong("component sense", -1, 1));
      if (component.sense == 0)
        in.Fail("component sense is 0", "edge curve");
      components.push_back(component);
    }
    kernel->SetComponents(components);
    // Set after SetComponents so that the limits read from the stream are the ones that stand,
    // whatever that call does to them.
    kernel->limits = limits;
  });
}

// Unlike a 3D curve, a p-curve starts with its support surface, since its 2D geometry and points
// have meaning only in that surface's parameters. ReadPCurve depends on this order.
void WritePCurve(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const QORPCurveKernel* kernel = QORKernelOf(static_cast<const QORPCurve*>(&object));
  out.WriteReference(kernel->GetSupport());
  out.WriteBytes(QOREncodeCurve2d(kernel->curve2d));
  out.WriteDouble(kernel->parameterShift);
  QORWriteLimits(out, kernel->limits);
  QORWritePoints2d(out, kernel->throughPoints2d);
}

// Works as ReadCurve does, but also demands a support. For the equation kind Geometry is the base
// class Geom2d_Curve, so any 2D curve that is not null passes the check.
template <class T, class Geometry>
QORIHRXObject* ReadPCurve(QORHRXObjectReader& in) {
  return Make<T>(in, [&](T& curve) {
    QORPCurveKernel* kernel = QORKernelOf(static_cast<const QORPCurve*>(&curve));
    QOR_var<QORSurface> support(in.ReadReference("p-curve support"));
    if (support.IsNull())
      in.Fail("support is not a surface", "p-curve");
    kernel->SetSupport(support.Ptr());
    kernel->curve2d = QORDecodeCurve2d(in, in.ReadBytes("p-curve geometry"), "p-curve geometry");
    if (!IsOf<Geometry>(kernel->curve2d))
      in.Fail("p-curve without geometry of its kind", curve.IsA());
    kernel->parameterShift = in.ReadDouble("parameter shift");
    kernel->limits = QORReadLimits(in);
    kernel->throughPoints2d = QORReadPoints2d(in);
  });
}

void WriteCartesianPoint(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const QORPointKernel* kernel = QORKernelOf(static_cast<const QORPoint*>(&object));
  out.WriteDouble(kernel->point.X());
  out.WriteDouble(kernel->point.Y());
  out.WriteDouble(kernel->point.Z());
}

QORIHRXObject* ReadCartesianPoint(QORHRXObjectReader& in) {
  return Make<QORCartesianPointHRX>(in, [&](QORCartesianPointHRX& point) {
    QORPointKernel* kernel = QORKernelOf(static_cast<const QORPoint*>(&point));
    // Declarators of one declaration are initialized from left to right, so x, y and z are read as
    // they were written. Placing the three reads directly in the SetCoord call would leave their
    // order to the compiler.
    double x = in.ReadDouble("x"), y = in.ReadDouble("y"), z = in.ReadDouble("z");
    kernel->point.SetCoord(x, y, z);
  });
}

// Only the curve and the parameter are saved. The kernel's coordinates are not, so a change to
// this record must not assume that they come back on reading.
void WritePointOnCurve(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const QORPointKernel* kernel = QORKernelOf(static_cast<const QORPoint*>(&object));
  out.WriteReference(kernel->GetCurve());
  out.WriteDouble(kernel->parameter);
}

// A reference to anything but a curve fails the read, so a point that loads has its curve set
// before its parameter.
QORIHRXObject* ReadPointOnCurve(QORHRXObjectReader& in) {
  return Make<QORPointOnCurveHRX>(in, [&](QORPointOnCurveHRX& point) {
    QORPointKernel* kernel = QORKernelOf(static_cast<const QORPoint*>(&point));
    QOR_var<QORCurve> curve(in.ReadReference("point's curve"));
    if (curve.IsNull())
      in.Fail("not a curve", "point on curve");
    kernel->SetCurve(curve.Ptr());
    kernel->parameter = in.ReadDouble("parameter");
  });
}

// Writes u before v. Both are plain doubles, so swapping them on one side only would load without
// an error and move the point.
void WritePointOnSurface(const QORIHRXObject& object, QORHRXObjectWriter& out) {
  const QORPointKernel* kernel = QORKernelOf(static_cast<const QORPoint*>(&object));
  out.WriteReference(kernel->GetSurface());
  out.WriteDouble(kernel->u);
  out.WriteDouble(kernel->v);
}

QORIHRXObject* ReadPointOnSurface(QORHRXObjectReader& in) {
  return Make<QORPointOnSurfaceHRX>(in, [&](QORPointOnSurfaceHRX& point) {
    QORPointKernel* kernel = QORKernelOf(static_cast<const QORPoint*>(&point));
    QOR_var<QORSurface> surface(in.ReadReference("point's surface"));
    if (surface.IsNull())
      in.Fail("not a surface", "point on surface");
    kernel->SetSurface(surface.Ptr());
    kernel->u = in.ReadDouble("u");
    kernel->v = in.ReadDouble("v");
  });
}

// Each row joins a kind code and class name to a writer and a reader. The two must agree on byte
// order, and the class must fit the writer's unchecked cast. A new kind needs a row here, with the
// kernel class its geometry has to be.
const QORHRXKindCodec kCurveCodecs[] = {
    {QORKindLine, "QORLineHRX", &WriteCurve, &ReadCurve<QORLineHRX, Geom_Line>},
    {QORKindCircle, "QORCircleHRX", &WriteCurve, &ReadCurve<QORCircleHRX, Geom_Circle>},
    {QORKindEllipse, "QOREllipseHRX", &WriteCurve, &ReadCurve<QOREllipseHRX, Geom_Ellipse>},
    {QORKindNurbsCurve, "QORNurbsCurveHRX", &WriteCurve,
     &ReadCurve<QORNurbsCurveHRX, Geom_BSplineCurve>},
    {QORKindSplineCurve, "QORSplineCurveHRX", &WriteCurve,
     &ReadCurve<QORSplineCurveHRX, Geom_BSplineCurve>},
    {QORKindEdgeCurve, "QOREdgeCurveHRX", &WriteEdgeCurve, &ReadEdgeCurve},
    {QORKindOffsetCurve, "QOROffsetCurveHRX", &WriteCurve,
     &ReadCurve<QOROffsetCurveHRX, Geom_OffsetCurve>},
    {QORKindPLine, "QORPLineHRX", &WritePCurve, &ReadPCurve<QORPLineHRX, Geom2d_Line>},
    {QORKindPCircle, "QORPCircleHRX", &WritePCurve, &ReadPCurve<QORPCircleHRX, Geom2d_Circle>},
    {QORKindPEllipse, "QORPEllipseHRX", &WritePCurve, &ReadPCurve<QORPEllipseHRX, Geom2d_Ellipse>},
    {QORKindPNurbs, "QORPNurbsHRX", &WritePCurve, &ReadPCurve<QORPNurbsHRX, Geom2d_BSplineCurve>},
    {QORKindPSpline, "QORPSplineHRX", &WritePCurve,
     &ReadPCurve<QORPSplineHRX, Geom2d_BSplineCurve>},
    {QORKindPCurveEquation, "QORPCurveEquationHRX", &WritePCurve,
     &ReadPCurve<QORPCurveEquationHRX, Geom2d_Curve>},
    {QORKindCartesianPoint, "QORCartesianPointHRX", &WriteCartesianPoint, &ReadCartesianPoint},
    {QORKindPointOnCurve, "QORPointOnCurveHRX", &WritePointOnCurve, &ReadPointOnCurve},
    {QORKindPointOnSurface, "QORPointOnSurfaceHRX", &WritePointOnSurface, &ReadPointOnSurface},
};
} // namespace

QORHRXCodecTable QORCurveCodecTable() {
  // The count follows from the array, 16 rows at present, so adding a row needs no change here.
  // The array has static lifetime, which keeps the returned pointer valid.
  return {kCurveCodecs, sizeof kCurveCodecs / sizeof kCurveCodecs[0]};
}
