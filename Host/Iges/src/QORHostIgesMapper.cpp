// The mapping of one IGES model's entities to exchange-model elements: curves and surfaces.
#include "QORHostIgesMapper.h"

#include "QORExchangeModelBSplineCurve.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelCircle.h"
#include "QORExchangeModelCompositeCurve.h"
#include "QORExchangeModelCompositeCurveSegment.h"
#include "QORExchangeModelCone.h"
#include "QORExchangeModelCylinder.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeModelHyperbola.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelOffsetCurve.h"
#include "QORExchangeModelOffsetSurface.h"
#include "QORExchangeModelParabola.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelPolyLine.h"
#include "QORExchangeModelRuledSurface.h"
#include "QORExchangeModelSphere.h"
#include "QORExchangeModelSurfaceOfRevolution.h"
#include "QORExchangeModelTabulatedCylinder.h"
#include "QORExchangeModelTorus.h"
#include "QORHostCompositeChain.h"
#include "QORHostIgesConic.h"
#include "QORHostTranslation.h"
#include "QORMathConstants.h"

#include <IGESData_ColorEntity.hxx>
#include <IGESGeom_BSplineCurve.hxx>
#include <IGESGeom_BSplineSurface.hxx>
#include <IGESGeom_CircularArc.hxx>
#include <IGESGeom_CompositeCurve.hxx>
#include <IGESGeom_ConicArc.hxx>
#include <IGESGeom_CopiousData.hxx>
#include <IGESGeom_CurveOnSurface.hxx>
#include <IGESGeom_Direction.hxx>
#include <IGESGeom_Line.hxx>
#include <IGESGeom_OffsetCurve.hxx>
#include <IGESGeom_OffsetSurface.hxx>
#include <IGESGeom_Plane.hxx>
#include <IGESGeom_Point.hxx>
#include <IGESGeom_RuledSurface.hxx>
#include <IGESGeom_SplineCurve.hxx>
#include <IGESGeom_SurfaceOfRevolution.hxx>
#include <IGESGeom_TabulatedCylinder.hxx>
#include <IGESGraph_Color.hxx>
#include <IGESSolid_ConicalSurface.hxx>
#include <IGESSolid_CylindricalSurface.hxx>
#include <IGESSolid_PlaneSurface.hxx>
#include <IGESSolid_SphericalSurface.hxx>
#include <IGESSolid_ToroidalSurface.hxx>
#include <TCollection_HAsciiString.hxx>
#include <gp_Mat.hxx>

#include <cmath>

