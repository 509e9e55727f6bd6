// Creation refusals of every surface kind, the kinds' own queries, surfaces without geometry, the
// kernel view a loader fills, and the life of surfaces and of the objects they use.
#include "QORCircle.h"
#include "QORCone.h"
#include "QORCylinder.h"
#include "QOREllipse.h"
#include "QORGenericRuledSurface.h"
#include "QORGenericSurfaceKinds.h"
#include "QORGeoFactory.h"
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
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"
#include "QORSweepSurface.h"
#include "QORTabulatedCylinder.h"
#include "QORTorus.h"

#include <Geom_Plane.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

namespace {
// Tolerance for results that pass through trigonometry or a change of parameters; values expected
// back unchanged, such as a given radius, are compared exactly.
constexpr double kTol = 1e-9;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// These constants have static storage, so the lambdas of the refusal table can use them without a
// capture.
const QORMathAxis kAxis; // origin, X, Y, Z
const QORMathPoint kOrigin(0, 0, 0);
const QORMathVector kX(1, 0, 0), kY(0, 1, 0), kZ(0, 0, 1);

// The inputs every refusal case may use, made before the count of roots is taken.
struct Inputs {
  // The line keeps clear of the Z axis, so it can be revolved about it; a refusal that uses it
  // must come from another argument.
  QORLine* line = nullptr;        // (4, 0, 0) -> (5, 0, 2)
  // Serves as a bad profile for a revolution about Z and a bad directrix along Z, but also as the
  // path in the sweep cases.
  QORLine* onAxis = nullptr;      // (0, 0, -1) -> (0, 0, 2), on Z
  // Has the same end points as line, so only its container can be the reason for a refusal.
  QORLine* foreignLine = nullptr; // in another container
  QORSurface* cylinder = nullptr; // radius 2 about Z
  QORSurface* foreignSurface = nullptr;
};

// One refused creation. The name becomes part of the test's name, so it must be unique and hold
// only letters, digits and underscores, as GoogleTest demands. The function receives the factory
// under test and the ready inputs, and returns what the factory gave.
struct RefusalCase {
  const char* name;
  std::function<QORSurface*(QORGeoFactory&, const Inputs&)> make;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusalCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

// Builds a frame at the origin with Y as its second direction, leaving the first and third free to
// be spoilt: a zero third direction gives no axis, and a first direction equal to the third gives
// no place to measure angles from.
QORMathAxis AxisWithThird(const QORMathVector& first, const QORMathVector& third) {
  return QORMathAxis(kOrigin, first, kY, third);
}

// Each lambda returns the pointer of its own surface kind, which std::function converts to
// QORSurface. The lambdas run inside the test body, after the inputs exist; adding an entry here
// is enough to get a new test.
const RefusalCase kRefusals[] = {
    {"PlaneNaNOrigin",
     [](QORGeoFactory& g, const Inputs&) {
       return g.CreatePlane(QORMathPlane(QORMathPoint(kNaN, 0, 0), kX, kY));
     }},
    {"PlaneParallelDirections",
     [](QORGeoFactory& g, const Inputs&) { return g.CreatePlane(QORMathPlane(kOrigin, kX, kX)); }},
    {"PlaneObliqueDirections",
     [](QORGeoFactory& g, const Inputs&) {
       // (1, 1, 0) stands at 45 degrees to X. The two directions do span a plane, but they are not
       // perpendicular, and the factory refuses them instead of straightening the second.
       return g.CreatePlane(QORMathPlane(kOrigin, kX, QORMathVector(1, 1, 0)));
     }},
    {"CylinderZeroRadius",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, 0.0, 0, 1, 0, 1); }},
    {"CylinderRadiusBelowResolution",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, 5e-4, 0, 1, 0, 1); }},
    {"CylinderNegativeRadius",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, -1.0, 0, 1, 0, 1); }},
    {"CylinderNaNRadius",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, kNaN, 0, 1, 0, 1); }},
    {"CylinderRadiusBeyondModelSize",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, 1e9, 0, 1, 0, 1); }},
    {"CylinderZeroAxis",
     [](QORGeoFactory& g, const Inputs&) {
       return g.CreateCylinder(AxisWithThird(kX, QORMathVector()), 1, 0, 1, 0, 1);
     }},
    {"CylinderFirstDirectionAlongAxis",
     [](QORGeoFactory& g, const Inputs&) {
       // With Z as both axis and first direction, nothing points away from the axis to mark angle
       // zero.
       return g.CreateCylinder(AxisWithThird(kZ, kZ), 1, 0, 1, 0, 1);
     }},
    {"CylinderNaNAxis",
     [](QORGeoFactory& g, const Inputs&) {
       // One NaN component is enough to spoil the whole direction.
       return g.CreateCylinder(AxisWithThird(kX, QORMathVector(0, kNaN, 1)), 1, 0, 1, 0, 1);
     }},
    {"CylinderEqualAngles",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, 1, 0, 1, 0.5, 0.5); }},
    {"CylinderNaNAngle",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, 1, 0, 1, kNaN, 1); }},
    {"CylinderEqualAxialEnds",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, 1, 2, 2, 0, 1); }},
    {"CylinderInfiniteAxialEnd",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCylinder(kAxis, 1, 0, kInf, 0, 1); }},
    {"SphereZeroRadius",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateSphere(kAxis, 0.0, 0, 1, 0, 1); }},
    {"SphereLatitudesBeyondThePole",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateSphere(kAxis, 1.0, 0, 1, 2.0, 3.0); }},
    {"SphereNaNMeridian",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateSphere(kAxis, 1.0, kNaN, 1, 0, 1); }},
    {"TorusTubeReachingTheAxis",
     [](QORGeoFactory& g, const Inputs&) {
       // With both radii 2 the inner side of the tube is at 2 - 2 = 0, on the axis. This creator
       // wants a tube that stays clear of it; the same radii are accepted by
       // CreateDegeneratedTorus for the apple part.
       return g.CreateTorus(kAxis, 2.0, 0, QOR2PI, 2.0, 0, QOR2PI);
     }},
    {"TorusMinorAboveMajor",
     [](QORGeoFactory& g, const Inputs&) {
       // The tube crosses the axis, as 1 - 2 is negative. These radii make a valid degenerated
       // torus, whose part the caller has to choose.
       return g.CreateTorus(kAxis, 1.0, 0, QOR2PI, 2.0, 0, QOR2PI);
     }},
    {"TorusZeroMinorRadius",
     [](QORGeoFactory& g, const Inputs&) {
       return g.CreateTorus(kAxis, 2.0, 0, QOR2PI, 0.0, 0, QOR2PI);
     }},
    {"TorusNaNMajorRadius",
     [](QORGeoFactory& g, const Inputs&) {
       return g.CreateTorus(kAxis, kNaN, 0, QOR2PI, 1.0, 0, QOR2PI);
     }},
    {"DegeneratedTorusUnknownPart",
     [](QORGeoFactory& g, const Inputs&) {
       // The radii are good here, so the refusal rests on the part code alone, which is neither
       // the apple nor the lemon.
       return g.CreateDegeneratedTorus(kAxis, 1.0, 0, QOR2PI, 2.0, 2);
     }},
    {"DegeneratedTorusMinorBelowMajor",
     [](QORGeoFactory& g, const Inputs&) {
       // A tube of radius 1 around a circle of radius 2 never meets the axis, so it cannot be
       // split into an apple and a lemon.
       return g.CreateDegeneratedTorus(kAxis, 2.0, 0, QOR2PI, 1.0, QORTorusApple);
     }},
    {"DegeneratedTorusHornHasNoLemon",
     [](QORGeoFactory& g, const Inputs&) {
       // The lemon is the part of the tube beyond the axis, and it reaches 2 - 2 = 0 past it: with
       // equal radii it shrinks to a point.
       return g.CreateDegeneratedTorus(kAxis, 2.0, 0, QOR2PI, 2.0, QORTorusLemon);
     }},
    {"DegeneratedTorusZeroMajorRadius",
     [](QORGeoFactory& g, const Inputs&) {
       // With major radius 0 the tube circle is centred on the axis, so the shape is a sphere and
       // its two parts coincide.
       return g.CreateDegeneratedTorus(kAxis, 0.0, 0, QOR2PI, 2.0, QORTorusApple);
     }},
    {"ConeRuleAngleZero",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCone(kAxis, 1, 0.0, 0, 1, 0, 1); }},
    {"ConeRuleAngleQuarterTurnIsACylinder",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCone(kAxis, 1, QORPIBY2, 0, 1, 0, 1); }},
    {"ConeRuleAngleHalfTurn",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCone(kAxis, 1, QORPI, 0, 1, 0, 1); }},
    {"ConeRuleAngleNegative",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCone(kAxis, 1, -0.1, 0, 1, 0, 1); }},
    {"ConeRuleAngleNaN",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCone(kAxis, 1, kNaN, 0, 1, 0, 1); }},
    {"ConeNegativeRadius",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCone(kAxis, -1, 1.0, 0, 1, 0, 1); }},
    {"ConePieceCentredOnTheApex",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCone(kAxis, 0, 1.0, 0, 1, -1, 1); }},
    {"RevolutionNullProfile",
     [](QORGeoFactory& g, const Inputs&) {
       return g.CreateRevolutionSurface(nullptr, kAxis, 0, 1);
     }},
    {"RevolutionProfileOnTheAxis",
     [](QORGeoFactory& g, const Inputs& in) {
       // Points on the axis do not move when turned, so this profile would sweep out no surface.
       return g.CreateRevolutionSurface(in.onAxis, kAxis, 0, 1);
     }},
    {"RevolutionProfileOfAnotherContainer",
     [](QORGeoFactory& g, const Inputs& in) {
       // The coordinates equal those of the accepted line; a profile must belong to the container
       // that makes the surface.
       return g.CreateRevolutionSurface(in.foreignLine, kAxis, 0, 1);
     }},
    {"RevolutionNaNAngle",
     [](QORGeoFactory& g, const Inputs& in) {
       return g.CreateRevolutionSurface(in.line, kAxis, 0, kNaN);
     }},
    {"RevolutionDegenerateFrame",
     [](QORGeoFactory& g, const Inputs& in) {
       // The profile and angles are good, but a zero third direction leaves no axis to turn about.
       return g.CreateRevolutionSurface(in.line, AxisWithThird(kX, QORMathVector()), 0, 1);
     }},
    {"TabulatedNullDirectrix",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateTabulatedCylinder(nullptr, kZ, 0, 1); }},
    {"TabulatedZeroDirection",
     [](QORGeoFactory& g, const Inputs& in) {
       return g.CreateTabulatedCylinder(in.line, QORMathVector(), 0, 1);
     }},
    {"TabulatedDirectrixAlongTheDirection",
     [](QORGeoFactory& g, const Inputs& in) {
       // Moving a line along itself covers no area. The factor 3 shows that the check looks at the
       // direction and does not depend on the vector's length.
       return g.CreateTabulatedCylinder(in.onAxis, kZ * 3.0, 0, 1);
     }},
    {"TabulatedEqualLengths",
     [](QORGeoFactory& g, const Inputs& in) {
       // Equal begin and end lengths leave a strip of no width.
       return g.CreateTabulatedCylinder(in.line, kY, 1, 1);
     }},
    {"TabulatedNaNLength",
     [](QORGeoFactory& g, const Inputs& in) {
       return g.CreateTabulatedCylinder(in.line, kY, kNaN, 1);
     }},
    {"RuledNullCurve",
     [](QORGeoFactory& g, const Inputs& in) { return g.CreateRuledSurface(in.line, nullptr); }},
    {"RuledOneCurveTwice",
     [](QORGeoFactory& g, const Inputs& in) { return g.CreateRuledSurface(in.line, in.line); }},
    {"RuledCurveOfAnotherContainer",
     [](QORGeoFactory& g, const Inputs& in) {
       return g.CreateRuledSurface(in.line, in.foreignLine);
     }},
    {"GenericRuledEmptyLimits",
     [](QORGeoFactory& g, const Inputs& in) {
       // Default limits are empty. They are refused and not taken to mean the whole curve.
       return g.CreateGenericRuledSurface(in.line, QORCrvLimits(), in.onAxis, QORCrvLimits(0, 1));
     }},
    {"GenericRuledZeroLengthPiece",
     [](QORGeoFactory& g, const Inputs& in) {
       // From 1 to 1 the piece is a single point. Limits that run backwards, such as 3 to 1, are a
       // different matter and are accepted.
       return g.CreateGenericRuledSurface(in.line, QORCrvLimits(1, 1), in.onAxis,
                                          QORCrvLimits(0, 1));
     }},
    {"OffsetNullBasis",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateOffsetSurface(nullptr, 1.0); }},
    {"OffsetNaNDistance",
     [](QORGeoFactory& g, const Inputs& in) { return g.CreateOffsetSurface(in.cylinder, kNaN); }},
    {"OffsetDistanceBeyondModelSize",
     [](QORGeoFactory& g, const Inputs& in) { return g.CreateOffsetSurface(in.cylinder, 1e9); }},
    {"OffsetBasisOfAnotherContainer",
     [](QORGeoFactory& g, const Inputs& in) {
       return g.CreateOffsetSurface(in.foreignSurface, 1.0);
     }},
    {"ProcOffsetNullBasis",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateProcOffsetSurface(nullptr, 1.0); }},
    {"ProcOffsetInfiniteDistance",
     [](QORGeoFactory& g, const Inputs& in) {
       return g.CreateProcOffsetSurface(in.cylinder, kInf);
     }},
    {"SweepNullPath",
     [](QORGeoFactory& g, const Inputs& in) { return g.CreateSweepSurface(nullptr, in.line); }},
    {"SweepNullProfile",
     [](QORGeoFactory& g, const Inputs& in) { return g.CreateSweepSurface(in.onAxis, nullptr); }},
    {"CircularSweepZeroRadius",
     [](QORGeoFactory& g, const Inputs& in) { return g.CreateCircularSweep(in.onAxis, 0.0); }},
    {"CircularSweepNullPath",
     [](QORGeoFactory& g, const Inputs&) { return g.CreateCircularSweep(nullptr, 1.0); }},
    {"SurfaceOfKindCanonicalCode",
     [](QORGeoFactory& g, const Inputs& in) {
       // A plane has its own creator, and the source here is a cylinder; the general creator does
       // not accept this code even though the source is valid.
       return g.CreateSurfaceOfKind(QORKindPlane, in.cylinder);
     }},
    {"SurfaceOfKindNurbsCode",
     [](QORGeoFactory& g, const Inputs& in) {
       return g.CreateSurfaceOfKind(QORKindNurbsSurface, in.cylinder);
     }},
    {"SurfaceOfKindUnknownCode",
     [](QORGeoFactory& g, const Inputs& in) { return g.CreateSurfaceOfKind(999, in.cylinder); }},
    {"SurfaceOfKindMultiSurfaceCode",
     [](QORGeoFactory& g, const Inputs& in) {
       // The multi-surface code is refused here just as QORNewSurfaceOfKind gives null for it.
       return g.CreateSurfaceOfKind(QORKindMultiSurface, in.cylinder);
     }},
    {"SurfaceOfKindNullSource",
     [](QORGeoFactory& g, const Inputs&) {
       // The cast gives the null the type of a surface pointer, so the call clearly passes a
       // missing source surface.
       return g.CreateSurfaceOfKind(QORKindFilletSurface, static_cast<const QORSurface*>(nullptr));
     }},
    {"SurfaceOfKindSourceOfAnotherContainer",
     [](QORGeoFactory& g, const Inputs& in) {
       return g.CreateSurfaceOfKind(QORKindFilletSurface, in.foreignSurface);
     }},
};

