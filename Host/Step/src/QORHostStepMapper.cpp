// The mapping of one STEP model's instances to exchange-model elements.
#include "QORHostStepMapper.h"

#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCompositeCurve.h"
#include "QORExchangeModelCompositeCurveSegment.h"
#include "QORExchangeModelCone.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeModelHyperbola.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelOffsetCurve.h"
#include "QORExchangeModelOffsetSurface.h"
#include "QORExchangeModelParabola.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelPolyLine.h"
#include "QORExchangeModelSphere.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORExchangeModelTabulatedCylinder.h"
#include "QORExchangeModelTorus.h"
#include "QORHostCompositeChain.h"
#include "QORHostPCurveMaker.h"
#include "QORHostTranslation.h"
#include "QORMathConstants.h"

#include <Interface_Macros.hxx>
#include <StepGeom_Axis1Placement.hxx>
#include <StepGeom_Axis2Placement.hxx>
#include <StepGeom_Axis2Placement3d.hxx>
#include <StepGeom_BSplineCurveWithKnots.hxx>
#include <StepGeom_BSplineCurveWithKnotsAndRationalBSplineCurve.hxx>
#include <StepGeom_BSplineSurfaceWithKnots.hxx>
#include <StepGeom_BSplineSurfaceWithKnotsAndRationalBSplineSurface.hxx>
#include <StepGeom_BoundaryCurve.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_CartesianTransformationOperator3d.hxx>
#include <StepGeom_Circle.hxx>
#include <StepGeom_CompositeCurve.hxx>
#include <StepGeom_CompositeCurveSegment.hxx>
#include <StepGeom_ConicalSurface.hxx>
#include <StepGeom_CurveBoundedSurface.hxx>
#include <StepGeom_CylindricalSurface.hxx>
#include <StepGeom_Direction.hxx>
#include <StepGeom_Ellipse.hxx>
#include <StepGeom_HArray1OfSurfaceBoundary.hxx>
#include <StepGeom_Hyperbola.hxx>
#include <StepGeom_Line.hxx>
#include <StepGeom_OffsetCurve3d.hxx>
#include <StepGeom_OffsetSurface.hxx>
#include <StepGeom_Parabola.hxx>
#include <StepGeom_Plane.hxx>
#include <StepGeom_Polyline.hxx>
#include <StepGeom_RationalBSplineCurve.hxx>
#include <StepGeom_RationalBSplineSurface.hxx>
#include <StepGeom_SphericalSurface.hxx>
#include <StepGeom_SurfaceBoundary.hxx>
#include <StepGeom_SurfaceCurve.hxx>
#include <StepGeom_SurfaceOfLinearExtrusion.hxx>
#include <StepGeom_SurfaceOfRevolution.hxx>
#include <StepGeom_ToroidalSurface.hxx>
#include <StepGeom_TrimmedCurve.hxx>
#include <StepGeom_TrimmingSelect.hxx>
#include <StepGeom_Vector.hxx>
#include <StepRepr_RepresentationItem.hxx>
#include <StepShape_AdvancedFace.hxx>
#include <StepShape_BrepWithVoids.hxx>
#include <StepShape_ClosedShell.hxx>
#include <StepShape_ConnectedFaceSet.hxx>
#include <StepShape_EdgeCurve.hxx>
#include <StepShape_EdgeLoop.hxx>
#include <StepShape_FaceBound.hxx>
#include <StepShape_FaceOuterBound.hxx>
#include <StepShape_FaceSurface.hxx>
#include <StepShape_ManifoldSolidBrep.hxx>
#include <StepShape_OrientedClosedShell.hxx>
#include <StepShape_OrientedEdge.hxx>
#include <StepShape_OrientedFace.hxx>
#include <StepShape_VertexPoint.hxx>
#include <TColStd_HArray1OfInteger.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColStd_HArray2OfReal.hxx>
#include <TCollection_HAsciiString.hxx>

#include <cctype>
#include <cmath>

