// Clone and transformation managers: copies of each family, shared or copied supports, bodies,
// moved copies and moves in place, and refused transformations.
#include "QORCartesianPoint.h"
#include "QORCircle.h"
#include "QORCloneManager.h"
#include "QORCylinder.h"
#include "QORDynMassProperties3D.h"
#include "QORLine.h"
#include "QORMathAxis.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QOROperatorTestSupport.h"
#include "QORPCircle.h"
#include "QORPointOnCurve.h"
#include "QORTransfoManager.h"

#include <cmath>
#include <utility>

namespace {

// Supplies the inputs shared by the clone and transformation tests and the two comparisons they
// rely on: curves point by point, bodies by volume.
class QORCopyManagersTest : public QOROperatorTest {
protected:
  // An arc away from the origin with partial limits, so a copy that lost its position or fell back
  // to a full circle would differ.
  QORCircle* Circle() {
    return Container()->CreateCircle(
        2.0, QORMathPlane(QORMathPoint(1, 2, 3), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)),
        0.5, 2.5);
  }
  // The support is handed back through the reference so that a test can compare it with the copy's
  // support. The circle spans 2 to 4 and 0 to 2 in the two parameters, which fits inside both
  // ranges of the cylinder.
  QORPCircle* PCircle(QORCylinder*& cylinder) {
    cylinder = Container()->CreateCylinder(QORMathAxis(), 2.0, -5, 5, 0, 2 * M_PI);
    return Container()->CreatePCircle(QORMathPoint2D(3.0, 1.0), 1.0, 0, 2 * M_PI, cylinder);
  }
  // The same curve point by point at a few parameters of its limits, through transformation.
  static void
  ExpectSameCurve(const QORCurve* original, const QORCurve* image,
                  const QORMathTransformation& transformation = QORMathTransformation()) {
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_NE(image, nullptr);
    EXPECT_STREQ(image->IsA(), original->IsA());
    // Besides the two ends, 0.3 is deliberately off the middle: a curve with its direction swapped
    // would still agree at 0.5.
    for (double ratio : {0.0, 0.3, 1.0}) {
      // The parameter comes from the original and is evaluated on the image too, so the image must
      // keep the parametrization and not just the shape.
      const QORCrvParam t = original->InterpolateParam(ratio);
      EXPECT_LE(image->EvalPoint(t).DistanceTo(transformation * original->EvalPoint(t)), 1e-9)
          << ratio;
    }
  }
  static double VolumeOf(QORBody* body) {
    QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(nullptr, body);
    // The value is read out before Remove, since the operator is not to be used afterwards.
    const double volume = properties->GetVolume();
    properties->Remove();
    return volume;
  }
};

} // namespace

TEST_F(QORCopyManagersTest, Clone_EachFamilySameKindAndGeometry) {
  QORCircle* circle = Circle();
  QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 2, 2));
  QORCartesianPoint* point = Container()->CreateCartesianPoint(4, 5, 6);
  QORCylinder* cylinder = nullptr;
  QORPCircle* pcircle = PCircle(cylinder);
  QORBody* cube = Body(QORMakeBoxShape());
  // Three different values, so the check on green below would notice swapped channels as well as a
  // lost colour.
  circle->PutDebugColor(3, 4, 5);

  QORSoftwareConfiguration* configuration = NewConfiguration();
  QORCloneManager* manager = new QORCloneManager(Container(), QORCloneShared, configuration);
  // The test gives up its reference once the manager is built; Add and Run come after that.
  configuration->Release();
  for (QORIHRXObject* object : std::vector<QORIHRXObject*>{circle, line, point, pcircle, cube})
    EXPECT_TRUE(manager->Add(object, nullptr));
  // A single Run copies everything added, and ReadImage then leads from an original to its copy.
  ASSERT_EQ(manager->Run(), QORRunOk);

  auto* circleCopy = static_cast<QORCurve*>(manager->ReadImage(circle));
  ASSERT_NE(circleCopy, circle);
  ExpectSameCurve(circle, circleCopy);
  int r = 0, g = 0, b = 0;
  circleCopy->GetDebugColor(r, g, b);
  EXPECT_EQ(g, 4);
  EXPECT_EQ(circleCopy->GetContainer(), Container());
  ExpectSameCurve(line, static_cast<QORCurve*>(manager->ReadImage(line)));
  auto* pointCopy = static_cast<QORPoint*>(manager->ReadImage(point));
  ASSERT_NE(pointCopy, nullptr);
  // Copying involves no arithmetic on the coordinates, so the points are compared without a
  // tolerance.
  EXPECT_EQ(pointCopy->GetPoint(), point->GetPoint());

  // A shared clone puts the p-curve's copy on the same support.
  auto* pcircleCopy = static_cast<QORPCurve*>(manager->ReadImage(pcircle));
  ExpectSameCurve(pcircle, pcircleCopy);
  EXPECT_EQ(pcircleCopy->GetSupport(), cylinder);
  // The cylinder was neither added nor copied, so it has no image.
  EXPECT_EQ(manager->ReadImage(cylinder), nullptr);

  auto* cubeCopy = static_cast<QORBody*>(manager->ReadImage(cube));
  ASSERT_NE(cubeCopy, nullptr);
  ASSERT_NE(cubeCopy, cube);
  // A box has 6 faces, 12 edges and 8 vertices; a copy that dropped or doubled shared edges would
  // show other counts.
  ExpectBody(cubeCopy, {1, 6, 12, 8});
  EXPECT_NEAR(VolumeOf(cubeCopy), 1.0, 1e-12);
  delete manager;
}

