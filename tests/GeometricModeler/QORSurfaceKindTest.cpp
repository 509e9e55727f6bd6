// Every surface kind made through the container: the modeler's parametrisation against the
// analytic point, limits, normals, derivatives, iso-parametric curves, closure, identity, and the
// same measures for a moved and rotated placement.
#include "QORCircle.h"
#include "QORCone.h"
#include "QORCylinder.h"
#include "QORGenericRuledSurface.h"
#include "QORGenericSurfaceKinds.h"
#include "QORGeoFactory.h"
#include "QORGeometryTestSupport.h"
#include "QORKnotVector.h"
#include "QORLine.h"
#include "QORLiveObjectCheck.h"
#include "QORMathConstants.h"
#include "QORNurbsSurface.h"
#include "QOROffsetSurface.h"
#include "QORPlane.h"
#include "QORProcOffsetSurface.h"
#include "QORRevolutionSurface.h"
#include "QORRuledSurface.h"
#include "QORSphere.h"
#include "QORSurfaceKinds.h"
#include "QORSweepSurface.h"
#include "QORTabulatedCylinder.h"
#include "QORTorus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <vector>

namespace {
// Bound for the cases with a closed-form point. The pipe cases made from a path carry 2e-3
// instead, because their points are approximated.
constexpr double kTol = 1e-9;

::testing::AssertionResult SameBox(const QORSurLimits& actual, const QORSurLimits& expected,
                                   double tolerance) {
  // Empty limits fail before their bounds are read, so two empty boxes do not count as equal.
  if (actual.IsEmpty() || expected.IsEmpty())
    return ::testing::AssertionFailure() << "empty limits";
  // The tolerance bounds the sum of the four differences, not each one: four errors of 0.3e-9 add
  // up to 1.2e-9 and fail at 1e-9.
  const double d = std::fabs(actual.GetLowU() - expected.GetLowU()) +
                   std::fabs(actual.GetLowV() - expected.GetLowV()) +
                   std::fabs(actual.GetHighU() - expected.GetHighU()) +
                   std::fabs(actual.GetHighV() - expected.GetHighV());
  // A NaN in one of the bounds makes d NaN, this comparison false and the result a failure.
  if (d <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "[" << actual.GetLowU() << ", " << actual.GetHighU() << "] x [" << actual.GetLowV()
         << ", " << actual.GetHighV() << "] vs [" << expected.GetLowU() << ", "
         << expected.GetHighU() << "] x [" << expected.GetLowV() << ", " << expected.GetHighV()
         << "]";
}

// A placement: the frame every case builds its inputs in.
struct Frame {
  // The axes must be orthonormal and right-handed. The analytic formulas put cosines and sines
  // straight on x and y, and PipeDeviation projects on z without dividing by its length.
  QORMathPoint o;
  QORMathVector x, y, z;
  // At adds the origin and Dir leaves it out, so a translation moves points but never directions
  // or normals.
  QORMathPoint At(double a, double b, double c) const { return o + x * a + y * b + z * c; }
  QORMathVector Dir(double a, double b, double c) const { return x * a + y * b + z * c; }
  QORMathAxis Axis() const { return QORMathAxis(o, x, y, z); }
  QORMathPlane Plane() const { return QORMathPlane(o, x, y); }
  // The image under this placement of a point given in the identity frame.
  QORMathPoint Image(const QORMathPoint& p) const { return At(p.GetX(), p.GetY(), p.GetZ()); }
  // Goes through Dir, so a normal is rotated and not shifted by the frame's origin.
  QORMathVector Image(const QORMathVector& v) const { return Dir(v.GetX(), v.GetY(), v.GetZ()); }
};

const Frame kIdentity{QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                      QORMathVector(0, 0, 1)};

// A rotation by 0.7 about (1, 1, 1) and a translation: the metamorphic placement.
Frame MovedFrame() {
  // The rotation formula below needs a unit axis; (1, 1, 1) has length sqrt(3), hence the factor.
  const QORMathVector k = QORMathVector(1, 1, 1) * (1.0 / std::sqrt(3.0));
  const double c = std::cos(0.7), s = std::sin(0.7);
  auto rotate = [&](const QORMathVector& v) {
    // Rodrigues' formula, with ^ as the cross product and * between vectors as the dot product. It
    // keeps lengths, angles and handedness, which is why limits and arc-length parameters should
    // be the same in the moved frame.
    return v * c + (k ^ v) * s + k * ((k * v) * (1 - c));
  };
  return Frame{QORMathPoint(1, -2, 3), rotate(kIdentity.x), rotate(kIdentity.y),
               rotate(kIdentity.z)};
}

using Make = std::function<QORSurface*(QORGeoFactory&, const Frame&)>;
using Expected = std::function<QORMathPoint(const Frame&, double, double)>;
using Deviation = std::function<double(const Frame&, double, double, const QORMathPoint&)>;
using Normal = std::function<QORMathVector(const Frame&, double, double)>;

// Turns a point formula into an error measure: the distance from the evaluated point to the
// formula's point at the same (u, v). The formula is captured by value because the returned
// function outlives this call. PipeDeviation is used directly instead, since it does not predict
// which point belongs to (u, v).
Deviation FromAnalytic(Expected expected) {
  return [expected](const Frame& f, double u, double v, const QORMathPoint& p) {
    return p.DistanceTo(expected(f, u, v));
  };
}

// A surface kind: how to make it, the truth of its points and normals, its made limits, the
// interfaces of its iso-curves and its closure.
struct SurfaceCase {
  const char* name;
  // Compared as text with both IsA and GetLateType; interfaceName is what IsAKindOf must accept.
  const char* lateType;
  const char* interfaceName;
  int kindCode;
  Make make;
  Deviation deviation;
  // The formula need not return a unit vector, as the test normalises it before comparing.
  Normal normal;         // null: checked against du ^ dv only
  QORSurLimits limits;   // empty: not checked (a kernel approximation chooses them)
  // A null name skips only the interface check. The curve is still created and compared with the
  // surface at its start, middle and end.
  const char* isoAlongV; // the interface of the iso-curve of kind 1 (u fixed)
  const char* isoAlongU; // of kind 2 (v fixed)
  // Closure belongs to the made limits and periodicity to the parametrisation, so they differ: the
  // cylinder on angles 0.3 to 2.5 is periodic in U but not closed, and the Sweep entry is closed
  // but not periodic.
  bool closedU, closedV;
  bool periodicU, periodicV;
  // Allowed deviation from the analytic point. Comparisons of iso-curves and of moved images use
  // this value or 1e-8, whichever is larger.
  double tolerance;
  // Whether a moved input gives the moved surface point by point (false where the kernel picks
  // a start direction from the world axes, as for a pipe around a straight path).
  bool equivariant = true;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// SurfaceCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SurfaceCase& c, std::ostream* os) { *os << c.name; }

// Canonical inputs shared by several cases.
constexpr double kCylR = 2.0;
// u is the arc length on the cylinder of radius kCylR, not an angle. The division stays by kCylR
// even when r differs, because an offset surface keeps the parameters of its base: u = 5.0 is the
// angle 2.5 for r = 2 and for r = 2.5.
QORMathPoint CylinderPoint(const Frame& f, double r, double u, double v) {
  return f.At(r * std::cos(u / kCylR), r * std::sin(u / kCylR), v);
}
QORSurface* MakeCylinder(QORGeoFactory& g, const Frame& f) {
  // Heights -1 to 3, then angles 0.3 to 2.5. Multiplied by the radius 2 the angles give the U
  // limits 0.6 to 5.0 that the cases expect.
  return g.CreateCylinder(f.Axis(), kCylR, -1.0, 3.0, 0.3, 2.5);
}
QORMathVector CylinderNormal(const Frame& f, double u, double) {
  return f.Dir(std::cos(u / kCylR), std::sin(u / kCylR), 0);
}

constexpr double kSphR = 1.5;
QORMathPoint SpherePoint(const Frame& f, double r, double u, double v) {
  // Both parameters are arc lengths on the sphere of radius kSphR, whatever r is. The latitudes
  // -1.0 and 1.2 therefore appear as V limits -1.5 and 1.8, and a full turn as 3 pi.
  const double lon = u / kSphR, lat = v / kSphR;
  return f.At(r * std::cos(lat) * std::cos(lon), r * std::cos(lat) * std::sin(lon),
              r * std::sin(lat));
}
QORSurface* MakeSphere(QORGeoFactory& g, const Frame& f) {
  return g.CreateSphere(f.Axis(), kSphR, 0.0, QOR2PI, -1.0, 1.2);
}
QORMathVector SphereNormal(const Frame& f, double u, double v) {
  // The point at radius 1 less the centre is already the unit outward direction. It also serves
  // the inward offset, whose points keep the same longitude and latitude.
  return SpherePoint(f, 1.0, u, v) - f.o;
}

QORMathPoint TorusPoint(const Frame& f, double R, double r, double u, double v) {
  // u is the length along the circle of radius R and v the length along the tube circle of radius
  // r. A full turn with R = 5 is thus 10 pi in u.
  const double a = u / R, b = v / r;
  return f.At((R + r * std::cos(b)) * std::cos(a), (R + r * std::cos(b)) * std::sin(a),
              r * std::sin(b));
}
Normal TorusNormal(double R, double r) {
  // The direction runs from the centre of the tube circle to the point, so it leaves the tube. The
  // radii are captured by value, since the function is kept in the case table after this call
  // returns.
  return [R, r](const Frame& f, double u, double v) {
    const double a = u / R, b = v / r;
    return f.Dir(std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), std::sin(b));
  };
}

// Cone: half angle a, reference radius R, made on rules [v0, v1].
struct ConeData {
  double R, a, v0, v1;
  // Radius at the middle of the rules, which scales u to an arc length there. For the cone case it
  // is 3 + sin(0.4) * 0.5, about 3.195; for the narrowing one 2 - sin(0.3) * 1.5, about 1.557.
  // Changing v0 or v1 therefore changes the U limits too.
  double Rm() const { return std::fabs(R + std::sin(a) * 0.5 * (v0 + v1)); }
};
Expected ConePoint(ConeData c) {
  return [c](const Frame& f, double u, double v) {
    // v is the length along a rule, so the radius changes by sin(a) and the height by cos(a) per
    // unit of v. The angle is u over the middle radius, not over the radius at v.
    const double rho = c.R + v * std::sin(c.a), t = u / c.Rm();
    return f.At(rho * std::cos(t), rho * std::sin(t), v * std::cos(c.a));
  };
}
Normal ConeNormal(ConeData c) {
  return [c](const Frame& f, double u, double) {
    const double t = u / c.Rm();
    // Perpendicular to the rule, whose radial and axial parts are sin(a) and cos(a): the dot
    // product is cos(a) sin(a) - sin(a) cos(a) = 0. For a negative half angle the axial part turns
    // positive.
    return f.Dir(std::cos(c.a) * std::cos(t), std::cos(c.a) * std::sin(t), -std::sin(c.a));
  };
}

// Revolution of the line (x0, 0, z0) -> (x1, 0, z1) of the frame about its Z.
struct ProfileData {
  double x0, z0, x1, z1;
  // Gives the upper U limit, as u is the distance along the profile: sqrt(5) for the slanted line
  // and 3 for the vertical one.
  double Length() const { return std::hypot(x1 - x0, z1 - z0); }
};
QORMathPoint RevolutionPoint(const Frame& f, ProfileData p, double offsetTowardsAxis, double u,
                             double v) {
  const double s = u / p.Length();
  // The offset is taken from the radius alone, which is right only for a profile parallel to the
  // axis, where the normal has no axial part. The slanted profile is used with offset 0.
  const double x = p.x0 + s * (p.x1 - p.x0) - offsetTowardsAxis, z = p.z0 + s * (p.z1 - p.z0);
  return f.At(x * std::cos(v), x * std::sin(v), z);
}
QORSurface* MakeRevolution(QORGeoFactory& g, const Frame& f, ProfileData p, double a0, double a1) {
  // The profile lies in the half-plane of the frame's x and z, so the turning angle v is measured
  // from x. That is the zero RevolutionPoint assumes.
  QORLine* profile = g.CreateLine(f.At(p.x0, 0, p.z0), f.At(p.x1, 0, p.z1));
  return g.CreateRevolutionSurface(profile, f.Axis(), a0, a1);
}
const ProfileData kSlanted{4, 0, 5, 2};
// Parallel to the axis, so the surface is a cylinder of radius 3 with a purely radial normal. This
// gives the offset of a revolution a closed form as well.
const ProfileData kVertical{3, -1, 3, 2};

// Rational biquadratic Bezier patch on [0, 1]^2, pole (i, j) = (i, j, h(i, j)), w11 = 2.
double PoleHeight(int i, int j) { return i == 1 && j == 1 ? 2.0 : 0.25 * i * j; }
// The middle weight is what makes the patch rational. With equal weights the denominator would be
// constant and a weight ignored by the evaluation would go unnoticed.
double PoleWeight(int i, int j) { return i == 1 && j == 1 ? 2.0 : 1.0; }
double Bernstein2(int i, double t) {
  const double c[3] = {1, 2, 1};
  // At the ends this relies on std::pow(0, 0) being 1: for t = 0 and i = 0 the result is 1, and
  // for i = 1 or 2 it is 0, so the patch passes through its corner poles.
  return c[i] * std::pow(t, i) * std::pow(1 - t, 2 - i);
}
QORMathPoint BezierPoint(const Frame& f, double u, double v) {
  double x = 0, y = 0, z = 0, w = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const double b = Bernstein2(i, u) * Bernstein2(j, v) * PoleWeight(i, j);
      x += b * i;
      y += b * j;
      z += b * PoleHeight(i, j);
      w += b;
    }
  // Dividing by the summed weights comes last. At u = v = 0.5 the middle pole contributes 0.25 * 2
  // = 0.5 and the other poles 0.75 together, so w = 1.25; z sums to 1.1875 and the point is (1, 1,
  // 0.95).
  return f.At(x / w, y / w, z / w);
}
QORSurface* MakeBezier(QORGeoFactory& g, const Frame& f) {
  const double knots[2] = {0, 1};
  const int mults[2] = {3, 3};
  // End knots of multiplicity 3, one more than the degree 2, leave a single Bezier span with 3
  // poles per direction. The same vector serves U and V.
  QORKnotVector kv(2, false, 2, knots, mults);
  std::vector<QORMathPoint> poles;
  std::vector<double> weights;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // The U index i varies slowest, and the weights are pushed in the same order so that each
      // stays with its pole. Swapping the loops would exchange u and v against BezierPoint, since
      // pole (i, j) sits at x = i, y = j.
      poles.push_back(f.At(i, j, PoleHeight(i, j)));
      weights.push_back(PoleWeight(i, j));
    }
  return g.CreateNurbsSurface(kv, kv, poles.data(), weights.data(), 3, 3);
}