namespace {
// Throwing abandons the element being made at whatever depth the mapping has reached, and the
// Visit guards still open are released as the stack unwinds. Reasons that start with "unsupported:
// " are kept for kinds no branch here maps; the others name data that cannot be used. The noreturn
// mark lets MakeCurve and MakeSurface end in a call of this function without returning a value.
[[noreturn]] void Fail(const std::string& reason) { throw QORHostStepInvalid{reason}; }

// The knots written out with their multiplicities; throws on counts that disagree.
std::vector<double> Expand(const Handle(TColStd_HArray1OfReal) & knots,
                           const Handle(TColStd_HArray1OfInteger) & multiplicities) {
  // The counts must agree before the loop starts, because it walks the knots and reads one
  // multiplicity for each of them.
  if (knots.IsNull() || multiplicities.IsNull() || knots->Length() != multiplicities->Length())
    Fail("knot and multiplicity counts that disagree");
  // Knots {0, 1} with multiplicities {4, 4} become {0, 0, 0, 0, 1, 1, 1, 1}. Those eight values
  // are what a cubic with four poles needs, since 4 + 3 + 1 = 8; the callers check that sum
  // themselves.
  std::vector<double> expanded;
  for (int i = knots->Lower(); i <= knots->Upper(); ++i) {
    // The two arrays may start at different lower bounds, so the multiplicity is found by its
    // offset from the start and not by the knot's own index.
    const int m = multiplicities->Value(multiplicities->Lower() + (i - knots->Lower()));
    // The count goes straight into insert as a size, where a negative value would turn into a huge
    // one. The upper bound also limits how much memory a corrupt count can ask for.
    if (m < 1 || m > 64)
      Fail("a knot multiplicity out of range");
    expanded.insert(expanded.end(), m, knots->Value(i));
  }
  return expanded;
}

// Kinds of curves whose parameter is an angle (trimming values are in the file's angle unit) or
// a length along a line's vector.
double TrimScale(const Handle(StepGeom_Curve) & basis, double length, double angle) {
  // The ellipse takes the same factor as the circle; where its frame was turned as well,
  // TrimOffset supplies the shift, which is added after this scaling.
  if (basis->IsKind(STANDARD_TYPE(StepGeom_Circle)) ||
      basis->IsKind(STANDARD_TYPE(StepGeom_Ellipse)))
    return angle;
  // The file's line runs as point + u * vector, while the exchange line has a unit direction and
  // measures length. With inches (25.4) and a vector of magnitude 2, u = 3 becomes 3 * 2 * 25.4 =
  // 152.4 mm.
  if (Handle(StepGeom_Line) line = Handle(StepGeom_Line)::DownCast(basis))
    return line->Dir().IsNull() ? length : length * line->Dir()->Magnitude();
  // A parabola's file parameter t gives C + f (t^2 x + 2 t y); the exchange parameter is the
  // coordinate along y, 2 f t.
  if (Handle(StepGeom_Parabola) parabola = Handle(StepGeom_Parabola)::DownCast(basis))
    return 2.0 * parabola->FocalDist() * length;
  // For the remaining kinds the file's parameter is used as it stands. A B-spline, for example,
  // keeps its knots unscaled in MakeBSpline, so its trimming values must stay unscaled too.
  return 1.0;
}

// What to add to a scaled trimming parameter: an ellipse whose second semi-axis is the longer
// is handed turned a quarter (its major axis first), so its angles are a quarter less.
double TrimOffset(const Handle(StepGeom_Curve) & basis) {
  // The comparison must match the one in MakeCurve that turns the frame, or the trimming would be
  // shifted on an ellipse that was not turned. With semi-axes 2 and 5, the file's 90 degrees is
  // the end of the longer axis; it becomes pi/2 - pi/2 = 0, the start of the turned ellipse.
  Handle(StepGeom_Ellipse) ellipse = Handle(StepGeom_Ellipse)::DownCast(basis);
  if (!ellipse.IsNull() && ellipse->SemiAxis1() < ellipse->SemiAxis2())
    return -QORPIBY2;
  return 0.0;
}

} // namespace

// The curve parameter of a point on the curve: analytic for the unbounded kinds (whose range a
// search could not cover), the curve's projection otherwise.
bool QORHostStepParameterOf(const QORExchangeModelCurve& curve, const QORMathPoint& point,
                            double& t) {
  // Gives false when no usable parameter is found, in which case t must not be read. The point
  // need not lie on the curve: for a line the dot product gives the foot of the perpendicular, and
  // because the direction is of unit length that is a distance from the origin.
  if (auto* line = dynamic_cast<const QORExchangeModelLine*>(&curve)) {
    t = (point - line->Origin()) * line->Direction();
    return std::isfinite(t);
  }
  if (auto* hyperbola = dynamic_cast<const QORExchangeModelHyperbola*>(&curve)) {
    QORMathVector d[2];
    if (!hyperbola->Evaluate(0.0, 0, d))
      return false;
    // The offset is taken from the centre of the frame and not from the vertex, so that its Y part
    // is b sinh t by itself.
    const QORMathVector offset = point - hyperbola->Frame().origin;
    QORMathVector at1[2];
    hyperbola->Evaluate(1.0, 0, at1);
    // b sinh t along Y: b from the point at t = 1.
    const QORMathVector y = hyperbola->Frame().y;
    // Subtracting the point at t = 0 removes the centre, and the dot product with Y drops what is
    // left along X. With b = 3 the difference along Y is 3 * 1.1752 = 3.5256, which divided by
    // sinh 1 gives 3 back. A point 6 along Y then has t = asinh(6 / 3) = 1.4436.
    const double b = (at1[0] - d[0]) * y / std::sinh(1.0);
    // Written as a negated comparison so that a NaN is refused together with zero, before the
    // division by b.
    if (!(std::fabs(b) > 0.0))
      return false;
    t = std::asinh((offset * y) / b);
    return std::isfinite(t);
  }
  if (auto* parabola = dynamic_cast<const QORExchangeModelParabola*>(&curve)) {
    // The exchange parameter is itself the coordinate along Y, so the X part of the point plays no
    // role and no root has to be taken.
    t = (point - parabola->Frame().origin) * parabola->Frame().y;
    return std::isfinite(t);
  }
  return curve.Project(point, t);
}

namespace {
// The transition code of a composite segment for the importer: 0 where the segment does not
// continue into the next one, else 1 (position), 2 (tangent) or 3 (curvature).
int TransitionOf(StepGeom_TransitionCode code) {
  // The codes rise with the smoothness of the joint. The default takes in the discontinuous code
  // and a value outside the enumeration, and both read as a break in the chain.
  switch (code) {
  case StepGeom_tcContinuous:
    return 1;
  case StepGeom_tcContSameGradient:
    return 2;
  case StepGeom_tcContSameGradientSameCurvature:
    return 3;
  default:
    return 0;
  }
}

// The period of a closed curve kind, 0 for the others.
double PeriodOf(const QORExchangeModelCurve& curve) {
  // The trimming code adds this period to make an arc's end follow its start. A B-spline gives 0
  // even when its ends meet, so its range is not wrapped.
  if (dynamic_cast<const QORExchangeModelCircle*>(&curve) ||
      dynamic_cast<const QORExchangeModelEllipse*>(&curve))
    return QOR2PI;
  return 0.0;
}
} // namespace