TEST_F(QORCopyManagersTest, Clone_SupportsDeepAddedOrInAnotherContainer) {
  QORCylinder* cylinder = nullptr;
  QORPCircle* pcircle = PCircle(cylinder);

  QOR_var<QORCloneManager> deep =
      QOR_var<QORCloneManager>::Adopt(new QORCloneManager(Container(), QORCloneDeep));
  ASSERT_TRUE(deep->Add(pcircle));
  ASSERT_EQ(deep->Run(), QORRunOk);
  auto* deepCopy = static_cast<QORPCurve*>(deep->ReadImage(pcircle));
  ASSERT_NE(deepCopy, nullptr);
  EXPECT_NE(deepCopy->GetSupport(), cylinder);
  // The support was not added, yet a deep clone copies it and answers for it in ReadImage, unlike
  // the shared clone of the previous test.
  EXPECT_EQ(deepCopy->GetSupport(), deep->ReadImage(cylinder));
  ExpectSameCurve(pcircle, deepCopy);

  // Shared, but the support added too: the copy lies on the support's copy.
  QORCloneManager* both = new QORCloneManager(Container(), QORCloneShared);
  both->Add(pcircle);
  // The support is added after the curve lying on it, so the link between the copies must not
  // depend on the order of Add.
  both->Add(cylinder);
  ASSERT_EQ(both->Run(), QORRunOk);
  EXPECT_EQ(static_cast<QORPCurve*>(both->ReadImage(pcircle))->GetSupport(),
            both->ReadImage(cylinder));
  both->Remove();

  // Into another container the support comes along.
  QORGeoFactory_var other = QORGeoFactory_var::Adopt(new QORGeoFactory);
  // The mode is still shared, but a curve in one container cannot lie on a support in another, so
  // the cylinder has to be copied as well.
  QORCloneManager* across = new QORCloneManager(other, QORCloneShared);
  across->Add(pcircle);
  ASSERT_EQ(across->Run(), QORRunOk);
  auto* acrossCopy = static_cast<QORPCurve*>(across->ReadImage(pcircle));
  ASSERT_NE(acrossCopy, nullptr);
  EXPECT_EQ(acrossCopy->GetContainer(), other.Ptr());
  EXPECT_EQ(acrossCopy->GetSupport()->GetContainer(), other.Ptr());
  ExpectSameCurve(pcircle, acrossCopy);
  across->Remove();
  // The second container is emptied after the manager that filled it is gone and before its own
  // reference is released.
  other->RemoveAll();
}