// Ruled surface between A -> B and C -> D.
QORMathPoint RuledPoint(const Frame& f, double u, double v) {
  const QORMathPoint a = f.At(0, 0, 0), b = f.At(4, 0, 0), c = f.At(0, 3, 1), d = f.At(4, 3, -1);
  // u runs from 0 to 1 on both lines whatever their lengths, and v blends between them. Points are
  // handled as vectors from QORMathPoint(); the factors 1 - v and v sum to 1, so that reference
  // point cancels out. At u = v = 0.5 the result is (2, 1.5, 0).
  const QORMathVector first = (a - QORMathPoint()) + (b - a) * u;
  const QORMathVector second = (c - QORMathPoint()) + (d - c) * u;
  return QORMathPoint() + first * (1 - v) + second * v;
}

// Generic ruled: B -> A (reversed limits) and the piece [1, 3] of C -> D.
QORMathPoint GenericRuledPoint(const Frame& f, double u, double v) {
  const QORMathPoint a = f.At(0, 0, 0), b = f.At(4, 0, 0), c = f.At(0, 3, 1), d = f.At(4, 3, -1);
  const double length = c.DistanceTo(d);
  // Reversed limits make this side run from B at u = 0 to A at u = 1.
  const QORMathPoint p1 = b + (a - b) * u;
  // The limits 1 to 3 are lengths from C on a line of length sqrt(20), so they are divided by that
  // length to become a fraction. u = 0 lies 1 from C and u = 1 lies 3 from C.
  const QORMathPoint p2 = c + (d - c) * ((1 + 2 * u) / length);
  return QORMathPoint() + (p1 - QORMathPoint()) * (1 - v) + (p2 - QORMathPoint()) * v;
}