// The length factor brings the file's lengths to the translation's unit. The angle factor brings
// its angles to radians and is used for cone half angles and for parameter trimmings of circles
// and ellipses. Directions, knots and weights take neither.
QORHostStepMapper::QORHostStepMapper(const Handle(StepData_StepModel) & model,
                                     QORHostTranslation& translation, double lengthFactor,
                                     double angleFactor)
    : _model(model), _translation(translation), _length(lengthFactor), _angle(angleFactor) {}

// Builds the file's spelling from the kernel's class name: the package prefix up to the first
// underscore goes, then capitals inside the name start a new word. StepGeom_CartesianPoint is cut
// to CartesianPoint and written CARTESIAN_POINT. A null instance gives an empty string.
std::string QORHostStepMapper::TypeName(const Handle(Standard_Transient) & instance) {
  if (instance.IsNull())
    return std::string();
  std::string name = instance->DynamicType()->Name();
  const std::size_t underscore = name.find('_');
  if (underscore != std::string::npos)
    name = name.substr(underscore + 1);
  // Complex instances the kernel names after their parts: the part the file counts by.
  if (name.find("AndRationalBSpline") != std::string::npos)
    name = name.find("Surface") != std::string::npos ? "RationalBSplineSurface"
                                                     : "RationalBSplineCurve";
  std::string written;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    const bool upper = std::isupper(static_cast<unsigned char>(c)) != 0;
    // "BSpline" is one word of the file's names ("B_SPLINE"); other capitals start words.
    if (upper && i > 0 &&
        !(name[i - 1] == 'B' && c == 'S' && i >= 1 &&
          (i < 2 || !std::isupper(static_cast<unsigned char>(name[i - 2])))))
      written += '_';
    written += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  return written;
}

// A null instance gives a default identity and not an error, so a caller that needs the instance
// has to test it separately. The name is filled in for representation items with a non-empty name;
// otherwise it keeps its default.
QORHostEntity QORHostStepMapper::EntityOf(const Handle(Standard_Transient) & instance) const {
  QORHostEntity identity;
  if (instance.IsNull())
    return identity;
  identity.number = _model->IdentLabel(instance);
  identity.type = TypeName(instance);
  identity.reference = "#" + std::to_string(identity.number);
  if (Handle(StepRepr_RepresentationItem) item =
          Handle(StepRepr_RepresentationItem)::DownCast(instance))
    if (!item->Name().IsNull() && item->Name()->Length() > 0)
      identity.name = item->Name()->ToCString();
  return identity;
}

// Guards one instance for as long as the object lives: its number stands in _visiting while what
// it refers to is being mapped, so a reference leading back to it is found before the recursion
// runs on without end.
QORHostStepMapper::Visit::Visit(QORHostStepMapper& owner,
                                const Handle(Standard_Transient) & instance)
    : mapper(owner), number(instance.IsNull() ? 0 : owner._model->IdentLabel(instance)) {
  // The null test has to sit in the body, because the number is set in the initialiser list; that
  // list therefore uses 0 for null and does not look the instance up.
  if (instance.IsNull())
    Fail("a reference to a missing instance");
  // When this throws, the object was never fully constructed and its destructor does not run. That
  // is right: the number in the set belongs to the outer Visit, which is still open and removes it
  // itself.
  if (!mapper._visiting.insert(number).second)
    Fail("a cycle of references through #" + std::to_string(number));
  // Unlike _visiting, this set keeps the number after the visit ends, so it gathers the instances
  // the mapping has reached.
  mapper._used.insert(number);
}

// Taking the number out again lets an instance be used many times side by side. Only a use nested
// inside itself counts as a cycle.
QORHostStepMapper::Visit::~Visit() { mapper._visiting.erase(number); }

void QORHostStepMapper::Colour(const Handle(Standard_Transient) & instance,
                               QORExchangeModelElement& element) const {
  // Colours are looked up by the address of the instance, so they belong to that very instance and
  // are not inherited from what refers to it. Without an entry the element is left as it is.
  auto found = _colours.find(instance.get());
  if (found != _colours.end())
    element.SetColor(found->second[0], found->second[1], found->second[2]);
}

// Two coordinates are accepted and put on z = 0. The finite test comes before the unit conversion,
// so a NaN or an infinity is refused here, with a clear reason, and does not reach the geometry.
QORMathPoint QORHostStepMapper::Point(const Handle(StepGeom_CartesianPoint) & point) const {
  if (point.IsNull())
    Fail("a reference to a missing point");
  const int count = point->NbCoordinates();
  if (count < 2 || count > 3)
    Fail("a point that is not 2D or 3D");
  const double x = point->CoordinatesValue(1), y = point->CoordinatesValue(2);
  const double z = count == 3 ? point->CoordinatesValue(3) : 0.0;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
    Fail("a coordinate that is not finite");
  return QORMathPoint(Length(x), Length(y), Length(z));
}

// Gives a unit vector and applies no length factor, since ratios have no unit: (3, 4) has the norm
// 5 and becomes (0.6, 0.8, 0).
QORMathVector QORHostStepMapper::Direction(const Handle(StepGeom_Direction) & direction) const {
  if (direction.IsNull())
    Fail("a reference to a missing direction");
  const int count = direction->NbDirectionRatios();
  if (count < 2 || count > 3)
    Fail("a direction that is not 2D or 3D");
  const QORMathVector v(direction->DirectionRatiosValue(1), direction->DirectionRatiosValue(2),
                        count == 3 ? direction->DirectionRatiosValue(3) : 0.0);
  const double norm = v.Norm();
  // The finite test is needed besides the threshold: a NaN norm compares false with 1e-12 and
  // would otherwise pass on to the division.
  if (!std::isfinite(norm) || norm < 1e-12)
    Fail("a zero-length direction");
  return v / norm;
}

