// Private helpers of the topology family: modeler geometry made from a cell's kernel geometry.
#include "QORTopologyGeometry.h"

#include "QORCircle.h"
#include "QORCone.h"
#include "QORCrvLimits.h"
#include "QORCylinder.h"
#include "QOREllipse.h"
#include "QORGeoFactory.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORNurbsCurve.h"
#include "QORPCurve.h"
#include "QORPLine.h"
#include "QORPNurbs.h"
#include "QORPlane.h"
#include "QORRevolutionSurface.h"
#include "QORSphere.h"
#include "QORSurParam.h"
#include "QORSurface.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORTabulatedCylinder.h"
#include "QORTorus.h"

#include <Geom2dConvert.hxx>
#include <Geom2dConvert_ApproxCurve.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomConvert.hxx>
#include <GeomConvert_ApproxCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>
#include <Geom_Circle.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_OffsetSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Failure.hxx>

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

namespace QORTopologyGeometry {

namespace {

// Bounds of the approximation used for the kinds without an exact B-spline form.
constexpr int kApproxMaxSegments = 100;
constexpr int kApproxMaxDegree = 9;

QORMathPoint ToMath(const gp_Pnt& p) { return QORMathPoint(p.X(), p.Y(), p.Z()); }
QORMathVector ToMath(const gp_Dir& d) { return QORMathVector(d.X(), d.Y(), d.Z()); }

QORMathPlane PlaneOf(const gp_Ax2& frame) {
  return QORMathPlane(ToMath(frame.Location()), ToMath(frame.XDirection()),
                      ToMath(frame.YDirection()));
}

template <class TheBSpline>
QORKnotVector KnotVectorOf(const TheBSpline& bspline) {
  const int count = bspline.NbKnots();
  std::vector<double> knots(static_cast<std::size_t>(count));
  std::vector<int> multiplicities(static_cast<std::size_t>(count));
  for (int i = 1; i <= count; ++i) {
    knots[static_cast<std::size_t>(i - 1)] = bspline.Knot(i);
    multiplicities[static_cast<std::size_t>(i - 1)] = bspline.Multiplicity(i);
  }
  return QORKnotVector(bspline.Degree(), bspline.IsPeriodic() == Standard_True, count, knots.data(),
                       multiplicities.data());
}

template <class TheBSpline>
std::vector<double> WeightsOf(const TheBSpline& bspline) {
  std::vector<double> weights;
  if (!bspline.IsRational())
    return weights;
  for (int i = 1; i <= bspline.NbPoles(); ++i)
    weights.push_back(bspline.Weight(i));
  return weights;
}

QORCurve* MakeNurbs(QORGeoFactory& container, const Geom_BSplineCurve& bspline) {
  std::vector<QORMathPoint> poles;
  for (int i = 1; i <= bspline.NbPoles(); ++i)
    poles.push_back(ToMath(bspline.Pole(i)));
  const std::vector<double> weights = WeightsOf(bspline);
  return container.CreateNurbsCurve(KnotVectorOf(bspline), poles.data(),
                                    weights.empty() ? nullptr : weights.data(),
                                    static_cast<int>(poles.size()));
}

Handle(Geom_BSplineCurve)
    ConvertPiece(const Handle(Geom_Curve) & curve, double first, double last, double tolerance) {
  Handle(Geom_TrimmedCurve) piece = new Geom_TrimmedCurve(curve, first, last);
  try {
    return GeomConvert::CurveToBSplineCurve(piece);
  } catch (const Standard_Failure&) {
    // Offset curves and the like have no exact B-spline form.
  }
  GeomConvert_ApproxCurve approx(piece, tolerance, GeomAbs_C2, kApproxMaxSegments,
                                 kApproxMaxDegree);
  return approx.HasResult() ? approx.Curve() : Handle(Geom_BSplineCurve)();
}

Handle(Geom2d_BSplineCurve)
    ConvertPiece2d(const Handle(Geom2d_Curve) & curve, double first, double last) {
  Handle(Geom2d_TrimmedCurve) piece = new Geom2d_TrimmedCurve(curve, first, last);
  try {
    return Geom2dConvert::CurveToBSplineCurve(piece);
  } catch (const Standard_Failure&) {
    // As in 3D: offset curves are approximated.
  }
  Geom2dConvert_ApproxCurve approx(piece, Precision::Approximation(), GeomAbs_C2,
                                   kApproxMaxSegments, kApproxMaxDegree);
  return approx.HasResult() ? approx.Curve() : Handle(Geom2d_BSplineCurve)();
}

template <class TheHandle>
TheHandle StripTrims(TheHandle curve) {
  using Trimmed = std::conditional_t<std::is_same_v<TheHandle, Handle(Geom_Curve)>,
                                     Geom_TrimmedCurve, Geom2d_TrimmedCurve>;
  while (!curve.IsNull() && curve->IsKind(STANDARD_TYPE(Trimmed)))
    curve = Handle(Trimmed)::DownCast(curve)->BasisCurve();
  return curve;
}

QORMathAxis AxisOf(const gp_Ax3& frame) {
  return QORMathAxis(ToMath(frame.Location()), ToMath(frame.XDirection()),
                     ToMath(frame.YDirection()), ToMath(frame.Direction()));
}

// A finite interval for a creation: the face's, cut to the model size; the fallback when the
// face's is empty or unbounded on both sides.
void Interval(double low, double high, double modelSize, double fallbackLow, double fallbackHigh,
              double& first, double& last) {
  first = std::max(low, -modelSize);
  last = std::min(high, modelSize);
  if (!(first < last)) {
    first = fallbackLow;
    last = fallbackHigh;
  }
}

// Whether made's modeler points at the (u, v) its kernel map gives for the kernel parameters of
// surface are surface's points there: then a face's kernel box maps through made's map. Samples
// the middle and near the corners of the face's box.
bool SharesParameters(const QORSurface& made, const Geom_Surface& surface, double uMin, double uMax,
                      double vMin, double vMax, double tolerance) {
  const QORSurfaceKernel* map = QORKernelOf(&made);
  if (!map)
    return false;
  const double ratios[][2] = {{0.5, 0.5}, {0.1, 0.2}, {0.9, 0.8}, {0.2, 0.9}};
  for (const auto& ratio : ratios) {
    const double uK = uMin + ratio[0] * (uMax - uMin), vK = vMin + ratio[1] * (vMax - vMin);
    double u = 0.0, v = 0.0;
    map->FromKernel(uK, vK, u, v);
    const QORMathPoint p = made.EvalPoint(QORSurParam(u, v));
    const gp_Pnt q = surface.Value(uK, vK);
    if (!(p.DistanceTo(ToMath(q)) <= tolerance))
      return false;
  }
  return true;
}

QORSurface* MakeOfMatchingKind(QORGeoFactory& container, const Handle(Geom_Surface) & surface,
                               double uMin, double uMax, double vMin, double vMax) {
  const double modelSize = container.GetModelSize();
  const double turn = 2.0 * M_PI;
  double u0 = 0.0, u1 = 0.0, v0 = 0.0, v1 = 0.0;
  if (auto plane = Handle(Geom_Plane)::DownCast(surface)) {
    const gp_Ax3 frame = plane->Position();
    return container.CreatePlane(QORMathPlane(ToMath(frame.Location()), ToMath(frame.XDirection()),
                                              ToMath(frame.YDirection())));
  }
  if (auto cylinder = Handle(Geom_CylindricalSurface)::DownCast(surface)) {
    Interval(uMin, uMax, turn, 0.0, turn, u0, u1);
    Interval(vMin, vMax, modelSize, -modelSize, modelSize, v0, v1);
    return container.CreateCylinder(AxisOf(cylinder->Position()), cylinder->Radius(), v0, v1, u0,
                                    u1);
  }
  if (auto sphere = Handle(Geom_SphericalSurface)::DownCast(surface)) {
    Interval(uMin, uMax, turn, 0.0, turn, u0, u1);
    Interval(vMin, vMax, M_PI / 2, -M_PI / 2, M_PI / 2, v0, v1);
    return container.CreateSphere(AxisOf(sphere->Position()), sphere->Radius(), u0, u1, v0, v1);
  }
  if (auto torus = Handle(Geom_ToroidalSurface)::DownCast(surface)) {
    Interval(uMin, uMax, turn, 0.0, turn, u0, u1);
    Interval(vMin, vMax, turn, 0.0, turn, v0, v1);
    return container.CreateTorus(AxisOf(torus->Position()), torus->MajorRadius(), u0, u1,
                                 torus->MinorRadius(), v0, v1);
  }
  if (auto cone = Handle(Geom_ConicalSurface)::DownCast(surface)) {
    Interval(uMin, uMax, turn, 0.0, turn, u0, u1);
    Interval(vMin, vMax, modelSize, -modelSize, modelSize, v0, v1);
    // The rule angle is measured from the plane normal to the axis.
    return container.CreateCone(AxisOf(cone->Position()), cone->RefRadius(),
                                M_PI / 2 - cone->SemiAngle(), u0, u1, v0, v1);
  }
  if (surface->IsKind(STANDARD_TYPE(Geom_BSplineSurface)))
    return QORCreateSurfaceOnKernel(&container, QORKindNurbsSurface, surface);
  if (surface->IsKind(STANDARD_TYPE(Geom_OffsetSurface)))
    return QORCreateSurfaceOnKernel(&container, QORKindOffsetSurface, surface);
  if (auto revolution = Handle(Geom_SurfaceOfRevolution)::DownCast(surface)) {
    Handle(Geom_Curve) profile = revolution->BasisCurve();
    Interval(vMin, vMax, modelSize, profile->FirstParameter(), profile->LastParameter(), v0, v1);
    QORCurve* curve = MakeCurve(container, profile, v0, v1);
    if (!curve)
      return nullptr;
    const gp_Ax1 axis = revolution->Axis();
    Interval(uMin, uMax, turn, 0.0, turn, u0, u1);
    // The axis system's third direction is the axis; angle 0 is the profile whatever X is.
    QORSurface* made = container.CreateRevolutionSurface(
        curve, AxisOf(gp_Ax3(axis.Location(), axis.Direction())), u0, u1);
    // The surface holds its profile, which stays in the container with it.
    if (!made)
      container.Remove(curve);
    return made;
  }
  if (auto extrusion = Handle(Geom_SurfaceOfLinearExtrusion)::DownCast(surface)) {
    Handle(Geom_Curve) directrix = extrusion->BasisCurve();
    Interval(uMin, uMax, modelSize, directrix->FirstParameter(), directrix->LastParameter(), u0,
             u1);
    QORCurve* curve = MakeCurve(container, directrix, u0, u1);
    if (!curve)
      return nullptr;
    Interval(vMin, vMax, modelSize, -modelSize, modelSize, v0, v1);
    QORSurface* made =
        container.CreateTabulatedCylinder(curve, ToMath(extrusion->Direction()), v0, v1);
    if (!made)
      container.Remove(curve);
    return made;
  }
  return nullptr;
}

} // namespace

QORCurve* MakeCurve(QORGeoFactory& container, const Handle(Geom_Curve) & curve, double first,
                    double last) {
  if (curve.IsNull())
    return nullptr;
  // A trimmed curve has its basis's parameter: the piece is given by first and last.
  const Handle(Geom_Curve) basis = StripTrims(curve);
  QORCurve* made = nullptr;
  double start = first, end = last;
  if (auto line = Handle(Geom_Line)::DownCast(basis)) {
    const gp_Lin lin = line->Lin();
    made = container.CreateLine(ToMath(lin.Location()), ToMath(lin.Direction()));
  } else if (auto circle = Handle(Geom_Circle)::DownCast(basis)) {
    made = container.CreateCircle(circle->Radius(), PlaneOf(circle->Position()));
  } else if (auto ellipse = Handle(Geom_Ellipse)::DownCast(basis)) {
    made = container.CreateEllipse(ellipse->MajorRadius(), ellipse->MinorRadius(),
                                   PlaneOf(ellipse->Position()));
  } else if (auto bspline = Handle(Geom_BSplineCurve)::DownCast(basis)) {
    made = MakeNurbs(container, *bspline);
  } else {
    Handle(Geom_BSplineCurve) converted =
        ConvertPiece(basis, first, last, container.GetResolution());
    if (converted.IsNull())
      return nullptr;
    made = MakeNurbs(container, *converted);
    start = converted->FirstParameter();
    end = converted->LastParameter();
  }
  if (!made)
    return nullptr;
  if (!made->SetLimits(QORCrvLimits(start, end))) {
    container.Remove(made);
    return nullptr;
  }
  return made;
}

QORPCurve* MakePCurve(QORGeoFactory& container, QORSurface* support,
                      const Handle(Geom2d_Curve) & curve2d, double first, double last) {
  const QORSurfaceKernel* surface = QORKernelOf(support);
  if (!surface || curve2d.IsNull())
    return nullptr;
  auto toModeler = [&](const gp_Pnt2d& p) {
    double u = 0.0, v = 0.0;
    surface->FromKernel(p.X(), p.Y(), u, v);
    return QORMathPoint2D(u, v);
  };
  const Handle(Geom2d_Curve) basis = StripTrims(curve2d);
  if (basis->IsKind(STANDARD_TYPE(Geom2d_Line))) {
    const QORMathPoint2D a = toModeler(curve2d->Value(first)), b = toModeler(curve2d->Value(last));
    // A p-line refuses ends closer than the resolution (a pole's degenerated edge may be that
    // short in (u, v)); the p-NURBS below takes it.
    if (QORPCurve* line = container.CreatePLine(QORSurParam(a.GetU(), a.GetV()),
                                                QORSurParam(b.GetU(), b.GetV()), support))
      return line;
  }
  Handle(Geom2d_BSplineCurve) converted = ConvertPiece2d(basis, first, last);
  if (converted.IsNull())
    return nullptr;
  // The map from the kernel's (u, v) to the modeler's is affine: moving the poles moves the
  // B-spline exactly, weights included.
  std::vector<QORMathPoint2D> poles;
  for (int i = 1; i <= converted->NbPoles(); ++i)
    poles.push_back(toModeler(converted->Pole(i)));
  const std::vector<double> weights = WeightsOf(*converted);
  return container.CreatePNurbs(KnotVectorOf(*converted), poles.data(),
                                weights.empty() ? nullptr : weights.data(),
                                static_cast<int>(poles.size()), support);
}

QORSurface* MakeSurface(QORGeoFactory& container, const Handle(Geom_Surface) & surface, double uMin,
                        double uMax, double vMin, double vMax) {
  if (surface.IsNull())
    return nullptr;
  // A trimmed surface has its basis's parameters: the face's box is the piece.
  Handle(Geom_Surface) basis = surface;
  while (auto trimmed = Handle(Geom_RectangularTrimmedSurface)::DownCast(basis))
    basis = trimmed->BasisSurface();
  // The modeler surface may be changed in place later (moved, limited): it never shares the
  // face's kernel geometry.
  basis = Handle(Geom_Surface)::DownCast(basis->Copy());
  // Sampling needs a finite box: an unbounded side is sampled near the origin.
  auto finite = [](double value, double fallback) {
    return std::isfinite(value) && std::fabs(value) < 1e6 ? value : fallback;
  };
  const double su0 = finite(uMin, 0.0), su1 = finite(uMax, su0 + 1.0);
  const double sv0 = finite(vMin, 0.0), sv1 = finite(vMax, sv0 + 1.0);
  QORSurface* made = MakeOfMatchingKind(container, basis, uMin, uMax, vMin, vMax);
  if (made && !SharesParameters(*made, *basis, su0, su1, sv0, sv1, container.GetResolution())) {
    // Its profile or directrix was made for it alone.
    std::vector<QORIHRXObject*> used;
    made->CollectUsedObjects(used);
    container.Remove(made);
    for (QORIHRXObject* object : used)
      container.Remove(object);
    made = nullptr;
  }
  if (!made)
    made = QORCreateSurfaceOnKernel(&container, QORKindForeignSurface, basis);
  return made;
}

} // namespace QORTopologyGeometry