// Tabulated cylinder of the circle of radius 2 in (o, x, y) along (0.5, 0, 1).
QORMathPoint TabulatedPoint(const Frame& f, double u, double v) {
  QORMathVector d = f.Dir(0.5, 0, 1);
  // v is a length along the direction, so it has to be a unit vector here, although the case
  // passes (0.5, 0, 1) as it is. u, by contrast, is the circle's angle and not an arc length.
  d.Normalize();
  return f.At(2 * std::cos(u), 2 * std::sin(u), 0) + d * v;
}

// Pipes of radius 1 around the frame's Z from height 0 to 5.
double PipeDeviation(const Frame& f, double, double, const QORMathPoint& p) {
  // The parameters are ignored: a point is judged by its distance from the pipe's wall plus how
  // far it lies beyond an end. A point 1.01 from the axis at height 5.2 gives 0.01 + 0.2 = 0.21.
  const QORMathVector w = p - f.o;
  const double height = w * f.z;
  const double off = (w - f.z * height).Norm();
  const double outside = height < 0 ? -height : height > 5 ? height - 5 : 0.0;
  return std::fabs(off - 1.0) + outside;
}

// Builds a case for a kind that is made from an existing surface. The result must answer with its
// own type and kind code, yet have the points, normals, limits and iso-curves of the cylinder it
// came from. The names are stored as pointers, so callers must pass strings that live as long as
// the case, such as literals.
SurfaceCase GenericFromCylinder(const char* name, const char* lateType, const char* interfaceName,
                                int code) {
  return {name,
          lateType,
          interfaceName,
          code,
          [code](QORGeoFactory& g, const Frame& f) {
            // The cylinder is created in the same factory first and then handed over. Nothing else
            // of the input is passed, so the points expected below are simply the cylinder's.
            return g.CreateSurfaceOfKind(code, MakeCylinder(g, f));
          },
          FromAnalytic(
              [](const Frame& f, double u, double v) { return CylinderPoint(f, kCylR, u, v); }),
          CylinderNormal,
          QORSurLimits(0.6, -1.0, 5.0, 3.0),
          "QORLine",
          "QORCircle",
          false,
          false,
          true,
          false,
          kTol};
}