// Fills the three outputs for the conics and elementary surfaces, with Z standing in for a missing
// axis. The reference is of unit length but is handed on as read: it is not made perpendicular to
// the axis here, so code that uses it must not assume that it is.
void QORHostStepMapper::Frame(const Handle(StepGeom_Axis2Placement3d) & placement,
                              QORMathPoint& origin, QORMathVector& axis,
                              QORMathVector& reference) const {
  if (placement.IsNull())
    Fail("a reference to a missing placement");
  origin = Point(placement->Location());
  axis = placement->HasAxis() ? Direction(placement->Axis()) : QORMathVector(0, 0, 1);
  if (placement->HasRefDirection()) {
    reference = Direction(placement->RefDirection());
    return;
  }
  // No reference: the axis' first normal, as the standard picks it.
  reference = std::fabs(axis.GetX()) < 0.9 ? QORMathVector(1, 0, 0) : QORMathVector(0, 1, 0);
}

// Delivers three perpendicular unit axes that form a right-handed set, whatever angle the file's
// axes make. From x = (1, 0, 0) and y = (1, 1, 0), without a third axis, z becomes (0, 0, 1) and
// the second axis (0, 1, 0). The origin takes the length unit; the scale is a bare ratio.
void QORHostStepMapper::Operator(const Handle(StepGeom_CartesianTransformationOperator3d) &
                                     transformation,
                                 QORMathPoint& origin, QORMathVector axes[3], double& scale) const {
  if (transformation.IsNull())
    Fail("a reference to a missing transformation operator");
  origin = Point(transformation->LocalOrigin());
  const QORMathVector x =
      transformation->HasAxis1() ? Direction(transformation->Axis1()) : QORMathVector(1, 0, 0);
  const QORMathVector y =
      transformation->HasAxis2() ? Direction(transformation->Axis2()) : QORMathVector(0, 1, 0);
  QORMathVector z = transformation->HasAxis3() ? Direction(transformation->Axis3()) : x ^ y;
  // Parallel x and y give a zero cross product, which cannot be normalised. A third axis given by
  // the file is already a unit vector at this point.
  if (!z.Normalize())
    Fail("a transformation operator whose axes are parallel");
  // Takes out of x its part along z, so the two end up perpendicular. Nothing is left when x is
  // parallel to z, and the next test refuses that.
  QORMathVector along = x - z * (x * z);
  if (!along.Normalize())
    Fail("a transformation operator whose axes are parallel");
  axes[0] = along;
  axes[1] = z ^ along;
  axes[2] = z;
  scale = transformation->HasScale() ? transformation->Scale() : 1.0;
  if (!std::isfinite(scale) || !(scale > 0.0))
    Fail("a transformation operator whose scale is not positive");
}

// --- Curves --------------------------------------------------------------------------------------

QOR_var<QORExchangeModelCurve> QORHostStepMapper::Curve(const Handle(StepGeom_Curve) & curve) {
  // A curve on a surface is its 3D curve.
  if (Handle(StepGeom_SurfaceCurve) onSurface = Handle(StepGeom_SurfaceCurve)::DownCast(curve)) {
    // The surface curve gets a visit of its own because it is not stored in _made: the 3D curve
    // behind it is, so edges that name either of the two share one element.
    Visit visit(*this, curve);
    return Curve(onSurface->Curve3d());
  }
  // An instance met before gives back the element already made, so curves shared in the file stay
  // shared in the exchange model. A null handle finds nothing here and is refused by the Visit
  // below.
  auto found = _made.find(curve.get());
  if (found != _made.end())
    return QOR_var<QORExchangeModelCurve>(
        dynamic_cast<QORExchangeModelCurve*>(found->second.Ptr()));
  Visit visit(*this, curve);
  QOR_var<QORExchangeModelCurve> made = MakeCurve(curve);
  if (!made)
    Fail("the curve cannot be made");
  Colour(curve, *made);
  // Stored last, once the element is complete and coloured. If MakeCurve throws, no entry is left,
  // and the next reference to the same instance tries again and reports its own failure.
  _made[curve.get()] = made.Ptr();
  return made;
}

// Tells whether the exchange surface's normal is opposite to the one the file means. That holds
// for a surface of revolution, and an offset surface takes the answer from its basis however deep
// the offsets are nested; other kinds agree with the file.
bool QORHostStepMapper::NormalAgainstFile(const QORExchangeModelSurface* surface) {
  if (dynamic_cast<const QORExchangeModelSurfaceOfRevolution*>(surface))
    return true;
  if (auto* offset = dynamic_cast<const QORExchangeModelOffsetSurface*>(surface))
    return NormalAgainstFile(offset->Basis());
  return false;
}

// MakeCurve gives a trimmed curve a rising range on its basis whatever the sense flag says, so the
// flag is lost in the element. Code that needs the file's direction must ask here. The surface
// curve is opened first, just as Curve does it.
bool QORHostStepMapper::RunsAgainstItsCurve(const Handle(StepGeom_Curve) & curve) {
  Handle(StepGeom_Curve) shown = curve;
  if (Handle(StepGeom_SurfaceCurve) onSurface = Handle(StepGeom_SurfaceCurve)::DownCast(shown))
    shown = onSurface->Curve3d();
  Handle(StepGeom_TrimmedCurve) trimmed = Handle(StepGeom_TrimmedCurve)::DownCast(shown);
  return !trimmed.IsNull() && !trimmed->SenseAgreement();
}