// Turns a point about the Z axis through the origin, counter-clockwise seen from +Z, and keeps its
// height: (3, 0, 1) turned by a quarter goes to (0, 3, 1). It is an independent reference for
// surfaces of revolution about that axis.
QORMathPoint Rotated(const QORMathPoint& p, double angle) {
  return QORMathPoint(p.GetX() * std::cos(angle) - p.GetY() * std::sin(angle),
                      p.GetX() * std::sin(angle) + p.GetY() * std::cos(angle), p.GetZ());
}
} // namespace

// Runs once for each entry of the refusal table. The live-object check is a member, so it exists
// before the test body starts and outlives the factories made in it.
class QORSurfaceRefusalTest : public ::testing::TestWithParam<RefusalCase> {
protected:
  // Runs after the body's local factories and handles are destroyed; an object still alive at this
  // point has been leaked.
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

// Builds good inputs in two containers, notes the counts of roots and live objects, runs the case,
// and expects null with all the counts unchanged. Null alone would not show a half-made surface
// left behind in the container.
TEST_P(QORSurfaceRefusalTest, Create_GivesNullAndLeavesTheContainerAsItWas) {
  QORGeoFactory factory, other;
  Inputs in;
  in.line = factory.CreateLine(QORMathPoint(4, 0, 0), QORMathPoint(5, 0, 2));
  in.onAxis = factory.CreateLine(QORMathPoint(0, 0, -1), QORMathPoint(0, 0, 2));
  in.foreignLine = other.CreateLine(QORMathPoint(4, 0, 0), QORMathPoint(5, 0, 2));
  in.cylinder = factory.CreateCylinder(kAxis, 2.0, 0, 1, 0, 1);
  in.foreignSurface = other.CreateCylinder(kAxis, 2.0, 0, 1, 0, 1);
  // The inputs must exist, or a case could get its null for the wrong reason, such as a missing
  // line.
  ASSERT_TRUE(in.line && in.onAxis && in.foreignLine && in.cylinder && in.foreignSurface);
  // Taken after the inputs are made, because those are roots themselves: three in the factory and
  // two in the other container.
  const int roots = factory.GetRootCount(), otherRoots = other.GetRootCount();
  const long live = QORBaseUnknown::LiveObjectCount();
  EXPECT_EQ(GetParam().make(factory, in), nullptr);
  EXPECT_EQ(factory.GetRootCount(), roots);
  // A refused foreign input must not be taken out of its own container, nor may anything be added
  // there.
  EXPECT_EQ(other.GetRootCount(), otherRoots);
  // Finds objects that were made but never became roots, which the root counts cannot show.
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), live) << "a refused creation keeps nothing alive";
}