// The table that drives the parameterized tests: a new kind is covered by adding an entry. Entries
// are positional, so values must follow the field order of SurfaceCase; the four flags are closed
// U, closed V, periodic U, periodic V, and a swap among them would still compile.
std::vector<SurfaceCase> AllCases() {
  const ConeData cone{3.0, 0.4, -1.0, 2.0};
  const ConeData narrowing{2.0, -0.3, 0.0, 3.0};
  // The tube meets the axis where R + r cos(b) = 0, that is cos(b) = -1/2 and b = 2 pi / 3. The
  // apple spans b from -w to w and the lemon from w to 2 pi - w; since v = r b with r = 2, their
  // limits carry the factor 2.
  const double w = std::acos(-0.5); // apple and lemon of R = 1, r = 2
  std::vector<SurfaceCase> cases = {
      {"Plane", "QORPlaneHRX", "QORPlane", QORKindPlane,
       [](QORGeoFactory& g, const Frame& f) { return g.CreatePlane(f.Plane()); },
       FromAnalytic([](const Frame& f, double u, double v) { return f.At(u, v, 0); }),
       [](const Frame& f, double, double) { return f.z; }, QORSurLimits(-1e5, -1e5, 1e5, 1e5),
       "QORLine", "QORLine", false, false, false, false, kTol},
      {"Cylinder", "QORCylinderHRX", "QORCylinder", QORKindCylinder, MakeCylinder,
       FromAnalytic(
           [](const Frame& f, double u, double v) { return CylinderPoint(f, kCylR, u, v); }),
       CylinderNormal, QORSurLimits(0.6, -1.0, 5.0, 3.0), "QORLine", "QORCircle", false, false,
       true, false, kTol},
      {"CylinderFullTurn", "QORCylinderHRX", "QORCylinder", QORKindCylinder,
       [](QORGeoFactory& g, const Frame& f) {
         // The heights are given in descending order, and the expected limits still run from 0 to
         // 4. The full turn gives 2 * 2 pi in u.
         return g.CreateCylinder(f.Axis(), kCylR, 4.0, 0.0, 0.0, QOR2PI);
       },
       FromAnalytic(
           [](const Frame& f, double u, double v) { return CylinderPoint(f, kCylR, u, v); }),
       CylinderNormal, QORSurLimits(0.0, 0.0, 2 * QOR2PI, 4.0), "QORLine", "QORCircle", true, false,
       true, false, kTol},
      {"Cone", "QORConeHRX", "QORCone", QORKindCone,
       [cone](QORGeoFactory& g, const Frame& f) {
         // The creator takes the complement of the half angle used by ConeData, then the angles,
         // then the range on the rules. The angle 1.5 becomes 1.5 * Rm() in the expected U limits.
         return g.CreateCone(f.Axis(), cone.R, QORPIBY2 - cone.a, 0.0, 1.5, cone.v0, cone.v1);
       },
       FromAnalytic(ConePoint(cone)), ConeNormal(cone),
       QORSurLimits(0.0, -1.0, 1.5 * cone.Rm(), 2.0), "QORLine", "QORCircle", false, false, true,
       false, kTol},
      {"ConeNarrowing", "QORConeHRX", "QORCone", QORKindCone,
       [narrowing](QORGeoFactory& g, const Frame& f) {
         // The half angle -0.3 gives an angle above pi / 2, so the radius shrinks with v. At v = 3
         // it is still about 1.11, so the rules stop before the apex.
         return g.CreateCone(f.Axis(), narrowing.R, QORPIBY2 - narrowing.a, 0.0, QOR2PI,
                             narrowing.v0, narrowing.v1);
       },
       FromAnalytic(ConePoint(narrowing)), ConeNormal(narrowing),
       QORSurLimits(0.0, 0.0, QOR2PI * narrowing.Rm(), 3.0), "QORLine", "QORCircle", true, false,
       true, false, kTol},
      {"Sphere", "QORSphereHRX", "QORSphere", QORKindSphere, MakeSphere,
       FromAnalytic([](const Frame& f, double u, double v) { return SpherePoint(f, kSphR, u, v); }),
       SphereNormal, QORSurLimits(0.0, -1.5, 3 * QORPI, 1.8), "QORCircle", "QORCircle", true, false,
       true, false, kTol},
      {"Torus", "QORTorusHRX", "QORTorus", QORKindTorus,
       [](QORGeoFactory& g, const Frame& f) {
         return g.CreateTorus(f.Axis(), 5.0, 0.0, QOR2PI, 1.0, 0.0, QOR2PI);
       },
       FromAnalytic(
           [](const Frame& f, double u, double v) { return TorusPoint(f, 5.0, 1.0, u, v); }),
       TorusNormal(5.0, 1.0), QORSurLimits(0.0, 0.0, 5 * QOR2PI, QOR2PI), "QORCircle", "QORCircle",
       true, true, true, true, kTol},
      {"TorusApple", "QORTorusHRX", "QORTorus", QORKindTorus,
       [](QORGeoFactory& g, const Frame& f) {
         // No tube angles are passed: the expected V limits follow from where the tube circle
         // crosses the axis.
         return g.CreateDegeneratedTorus(f.Axis(), 1.0, 0.0, QOR2PI, 2.0, QORTorusApple);
       },
       FromAnalytic(
           [](const Frame& f, double u, double v) { return TorusPoint(f, 1.0, 2.0, u, v); }),
       TorusNormal(1.0, 2.0), QORSurLimits(0.0, -2 * w, QOR2PI, 2 * w), "QORCircle", "QORCircle",
       true, false, true, true, kTol},
      {"TorusLemon", "QORTorusHRX", "QORTorus", QORKindTorus,
       [](QORGeoFactory& g, const Frame& f) {
         // Between the crossings R + r cos(b) is negative, for instance 1 - 2 = -1 at b = pi.
         // TorusPoint then lands on the opposite side of the axis, and no separate formula is
         // needed.
         return g.CreateDegeneratedTorus(f.Axis(), 1.0, 0.0, QOR2PI, 2.0, QORTorusLemon);
       },
       FromAnalytic(
           [](const Frame& f, double u, double v) { return TorusPoint(f, 1.0, 2.0, u, v); }),
       // Beyond the axis du turns the other way: the normal points into the tube.
       [](const Frame& f, double u, double v) { return -TorusNormal(1.0, 2.0)(f, u, v); },
       QORSurLimits(0.0, 2 * w, QOR2PI, 2 * (QOR2PI - w)), "QORCircle", "QORCircle", true, false,
       true, true, kTol},
      {"NurbsRationalBezier", "QORNurbsSurfaceHRX", "QORNurbsSurface", QORKindNurbsSurface,
       MakeBezier, FromAnalytic(BezierPoint), nullptr, QORSurLimits(0, 0, 1, 1), "QORNurbsCurve",
       "QORNurbsCurve", false, false, false, false, kTol},
      {"Revolution", "QORRevolutionSurfaceHRX", "QORRevolutionSurface", QORKindRevolutionSurface,
       [](QORGeoFactory& g, const Frame& f) { return MakeRevolution(g, f, kSlanted, 0.2, 2.0); },
       FromAnalytic([](const Frame& f, double u, double v) {
         return RevolutionPoint(f, kSlanted, 0.0, u, v);
       }),
       nullptr, QORSurLimits(0.0, 0.2, kSlanted.Length(), 2.0), "QORCircle", "QORLine", false,
       false, false, true, kTol},
      {"RevolutionVerticalProfile", "QORRevolutionSurfaceHRX", "QORRevolutionSurface",
       QORKindRevolutionSurface,
       [](QORGeoFactory& g, const Frame& f) {
         return MakeRevolution(g, f, kVertical, 0.0, QOR2PI);
       },
       FromAnalytic([](const Frame& f, double u, double v) {
         return RevolutionPoint(f, kVertical, 0.0, u, v);
       }),
       // Profile tangent ^ turning direction: towards the axis.
       [](const Frame& f, double, double v) { return f.Dir(-std::cos(v), -std::sin(v), 0); },
       QORSurLimits(0.0, 0.0, 3.0, QOR2PI), "QORCircle", "QORLine", false, true, false, true, kTol},
      {"TabulatedCylinder", "QORTabulatedCylinderHRX", "QORTabulatedCylinder",
       QORKindTabulatedCylinder,
       [](QORGeoFactory& g, const Frame& f) {
         return g.CreateTabulatedCylinder(g.CreateCircle(2.0, f.Plane()), f.Dir(0.5, 0, 1), -1.0,
                                          2.0);
       },
       FromAnalytic(TabulatedPoint), nullptr, QORSurLimits(0.0, -1.0, QOR2PI, 2.0), "QORLine",
       "QORCircle", true, false, true, false, kTol},
      {"Ruled", "QORRuledSurfaceHRX", "QORRuledSurface", QORKindRuledSurface,
       [](QORGeoFactory& g, const Frame& f) {
         return g.CreateRuledSurface(g.CreateLine(f.At(0, 0, 0), f.At(4, 0, 0)),
                                     g.CreateLine(f.At(0, 3, 1), f.At(4, 3, -1)));
       },
       FromAnalytic(RuledPoint), nullptr, QORSurLimits(0, 0, 1, 1), "QORNurbsCurve",
       "QORNurbsCurve", false, false, false, false, kTol},
      {"GenericRuled", "QORGenericRuledSurfaceHRX", "QORGenericRuledSurface",
       QORKindGenericRuledSurface,
       [](QORGeoFactory& g, const Frame& f) {
         // The two limits test different things: the first pair reverses its line, the second cuts
         // a piece out of its line. Both sides are mapped to u from 0 to 1.
         return g.CreateGenericRuledSurface(
             g.CreateLine(f.At(0, 0, 0), f.At(4, 0, 0)), QORCrvLimits(4.0, 0.0),
             g.CreateLine(f.At(0, 3, 1), f.At(4, 3, -1)), QORCrvLimits(1.0, 3.0));
       },
       FromAnalytic(GenericRuledPoint), nullptr, QORSurLimits(0, 0, 1, 1), "QORNurbsCurve",
       "QORNurbsCurve", false, false, false, false, kTol},
      {"OffsetOfCylinder", "QOROffsetSurfaceHRX", "QOROffsetSurface", QORKindOffsetSurface,
       [](QORGeoFactory& g, const Frame& f) {
         // The radius grows to 2.5 while the limits stay those of the base cylinder, so u is no
         // longer an arc length on the offset.
         return g.CreateOffsetSurface(MakeCylinder(g, f), 0.5);
       },
       FromAnalytic(
           [](const Frame& f, double u, double v) { return CylinderPoint(f, kCylR + 0.5, u, v); }),
       CylinderNormal, QORSurLimits(0.6, -1.0, 5.0, 3.0), nullptr, nullptr, false, false, true,
       false, kTol},
      {"ProcOffsetOfSphereInwards", "QORProcOffsetSurfaceHRX", "QORProcOffsetSurface",
       QORKindProcOffsetSurface,
       [](QORGeoFactory& g, const Frame& f) {
         // The sphere's normal points outwards, so -0.5 reduces the radius from 1.5 to 1.0. The
         // parameters remain scaled by 1.5.
         return g.CreateProcOffsetSurface(MakeSphere(g, f), -0.5);
       },
       FromAnalytic(
           [](const Frame& f, double u, double v) { return SpherePoint(f, kSphR - 0.5, u, v); }),
       SphereNormal, QORSurLimits(0.0, -1.5, 3 * QORPI, 1.8), nullptr, nullptr, true, false, true,
       false, kTol},
      {"ProcOffsetOfRevolutionFollowsItsNormal", "QORProcOffsetSurfaceHRX", "QORProcOffsetSurface",
       QORKindProcOffsetSurface,
       [](QORGeoFactory& g, const Frame& f) {
         // The positive distance moves towards the axis, because the normal of this revolution
         // points inwards: the radius goes from 3 to 2.7.
         return g.CreateProcOffsetSurface(MakeRevolution(g, f, kVertical, 0.0, QOR2PI), 0.3);
       },
       FromAnalytic([](const Frame& f, double u, double v) {
         return RevolutionPoint(f, kVertical, 0.3, u, v);
       }),
       [](const Frame& f, double, double v) { return f.Dir(-std::cos(v), -std::sin(v), 0); },
       QORSurLimits(0.0, 0.0, 3.0, QOR2PI), nullptr, nullptr, false, true, false, true, kTol},
      {"CircularSweep", "QORCircularSweepHRX", "QORCircularSweep", QORKindCircularSweep,
       [](QORGeoFactory& g, const Frame& f) {
         return g.CreateCircularSweep(g.CreateLine(f.At(0, 0, 0), f.At(0, 0, 5)), 1.0);
       },
       PipeDeviation, nullptr, QORSurLimits(), nullptr, nullptr, true, false, true, false, 2e-3,
       false},
      {"Sweep", "QORSweepSurfaceHRX", "QORSweepSurface", QORKindSweepSurface,
       [](QORGeoFactory& g, const Frame& f) {
         // Here the profile circle is given in the frame. The entry keeps the default for
         // equivariant, so the moved pipe is also compared point by point, within 2e-3.
         return g.CreateSweepSurface(g.CreateLine(f.At(0, 0, 0), f.At(0, 0, 5)),
                                     g.CreateCircle(1.0, f.Plane()));
       },
       // The kernel trims its pipe to the profile's turn: closed, not periodic.
       PipeDeviation, nullptr, QORSurLimits(), nullptr, nullptr, true, false, false, false, 2e-3},
  };
  // These entries differ only in type names and kind code, so they check that the kind is kept
  // while the geometry remains the cylinder's.
  cases.push_back(GenericFromCylinder("FilletFromCylinder", "QORFilletSurfaceHRX",
                                      "QORFilletSurface", QORKindFilletSurface));
  cases.push_back(GenericFromCylinder("GenericFilletFromCylinder", "QORGenericFilletHRX",
                                      "QORGenericFillet", QORKindGenericFillet));
  cases.push_back(GenericFromCylinder("ChamferFromCylinder", "QORChamferSurfaceHRX",
                                      "QORChamferSurface", QORKindChamferSurface));
  cases.push_back(GenericFromCylinder("DraftFromCylinder", "QORDraftSurfaceHRX", "QORDraftSurface",
                                      QORKindDraftSurface));
  cases.push_back(GenericFromCylinder("DirectionalFromCylinder", "QORDirectionalSurfaceHRX",
                                      "QORDirectionalSurface", QORKindDirectionalSurface));
  cases.push_back(GenericFromCylinder("ForeignFromCylinder", "QORForeignSurfaceHRX",
                                      "QORForeignSurface", QORKindForeignSurface));
  cases.push_back(GenericFromCylinder("LinearTransfoFromCylinder", "QORLinearTransfoSurfaceHRX",
                                      "QORLinearTransfoSurface", QORKindLinearTransfoSurface));
  cases.push_back(GenericFromCylinder("NonLinearTransfoFromCylinder",
                                      "QORNonLinearTransfoSurfaceHRX", "QORNonLinearTransfoSurface",
                                      QORKindNonLinearTransfoSurface));
  cases.push_back(GenericFromCylinder("SubdivCellFromCylinder", "QORSubdivCellSurfaceHRX",
                                      "QORSubdivCellSurface", QORKindSubdivCellSurface));
  cases.push_back(GenericFromCylinder("SubdivGridFromCylinder", "QORSubdivGridSurfaceHRX",
                                      "QORSubdivGridSurface", QORKindSubdivGridSurface));
  // This kind and the next also have entries above, made from a path. Made from a cylinder they
  // must meet kTol and the cylinder's limits, and they need names of their own because the test
  // names are built from them.
  cases.push_back(GenericFromCylinder("SweepFromCylinder", "QORSweepSurfaceHRX", "QORSweepSurface",
                                      QORKindSweepSurface));
  cases.push_back(GenericFromCylinder("CircularSweepFromCylinder", "QORCircularSweepHRX",
                                      "QORCircularSweep", QORKindCircularSweep));
  return cases;
}