TEST_F(QORCopyManagersTest, TransfoCopy_MovedCopiesOriginalsUntouched) {
  // A quarter turn about z with a shift. It keeps lengths, which copy mode demands.
  QORMathTransformation rotation(0, -1, 0, 1, 0, 0, 0, 0, 1, QORMathVector(10, 0, -2));
  QORCircle* circle = Circle();
  QORCylinder* cylinder = nullptr;
  QORPCircle* pcircle = PCircle(cylinder);
  QORBody* cube = Body(QORMakeBoxShape());
  // Kept by value before Run, so the later comparison would reveal an original that moved.
  const QORMathPoint circleStart = circle->GetStartPoint();

  QORTransfoManager* manager = new QORTransfoManager(rotation, Container(), QORTransfoCopy);
  EXPECT_TRUE(manager->Add(circle));
  EXPECT_TRUE(manager->Add(pcircle));
  EXPECT_TRUE(manager->Add(cube));
  ASSERT_EQ(manager->Run(), QORRunOk);
  ExpectSameCurve(circle, static_cast<QORCurve*>(manager->ReadImage(circle)), rotation);
  EXPECT_EQ(circle->GetStartPoint(), circleStart) << "the original stays";
  auto* pcircleCopy = static_cast<QORPCurve*>(manager->ReadImage(pcircle));
  ExpectSameCurve(pcircle, pcircleCopy, rotation);
  // A p-curve is defined in the parameters of its support, so its copy can be elsewhere in space
  // only if it lies on a moved surface.
  EXPECT_NE(pcircleCopy->GetSupport(), cylinder) << "the support is moved along";

  // Metamorphic: the moved cube keeps its measures, its centre moves.
  auto* cubeCopy = static_cast<QORBody*>(manager->ReadImage(cube));
  ASSERT_NE(cubeCopy, nullptr);
  ExpectBody(cubeCopy, {1, 6, 12, 8});
  QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(nullptr, cubeCopy);
  EXPECT_NEAR(properties->GetVolume(), 1.0, 1e-12);
  EXPECT_NEAR(properties->GetArea(), 6.0, 1e-12);
  // The centre (0.5, 0.5, 0.5) of the unit cube goes with the transformation; its z, for one,
  // becomes 0.5 - 2 = -1.5.
  EXPECT_LE(properties->GetCenterOfGravity().DistanceTo(rotation * QORMathPoint(0.5, 0.5, 0.5)),
            1e-12);
  properties->Remove();
  manager->Remove();

  // The identity in copy mode is a plain deep copy.
  QORTransfoManager* identity = new QORTransfoManager(QORMathTransformation(), Container(), 10);
  identity->Add(pcircle);
  ASSERT_EQ(identity->Run(), QORRunOk);
  // With no transformation passed the helper uses the identity, so the copy must coincide with the
  // original.
  ExpectSameCurve(pcircle, static_cast<QORCurve*>(identity->ReadImage(pcircle)));
  identity->Remove();
}

TEST_F(QORCopyManagersTest, TransfoInPlace_ObjectsAndWhatTheyUseMove) {
  const QORMathTransformation shift(QORMathVector(0, 0, 7));
  QORCircle* circle = Circle();
  // Parameter 1.0 lies within the arc's limits 0.5 to 2.5.
  QORPointOnCurve* onCircle = Container()->CreatePointOnCurve(circle, 1.0);
  QORCartesianPoint* point = Container()->CreateCartesianPoint(1, 1, 1);
  QORCylinder* cylinder = nullptr;
  QORPCircle* pcircle = PCircle(cylinder);
  // In place the objects themselves change, so their old positions must be read before Run.
  const QORMathPoint before = onCircle->GetPoint();
  const QORMathPoint pcircleBefore = pcircle->GetStartPoint();

  QORTransfoManager* manager =
      new QORTransfoManager(shift, Container(), QORTransfoMoveInPlace, nullptr);
  // The refusal comes from Add and does not spoil the manager: the later Run still succeeds with
  // the other objects.
  EXPECT_FALSE(manager->Add(Body(QORMakeBoxShape()))) << "bodies do not move in place";
  EXPECT_TRUE(manager->Add(onCircle));
  EXPECT_TRUE(manager->Add(point));
  EXPECT_TRUE(manager->Add(pcircle));
  ASSERT_EQ(manager->Run(), QORRunOk);
  // Nothing is copied in this mode, so the image of an added object is the object itself.
  EXPECT_EQ(manager->ReadImage(onCircle), onCircle);
  EXPECT_EQ(manager->ReadImage(circle), nullptr) << "moved through the point, not added";
  EXPECT_LE(onCircle->GetPoint().DistanceTo(shift * before), 1e-12);
  // The point and its circle must move by the same 7 in z. Shifting both separately, or the circle
  // twice, would put them at 14 or apart.
  EXPECT_LE(circle->EvalPoint(1.0).DistanceTo(shift * before), 1e-12);
  EXPECT_EQ(point->GetPoint(), QORMathPoint(1, 1, 8));
  // The p-circle's own parameters say nothing of space; it arrives here because its cylinder
  // moved.
  EXPECT_LE(pcircle->GetStartPoint().DistanceTo(shift * pcircleBefore), 1e-12);
  manager->Remove();
}