// Makes a new element at every call, neither stored nor coloured; Curve adds both. The caller must
// hold a Visit on the instance, since none is opened here for the curve itself.
QOR_var<QORExchangeModelCurve> QORHostStepMapper::MakeCurve(const Handle(StepGeom_Curve) & curve) {
  const QORHostEntity identity = EntityOf(curve);
  if (Handle(StepGeom_Line) line = Handle(StepGeom_Line)::DownCast(curve)) {
    if (line->Dir().IsNull())
      Fail("a line without a vector");
    QOR_var<QORExchangeModelLine> made = _translation.Make<QORExchangeModelLine>(identity);
    // The vector's magnitude does not enter the element. It counts only for trimming parameters,
    // where TrimScale takes it into account.
    if (!made->SetLine(Point(line->Pnt()), Direction(line->Dir()->Orientation())))
      Fail("a line without a direction");
    return made.Ptr();
  }
  if (Handle(StepGeom_Conic) conic = Handle(StepGeom_Conic)::DownCast(curve)) {
    QORMathPoint origin;
    QORMathVector axis, reference;
    // A conic on a 2D placement yields a null handle here, which Frame refuses as a missing
    // placement.
    Frame(conic->Position().Axis2Placement3d(), origin, axis, reference);
    if (Handle(StepGeom_Circle) circle = Handle(StepGeom_Circle)::DownCast(curve)) {
      QOR_var<QORExchangeModelCircle> made = _translation.Make<QORExchangeModelCircle>(identity);
      if (!made->SetCircle(origin, axis, reference, Length(circle->Radius())))
        Fail("a circle without a positive radius");
      return made.Ptr();
    }
    if (Handle(StepGeom_Ellipse) ellipse = Handle(StepGeom_Ellipse)::DownCast(curve)) {
      double a = Length(ellipse->SemiAxis1()), b = Length(ellipse->SemiAxis2());
      if (a < b) {
        // The exchange ellipse's X is its major axis: turn the frame a quarter.
        std::swap(a, b);
        // The cross product turns the reference a quarter about the axis, from the file's X to its
        // Y. It depends only on the part of the reference perpendicular to the axis, so a slanted
        // reference still gives the right direction.
        reference = axis ^ reference;
      }
      QOR_var<QORExchangeModelEllipse> made = _translation.Make<QORExchangeModelEllipse>(identity);
      if (!made->SetEllipse(origin, axis, reference, a, b))
        Fail("an ellipse without positive semi-axes");
      return made.Ptr();
    }
    if (Handle(StepGeom_Hyperbola) hyperbola = Handle(StepGeom_Hyperbola)::DownCast(curve)) {
      QOR_var<QORExchangeModelHyperbola> made =
          _translation.Make<QORExchangeModelHyperbola>(identity);
      if (!made->SetHyperbola(origin, axis, reference, Length(hyperbola->SemiAxis()),
                              Length(hyperbola->SemiImagAxis())))
        Fail("a hyperbola without positive semi-axes");
      return made.Ptr();
    }
    if (Handle(StepGeom_Parabola) parabola = Handle(StepGeom_Parabola)::DownCast(curve)) {
      QOR_var<QORExchangeModelParabola> made =
          _translation.Make<QORExchangeModelParabola>(identity);
      if (!made->SetParabola(origin, axis, reference, Length(parabola->FocalDist())))
        Fail("a parabola without a positive focal distance");
      return made.Ptr();
    }
    Fail("unsupported: a conic of another kind");
  }
  if (Handle(StepGeom_BSplineCurveWithKnots) spline =
          Handle(StepGeom_BSplineCurveWithKnots)::DownCast(curve)) {
    // The null weights tell MakeBSpline that the curve is not rational; it then passes on an empty
    // weight list.
    return MakeBSpline(identity, spline, Handle(TColStd_HArray1OfReal)());
  }
  // The kernel's combined class is not derived from the plain one with knots, so the test above
  // does not catch it. Poles, degree and knots come from one part and the weights from the other,
  // and both must be there.
  if (Handle(StepGeom_BSplineCurveWithKnotsAndRationalBSplineCurve) rational =
          Handle(StepGeom_BSplineCurveWithKnotsAndRationalBSplineCurve)::DownCast(curve)) {
    Handle(StepGeom_BSplineCurveWithKnots) spline = rational->BSplineCurveWithKnots();
    if (spline.IsNull() || rational->RationalBSplineCurve().IsNull())
      Fail("a rational B-spline without its parts");
    return MakeBSpline(identity, spline, rational->RationalBSplineCurve()->WeightsData());
  }
  if (Handle(StepGeom_Polyline) polyline = Handle(StepGeom_Polyline)::DownCast(curve)) {
    std::vector<QORMathPoint> points;
    for (int i = 1; i <= polyline->NbPoints(); ++i)
      points.push_back(Point(polyline->PointsValue(i)));
    QOR_var<QORExchangeModelPolyLine> made = _translation.Make<QORExchangeModelPolyLine>(identity);
    if (!made->SetPoints(points))
      Fail("a polyline of fewer than two distinct points");
    return made.Ptr();
  }
  if (Handle(StepGeom_OffsetCurve3d) offset = Handle(StepGeom_OffsetCurve3d)::DownCast(curve)) {
    if (offset->BasisCurve().IsNull() || offset->RefDirection().IsNull())
      Fail("an offset curve without its basis or reference direction");
    // The basis goes through Curve and is shared, as the offset does not change it. The trimmed
    // curve below cannot do the same.
    QOR_var<QORExchangeModelCurve> basis = Curve(offset->BasisCurve());
    QOR_var<QORExchangeModelOffsetCurve> made =
        _translation.Make<QORExchangeModelOffsetCurve>(identity);
    // The file's offset runs along unit(B' x reference), the model curve's own sense: the
    // reference is its direction (the exchange interface hands it negated).
    if (!made->SetOffset(basis.Ptr(), Length(offset->Distance()),
                         Direction(offset->RefDirection())))
      Fail("an offset curve whose distance or reference direction is unusable");
    return made.Ptr();
  }
  if (Handle(StepGeom_TrimmedCurve) trimmed = Handle(StepGeom_TrimmedCurve)::DownCast(curve)) {
    // The basis again, as an element of its own, limited to the trimming parameters.
    Handle(StepGeom_Curve) basis = trimmed->BasisCurve();
    if (basis.IsNull())
      Fail("a trimmed curve without its basis");
    // MakeCurve is called directly, past the store, because SetRange alters the element: limiting
    // a stored basis would cut it short for its other users. The visit that Curve would have
    // opened is therefore opened here, so a basis leading back to itself is still found.
    Visit visit(*this, basis);
    QOR_var<QORExchangeModelCurve> made = MakeCurve(basis);
    // The element was made under the basis' identity; from here on it stands for the trimmed
    // curve.
    _translation.Stamp(*made, identity);
    const double scale = TrimScale(basis, _length, _angle);
    const double offset = TrimOffset(basis);
    // A trimming by parameter where the file gives one, else by point.
    auto parameter = [&](const Handle(StepGeom_HArray1OfTrimmingSelect) & trims, double& t) {
      if (trims.IsNull())
        return false;
      // The parameters are searched through the whole list before a point is considered, whatever
      // order the file has them in. A parameter that is not finite fails the trimming outright and
      // does not fall back to the point.
      for (int i = trims->Lower(); i <= trims->Upper(); ++i)
        if (!trims->Value(i).Member().IsNull()) {
          t = trims->Value(i).ParameterValue() * scale + offset;
          return std::isfinite(t);
        }
      for (int i = trims->Lower(); i <= trims->Upper(); ++i)
        if (!trims->Value(i).CartesianPoint().IsNull())
          return QORHostStepParameterOf(*made, Point(trims->Value(i).CartesianPoint()), t);
      return false;
    };
    double t1 = 0.0, t2 = 0.0;
    if (!parameter(trimmed->Trim1(), t1) || !parameter(trimmed->Trim2(), t2))
      Fail("a trimmed curve whose trimming cannot be read");
    // With the sense reversed the file runs from the first trim down to the second. Swapping them
    // describes the same piece of curve with a rising range.
    if (!trimmed->SenseAgreement())
      std::swap(t1, t2);
    const double period = PeriodOf(*made);
    // An arc from 270 to 90 degrees has t1 = 4.712 and t2 = 1.571; adding a turn makes t2 = 7.854,
    // so the arc passes through 0. Equal ends give a full turn. The swap must come first, or a
    // reversed arc would become its complement.
    if (period > 0.0 && t2 <= t1)
      t2 += period;
    if (!made->SetRange(t1, t2))
      Fail("a trimmed curve whose range is empty");
    return made;
  }
  if (Handle(StepGeom_CompositeCurve) composite =
          Handle(StepGeom_CompositeCurve)::DownCast(curve)) {
    QOR_var<QORExchangeModelCompositeCurve> made =
        _translation.Make<QORExchangeModelCompositeCurve>(identity);
    std::vector<QOR_var<QORExchangeModelCompositeCurveSegment>> pieces;
    for (int i = 1; i <= composite->NbSegments(); ++i) {
      Handle(StepGeom_CompositeCurveSegment) segment = composite->SegmentsValue(i);
      if (segment.IsNull())
        Fail("a reference to a missing segment");
      // The visit ends with each pass of the loop, so a segment listed twice is no cycle, while
      // one that leads back to itself through its parent curve is.
      Visit inner(*this, segment);
      QOR_var<QORExchangeModelCompositeCurveSegment> piece =
          _translation.Make<QORExchangeModelCompositeCurveSegment>(EntityOf(segment));
      if (!piece)
        Fail("out of memory for a composite segment");
      piece->SetCurve(Curve(segment->ParentCurve()).Ptr());
      // Two reversals cancel out. A segment in the same sense over a trimmed curve that runs
      // against its basis is true == true, hence reversed; the same segment over an ordinary curve
      // is true == false, hence not. An opposed segment gives the two contrary answers.
      piece->SetReversed(segment->SameSense() == RunsAgainstItsCurve(segment->ParentCurve()));
      piece->SetTransition(TransitionOf(segment->Transition()));
      pieces.push_back(piece);
    }
    // A segment the file says continues, but whose end is off the next start, does not.
    QORHostCompositeChain::Settle(pieces, _translation.Units().Tolerance(), false);
    // The pieces are added after the chain is settled, so their transition codes are final when
    // the composite receives them.
    for (const QOR_var<QORExchangeModelCompositeCurveSegment>& piece : pieces)
      if (!made->AddSegment(piece.Ptr()))
        Fail("a composite curve containing itself");
    return made.Ptr();
  }
  Fail("unsupported: a curve kind the translator does not map");
}