// Parameters at fractions of the current limits.
QORSurParam At(const QORSurLimits& l, double fu, double fv) {
  // The fractions are linear between the bounds: on U limits 0.6 to 5.0, fu = 0.25 gives 1.7.
  // Using fractions lets the same samples serve surfaces of very different extent.
  return QORSurParam(l.GetLowU() + fu * (l.GetHighU() - l.GetLowU()),
                     l.GetLowV() + fv * (l.GetHighV() - l.GetLowV()));
}
// Includes 0 and 1, so points are also checked on the edges and corners of the limits.
const double kGrid[] = {0.0, 0.25, 0.5, 0.75, 1.0};
// Stays off the edges, where a surface can be singular: on the apple and lemon du vanishes at both
// V bounds, and no normal could be formed from du ^ dv. It also leaves room for the difference
// steps on both sides of a sample.
const double kInner[] = {0.1, 0.37, 0.62, 0.9};

} // namespace

class QORSurfaceKindTest : public ::testing::TestWithParam<SurfaceCase> {
protected:
  // Runs after the test body, when the factory, a local of that body, has been destroyed. A
  // factory kept as a fixture member would still be alive at this check.
  void TearDown() override { _live.ExpectBalanced(); }
  QORSurface* Make(QORGeoFactory& factory, const Frame& frame = kIdentity) {
    QORSurface* surface = GetParam().make(factory, frame);
    // ASSERT_NE cannot be used in a function that returns a value, so this only records the
    // failure. Callers must repeat the null check with ASSERT_NE before using the surface.
    EXPECT_NE(surface, nullptr) << "creation refused";
    return surface;
  }
  QORLiveObjectCheck _live;
};