// A homothety moves curves in place: every point goes to centre + ratio (P - centre) at the
// same parameter, a line's limits stretched with it, also for a negative ratio.
TEST_F(QORCopyManagersTest, TransfoInPlace_HomothetyOfCurves) {
  for (double ratio : {2.5, -0.5}) {
    SCOPED_TRACE(ratio);
    // With centre (1, -1, 2), the point (1, 1, 1) goes to (1, 4, -0.5) for ratio 2.5 and to (1,
    // -2, 2.5) for ratio -0.5.
    const QORMathTransformation homothety(QORMathPoint(1, -1, 2), ratio);
    // The inputs are made anew for each ratio because the move changes them.
    QORCircle* circle = Circle();
    QORLine* line = Container()->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(3, 4, 0));
    QORCartesianPoint* point = Container()->CreateCartesianPoint(1, 1, 1);
    const QORMathPoint circleStart = circle->GetStartPoint(), circleMid = circle->EvalPoint(1.5);
    const QORMathPoint lineStart = line->GetStartPoint(), lineEnd = line->GetEndPoint();
    QORTransfoManager* manager =
        new QORTransfoManager(homothety, Container(), QORTransfoMoveInPlace, nullptr);
    ASSERT_TRUE(manager->Add(circle));
    ASSERT_TRUE(manager->Add(line));
    ASSERT_TRUE(manager->Add(point));
    ASSERT_EQ(manager->Run(), QORRunOk);
    EXPECT_LE(circle->GetStartPoint().DistanceTo(homothety * circleStart), 1e-12);
    // The circle's parameter is an angle and is not scaled: 1.5 still names the same point of the
    // arc.
    EXPECT_LE(circle->EvalPoint(1.5).DistanceTo(homothety * circleMid), 1e-12);
    // The radius stays positive for a negative ratio: 2.0 becomes 5.0 for 2.5 and 1.0 for -0.5.
    EXPECT_NEAR(circle->GetRadius(), 2.0 * std::fabs(ratio), 1e-12);
    EXPECT_LE(line->GetStartPoint().DistanceTo(homothety * lineStart), 1e-12);
    // The line's length of 5 becomes 12.5 or 2.5. Its ends are read through the limits, which must
    // have been stretched to match.
    EXPECT_LE(line->GetEndPoint().DistanceTo(homothety * lineEnd), 1e-12);
    EXPECT_LE(point->GetPoint().DistanceTo(homothety * QORMathPoint(1, 1, 1)), 1e-12);
    manager->Remove();
  }
}

TEST_F(QORCopyManagersTest, FailureRoads_RefusedTransformationsAndKinds) {
  QORCircle* circle = Circle();
  const QORMathPoint start = circle->GetStartPoint();
  const QORMathTransformation scaling(QORMathPoint(0, 0, 0), 2.0);
  const QORMathTransformation nan(QORMathVector(std::nan(""), 0, 0));
  // The determinant of this shear is 1, so it keeps volume; lengths and angles are what give it
  // away.
  const QORMathTransformation shear(1, 0.5, 0, 0, 1, 0, 0, 0, 1, QORMathVector());
  // A copy must keep lengths; a move in place takes a similarity but no shear.
  const std::pair<QORMathTransformation, int> refusals[] = {
      {scaling, QORTransfoCopy},
      {nan, QORTransfoCopy},
      {nan, QORTransfoMoveInPlace},
      {shear, QORTransfoMoveInPlace},
  };
  for (const auto& [refused, type] : refusals) {
    QORTransfoManager* manager = new QORTransfoManager(refused, Container(), type);
    // Add accepts the circle in spite of the bad transformation; the refusal comes from Run.
    ASSERT_TRUE(manager->Add(circle));
    EXPECT_EQ(manager->Run(), QORRunInvalidInput) << type;
    EXPECT_EQ(manager->ReadImage(circle), nullptr);
    manager->Remove();
  }
  // The same circle went through the four refused runs, two of them in place, and must not have
  // moved at all.
  EXPECT_EQ(circle->GetStartPoint(), start);

  QORCylinder* cylinder = nullptr;
  QORPCircle* pcircle = PCircle(cylinder);
  QORTransfoManager* scaleSurface =
      new QORTransfoManager(scaling, Container(), QORTransfoMoveInPlace);
  ASSERT_TRUE(scaleSurface->Add(pcircle));
  // A uniform scaling is allowed in place, as the homothety test shows, so the input counts as
  // valid and the failure arises while moving the cylinder.
  EXPECT_EQ(scaleSurface->Run(), QORRunKernelFailure) << "a scaling would break its support";
  scaleSurface->Remove();

  QORCloneManager* manager = new QORCloneManager(Container(), 7);
  // An unknown type falls back to a shared clone.
  EXPECT_EQ(manager->GetType(), QORCloneShared);
  EXPECT_EQ(manager->Run(), QORRunInvalidInput) << "nothing added";
  EXPECT_FALSE(manager->Add(nullptr));
  QORBody* cube = Body(QORMakeBoxShape());
  QORListPtrQORCell faces;
  // Dimension 2 selects the faces of the cube.
  cube->GetCells(2, faces);
  EXPECT_FALSE(manager->Add(faces[1])) << "cells are copied with their body";
  EXPECT_FALSE(manager->Add(Container())) << "a container is no geometry";
  manager->Remove();
}