QOR_var<QORExchangeModelCurve>
QORHostStepMapper::MakeBSpline(const QORHostEntity& identity,
                               const Handle(StepGeom_BSplineCurveWithKnots) & spline,
                               const Handle(TColStd_HArray1OfReal) & weights) {
  const int degree = spline->Degree();
  const int count = spline->NbControlPointsList();
  // A degree n needs at least n + 1 poles: a cubic with three is refused here, before its poles
  // and knots are read.
  if (degree < 1 || count <= degree)
    Fail("a B-spline with too few poles for its degree");
  std::vector<QORMathPoint> poles;
  for (int i = 1; i <= count; ++i)
    poles.push_back(Point(spline->ControlPointsListValue(i)));
  const std::vector<double> knots = Expand(spline->Knots(), spline->KnotMultiplicities());
  // Expand checks the multiplicities one by one; this checks their sum against the poles. The two
  // together must hold before the arrays go to SetBSpline.
  if (static_cast<int>(knots.size()) != count + degree + 1)
    Fail("a B-spline whose knot count is not poles + degree + 1");
  std::vector<double> w;
  if (!weights.IsNull()) {
    // Weights pair with poles by position, so a count that differs would leave poles without a
    // weight or weights without a pole.
    if (weights->Length() != count)
      Fail("a rational B-spline whose weight count is not its pole count");
    for (int i = weights->Lower(); i <= weights->Upper(); ++i)
      w.push_back(weights->Value(i));
  }
  QOR_var<QORExchangeModelBSplineCurve> made =
      _translation.Make<QORExchangeModelBSplineCurve>(identity);
  if (!made->SetBSpline(degree, poles, knots, w))
    Fail("B-spline data the kernel refuses (knots, weights)");
  return made.Ptr();
}