TEST_P(QORSurfaceKindTest, Identity_AnswersLateTypeKindAndInterfaces) {
  QORGeoFactory factory;
  QORSurface* surface = Make(factory);
  ASSERT_NE(surface, nullptr);
  const SurfaceCase& c = GetParam();
  EXPECT_STREQ(surface->IsA(), c.lateType);
  EXPECT_STREQ(surface->GetLateType(), c.lateType);
  EXPECT_TRUE(surface->IsAKindOf(c.interfaceName));
  EXPECT_TRUE(surface->IsAKindOf("QORSurface"));
  EXPECT_TRUE(surface->IsAKindOf("QORGeometry"));
  EXPECT_EQ(surface->GetKindCode(), c.kindCode);
  EXPECT_TRUE(surface->IsWellFormed());
  EXPECT_EQ(surface->GetContainer(), &factory);
  EXPECT_TRUE(surface->IsRoot());
  // Built from the base pointer, so the handle has to find its way back to the surface. It is
  // declared after the factory and therefore released before the factory is destroyed.
  QORSurface_var handle(static_cast<QORBaseUnknown*>(surface));
  EXPECT_EQ(handle.Ptr(), surface) << "a surface handle is the object itself";
}

TEST_P(QORSurfaceKindTest, Parametrisation_PointIsTheAnalyticPoint) {
  QORGeoFactory factory;
  QORSurface* surface = Make(factory);
  ASSERT_NE(surface, nullptr);
  const SurfaceCase& c = GetParam();
  const QORSurLimits limits = surface->GetLimits();
  // Cases with empty expected limits skip this comparison, but their points are still sampled over
  // the limits the surface reports.
  if (!c.limits.IsEmpty()) {
    EXPECT_TRUE(SameBox(limits, c.limits, 1e-9));
  }
  for (double fu : kGrid)
    for (double fv : kGrid) {
      const QORSurParam p = At(limits, fu, fv);
      const QORMathPoint point = surface->EvalPoint(p);
      // The deviation is computed from the actual parameters, so a surface with the right shape
      // but another parametrisation fails, except for the pipes.
      EXPECT_LE(c.deviation(kIdentity, p.GetParamU(), p.GetParamV(), point), c.tolerance)
          << "at (" << p.GetParamU() << ", " << p.GetParamV() << ")";
    }
  EXPECT_TRUE(
      Near(surface->EvalPoint(surface->GetLowParam()), surface->EvalPoint(At(limits, 0, 0)), 0.0));
  EXPECT_TRUE(
      Near(surface->EvalPoint(surface->GetHighParam()), surface->EvalPoint(At(limits, 1, 1)), 0.0));
}