namespace {
// Directions shorter than this (relative) are taken as zero-length: no frame can be built.
constexpr double kTinyDirection = 1e-12;
// The eight IGES colour numbers (1 black .. 8 white) as RGB.
constexpr double kColourNumbers[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                         {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
// RGBIntensity reports intensities on a scale of 0 to 100, while the element's colour components
// lie in [0, 1]: 50 becomes 0.5.
constexpr double kPercent = 100.0;

// Being noreturn, it can stand where a value is due: the default cases of MakeCurve and
// MakeSurface end in it without a return. The exception unwinds through the open Visit guards,
// which take their entities off the cycle set again.
[[noreturn]] void Fail(const std::string& reason) { throw QORHostIgesInvalid{reason}; }

QORMathPoint P(const gp_XYZ& p) { return QORMathPoint(p.X(), p.Y(), p.Z()); }
QORMathVector V(const gp_XYZ& v) { return QORMathVector(v.X(), v.Y(), v.Z()); }

bool Finite(const gp_XYZ& p) {
  return std::isfinite(p.X()) && std::isfinite(p.Y()) && std::isfinite(p.Z());
}
// Returns its argument so that it can wrap an expression in place. Coordinates read from an entity
// can pass through it before the placement, and Point() runs it again on the result, which also
// catches an overflow from the transform or the scale.
gp_XYZ CheckedPoint(const gp_XYZ& p) {
  if (!Finite(p))
    Fail("a coordinate is not finite");
  return p;
}
// The finiteness test comes first because a comparison with NaN is false: a NaN norm would pass
// the length test alone and spread through the division into the frame.
gp_XYZ Unit(const gp_XYZ& v, const char* what) {
  const double norm = v.Modulus();
  if (!std::isfinite(norm) || norm < kTinyDirection)
    Fail(std::string("zero-length ") + what);
  return v / norm;
}
// A unit vector normal to n (n unit).
gp_XYZ AnyNormal(const gp_XYZ& n) {
  // The X axis serves unless n lies close to it; from |n.X| = 0.9 on, Y is taken, so the cross
  // product stays well away from zero (its length is above 0.43 in either case). For n = (0, 0, 1)
  // the result is (0, 1, 0).
  const gp_XYZ axis = std::fabs(n.X()) < 0.9 ? gp_XYZ(1, 0, 0) : gp_XYZ(0, 1, 0);
  return Unit(n.Crossed(axis), "direction");
}
// The scalar counterpart of CheckedPoint: the value is handed back so that the check can sit
// inside a formula, and what becomes the subject of the failure message.
double Checked(double value, const char* what) {
  if (!std::isfinite(value))
    Fail(std::string(what) + " is not finite");
  return value;
}
// DownCast gives a null handle both for a null entity and for one of another class, so both end in
// the same failure. The type number chosen in a switch is thereby confirmed against the real class
// before any accessor is called.
template <class T>
Handle(T) As(const Handle(IGESData_IGESEntity) & entity) {
  Handle(T) typed = Handle(T)::DownCast(entity);
  if (typed.IsNull())
    Fail("an entity of the wrong type");
  return typed;
}

// The frame of the entity's definition plane (X, Y of its space) under a placement: origin, the
// normal X' ^ Y' (so a mirror keeps the parametrisation's sense) and the reference X'.
struct PlaneFrame {
  gp_XYZ origin, normal, x, y;
};
PlaneFrame DefinitionFrame(const QORHostIgesPlacement& placement, const gp_XYZ& origin) {
  PlaneFrame frame;
  // The origin is a position and takes the translation and the scale; the axes below are
  // directions and take only the linear part of the transform.
  frame.origin = placement.Point(origin);
  frame.x = Unit(placement.Vector(gp_XYZ(1, 0, 0)), "axis");
  frame.y = Unit(placement.Vector(gp_XYZ(0, 1, 0)), "axis");
  // The normal is built from the moved axes instead of moving Z. Under a mirror z -> -z the axes X
  // and Y stay put and the normal remains +Z, so angles still run from X' to Y'; a moved Z would
  // be -Z and turn the arc round. It is normalised again because two unit vectors give a unit
  // product only when perpendicular.
  frame.normal = Unit(frame.x.Crossed(frame.y), "normal");
  return frame;
}

// The raw value is checked first, then turned, and brought to length 1 last, so neither the length
// written in the file nor a stretch in the transform reaches the result. Callers rely on the unit
// length when they pass it on to Reference as the axis.
gp_XYZ DirectionOf(const Handle(IGESGeom_Direction) & direction,
                   const QORHostIgesPlacement& placement, const char* what) {
  if (direction.IsNull())
    Fail(std::string("no ") + what);
  return Unit(placement.Vector(CheckedPoint(direction->Value().XYZ())), what);
}
gp_XYZ PointOf(const Handle(IGESGeom_Point) & point, const QORHostIgesPlacement& placement) {
  if (point.IsNull())
    Fail("no location point");
  return placement.Point(CheckedPoint(point->Value().XYZ()));
}
// The reference direction given (made normal to axis), else any normal to axis.
gp_XYZ Reference(const Handle(IGESGeom_Direction) & direction, const gp_XYZ& axis,
                 const QORHostIgesPlacement& placement) {
  if (direction.IsNull())
    return AnyNormal(axis);
  // The part along the axis is taken away, which needs a unit axis: for axis (0, 0, 1) and a
  // direction (1, 0, 1) the dot product is 1 and (1, 0, 0) remains. A direction parallel to the
  // axis leaves nothing, and an arbitrary normal is used instead of failing.
  gp_XYZ reference = placement.Vector(CheckedPoint(direction->Value().XYZ()));
  reference -= axis * reference.Dot(axis);
  if (reference.Modulus() < kTinyDirection)
    return AnyNormal(axis);
  return reference.Normalized();
}
} // namespace

// --- Placement -----------------------------------------------------------------------------------

gp_XYZ QORHostIgesPlacement::Point(const gp_XYZ& p) const {
  // Transforms works in place, hence the copy. The scale is applied after the transform, so it
  // also multiplies the translation; the order matters, as the translation is in the same unit as
  // the untransformed coordinates.
  gp_XYZ moved = p;
  transform.Transforms(moved);
  return CheckedPoint(moved * scale);
}

// Neither the translation nor the scale member enters here. A length therefore needs both scale
// and LengthFactor(), while a direction needs only a call of Unit on the result.
gp_XYZ QORHostIgesPlacement::Vector(const gp_XYZ& v) const {
  gp_XYZ turned = v;
  turned.Multiply(transform.VectorialPart());
  return turned;
}

// The entity's transform is multiplied on the right, so a point goes through the entity's own
// transform first and through the surrounding placement afterwards. The result is a copy with the
// same scale; this placement is unchanged and can serve the next member of the same parent.
QORHostIgesPlacement QORHostIgesPlacement::Then(const Handle(IGESData_IGESEntity) & entity) const {
  QORHostIgesPlacement next = *this;
  if (!entity.IsNull() && entity->HasTransf())
    next.transform = transform.Multiplied(entity->CompoundLocation());
  return next;
}

// The stretch is measured on the X direction alone and stands for every direction, which holds for
// transforms that stretch uniformly. It is 1 for a rotation or a mirror. With a transform that
// doubles lengths and a scale of 25.4, callers multiply a radius by 2 * 25.4 = 50.8.
double QORHostIgesPlacement::LengthFactor() const { return Vector(gp_XYZ(1, 0, 0)).Modulus(); }

// --- Identity and the cycle guard -------------------------------------------------------------

QORHostIgesMapper::QORHostIgesMapper(const Handle(IGESData_IGESModel) & model,
                                     QORHostTranslation& translation)
    : _model(model), _translation(translation) {}

// A directory entry takes two lines, so the model's entities 1, 2, 3 have the sequence numbers 1,
// 3, 5. Zero stands for a null entity or one the model does not hold.
int QORHostIgesMapper::Number(const Handle(IGESData_IGESEntity) & entity) const {
  const int index = entity.IsNull() ? 0 : _model->Number(entity);
  return index > 0 ? 2 * index - 1 : 0; // the directory entry's sequence number
}

QORHostEntity QORHostIgesMapper::EntityOf(const Handle(IGESData_IGESEntity)& entity) const {
  const int number = Number(entity);
  // An entity's name is looked up through its properties: once per entity is enough.
  auto known = _identities.find(number);
  // The cached identity is returned by value, so a caller such as the composite curve can change
  // its copy without touching the cache.
  if (known != _identities.end())
    return known->second;
  QORHostEntity identity;
  identity.number = number;
  // A null entity gets an identity without type, reference or name, and is not entered in the
  // cache.
  if (entity.IsNull())
    return identity;
  identity.type = std::to_string(entity->TypeNumber());
  identity.reference = "D" + std::to_string(identity.number);
  try {
    if (entity->HasName()) {
      Handle(TCollection_HAsciiString) name = entity->NameValue();
      if (!name.IsNull())
        identity.name = name->ToCString();
    }
  } catch (const Standard_Failure&) {
    identity.name.clear(); // a broken name property leaves the entity unnamed
  }
  // Stored after the name has been settled either way, so a name property that raised an exception
  // is not tried again for the same entity.
  _identities.emplace(number, identity);
  return identity;
}

// The placement is not part of the key: within one value of _instance, the first element made for
// an entity is handed out again whatever placement comes with the later call. Mapping the same
// entity under another placement needs another _instance.
QORHostIgesMapper::Key QORHostIgesMapper::KeyOf(const Handle(IGESData_IGESEntity) & entity) const {
  return Key(Number(entity), _instance);
}

// The guard puts the entity on the set of those being mapped for as long as it lives. A failed
// insert means that an outer call is still working on the same entity. The constructor then
// throws, so this guard's destructor does not run and the number stays for the outer guard to
// remove.
QORHostIgesMapper::Visit::Visit(QORHostIgesMapper& owner,
                                const Handle(IGESData_IGESEntity) & entity)
    : mapper(owner), number(owner.Number(entity)) {
  if (entity.IsNull())
    Fail("a missing entity");
  if (!mapper._visiting.insert(number).second)
    Fail("a cycle of references through D" + std::to_string(number));
  // Unlike _visiting, this set is not undone at the end of the visit: an entity counts as used
  // even when its mapping fails later.
  mapper._used.insert(number);
}

// Runs on a normal return and on an exception alike, so a failed entity does not look like a cycle
// when it is asked for again. An entity shared by two parents is no cycle either, as the first
// visit is over before the second begins.
QORHostIgesMapper::Visit::~Visit() { mapper._visiting.erase(number); }

void QORHostIgesMapper::ApplyColour(const Handle(IGESData_IGESEntity) & entity,
                                    QORExchangeModelElement& element) {
  if (entity.IsNull())
    return;
  try {
    // A colour is either a number in the directory entry or a reference to a colour definition
    // entity. A number outside 1 to 8 sets nothing; colour number 2 reads row 1 of the table,
    // which is red.
    if (entity->DefColor() == IGESData_DefValue) {
      const int rank = entity->RankColor();
      if (rank >= 1 && rank <= 8)
        element.SetColor(kColourNumbers[rank - 1][0], kColourNumbers[rank - 1][1],
                         kColourNumbers[rank - 1][2]);
      return;
    }
    Handle(IGESGraph_Color) colour = Handle(IGESGraph_Color)::DownCast(entity->Color());
    if (colour.IsNull())
      return;
    // The colour entity is not mapped to an element of its own and passes no Visit, so it is
    // marked as used here.
    _used.insert(Number(colour));
    double r = 0.0, g = 0.0, b = 0.0;
    colour->RGBIntensity(r, g, b);
    element.SetColor(r / kPercent, g / kPercent, b / kPercent); // refused outside [0, 1]
  } catch (const Standard_Failure&) {
    // A broken colour reference leaves the element without colour.
  }
}

// --- Curves --------------------------------------------------------------------------------------

QOR_var<QORExchangeModelCurve> QORHostIgesMapper::Curve(const Handle(IGESData_IGESEntity) & entity,
                                                        const QORHostIgesPlacement& placement) {
  // The cache is consulted before the guard is set up: a finished curve that several parents share
  // is simply handed out.
  const Key key = KeyOf(entity);
  auto found = _curves.find(key);
  if (found != _curves.end())
    return found->second;
  // The guard must live until the return, because MakeCurve comes back to this method for the
  // members of composites, offset bases and curves on surfaces; that is where a reference back to
  // this entity is noticed.
  Visit visit(*this, entity);
  // The entity's own transform is added here and nowhere in MakeCurve. A caller passes the
  // placement of the parent, and adding the entity's transform there as well would apply it twice.
  QOR_var<QORExchangeModelCurve> curve = MakeCurve(entity, placement.Then(entity));
  if (!curve)
    Fail("the curve cannot be made");
  ApplyColour(entity, *curve);
  // Entered only when the curve is complete and coloured; a failure before this point leaves no
  // half-made element in the cache.
  _curves[key] = curve;
  return curve;
}

// A hyperbola (form 2) or parabola (form 3) arc, from the conic's equation in its definition
// plane z = ZT: the exchange kinds' parameters, t of a cosh t, b sinh t for a hyperbola and the
// coordinate across the axis for a parabola, in millimetres.
QOR_var<QORExchangeModelCurve> QORHostIgesMapper::OpenConic(const QORHostEntity& identity,
                                                            const Handle(IGESGeom_ConicArc) & conic,
                                                            const QORHostIgesPlacement& placement) {
  double k[6] = {0, 0, 0, 0, 0, 0};
  conic->Equation(k[0], k[1], k[2], k[3], k[4], k[5]);
  const gp_XY start = conic->StartPoint().XY(), end = conic->EndPoint().XY();
  const double z = Checked(conic->ZPlane(), "the plane's displacement");
  const bool parabola = conic->IsFromParabola();
  QORHostIgesConic definition;
  if (parabola ? !QORHostIgesConic::Parabola(k, start, end, definition)
               : !QORHostIgesConic::Hyperbola(k, start, end, definition))
    Fail(parabola ? "a parabola arc whose equation or ends give no parabola"
                  : "a hyperbola arc whose equation or ends give no hyperbola");
  // The conic was solved in two dimensions; its points get the plane's displacement back before
  // they are placed. Directions keep a zero third component, as a displacement does not turn them.
  auto in3D = [z](const gp_XY& p) { return gp_XYZ(p.X(), p.Y(), z); };
  const gp_XYZ origin = placement.Point(in3D(definition.origin));
  const gp_XYZ x = Unit(placement.Vector(gp_XYZ(definition.x.X(), definition.x.Y(), 0)), "axis");
  const gp_XYZ y = Unit(placement.Vector(gp_XYZ(definition.y.X(), definition.y.Y(), 0)), "axis");
  // Y may be X turned either way, and the normal carries that choice on: X = (1, 0) with Y = (0,
  // -1) gives the normal (0, 0, -1). The curve then still runs from start to end with an
  // increasing parameter.
  const gp_XYZ normal = Unit(x.Crossed(y), "normal");
  const double factor = placement.scale * placement.LengthFactor();
  if (parabola) {
    QOR_var<QORExchangeModelParabola> made = _translation.Make<QORExchangeModelParabola>(identity);
    // The parabola's parameter is a length along Y, so the range is scaled together with the focal
    // distance. With both multiplied by s, t^2 / (4 f) becomes s^2 t^2 / (4 s f), which is s times
    // the old value, as it should be.
    if (!made->SetParabola(P(origin), V(normal), V(x), definition.a * factor) ||
        !made->SetRange(definition.start * factor, definition.end * factor))
      Fail("a parabola that cannot be made");
    return made.Ptr();
  }
  QOR_var<QORExchangeModelHyperbola> made = _translation.Make<QORExchangeModelHyperbola>(identity);
  // The hyperbola's parameter is the argument of cosh and sinh and has no unit: the semi-axes
  // carry the whole scale and the range is passed unscaled.
  if (!made->SetHyperbola(P(origin), V(normal), V(x), definition.a * factor,
                          definition.b * factor) ||
      !made->SetRange(definition.start, definition.end))
    Fail("a hyperbola that cannot be made");
  return made.Ptr();
}

QOR_var<QORExchangeModelCurve> QORHostIgesMapper::MakeCurve(const Handle(IGESData_IGESEntity) &
                                                                entity,
                                                            const QORHostIgesPlacement& placement) {
  // The entity is not null here: the Visit guard in Curve has already refused a missing one.
  const QORHostEntity identity = EntityOf(entity);
  const int type = entity->TypeNumber();
  switch (type) {
  case 110: {
    Handle(IGESGeom_Line) line = As<IGESGeom_Line>(entity);
    const gp_XYZ a = placement.Point(line->StartPoint().XYZ());
    const gp_XYZ b = placement.Point(line->EndPoint().XYZ());
    QOR_var<QORExchangeModelLine> made = _translation.Make<QORExchangeModelLine>(identity);
    // A bounded line is given by its two placed end points, and coinciding ones are refused by the
    // setter. In the unbounded forms the second point serves only for the direction.
    if (line->Infinite() == 0) {
      if (!made->SetFromPoints(P(a), P(b)))
        Fail("a line of zero length");
      return made.Ptr();
    }
    // A ray (form 1) runs from its start on; an unbounded line (form 2) both ways: both keep the
    // line's unbounded form, a ray with its start as the range's beginning.
    if (!made->SetLine(P(a), V(Unit(b - a, "line direction"))))
      Fail("a line of zero length");
    // The direction is a unit vector and the line's origin is the placed start point, so the
    // parameter 0 is the start of the ray.
    if (line->Infinite() == 1)
      made->SetRange(0.0, QORExchangeModelUnboundedExtent);
    return made.Ptr();
  }
  case 100: {
    Handle(IGESGeom_CircularArc) arc = As<IGESGeom_CircularArc>(entity);
    const gp_XY c = arc->Center().XY(), s = arc->StartPoint().XY(), e = arc->EndPoint().XY();
    const double radius =
        Checked(arc->Radius(), "the radius") * placement.scale * placement.LengthFactor();
    const PlaneFrame frame = DefinitionFrame(placement, gp_XYZ(c.X(), c.Y(), arc->ZPlane()));
    // The angles are measured in the definition plane from its X axis, before any placement. They
    // stay valid afterwards because the circle's reference direction is that same X axis after
    // placement.
    double start = std::atan2(s.Y() - c.Y(), s.X() - c.X());
    double end = std::atan2(e.Y() - c.Y(), e.X() - c.X());
    if (!std::isfinite(start) || !std::isfinite(end))
      Fail("an arc point is not finite");
    // atan2 gives angles within one turn around zero, so an arc across the cut has its end below
    // its start: from 90 to 0 degrees, the end becomes 360. A closed arc has both points together
    // and gets a full turn; it is tested by itself because rounding could leave its end a little
    // above its start.
    if (arc->IsClosed() || end <= start)
      end += QOR2PI;
    QOR_var<QORExchangeModelCircle> made = _translation.Make<QORExchangeModelCircle>(identity);
    if (!made->SetCircle(P(frame.origin), V(frame.normal), V(frame.x), radius) ||
        !made->SetRange(start, end))
      Fail("a circle of zero radius");
    return made.Ptr();
  }
  case 104: {
    Handle(IGESGeom_ConicArc) conic = As<IGESGeom_ConicArc>(entity);
    if (!conic->IsFromEllipse())
      return OpenConic(identity, conic, placement);
    gp_Pnt centre;
    gp_Dir axis;
    double rmin = 0.0, rmax = 0.0;
    conic->Definition(centre, axis, rmin, rmax);
    // Written as a negated condition so that NaN radii fail as well.
    if (!(rmax >= rmin && rmin > 0.0))
      Fail("an ellipse without positive radii");
    const gp_XYZ cx = centre.XYZ(), ax = axis.XYZ();
    // The minor axis is the major axis turned by a quarter counterclockwise in the plane: (1, 0,
    // 0) gives (0, 1, 0).
    const gp_XYZ ay = gp_XYZ(0, 0, 1).Crossed(ax);
    // Dividing by the semi-axes gives the ellipse's parameter, not the geometric angle. With rmax
    // = 2 and rmin = 1 the point (1.414, 0.707) has the parameter 45 degrees, though it is seen
    // from the centre at about 26.6.
    auto angle = [&](const gp_XY& p) {
      const gp_XYZ d = gp_XYZ(p.X(), p.Y(), cx.Z()) - cx;
      return std::atan2(d.Dot(ay) / rmin, d.Dot(ax) / rmax);
    };
    double start = angle(conic->StartPoint().XY()), end = angle(conic->EndPoint().XY());
    if (conic->IsClosed() || end <= start)
      end += QOR2PI;
    const gp_XYZ x = Unit(placement.Vector(ax), "axis"), y = Unit(placement.Vector(ay), "axis");
    const double factor = placement.scale * placement.LengthFactor();
    QOR_var<QORExchangeModelEllipse> made = _translation.Make<QORExchangeModelEllipse>(identity);
    if (!made->SetEllipse(P(placement.Point(cx)), V(Unit(x.Crossed(y), "normal")), V(x),
                          rmax * factor, rmin * factor) ||
        !made->SetRange(start, end))
      Fail("an ellipse that cannot be made");
    return made.Ptr();
  }
  case 106: {
    Handle(IGESGeom_CopiousData) data = As<IGESGeom_CopiousData>(entity);
    if (!data->IsPolyline())
      Fail("unsupported: a point set is not a curve");
    std::vector<QORMathPoint> points;
    // The entity's points are counted from 1.
    for (int i = 1; i <= data->NbPoints(); ++i)
      points.push_back(P(placement.Point(data->Point(i).XYZ())));
    QOR_var<QORExchangeModelPolyLine> made = _translation.Make<QORExchangeModelPolyLine>(identity);
    if (!made->SetPoints(points))
      Fail("a polyline of fewer than two distinct points");
    return made.Ptr();
  }
  case 112: {
    // Piecewise cubic polynomials become an exact cubic B-spline: each segment's polynomial
    // written as its Bezier poles, interior breaks of multiplicity 3.
    Handle(IGESGeom_SplineCurve) spline = As<IGESGeom_SplineCurve>(entity);
    const int segments = spline->NbSegments();
    if (segments < 1)
      Fail("a spline without segments");
    std::vector<QORMathPoint> poles;
    std::vector<double> knots;
    for (int i = 1; i <= segments; ++i) {
      // There is one break point more than there are segments. Each polynomial runs over s from 0
      // to h, measured from its own break point, so only the difference h enters the poles.
      const double t0 = spline->BreakPoint(i), t1 = spline->BreakPoint(i + 1);
      const double h = Checked(t1 - t0, "a break point");
      if (!(h > 0.0))
        Fail("break points that do not increase");
      double a[3], b[3], c[3], d[3];
      spline->XCoordPolynomial(i, a[0], b[0], c[0], d[0]);
      spline->YCoordPolynomial(i, a[1], b[1], c[1], d[1]);
      spline->ZCoordPolynomial(i, a[2], b[2], c[2], d[2]);
      // For a + b s + c s^2 + d s^3 on [0, h] the poles follow from matching powers of s / h. For
      // 3 s^2 with h = 1 they are 0, 0, 1, 3. The outer two are the segment's end points. The
      // poles are placed afterwards, which is the same as placing the curve, since the placement
      // is affine.
      gp_XYZ bezier[4];
      for (int k = 0; k < 3; ++k) {
        bezier[0].SetCoord(k + 1, a[k]);
        bezier[1].SetCoord(k + 1, a[k] + b[k] * h / 3.0);
        bezier[2].SetCoord(k + 1, a[k] + 2.0 * b[k] * h / 3.0 + c[k] * h * h / 3.0);
        bezier[3].SetCoord(k + 1, a[k] + b[k] * h + c[k] * h * h + d[k] * h * h * h);
      }
      // A later segment starts at the last pole of the one before, so its first pole is left out.
      for (int k = i == 1 ? 0 : 1; k < 4; ++k)
        poles.push_back(P(placement.Point(bezier[k])));
      if (i == 1)
        knots.insert(knots.end(), 4, t0);
      // Two segments give 4 + 3 + 4 = 11 knots and 4 + 3 = 7 poles, which meets the rule for a
      // cubic: knots = poles + 3 + 1.
      knots.insert(knots.end(), i == segments ? 4 : 3, t1);
    }
    QOR_var<QORExchangeModelBSplineCurve> made =
        _translation.Make<QORExchangeModelBSplineCurve>(identity);
    if (!made->SetBSpline(3, poles, knots))
      Fail("a spline whose data the kernel refuses");
    return made.Ptr();
  }
  case 126: {
    Handle(IGESGeom_BSplineCurve) spline = As<IGESGeom_BSplineCurve>(entity);
    const int degree = spline->Degree(), upper = spline->UpperIndex();
    // The upper index is the number of poles less one. A cubic with upper index 3 has 4 poles and
    // must have 3 + 3 + 2 = 8 knots. The test comes before the loops, which read poles and knots
    // by index.
    if (degree < 1 || upper < degree || spline->NbKnots() != upper + degree + 2)
      Fail("B-spline counts that disagree with the data");
    std::vector<QORMathPoint> poles;
    std::vector<double> knots, weights;
    // For a polynomial spline the weights stay empty and are passed so; otherwise there is one
    // weight for each pole in the same order.
    for (int i = 0; i <= upper; ++i) {
      poles.push_back(P(placement.Point(spline->Pole(i).XYZ())));
      if (!spline->IsPolynomial(Standard_True))
        weights.push_back(spline->Weight(i));
    }
    // The entity numbers its knots from -degree: for degree 3 and upper index 3 they run from -3
    // to 4, which are 8 knots.
    for (int i = -degree; i <= upper + 1; ++i)
      knots.push_back(spline->Knot(i));
    QOR_var<QORExchangeModelBSplineCurve> made =
        _translation.Make<QORExchangeModelBSplineCurve>(identity);
    if (!made->SetBSpline(degree, poles, knots, weights))
      Fail("B-spline data the kernel refuses (knots, weights or counts)");
    made->SetPeriodic(spline->IsPeriodic());
    // The curve's own parameter limits, where they lie inside the knot range.
    if (spline->UMin() < spline->UMax())
      made->SetRange(spline->UMin(), spline->UMax());
    return made.Ptr();
  }
  case 102: {
    Handle(IGESGeom_CompositeCurve) composite = As<IGESGeom_CompositeCurve>(entity);
    if (composite->NbCurves() < 1)
      Fail("a composite curve without members");
    QOR_var<QORExchangeModelCompositeCurve> made =
        _translation.Make<QORExchangeModelCompositeCurve>(identity);
    // One segment per member; a member that does not continue into the next one ends a run of
    // the importer's (transition 0), and a member written the other way round is reversed.
    std::vector<QOR_var<QORExchangeModelCompositeCurveSegment>> segments;
    // The segments have no directory entry of their own. They carry the composite's type,
    // reference and name, but the number 0 instead of claiming the composite's.
    QORHostEntity part = identity;
    part.number = 0;
    for (int i = 1; i <= composite->NbCurves(); ++i) {
      QOR_var<QORExchangeModelCompositeCurveSegment> segment =
          _translation.Make<QORExchangeModelCompositeCurveSegment>(part);
      if (!segment)
        Fail("out of memory for a composite segment");
      // The placement already holds the composite's transform, and Curve adds the member's own. A
      // composite that contains itself, directly or through a member, is stopped in that call by
      // the Visit guard.
      segment->SetCurve(Curve(composite->Curve(i), placement).Ptr());
      segment->SetTransition(1);
      segments.push_back(segment);
    }
    // Each segment starts with transition 1 and the chain is settled once all are present, since
    // whether a member continues into the next or is reversed depends on its neighbours. Only then
    // are the segments added to the curve.
    QORHostCompositeChain::Settle(segments, _translation.Units().Tolerance(), true);
    for (const QOR_var<QORExchangeModelCompositeCurveSegment>& segment : segments)
      if (!made->AddSegment(segment.Ptr()))
        Fail("a composite curve containing itself");
    return made.Ptr();
  }
  case 130: {
    Handle(IGESGeom_OffsetCurve) offset = As<IGESGeom_OffsetCurve>(entity);
    if (offset->OffsetType() != 1)
      Fail("unsupported: an offset curve whose distance varies");
    if (offset->BaseCurve().IsNull())
      Fail("an offset curve without its base curve");
    // The basis comes back already placed and scaled, so the distance below has to be brought to
    // the same unit before the two are combined.
    QOR_var<QORExchangeModelCurve> basis = Curve(offset->BaseCurve(), placement);
    double distance = Checked(offset->FirstOffsetDistance(), "the offset") * placement.scale *
                      placement.LengthFactor();
    // The entity's offset runs along unit(N x T): the model curve's own unit(T x V) with V = -N
    // (the exchange interface then hands N itself). A mirroring placement turns that cross
    // product round.
    if (placement.transform.VectorialPart().Determinant() < 0.0)
      distance = -distance;
    // The normal is moved like any direction, so under a mirror M the new cross product is M N x M
    // T = -M (N x T). This is why the distance has changed its sign above while the normal is left
    // as it comes out.
    const gp_XYZ normal = placement.Vector(offset->NormalVector().XYZ());
    QOR_var<QORExchangeModelOffsetCurve> made =
        _translation.Make<QORExchangeModelOffsetCurve>(identity);
    if (!made->SetOffset(basis.Ptr(), distance, -V(Unit(normal, "offset normal"))))
      Fail("an offset curve that cannot be made");
    return made.Ptr();
  }
  case 142: {
    Handle(IGESGeom_CurveOnSurface) onSurface = As<IGESGeom_CurveOnSurface>(entity);
    if (onSurface->Curve3D().IsNull())
      Fail("unsupported: a curve on a surface given in parameter space only");
    // No element is made for the entity itself: it shares the element of its space curve, and both
    // entities lead to it in the cache. The space curve's colour is applied in the inner call, and
    // this entity's afterwards.
    return Curve(onSurface->Curve3D(), placement);
  }
  default:
    Fail("unsupported: not a curve kind the translator maps");
  }
}

// --- Surfaces ------------------------------------------------------------------------------------

QOR_var<QORExchangeModelSurface> QORHostIgesMapper::Surface(const Handle(IGESData_IGESEntity) &
                                                                entity,
                                                            const QORHostIgesPlacement& placement) {
  const Key key = KeyOf(entity);
  auto found = _surfaces.find(key);
  if (found != _surfaces.end())
    return found->second;
  // Curves and surfaces share one set of entities being visited, so a cycle that passes through
  // both kinds is noticed as well.
  Visit visit(*this, entity);
  QOR_var<QORExchangeModelSurface> surface = MakeSurface(entity, placement.Then(entity));
  if (!surface)
    Fail("the surface cannot be made");
  ApplyColour(entity, *surface);
  _surfaces[key] = surface;
  return surface;
}

QOR_var<QORExchangeModelSurface>
QORHostIgesMapper::MakeSurface(const Handle(IGESData_IGESEntity) & entity,
                               const QORHostIgesPlacement& placement) {
  const QORHostEntity identity = EntityOf(entity);
  // The factor for radii and offset distances. Points get their scale in Point(), and angles take
  // none.
  const double lengths = placement.scale * placement.LengthFactor();
  switch (entity->TypeNumber()) {
  case 128: {
    Handle(IGESGeom_BSplineSurface) spline = As<IGESGeom_BSplineSurface>(entity);
    const int du = spline->DegreeU(), dv = spline->DegreeV();
    // These are pole counts, one more than the entity's upper indices. With degree 3 and 4 poles
    // in a direction, 4 + 3 + 1 = 8 knots are required.
    const int nu = spline->UpperIndexU() + 1, nv = spline->UpperIndexV() + 1;
    if (du < 1 || dv < 1 || nu <= du || nv <= dv || spline->NbKnotsU() != nu + du + 1 ||
        spline->NbKnotsV() != nv + dv + 1)
      Fail("B-spline counts that disagree with the data");
    std::vector<QORMathPoint> poles;
    std::vector<double> knotsU, knotsV, weights;
    const bool rational = !spline->IsPolynomial(Standard_True);
    // The U index runs fastest. Poles and weights are pushed in the same pass, so the weight at a
    // position belongs to the pole at that position.
    for (int j = 0; j < nv; ++j)
      for (int i = 0; i < nu; ++i) {
        poles.push_back(P(placement.Point(spline->Pole(i, j).XYZ())));
        if (rational)
          weights.push_back(spline->Weight(i, j));
      }
    for (int i = -du; i <= nu; ++i)
      knotsU.push_back(spline->KnotU(i));
    for (int j = -dv; j <= nv; ++j)
      knotsV.push_back(spline->KnotV(j));
    QOR_var<QORExchangeModelBSplineSurface> made =
        _translation.Make<QORExchangeModelBSplineSurface>(identity);
    if (!made->SetBSpline(du, dv, nu, nv, poles, knotsU, knotsV, weights))
      Fail("B-spline data the kernel refuses (knots, weights or counts)");
    made->SetPeriodic(spline->IsPeriodicU(), spline->IsPeriodicV());
    // The surface spans its knots: writers fill the parameter limits of the entity unreliably
    // (zero-width ranges are common) and the trimming curves say what is used.
    return made.Ptr();
  }
  case 108: {
    Handle(IGESGeom_Plane) plane = As<IGESGeom_Plane>(entity);
    double a = 0.0, b = 0.0, c = 0.0, d = 0.0;
    plane->Equation(a, b, c, d);
    const gp_XYZ n(a, b, c);
    const double square = n.SquareModulus();
    if (!std::isfinite(square) || square < kTinyDirection || !std::isfinite(d))
      Fail("a plane without a normal");
    // The equation is a x + b y + c z = d, and the point of the plane nearest to the origin is
    // taken. For n = (0, 0, 2) and d = 6 the factor is 6 / 4 = 1.5 and the point is (0, 0, 3),
    // where 2 * 3 = 6 holds.
    const gp_XYZ origin = placement.Point(n * (d / square));
    const gp_XYZ normal = Unit(placement.Vector(n), "normal");
    QOR_var<QORExchangeModelPlane> made = _translation.Make<QORExchangeModelPlane>(identity);
    // The equation gives no direction within the plane, so an arbitrary one is chosen, after the
    // placement and normal to the moved normal.
    if (!made->SetPlane(P(origin), V(normal), V(AnyNormal(normal))))
      Fail("a plane without a frame");
    return made.Ptr();
  }
  case 190: {
    Handle(IGESSolid_PlaneSurface) plane = As<IGESSolid_PlaneSurface>(entity);
    const gp_XYZ normal = DirectionOf(plane->Normal(), placement, "normal");
    QOR_var<QORExchangeModelPlane> made = _translation.Make<QORExchangeModelPlane>(identity);
    // Reference needs the placed unit normal, so the normal is worked out first. The surfaces of
    // revolution about an axis below follow the same order.
    if (!made->SetPlane(P(PointOf(plane->LocationPoint(), placement)), V(normal),
                        V(Reference(plane->ReferenceDir(), normal, placement))))
      Fail("a plane without a frame");
    return made.Ptr();
  }
  case 192: {
    Handle(IGESSolid_CylindricalSurface) cylinder = As<IGESSolid_CylindricalSurface>(entity);
    const gp_XYZ axis = DirectionOf(cylinder->Axis(), placement, "axis");
    QOR_var<QORExchangeModelCylinder> made = _translation.Make<QORExchangeModelCylinder>(identity);
    if (!made->SetCylinder(P(PointOf(cylinder->LocationPoint(), placement)), V(axis),
                           V(Reference(cylinder->ReferenceDir(), axis, placement)),
                           cylinder->Radius() * lengths))
      Fail("a cylinder without a positive radius");
    return made.Ptr();
  }
  case 194: {
    Handle(IGESSolid_ConicalSurface) cone = As<IGESSolid_ConicalSurface>(entity);
    const gp_XYZ axis = DirectionOf(cone->Axis(), placement, "axis");
    QOR_var<QORExchangeModelCone> made = _translation.Make<QORExchangeModelCone>(identity);
    // The entity gives the half angle in degrees and the cone takes radians: 30 becomes about
    // 0.5236.
    if (!made->SetCone(P(PointOf(cone->LocationPoint(), placement)), V(axis),
                       V(Reference(cone->ReferenceDir(), axis, placement)),
                       cone->Radius() * lengths, cone->SemiAngle() * QORPI / 180.0))
      Fail("a cone without a radius or a half angle in (0, 90) degrees");
    return made.Ptr();
  }
  case 196: {
    Handle(IGESSolid_SphericalSurface) sphere = As<IGESSolid_SphericalSurface>(entity);
    // A sphere may come without an axis; the Z direction of its own space then takes that place.
    // Once moved, it need not have length 1, so it is normalised below before Reference uses it.
    const gp_XYZ axis = sphere->Axis().IsNull() ? placement.Vector(gp_XYZ(0, 0, 1))
                                                : DirectionOf(sphere->Axis(), placement, "axis");
    const gp_XYZ unitAxis = Unit(axis, "axis");
    QOR_var<QORExchangeModelSphere> made = _translation.Make<QORExchangeModelSphere>(identity);
    if (!made->SetSphere(P(PointOf(sphere->Center(), placement)), V(unitAxis),
                         V(Reference(sphere->ReferenceDir(), unitAxis, placement)),
                         sphere->Radius() * lengths))
      Fail("a sphere without a positive radius");
    return made.Ptr();
  }
  case 198: {
    Handle(IGESSolid_ToroidalSurface) torus = As<IGESSolid_ToroidalSurface>(entity);
    const gp_XYZ axis = DirectionOf(torus->Axis(), placement, "axis");
    QOR_var<QORExchangeModelTorus> made = _translation.Make<QORExchangeModelTorus>(identity);
    if (!made->SetTorus(P(PointOf(torus->Center(), placement)), V(axis),
                        V(Reference(torus->ReferenceDir(), axis, placement)),
                        torus->MajorRadius() * lengths, torus->MinorRadius() * lengths))
      Fail("a torus without positive radii");
    return made.Ptr();
  }
  case 120: {
    Handle(IGESGeom_SurfaceOfRevolution) revolution = As<IGESGeom_SurfaceOfRevolution>(entity);
    Handle(IGESGeom_Line) axis = revolution->AxisOfRevolution();
    if (axis.IsNull())
      Fail("a surface of revolution without an axis");
    // Only the axis line's two points are needed, so it does not go through Curve. What Curve
    // would have done has to be done here: adding the line's own transform and marking it as used.
    // The generatrix gets the surface's placement, not the axis'.
    const QORHostIgesPlacement axisPlacement = placement.Then(axis);
    const gp_XYZ a = axisPlacement.Point(axis->StartPoint().XYZ());
    const gp_XYZ b = axisPlacement.Point(axis->EndPoint().XYZ());
    _used.insert(Number(axis));
    QOR_var<QORExchangeModelCurve> profile = Curve(revolution->Generatrix(), placement);
    QOR_var<QORExchangeModelSurfaceOfRevolution> made =
        _translation.Make<QORExchangeModelSurfaceOfRevolution>(identity);
    if (!made->SetRevolution(profile.Ptr(), P(a), V(Unit(b - a, "axis")), revolution->StartAngle(),
                             revolution->EndAngle()))
      Fail("a surface of revolution whose angles do not increase");
    return made.Ptr();
  }
  case 122: {
    Handle(IGESGeom_TabulatedCylinder) tabulated = As<IGESGeom_TabulatedCylinder>(entity);
    QOR_var<QORExchangeModelCurve> directrix = Curve(tabulated->Directrix(), placement);
    double start = 0.0, end = 0.0;
    QORMathVector d[2];
    // Derivative order 0 asks for the point alone, which arrives in d[0].
    if (!directrix->GetRange(start, end) || !directrix->Evaluate(start, 0, d))
      Fail("a tabulated cylinder whose directrix cannot be evaluated");
    // The generatrix runs from the directrix's start to the end point given.
    const gp_XYZ first(d[0].GetX(), d[0].GetY(), d[0].GetZ());
    // The directrix is already placed and scaled, so the end point must be placed before the
    // difference is taken. The direction is then normalised and its length becomes the end of the
    // range, which starts at 0 on the directrix.
    const gp_XYZ sweep = placement.Point(tabulated->EndPoint().XYZ()) - first;
    const double length = sweep.Modulus();
    QOR_var<QORExchangeModelTabulatedCylinder> made =
        _translation.Make<QORExchangeModelTabulatedCylinder>(identity);
    if (!made->SetTabulatedCylinder(directrix.Ptr(), V(Unit(sweep, "generatrix")), 0.0, length))
      Fail("a tabulated cylinder of zero length");
    return made.Ptr();
  }
  case 140: {
    Handle(IGESGeom_OffsetSurface) offset = As<IGESGeom_OffsetSurface>(entity);
    QOR_var<QORExchangeModelSurface> basis = Surface(offset->Surface(), placement);
    // The offset runs along the indicator: against the basis' own normal where they disagree
    // (a basis whose parameters run the other way round than the file's, as a revolution's).
    double distance = Checked(offset->Distance(), "the offset") * lengths;
    // The basis' normal is sampled in the middle of its parameter range. With the indicator (0, 0,
    // 1) and a normal (0, 0, -1) the dot product is -1 and a distance of 2 becomes -2. If no
    // normal can be had there, the distance keeps the sign from the file.
    double low[2], high[2];
    basis->GetRange(low, high);
    QORMathVector normal;
    const gp_XYZ indicator = placement.Vector(offset->OffsetIndicator().XYZ());
    if (basis->NormalAt(0.5 * (low[0] + high[0]), 0.5 * (low[1] + high[1]), normal) &&
        indicator.Dot(gp_XYZ(normal.GetX(), normal.GetY(), normal.GetZ())) < 0.0)
      distance = -distance;
    QOR_var<QORExchangeModelOffsetSurface> made =
        _translation.Make<QORExchangeModelOffsetSurface>(identity);
    if (!made->SetOffset(basis.Ptr(), distance))
      Fail("an offset surface that cannot be made");
    return made.Ptr();
  }
  case 118: {
    Handle(IGESGeom_RuledSurface) ruled = As<IGESGeom_RuledSurface>(entity);
    QOR_var<QORExchangeModelCurve> first = Curve(ruled->FirstCurve(), placement);
    QOR_var<QORExchangeModelCurve> second = Curve(ruled->SecondCurve(), placement);
    QOR_var<QORExchangeModelRuledSurface> made =
        _translation.Make<QORExchangeModelRuledSurface>(identity);
    // A direction flag of 1 means that the start of the first curve is joined to the end of the
    // second; otherwise start is joined to start.
    if (!made->SetRuled(first.Ptr(), second.Ptr(), ruled->DirectionFlag() == 1))
      Fail("a ruled surface between unbounded curves");
    return made.Ptr();
  }
  default:
    Fail("unsupported: not a surface kind the translator maps");
  }
}