// --- Surfaces ------------------------------------------------------------------------------------

QOR_var<QORExchangeModelSurface> QORHostStepMapper::Surface(const Handle(StepGeom_Surface) &
                                                            surface) {
  // Works as Curve does: a surface used by several faces is made once, and a null handle passes
  // this search and is refused by the Visit.
  auto found = _made.find(surface.get());
  if (found != _made.end())
    return QOR_var<QORExchangeModelSurface>(
        dynamic_cast<QORExchangeModelSurface*>(found->second.Ptr()));
  Visit visit(*this, surface);
  QOR_var<QORExchangeModelSurface> made = MakeSurface(surface);
  if (!made)
    Fail("the surface cannot be made");
  Colour(surface, *made);
  _made[surface.get()] = made.Ptr();
  return made;
}

// Like MakeCurve, this makes a fresh element and leaves storing, colouring and the visit to its
// caller. The elementary kinds come first because they share one placement, read once for them.
QOR_var<QORExchangeModelSurface> QORHostStepMapper::MakeSurface(const Handle(StepGeom_Surface) &
                                                                surface) {
  const QORHostEntity identity = EntityOf(surface);
  if (Handle(StepGeom_ElementarySurface) elementary =
          Handle(StepGeom_ElementarySurface)::DownCast(surface)) {
    QORMathPoint origin;
    QORMathVector axis, reference;
    Frame(elementary->Position(), origin, axis, reference);
    if (surface->IsKind(STANDARD_TYPE(StepGeom_Plane))) {
      QOR_var<QORExchangeModelPlane> made = _translation.Make<QORExchangeModelPlane>(identity);
      if (!made->SetPlane(origin, axis, reference))
        Fail("a plane without a frame");
      return made.Ptr();
    }
    if (Handle(StepGeom_CylindricalSurface) cylinder =
            Handle(StepGeom_CylindricalSurface)::DownCast(surface)) {
      QOR_var<QORExchangeModelCylinder> made =
          _translation.Make<QORExchangeModelCylinder>(identity);
      if (!made->SetCylinder(origin, axis, reference, Length(cylinder->Radius())))
        Fail("a cylinder without a positive radius");
      return made.Ptr();
    }
    if (Handle(StepGeom_ConicalSurface) cone = Handle(StepGeom_ConicalSurface)::DownCast(surface)) {
      QOR_var<QORExchangeModelCone> made = _translation.Make<QORExchangeModelCone>(identity);
      // The half angle is multiplied by the file's angle factor, so with degrees 30 becomes 0.5236
      // radians. The radius takes the length factor as usual.
      if (!made->SetCone(origin, axis, reference, Length(cone->Radius()),
                         cone->SemiAngle() * _angle))
        Fail("a cone without a radius or a half angle in (0, 90) degrees");
      return made.Ptr();
    }
    if (Handle(StepGeom_SphericalSurface) sphere =
            Handle(StepGeom_SphericalSurface)::DownCast(surface)) {
      QOR_var<QORExchangeModelSphere> made = _translation.Make<QORExchangeModelSphere>(identity);
      if (!made->SetSphere(origin, axis, reference, Length(sphere->Radius())))
        Fail("a sphere without a positive radius");
      return made.Ptr();
    }
    if (Handle(StepGeom_ToroidalSurface) torus =
            Handle(StepGeom_ToroidalSurface)::DownCast(surface)) {
      QOR_var<QORExchangeModelTorus> made = _translation.Make<QORExchangeModelTorus>(identity);
      if (!made->SetTorus(origin, axis, reference, Length(torus->MajorRadius()),
                          Length(torus->MinorRadius())))
        Fail("a torus without positive radii");
      return made.Ptr();
    }
    Fail("unsupported: an elementary surface of another kind");
  }
  // This cast gives null for a rational surface, whose combined class is not derived from the
  // plain one. The block below then fills in the spline from its part, so that both kinds go
  // through the same code, with null weights marking the one that is not rational.
  Handle(StepGeom_BSplineSurfaceWithKnots) spline =
      Handle(StepGeom_BSplineSurfaceWithKnots)::DownCast(surface);
  Handle(TColStd_HArray2OfReal) weights;
  if (Handle(StepGeom_BSplineSurfaceWithKnotsAndRationalBSplineSurface) rational =
          Handle(StepGeom_BSplineSurfaceWithKnotsAndRationalBSplineSurface)::DownCast(surface)) {
    spline = rational->BSplineSurfaceWithKnots();
    if (spline.IsNull() || rational->RationalBSplineSurface().IsNull())
      Fail("a rational B-spline surface without its parts");
    weights = rational->RationalBSplineSurface()->WeightsData();
  }
  if (!spline.IsNull()) {
    const int du = spline->UDegree(), dv = spline->VDegree();
    const int nu = spline->NbControlPointsListI(), nv = spline->NbControlPointsListJ();
    if (du < 1 || dv < 1 || nu <= du || nv <= dv)
      Fail("a B-spline surface with too few poles for its degrees");
    std::vector<QORMathPoint> poles;
    std::vector<double> w;
    // ColLength is the number of rows, thus the count along U, and RowLength the count along V.
    // The test must precede the loop, which reads the weights by the poles' indices.
    if (!weights.IsNull() && (weights->ColLength() != nu || weights->RowLength() != nv))
      Fail("a rational B-spline surface whose weight counts are not its pole counts");
    // U runs fastest: pole (i, j) lands at (j - 1) * nu + (i - 1), so with nu = 4 pole (2, 3) is
    // at index 9. The weights are gathered in the same loop to keep the same order.
    for (int j = 1; j <= nv; ++j)
      for (int i = 1; i <= nu; ++i) {
        poles.push_back(Point(spline->ControlPointsListValue(i, j)));
        if (!weights.IsNull())
          w.push_back(weights->Value(weights->LowerRow() + i - 1, weights->LowerCol() + j - 1));
      }
    const std::vector<double> knotsU = Expand(spline->UKnots(), spline->UMultiplicities());
    const std::vector<double> knotsV = Expand(spline->VKnots(), spline->VMultiplicities());
    if (static_cast<int>(knotsU.size()) != nu + du + 1 ||
        static_cast<int>(knotsV.size()) != nv + dv + 1)
      Fail("a B-spline surface whose knot counts are not poles + degree + 1");
    QOR_var<QORExchangeModelBSplineSurface> made =
        _translation.Make<QORExchangeModelBSplineSurface>(identity);
    if (!made->SetBSpline(du, dv, nu, nv, poles, knotsU, knotsV, w))
      Fail("B-spline surface data the kernel refuses (knots, weights)");
    return made.Ptr();
  }
  if (Handle(StepGeom_SurfaceOfRevolution) revolution =
          Handle(StepGeom_SurfaceOfRevolution)::DownCast(surface)) {
    Handle(StepGeom_Axis1Placement) axis = revolution->AxisPosition();
    if (axis.IsNull())
      Fail("a surface of revolution without an axis");
    QOR_var<QORExchangeModelCurve> profile = Curve(revolution->SweptCurve());
    QOR_var<QORExchangeModelSurfaceOfRevolution> made =
        _translation.Make<QORExchangeModelSurfaceOfRevolution>(identity);
    // The profile is shared through Curve and placed in space as it stands; a missing axis
    // direction defaults to Z.
    if (!made->SetRevolution(profile.Ptr(), Point(axis->Location()),
                             axis->HasAxis() ? Direction(axis->Axis()) : QORMathVector(0, 0, 1)))
      Fail("a surface of revolution that cannot be made");
    return made.Ptr();
  }
  if (Handle(StepGeom_SurfaceOfLinearExtrusion) extrusion =
          Handle(StepGeom_SurfaceOfLinearExtrusion)::DownCast(surface)) {
    if (extrusion->ExtrusionAxis().IsNull())
      Fail("an extrusion without its vector");
    QOR_var<QORExchangeModelCurve> directrix = Curve(extrusion->SweptCurve());
    // Unbounded along the vector: the faces' loops say how far.
    QOR_var<QORExchangeModelTabulatedCylinder> made =
        _translation.Make<QORExchangeModelTabulatedCylinder>(identity);
    // Only the direction of the extrusion vector is used; its magnitude has no effect on the
    // surface.
    if (!made->SetTabulatedCylinder(
            directrix.Ptr(), Direction(extrusion->ExtrusionAxis()->Orientation()),
            -QORExchangeModelUnboundedExtent, QORExchangeModelUnboundedExtent))
      Fail("an extrusion that cannot be made");
    return made.Ptr();
  }
  if (Handle(StepGeom_OffsetSurface) offset = Handle(StepGeom_OffsetSurface)::DownCast(surface)) {
    QOR_var<QORExchangeModelSurface> basis = Surface(offset->BasisSurface());
    QOR_var<QORExchangeModelOffsetSurface> made =
        _translation.Make<QORExchangeModelOffsetSurface>(identity);
    // The distance runs along the file's normal of the basis.
    const double distance = Length(offset->Distance());
    // Where the basis' normal is opposite to the file's, the sign changes so that the offset still
    // lies on the file's side: 2 on a surface of revolution is set as -2. A further offset of 1 on
    // that result is set as -1, since the answer carries through the nesting.
    if (!made->SetOffset(basis.Ptr(), NormalAgainstFile(basis.Ptr()) ? -distance : distance))
      Fail("an offset surface that cannot be made");
    return made.Ptr();
  }
  Fail("unsupported: a surface kind the translator does not map");
}