TEST_P(QORSurfaceKindTest, Limits_SetReadAndRefused) {
  QORGeoFactory factory;
  QORSurface* surface = Make(factory);
  ASSERT_NE(surface, nullptr);
  const QORSurLimits made = surface->GetLimits();
  // Checked before the limits are changed, as the rest of the test replaces them.
  EXPECT_TRUE(surface->GetMaxLimits().IsContaining(made, 1e-9));

  // U is cut to 0.25 to 0.75 and V to 0.2 to 0.9 of the made range, so the new box lies strictly
  // inside and is accepted for every kind.
  const QORSurLimits inner(At(made, 0.25, 0.2).GetParamU(), At(made, 0.25, 0.2).GetParamV(),
                           At(made, 0.75, 0.9).GetParamU(), At(made, 0.75, 0.9).GetParamV());
  // Must succeed for the test to go on, because the refusals below are judged by whether this box
  // is still in place.
  ASSERT_TRUE(surface->SetLimits(inner));
  EXPECT_TRUE(SameBox(surface->GetLimits(), inner, 1e-9));
  QORSurLimits copy;
  surface->GetLimits(copy);
  EXPECT_TRUE(SameBox(copy, inner, 1e-9));
  EXPECT_LE(surface->GetLowParam().DistanceTo(inner.GetLow()), 1e-9);
  EXPECT_LE(surface->GetHighParam().DistanceTo(inner.GetHigh()), 1e-9);

  // Refusals leave the limits as they were.
  const double nan = std::nan("");
  EXPECT_FALSE(surface->SetLimits(QORSurLimits()));
  // A single NaN bound is enough for a refusal, even with the other three finite.
  EXPECT_FALSE(surface->SetLimits(QORSurLimits(nan, 0.0, 1.0, 1.0)));
  const QORSurParam middle = inner.GetMiddle();
  // Only U is collapsed to a point while V keeps its width, so one zero width must be enough to
  // refuse.
  EXPECT_FALSE(surface->SetLimits(
      QORSurLimits(middle.GetParamU(), inner.GetLowV(), middle.GetParamU(), inner.GetHighV())))
      << "zero width";
  EXPECT_TRUE(SameBox(surface->GetLimits(), inner, 1e-9));

  // Limits beyond the maximal ones are brought back into them, or cut to one period.
  const QORSurLimits max = surface->GetMaxLimits();
  const double wide = 1e9;
  // Unlike the refused boxes, this one is well formed and only too large, so SetLimits must
  // succeed and adjust it.
  ASSERT_TRUE(surface->SetLimits(
      QORSurLimits(max.GetLowU(), max.GetLowV(), max.GetLowU() + wide, max.GetLowV() + wide)));
  const QORSurLimits clamped = surface->GetLimits();
  EXPECT_TRUE(surface->GetMaxLimits().IsContaining(clamped, 1e-6));
  if (surface->IsPeriodicU()) {
    // In a periodic direction the result must be exactly one turn, for instance 4 pi for the
    // cylinder of radius 2, not the requested 1e9.
    EXPECT_NEAR(clamped.GetHighU() - clamped.GetLowU(), surface->GetPeriodU(), 1e-9);
  }
}

TEST_P(QORSurfaceKindTest, Normal_IsTheUnitCrossProductOfTheDerivatives) {
  QORGeoFactory factory;
  QORSurface* surface = Make(factory);
  ASSERT_NE(surface, nullptr);
  const SurfaceCase& c = GetParam();
  const QORSurLimits limits = surface->GetLimits();
  for (double fu : kInner)
    for (double fv : kInner) {
      const QORSurParam p = At(limits, fu, fv);
      QORMathVector du, dv;
      ASSERT_TRUE(surface->EvalFirstDerivs(p, du, dv));
      // The order fixes the sign: dv ^ du would point the other way. Offsets and the expected
      // normals of the lemon and the vertical revolution depend on this orientation.
      QORMathVector cross = du ^ dv;
      ASSERT_TRUE(cross.Normalize());
      const QORMathVector normal = surface->EvalNormal(p);
      EXPECT_NEAR(normal.Norm(), 1.0, 1e-12);
      EXPECT_TRUE(Near(normal, cross, 1e-7));
      // An entry made with nullptr holds an empty function, which tests false; such kinds are
      // still checked against the cross product above.
      if (c.normal) {
        QORMathVector expected = c.normal(kIdentity, p.GetParamU(), p.GetParamV());
        expected.Normalize();
        EXPECT_TRUE(Near(normal, expected, 1e-7))
            << "at (" << p.GetParamU() << ", " << p.GetParamV() << ")";
      }
    }
}

TEST_P(QORSurfaceKindTest, Derivatives_AreFiniteDifferencesOfPoints) {
  QORGeoFactory factory;
  QORSurface* surface = Make(factory);
  ASSERT_NE(surface, nullptr);
  const QORSurLimits limits = surface->GetLimits();
  // The steps scale with the range, so a small patch and the plane's 2e5 wide limits get
  // comparable relative steps: 4.4e-6 for the cylinder's U range of 4.4.
  const double hu = 1e-6 * (limits.GetHighU() - limits.GetLowU());
  const double hv = 1e-6 * (limits.GetHighV() - limits.GetLowV());
  for (double fu : kInner)
    for (double fv : kInner) {
      const QORSurParam p = At(limits, fu, fv);
      const double u = p.GetParamU(), v = p.GetParamV();
      QORMathVector du, dv;
      ASSERT_TRUE(surface->EvalFirstDerivs(p, du, dv));
      // A central difference, whose error falls with the square of the step, so it stays well
      // inside the bound used below for smooth surfaces.
      const QORMathVector fdU = (surface->EvalPoint(QORSurParam(u + hu, v)) -
                                 surface->EvalPoint(QORSurParam(u - hu, v))) /
                                (2 * hu);
      const QORMathVector fdV = (surface->EvalPoint(QORSurParam(u, v + hv)) -
                                 surface->EvalPoint(QORSurParam(u, v - hv))) /
                                (2 * hv);
      // The bound grows with the derivative: 2e-5 for a unit vector, 6e-5 for one of length 5.
      EXPECT_TRUE(Near(du, fdU, 1e-5 * (1 + du.Norm())));
      EXPECT_TRUE(Near(dv, fdV, 1e-5 * (1 + dv.Norm())));
    }
}