INSTANTIATE_TEST_SUITE_P(EveryRefusal, QORSurfaceRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           // The name replaces GoogleTest's default index, so a failing case can
                           // be picked out by name with a test filter.
                           return std::string(info.param.name);
                         });

// Fixture of the tests without parameters, with the same check for leaks after each body. A test
// may therefore keep objects only through its local factories and handles.
class QORSurfaceTest : public ::testing::Test {
protected:
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

TEST_F(QORSurfaceTest, IsoCurves_RefusedForBadKindParamContainerOrPole) {
  QORGeoFactory factory;
  // A whole sphere with latitudes from pole to pole, so the pole used below lies on the edge of
  // the limits and not outside them.
  QORSurface* sphere = factory.CreateSphere(kAxis, 1.0, 0, QOR2PI, -QORPIBY2, QORPIBY2);
  ASSERT_NE(sphere, nullptr);
  const int roots = factory.GetRootCount();
  const QORSurParam middle(1.0, 0.2);
  // Parameter and container are good in these two calls; only the kind of curve is wrong.
  EXPECT_EQ(sphere->CreateIsoParametricCurve(0, middle, &factory), nullptr);
  EXPECT_EQ(sphere->CreateIsoParametricCurve(3, middle, &factory), nullptr);
  EXPECT_EQ(sphere->CreateIsoParametricCurve(1, QORSurParam(kNaN, 0), &factory), nullptr);
  EXPECT_EQ(sphere->CreateIsoParametricCurve(1, middle, nullptr), nullptr);
  // On a sphere v is the latitude times the radius, here 1, so v = pi/2 is the north pole, where
  // the parallel's radius is cos(pi/2) = 0.
  EXPECT_EQ(sphere->CreateIsoParametricCurve(QORIsoConstantV, QORSurParam(1.0, QORPIBY2), &factory),
            nullptr)
      << "the parallel through a pole is a point";
  EXPECT_EQ(factory.GetRootCount(), roots);
}

// Makes one object of each listed kind straight from its code, with no geometry behind it, and
// checks that queries answer NaN, empty or null and that changes are refused. Loading starts from
// such objects, so their methods must cope with being called before the kernel is filled.
TEST_F(QORSurfaceTest, EmptySurfaces_AnswerNaNAndRefuseEveryChange) {
  // The table has to follow QORNewSurfaceOfKind: a kind it can make but which is absent here goes
  // untested in its empty state.
  const int codes[] = {QORKindPlane,
                       QORKindCylinder,
                       QORKindCone,
                       QORKindSphere,
                       QORKindTorus,
                       QORKindNurbsSurface,
                       QORKindRevolutionSurface,
                       QORKindTabulatedCylinder,
                       QORKindRuledSurface,
                       QORKindGenericRuledSurface,
                       QORKindOffsetSurface,
                       QORKindProcOffsetSurface,
                       QORKindSweepSurface,
                       QORKindCircularSweep,
                       QORKindFilletSurface,
                       QORKindGenericFillet,
                       QORKindChamferSurface,
                       QORKindDraftSurface,
                       QORKindDirectionalSurface,
                       QORKindForeignSurface,
                       QORKindLinearTransfoSurface,
                       QORKindNonLinearTransfoSurface,
                       QORKindSubdivCellSurface,
                       QORKindSubdivGridSurface};
  QORGeoFactory factory;
  for (int code : codes) {
    // Adopt takes over the reference of the new object, so the handle frees it at the end of each
    // pass; an extra reference would upset the count in TearDown.
    QORSurface_var surface = QORSurface_var::Adopt(QORNewSurfaceOfKind(code));
    ASSERT_FALSE(surface.IsNull()) << code;
    EXPECT_EQ(surface->GetKindCode(), code);
    // An object made by its code is in no container; only the factory's own creators add a root.
    EXPECT_EQ(surface->GetContainer(), nullptr);
    EXPECT_FALSE(surface->IsWellFormed());
    EXPECT_TRUE(surface->GetLimits().IsEmpty());
    EXPECT_TRUE(surface->GetMaxLimits().IsEmpty());
    EXPECT_TRUE(std::isnan(surface->GetLowParam().GetParamU()));
    EXPECT_TRUE(std::isnan(surface->EvalPoint(QORSurParam(0, 0)).GetX()));
    EXPECT_TRUE(std::isnan(surface->EvalNormal(QORSurParam(0, 0)).GetX()));
    QORMathVector du, dv;
    EXPECT_FALSE(surface->EvalFirstDerivs(QORSurParam(0, 0), du, dv));
    // The limits run from 0 to 1 both ways and are good in themselves. They are refused because
    // there is no geometry to limit.
    EXPECT_FALSE(surface->SetLimits(QORSurLimits(0, 0, 1, 1)));
    EXPECT_FALSE(surface->IsClosedU());
    EXPECT_FALSE(surface->IsPeriodicV());
    // Kind, parameter and container are acceptable here, so the null comes from the missing
    // geometry. The root count after the loop confirms that nothing was added.
    EXPECT_EQ(surface->CreateIsoParametricCurve(1, QORSurParam(0, 0), &factory), nullptr);
    std::vector<QORIHRXObject*> used;
    surface->CollectUsedObjects(used);
    EXPECT_TRUE(used.empty());
  }
  EXPECT_EQ(QORNewSurfaceOfKind(400), nullptr);
  EXPECT_EQ(QORNewSurfaceOfKind(QORKindMultiSurface), nullptr);
  // Asking for the kernel of a null surface gives null and does not crash.
  EXPECT_EQ(QORKernelOf(static_cast<const QORSurface*>(nullptr)), nullptr);
  EXPECT_EQ(factory.GetRootCount(), 0);

  QORTabulatedCylinder_var tabulated = QORTabulatedCylinder_var::Adopt(
      static_cast<QORTabulatedCylinder*>(QORNewSurfaceOfKind(QORKindTabulatedCylinder)));
  // The direction starts with a known value because GetDirection has no return value to signal
  // failure: without a directrix or direction it leaves its argument alone, so a caller must set
  // it beforehand.
  QORMathDirection preset(1, 0, 0);
  tabulated->GetDirection(preset);
  EXPECT_EQ(preset, QORMathDirection(1, 0, 0)) << "left as preset";
  EXPECT_EQ(tabulated->GetDirectrix(), nullptr);
}

// Checks first that the map between the modeler's and the kernel's parameters can be undone, then
// that copying kernel data into an empty object gives a working surface. Evaluation relies on
// both: a wrong map would find the right surface but the wrong point on it.
TEST_F(QORSurfaceTest, Kernel_MapRoundTripsAndALoaderRebuildsASurface) {
  QORSurfaceKernel map;
  // Scales and offsets differ between U and V, so mixing up the two directions would show in the
  // results.
  map.scaleU = 2.5;
  map.scaleV = 0.5;
  map.offsetU = -1.0;
  map.offsetV = 3.0;
  // The swap changes which parameter each scale and offset meets, so the round trip is checked in
  // both states.
  for (bool swap : {false, true}) {
    map.swapUV = swap;
    const gp_Pnt2d k = map.ToKernel(1.25, -0.75);
    double u, v;
    map.FromKernel(k.X(), k.Y(), u, v);
    EXPECT_NEAR(u, 1.25, kTol);
    EXPECT_NEAR(v, -0.75, kTol);
    // Transforms overwrites its argument: the pair goes in as modeler parameters and comes out as
    // kernel ones. The matrix form must agree with ToKernel, since both describe one map.
    gp_XY image(1.25, -0.75);
    map.ModelerToKernel().Transforms(image);
    EXPECT_NEAR(image.X(), k.X(), kTol);
    EXPECT_NEAR(image.Y(), k.Y(), kTol);
  }

  // A loader makes an empty object of the kind and fills its kernel.
  QORGeoFactory factory;
  QORSurface* cone = factory.CreateCone(kAxis, 2.0, 1.2, 0.0, 2.0, -1.0, 1.5);
  ASSERT_NE(cone, nullptr);
  // The kind code decides the class that is made, which is what makes the later cast to QORCone
  // valid. Copying the kernel afterwards fills this object without adding it to the factory.
  QORSurface_var loaded = QORSurface_var::Adopt(QORNewSurfaceOfKind(cone->GetKindCode()));
  *QORKernelOf(loaded.Ptr()) = *QORKernelOf(cone);
  EXPECT_TRUE(loaded->IsWellFormed());
  // The medium radius must come across with the copy, because the cone's u is an angle times that
  // radius; another value would shift the points.
  EXPECT_EQ(static_cast<QORCone*>(loaded.Ptr())->GetMediumRadius(),
            static_cast<QORCone*>(cone)->GetMediumRadius());
  const QORSurParam p(1.3, 0.4);
  // Exact equality is right here: both surfaces evaluate the same kernel data with the same map.
  EXPECT_EQ(loaded->EvalPoint(p), cone->EvalPoint(p));

  // Kernel data that does not fit the kind is not well formed.
  QORSurface_var wrong = QORSurface_var::Adopt(QORNewSurfaceOfKind(QORKindCylinder));
  QORSurfaceKernel* kernel = QORKernelOf(wrong.Ptr());
  kernel->surface = new Geom_Plane(gp_Ax3());
  // Valid limits are set as well, so the object fails the check because of its plane and not
  // because its limits are empty.
  kernel->SetLimits(0, 0, 1, 1);
  EXPECT_FALSE(wrong->IsWellFormed());
  // The kind's own query also notices the mismatch and answers NaN; it does not treat the plane as
  // a cylinder.
  EXPECT_TRUE(std::isnan(static_cast<QORCylinder*>(wrong.Ptr())->GetRadius()));
}

TEST_F(QORSurfaceTest, PlaneCylinderSphere_AnswerTheirFrames) {
  QORGeoFactory factory;
  // The plane's normal is the cross product of its directions, Y x Z = X, so the expected normal
  // below is (1, 0, 0).
  const QORMathPlane frame(QORMathPoint(1, 2, 3), QORMathVector(0, 1, 0), QORMathVector(0, 0, 1));
  QORPlane* plane = factory.CreatePlane(frame);
  ASSERT_NE(plane, nullptr);
  QORMathPoint origin;
  QORMathDirection normal;
  plane->GetOriginAndNormal(origin, normal);
  EXPECT_EQ(origin, QORMathPoint(1, 2, 3));
  EXPECT_TRUE(normal.IsEqual(QORMathVector(1, 0, 0), kTol));
  EXPECT_TRUE(plane->GetPlane().GetSecondDirection().IsEqual(QORMathVector(0, 0, 1), kTol));

  // A left-handed axis system stays left-handed: angles turn from X towards its own Y.
  const QORMathAxis left(QORMathPoint(0, 0, 1), kX, -kY, kZ);
  QORCylinder* cylinder = factory.CreateCylinder(left, 2.0, 0, 1, 0, QORPIBY2);
  ASSERT_NE(cylinder, nullptr);
  EXPECT_EQ(cylinder->GetRadius(), 2.0);
  EXPECT_TRUE(cylinder->GetAxisSystem().GetSecondDirection().IsEqual(-kY, kTol));
  // On a cylinder u is the angle times the radius, so 2 pi/2 is a quarter turn, which leads to -Y
  // in this frame. The height is the origin's 1 plus v = 0.5, giving (0, -2, 1.5).
  EXPECT_TRUE(cylinder->EvalPoint(QORSurParam(2.0 * QORPIBY2, 0.5))
                  .IsEqual(QORMathPoint(0, -2, 1.5), kTol));

  QORSphere* sphere = factory.CreateSphere(kAxis, 3.0, 0, 1, -1, 1);
  ASSERT_NE(sphere, nullptr);
  EXPECT_EQ(sphere->GetRadius(), 3.0);
  EXPECT_TRUE(sphere->GetAxisSystem().GetThirdDirection().IsEqual(kZ, kTol));
  // With radius 3 the pole is at v = 3 pi/2. The U derivative vanishes there, so the normal cannot
  // be had from the cross product of the derivatives. The point also lies outside the limits of -1
  // to 1 radian, which do not restrict evaluation.
  EXPECT_TRUE(sphere->EvalNormal(QORSurParam(0.3, 3.0 * QORPIBY2)).IsEqual(kZ, 1e-9))
      << "the normal at the north pole";
}

TEST_F(QORSurfaceTest, Cone_MediumRadiusExtentsAndAngles) {
  QORGeoFactory factory;
  const double halfAngle = 0.5, R = 2.0;
  // The rule angle is measured from the base plane, so it is pi/2 less the half angle. After it
  // come the start and end angles, then the lengths along the rule, 1 to 3.
  QORCone* cone = factory.CreateCone(kAxis, R, QORPIBY2 - halfAngle, 0.5, 2.0, 1.0, 3.0);
  ASSERT_NE(cone, nullptr);
  // The medium radius is the radius halfway along the rule: at length (1 + 3) / 2 = 2 it is 2 + 2
  // sin(0.5), about 2.959. It is the factor between u and the angle.
  const double rm = R + std::sin(halfAngle) * 2.0;
  EXPECT_NEAR(cone->GetMediumRadius(), rm, kTol);
  EXPECT_EQ(cone->GetRadius(), R);
  EXPECT_NEAR(cone->GetHalfAngle(), halfAngle, kTol);
  EXPECT_TRUE(cone->IsExpanding());
  double low, high;
  cone->GetAxialExtents(low, high);
  // Rule lengths run along the slanted side, so their heights on the axis are shorter by cos(0.5):
  // about 0.878 for 1 and 2.633 for 3.
  EXPECT_NEAR(low, std::cos(halfAngle), kTol);
  EXPECT_NEAR(high, 3 * std::cos(halfAngle), kTol);
  cone->GetRuleLengths(low, high);
  EXPECT_EQ(low, 1.0);
  EXPECT_EQ(high, 3.0);
  EXPECT_NEAR(cone->GetStartAngle(), 0.5, kTol);
  EXPECT_NEAR(cone->GetEndAngle(), 2.0, kTol);
  EXPECT_TRUE(cone->GetAxisSystem().GetOrigin() == kOrigin);

  // Later limits keep the medium radius: the parametrisation does not move.
  const QORSurParam p(rm * 1.0, 2.0);
  const QORMathPoint before = cone->EvalPoint(p);
  // The new rule lengths are centred on 2.75. Recomputing the medium radius there would give about
  // 3.318, and the same u would then mean another angle. The test point at v = 2 is now outside
  // the limits but must still evaluate to the same place.
  ASSERT_TRUE(cone->SetLimits(QORSurLimits(0.0, 2.5, rm * 1.5, 3.0)));
  EXPECT_NEAR(cone->GetMediumRadius(), rm, kTol);
  EXPECT_EQ(cone->EvalPoint(p), before);
  // The high U limit was rm times 1.5, and dividing by the unchanged medium radius gives the angle
  // 1.5 back.
  EXPECT_NEAR(cone->GetEndAngle(), 1.5, kTol);

  // A rule angle above pi/2 leans towards the axis: the half angle is -0.2, and the radius falls
  // from 2 to about 1.80 at length 1.
  QORCone* narrowing = factory.CreateCone(kAxis, 2.0, QORPIBY2 + 0.2, 0, 1, 0, 1);
  ASSERT_NE(narrowing, nullptr);
  EXPECT_FALSE(narrowing->IsExpanding());
  EXPECT_NEAR(narrowing->GetHalfAngle(), -0.2, kTol);
}

TEST_F(QORSurfaceTest, Torus_RadiiAndParts) {
  QORGeoFactory factory;
  QORTorus* full = factory.CreateTorus(kAxis, 5.0, 0, QOR2PI, 1.0, 0, QOR2PI);
  QORTorus* apple = factory.CreateDegeneratedTorus(kAxis, 1.0, 0, QOR2PI, 2.0, QORTorusApple);
  QORTorus* lemon = factory.CreateDegeneratedTorus(kAxis, 1.0, 0, QOR2PI, 2.0, QORTorusLemon);
  // With equal radii the tube touches the axis at a single point, where 2 + 2 cos(a) = 0 at a =
  // pi. The torus still counts as degenerated, and its apple covers the full turn of the tube.
  QORTorus* horn = factory.CreateDegeneratedTorus(kAxis, 2.0, 0, QOR2PI, 2.0, QORTorusApple);
  ASSERT_TRUE(full && apple && lemon && horn);
  EXPECT_EQ(full->GetMajorRadius(), 5.0);
  EXPECT_EQ(full->GetMinorRadius(), 1.0);
  EXPECT_FALSE(full->IsDegenerated());
  EXPECT_FALSE(full->IsApplePart());
  EXPECT_TRUE(apple->IsDegenerated());
  EXPECT_TRUE(apple->IsApplePart());
  EXPECT_TRUE(lemon->IsDegenerated());
  EXPECT_FALSE(lemon->IsApplePart());
  EXPECT_TRUE(horn->IsApplePart());
  EXPECT_TRUE(horn->IsClosedV()) << "a horn torus's apple is its whole tube";
  // The apple's and the lemon's tube arcs end on the axis.
  for (QORTorus* part : {apple, lemon}) {
    const QORSurLimits l = part->GetLimits();
    // Tube points lie at 1 + 2 cos(a) from the axis, which is zero at a = 2 pi/3 and 4 pi/3. Both
    // parts share these ends: the apple takes the outer arc, the lemon the inner one.
    for (double v : {l.GetLowV(), l.GetHighV()}) {
      const QORMathPoint end = part->EvalPoint(QORSurParam(0.7, v));
      EXPECT_NEAR(std::hypot(end.GetX(), end.GetY()), 0.0, 1e-12);
    }
  }
  // Lemon points lie beyond the axis: on the other side of it from their angle.
  const QORMathPoint inLemon = lemon->EvalPoint(QORSurParam(0.0, 2.0 * QORPI));
  // v is the tube angle times the minor radius 2, so v = 2 pi means the angle pi. There 1 + 2
  // cos(pi) = -1, which puts the point at x = -1 although u is 0.
  EXPECT_NEAR(inLemon.GetX(), -1.0, kTol);
}

TEST_F(QORSurfaceTest, Revolution_ProfileFactorAndUToProfile) {
  QORGeoFactory factory;
  // An ellipse whose first radius is the smaller one: its kernel parameter is shifted, the
  // surface's u must still be the ellipse's own parameter.
  const QORMathPlane xz(QORMathPoint(5, 0, 0), kX, kZ);
  // The half ellipse is centred 5 away from the Z axis and reaches only 1 along X, so it stays
  // clear of the axis it is turned about.
  QOREllipse* profile = factory.CreateEllipse(1.0, 2.0, xz, 0.0, QORPI);
  ASSERT_NE(profile, nullptr);
  QORRevolutionSurface* surface =
      factory.CreateRevolutionSurface(profile, QORMathAxis(), 0.25, 1.5);
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(surface->GetProfile(), profile);
  EXPECT_NEAR(surface->GetStartAngle(), 0.25, kTol);
  EXPECT_NEAR(surface->GetEndAngle(), 1.5, kTol);
  EXPECT_EQ(surface->GetVParamFactor(), 1.0);
  // Carries the surface's u to the parameter of the profile as A u + B. A = 1 and B = 0 mean the
  // two are the same, with no trace of the kernel's shift.
  const QORMathTransformation1D toProfile = surface->GetUToProfileTransformation();
  EXPECT_NEAR(toProfile.GetA(), 1.0, kTol);
  EXPECT_NEAR(toProfile.GetB(), 0.0, kTol);
  const QORSurLimits limits = surface->GetLimits();
  EXPECT_NEAR(limits.GetLowU(), 0.0, kTol);
  EXPECT_NEAR(limits.GetHighU(), QORPI, kTol);
  // The reference point is taken on the profile itself and turned by v, so it does not depend on
  // the surface's own evaluation. While the factor is 1, v is the angle.
  for (double t : {0.3, 1.1, 2.6})
    for (double v : {0.25, 1.0})
      EXPECT_TRUE(surface->EvalPoint(QORSurParam(t, v))
                      .IsEqual(Rotated(profile->EvalPoint(toProfile.Apply(t)), v), 1e-9));

  // v = k angle: the limits keep their angles, the points move to v k.
  const QORMathPoint before = surface->EvalPoint(QORSurParam(1.0, 1.2));
  // With factor 4 the angle 1.2 is found at v = 4.8, the limits 0.25 and 1.5 become 1 and 6, and
  // the period becomes 8 pi. The angles reported by the surface stay as they were.
  ASSERT_TRUE(surface->SetVParamFactor(4.0));
  EXPECT_EQ(surface->GetVParamFactor(), 4.0);
  EXPECT_TRUE(surface->EvalPoint(QORSurParam(1.0, 4.8)).IsEqual(before, 1e-9));
  EXPECT_NEAR(surface->GetLimits().GetLowV(), 1.0, kTol);
  EXPECT_NEAR(surface->GetLimits().GetHighV(), 6.0, kTol);
  EXPECT_NEAR(surface->GetStartAngle(), 0.25, kTol);
  EXPECT_NEAR(surface->GetPeriodV(), 4.0 * QOR2PI, kTol);
  // The factor must be positive and finite, as the angle is v divided by it. A refused value
  // leaves the former factor 4 in force.
  for (double bad : {0.0, -1.0, kNaN, kInf})
    EXPECT_FALSE(surface->SetVParamFactor(bad)) << bad;
  EXPECT_EQ(surface->GetVParamFactor(), 4.0);
}

TEST_F(QORSurfaceTest, TabulatedRuledOffsetSweep_AnswerWhatTheyAreBuiltOn) {
  QORGeoFactory factory;
  QORLine* first = factory.CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0));
  QORLine* second = factory.CreateLine(QORMathPoint(0, 3, 1), QORMathPoint(4, 3, -1));
  QORTabulatedCylinder* tabulated =
      factory.CreateTabulatedCylinder(first, QORMathVector(0, 0, 2), -1.0, 2.0);
  ASSERT_NE(tabulated, nullptr);
  EXPECT_EQ(tabulated->GetDirectrix(), first);
  // Starts as X so that the answer Z can only come from GetDirection. The given vector (0, 0, 2)
  // is normalised, and the lengths -1 and 2 are not scaled by its length.
  QORMathDirection direction(1, 0, 0);
  tabulated->GetDirection(direction);
  EXPECT_TRUE(direction.IsEqual(kZ, kTol));
  EXPECT_EQ(tabulated->GetBeginLength(), -1.0);
  EXPECT_EQ(tabulated->GetEndLength(), 2.0);

  QORRuledSurface* ruled = factory.CreateRuledSurface(first, second);
  ASSERT_NE(ruled, nullptr);
  EXPECT_EQ(ruled->GetFirstCurve(), first);
  EXPECT_EQ(ruled->GetSecondCurve(), second);
  // Without limits of its own, a ruled surface takes over those of the curve, here 0 to 4.
  EXPECT_EQ(ruled->GetFirstCurveLimits().GetEnd(), 4.0);
  // The first curve is used backwards, from 3 to 1, against 0 to 2 on the second, so the order of
  // the limits pairs up the ends. At u = 0, v = 0 the surface starts at (3, 0, 0).
  QORGenericRuledSurface* generic = factory.CreateGenericRuledSurface(
      first, QORCrvLimits(3.0, 1.0), second, QORCrvLimits(0.0, 2.0));
  ASSERT_NE(generic, nullptr);
  EXPECT_TRUE(generic->IsAKindOf("QORRuledSurface"));
  EXPECT_EQ(generic->GetFirstCurveLimits().GetStart(), 3.0);
  EXPECT_TRUE(generic->EvalPoint(QORSurParam(0, 0)).IsEqual(QORMathPoint(3, 0, 0), kTol));
  EXPECT_TRUE(first->GetLimits().GetEnd() == 4.0) << "the curve's own limits are untouched";

  QORProcOffsetSurface* offset = factory.CreateProcOffsetSurface(tabulated, -0.5);
  ASSERT_NE(offset, nullptr);
  EXPECT_EQ(offset->GetBasisSurface(), tabulated);
  EXPECT_EQ(offset->GetOffsetDistance(), -0.5);

  // The circle stands in the YZ plane about the origin, square to the path along X that starts
  // there. Points at the low v limit must therefore be 0.5 away from the origin, which is checked
  // to 1e-3.
  QORCircle* profile = factory.CreateCircle(0.5, QORMathPlane(kOrigin, kY, kZ));
  QORSweepSurface* sweep = factory.CreateSweepSurface(first, profile);
  ASSERT_NE(sweep, nullptr);
  EXPECT_EQ(sweep->GetPath(), first);
  EXPECT_EQ(sweep->GetProfile(), profile);
  // v at its low limit is the profile itself.
  const QORSurLimits l = sweep->GetLimits();
  for (double f : {0.0, 0.3, 0.7})
    EXPECT_NEAR(
        sweep->EvalPoint(QORSurParam(l.GetLowU() + f * (l.GetHighU() - l.GetLowU()), l.GetLowV()))
            .DistanceTo(kOrigin),
        0.5, 1e-3);
  QORNurbsSurface* nurbs = sweep->GetNurbsSurface();
  ASSERT_NE(nurbs, nullptr);
  // The NURBS representation is made in the same factory and is a root of its own, so it counts
  // there separately from the sweep.
  EXPECT_EQ(nurbs->GetContainer(), &factory);
  EXPECT_TRUE(nurbs->IsRoot());

  QORCircularSweep* pipe = factory.CreateCircularSweep(first, 0.25);
  ASSERT_NE(pipe, nullptr);
  EXPECT_EQ(pipe->GetRadius(), 0.25);
  // A circular sweep is described by its radius alone; callers must expect a null profile, even
  // though it answers the same queries as other sweeps.
  EXPECT_EQ(pipe->GetProfile(), nullptr);
  QORSweepSurface* fromSurface =
      static_cast<QORSweepSurface*>(factory.CreateSurfaceOfKind(QORKindSweepSurface, tabulated));
  ASSERT_NE(fromSurface, nullptr);
  // Made from another surface and not from curves, this sweep has no path to give. Its shape rests
  // on the NURBS representation, which matches the source at the same parameters.
  EXPECT_EQ(fromSurface->GetPath(), nullptr);
  ASSERT_NE(fromSurface->GetNurbsSurface(), nullptr);
  EXPECT_TRUE(fromSurface->GetNurbsSurface()
                  ->EvalPoint(QORSurParam(1, 0.5))
                  .IsEqual(tabulated->EvalPoint(QORSurParam(1, 0.5)), 1e-9));
}