TEST_P(QORSurfaceKindTest, IsoCurves_RunAlongTheSurfaceOnItsLimits) {
  QORGeoFactory factory;
  QORSurface* surface = Make(factory);
  ASSERT_NE(surface, nullptr);
  const SurfaceCase& c = GetParam();
  const QORSurLimits l = surface->GetLimits();
  // Off the centre in both directions and with different fractions, so using the wrong parameter
  // for the fixed one would show.
  const QORSurParam middle = At(l, 0.4, 0.6);
  const double u = middle.GetParamU(), v = middle.GetParamV();
  // Taken after the surface exists, because creating it and its inputs may already have changed
  // the count. The two curves made below must add exactly two roots.
  const int roots = factory.GetRootCount();

  // Holding U fixed gives a curve that runs along V, hence the comparison with the low and high V
  // bounds at the fixed u.
  QORCurve* alongV = surface->CreateIsoParametricCurve(QORIsoConstantU, middle, &factory);
  ASSERT_NE(alongV, nullptr);
  EXPECT_EQ(alongV->GetContainer(), &factory);
  if (c.isoAlongV) {
    EXPECT_TRUE(alongV->IsAKindOf(c.isoAlongV)) << alongV->IsA();
  }
  const double tol = std::max(c.tolerance, 1e-8);
  EXPECT_TRUE(Near(alongV->GetStartPoint(), surface->EvalPoint(QORSurParam(u, l.GetLowV())), tol));
  EXPECT_TRUE(Near(alongV->GetEndPoint(), surface->EvalPoint(QORSurParam(u, l.GetHighV())), tol));
  // The ends alone would not reveal a curve that runs at another pace; the middle parameter must
  // also give the surface point at the middle of V.
  EXPECT_TRUE(Near(alongV->EvalPoint(alongV->InterpolateParam(0.5)),
                   surface->EvalPoint(QORSurParam(u, l.GetMiddle().GetParamV())), tol));

  QORCurve* alongU = surface->CreateIsoParametricCurve(QORIsoConstantV, middle, &factory);
  ASSERT_NE(alongU, nullptr);
  if (c.isoAlongU) {
    EXPECT_TRUE(alongU->IsAKindOf(c.isoAlongU)) << alongU->IsA();
  }
  EXPECT_TRUE(Near(alongU->GetStartPoint(), surface->EvalPoint(QORSurParam(l.GetLowU(), v)), tol));
  EXPECT_TRUE(Near(alongU->GetEndPoint(), surface->EvalPoint(QORSurParam(l.GetHighU(), v)), tol));
  EXPECT_TRUE(Near(alongU->EvalPoint(alongU->InterpolateParam(0.5)),
                   surface->EvalPoint(QORSurParam(l.GetMiddle().GetParamU(), v)), tol));
  EXPECT_EQ(factory.GetRootCount(), roots + 2);
}

TEST_P(QORSurfaceKindTest, Closure_AndPeriods) {
  QORGeoFactory factory;
  QORSurface* surface = Make(factory);
  ASSERT_NE(surface, nullptr);
  const SurfaceCase& c = GetParam();
  EXPECT_EQ(surface->IsClosedU(), c.closedU);
  EXPECT_EQ(surface->IsClosedV(), c.closedV);
  EXPECT_EQ(surface->IsPeriodicU(), c.periodicU);
  EXPECT_EQ(surface->IsPeriodicV(), c.periodicV);
  const QORSurParam p = At(surface->GetLimits(), 0.3, 0.6);
  if (c.periodicU) {
    // The shifted parameter may lie outside the current limits: the partial cylinder goes from u =
    // 1.92 to about 14.49, past its bound of 5.0. Evaluation has to accept that and give the same
    // point.
    const QORSurParam q(p.GetParamU() + surface->GetPeriodU(), p.GetParamV());
    EXPECT_TRUE(Near(surface->EvalPoint(q), surface->EvalPoint(p), 1e-9));
  } else {
    // A direction that is not periodic must report exactly zero, which callers can test without a
    // tolerance.
    EXPECT_EQ(surface->GetPeriodU(), 0.0);
  }
  if (c.periodicV) {
    const QORSurParam q(p.GetParamU(), p.GetParamV() + surface->GetPeriodV());
    EXPECT_TRUE(Near(surface->EvalPoint(q), surface->EvalPoint(p), 1e-9));
  } else {
    EXPECT_EQ(surface->GetPeriodV(), 0.0);
  }
}

TEST_P(QORSurfaceKindTest, Metamorphic_MovedPlacementGivesTheSameMeasures) {
  QORGeoFactory factory;
  const Frame moved = MovedFrame();
  QORSurface* base = Make(factory);
  // Both surfaces live in the same factory and come from the same recipe; only the frame differs.
  // Differences found below therefore come from the placement.
  QORSurface* image = Make(factory, moved);
  ASSERT_NE(base, nullptr);
  ASSERT_NE(image, nullptr);
  const SurfaceCase& c = GetParam();
  EXPECT_TRUE(SameBox(image->GetLimits(), base->GetLimits(), 1e-9));
  EXPECT_TRUE(SameBox(image->GetMaxLimits(), base->GetMaxLimits(), 1e-9));
  EXPECT_EQ(image->IsClosedU(), base->IsClosedU());
  EXPECT_EQ(image->IsClosedV(), base->IsClosedV());
  const QORSurLimits limits = base->GetLimits();
  for (double fu : kInner)
    for (double fv : kInner) {
      const QORSurParam p = At(limits, fu, fv);
      const QORMathPoint point = image->EvalPoint(p);
      // Measured against the formula in the moved frame, and done before the equivariance check so
      // that the circular pipe is also tested in its new place.
      EXPECT_LE(c.deviation(moved, p.GetParamU(), p.GetParamV(), point), c.tolerance);
      if (!c.equivariant)
        continue;
      // The same parameters on both surfaces must give points related by the placement. This
      // compares the kernel with itself, independently of the analytic formula.
      EXPECT_TRUE(Near(point, moved.Image(base->EvalPoint(p)), std::max(c.tolerance, 1e-8)));
      EXPECT_TRUE(Near(image->EvalNormal(p), moved.Image(base->EvalNormal(p)), 1e-7));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, QORSurfaceKindTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<SurfaceCase>& info) {
                           // The name becomes part of the test name, so it must be unique in the
                           // table and use only letters, digits and underscores.
                           return std::string(info.param.name);
                         });