TEST_F(QORSurfaceTest, Lifetime_RemovalReleasesAndUsedObjectsLiveOn) {
  QORGeoFactory factory;
  // Taken once the factory exists, so the later differences count geometry only.
  const long start = QORBaseUnknown::LiveObjectCount();
  QORSurface* cylinder = factory.CreateCylinder(kAxis, 1.0, 0, 1, 0, 1);
  ASSERT_NE(cylinder, nullptr);
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), start + 1);
  // The factory held the only reference, so removal destroys the cylinder and the raw pointer must
  // not be used again.
  EXPECT_TRUE(factory.Remove(cylinder));
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), start);

  // A surface of revolution holds its profile past the profile's removal.
  QORLine* profile = factory.CreateLine(QORMathPoint(3, 0, 0), QORMathPoint(3, 0, 2));
  QORRevolutionSurface* surface = factory.CreateRevolutionSurface(profile, kAxis, 0, 1);
  ASSERT_NE(surface, nullptr);
  std::vector<QORIHRXObject*> used;
  surface->CollectUsedObjects(used);
  ASSERT_EQ(used.size(), 1u);
  EXPECT_EQ(used[0], profile);
  // Marking a surface persistent must mark what it uses too, or a cleaning could take the profile
  // out of the container while the surface stays.
  factory.SetPersistent(surface);
  EXPECT_TRUE(profile->IsPersistent()) << "persistence reaches the profile";
  // This ends the factory's hold only. The surface has its own, so both objects remain alive, and
  // the raw profile pointer is valid for as long as the surface is.
  EXPECT_TRUE(factory.Remove(profile));
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), start + 2) << "the surface keeps its profile";
  EXPECT_EQ(surface->GetProfile(), profile);
  // u = 1 is one unit along the profile from (3, 0, 0), and v = 0 means no turn, hence (3, 0, 1).
  EXPECT_TRUE(surface->EvalPoint(QORSurParam(1, 0)).IsEqual(QORMathPoint(3, 0, 1), kTol));
  // Destroying the surface lets go of its profile as well, so both objects disappear in this one
  // step.
  EXPECT_TRUE(factory.Remove(surface));
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), start);

  // A handle keeps a surface past its removal; its container is gone then.
  QORSurface_var kept = factory.CreateSphere(kAxis, 1.0, 0, 1, 0, 1);
  EXPECT_TRUE(factory.Remove(kept.Ptr()));
  // A removed object no longer points to its former container, though its geometry still
  // evaluates.
  EXPECT_EQ(kept->GetContainer(), nullptr);
  EXPECT_TRUE(kept->EvalPoint(QORSurParam(0, 0)).IsEqual(QORMathPoint(1, 0, 0), kTol));
  // Clearing the handle drops the last reference and frees the sphere.
  kept = nullptr;
  EXPECT_EQ(QORBaseUnknown::LiveObjectCount(), start);

  // A sweep's NURBS representation is its own root, made before it; the cleaning keeps the
  // surfaces a persistent one uses.
  QORLine* path = factory.CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(0, 0, 3));
  // This one call adds two roots: first the NURBS representation, then the sweep that uses it. The
  // checks on Next fix this order, with used objects standing before their user.
  QORCircularSweep* pipe = factory.CreateCircularSweep(path, 0.5);
  ASSERT_NE(pipe, nullptr);
  QORNurbsSurface* representation = pipe->GetNurbsSurface();
  ASSERT_NE(representation, nullptr);
  EXPECT_EQ(factory.Next(path), representation);
  EXPECT_EQ(factory.Next(representation), pipe);
  // Persistence passes to the path and the representation, so all three survive the cleaning.
  factory.SetPersistent(pipe);
  // The plane is the only root left unmarked, which makes it the one object the cleaning removes.
  // The three that stay are the path, the representation and the sweep.
  factory.CreatePlane(QORMathPlane());
  EXPECT_EQ(factory.RemoveNonPersistent(), 1);
  EXPECT_EQ(factory.GetRootCount(), 3);
}
