// Moving a body: the moved copy, its journal, and the transformations refused.
#include "QORDynTransformation.h"
#include "QORDynMassProperties3D.h"
#include "QORHRXJournalList.h"
#include "QORMathBox.h"
#include "QORMathTransformation.h"
#include "QOROperatorTestSupport.h"

#include <cmath>
#include <limits>

namespace {

// Runs the move operator on a unit cube and checks both outcomes: a moved copy with a journal, or
// a refusal. The path is create, set the transformation, run, read the result, then remove the
// operator. The fixture's two static helpers measure bodies from outside, so position and material
// are checked apart from the topology counts. Missing inputs are refused at creation, while an
// unusable transformation is reported only by the run.
class QORDynTransformationTest : public QOROperatorTest {
protected:
  // Limits x1, x2, y1, y2, z1, z2 of a body's box.
  static std::vector<double> Box(const QORBody* body) {
    QORMathBox box;
    // With a null body or a failed box all six limits stay NaN. A NaN fails every EXPECT_NEAR,
    // whereas a default of zero would pass the checks that expect 0.0.
    std::vector<double> v(6, std::numeric_limits<double>::quiet_NaN());
    if (body && body->GetBoundingBox(box))
      box.GetLimits(v[0], v[1], v[2], v[3], v[4], v[5]);
    return v;
  }
  static double Volume(QORBody* body) {
    QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(nullptr, body);
    // The value is copied out before Remove, as the properties object must not be used afterwards.
    const double volume = properties->GetVolume();
    properties->Remove();
    return volume;
  }
};

} // namespace

TEST_F(QORDynTransformationTest, RigidMotion_MovedCopyWithTheSameTopology) {
  QORBody* cube = Body(QORMakeBoxShape());
  QORHRXJournalList_var journal = QORHRXJournalList_var::Adopt(new QORHRXJournalList);
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData(nullptr, journal.Ptr()));
  QORDynTransformation* move = QORCreateDynTransformation(Container(), data.Ptr(), cube);
  ASSERT_NE(move, nullptr);
  // A mirror through the plane x = 0, then along z.
  move->SetTransformation(
      QORMathTransformation(-1, 0, 0, 0, 1, 0, 0, 0, 1, QORMathVector(0, 0, 2)));
  ASSERT_EQ(move->Run(), QORRunOk);
  QORBody* moved = move->GetResult();
  ASSERT_NE(moved, nullptr);
  ASSERT_NE(moved, cube);
  ExpectBody(moved, {1, 6, 12, 8});
  // The mirror takes x from [0, 1] to [-1, 0], and the shift of 2 lifts the lower z limit, at
  // index 4, from 0 to 2.
  const std::vector<double> box = Box(moved);
  EXPECT_NEAR(box[0], -1.0, 1e-6);
  EXPECT_NEAR(box[1], 0.0, 1e-6);
  EXPECT_NEAR(box[4], 2.0, 1e-6);
  // The mirror has determinant -1 and so reverses handedness. The volume is expected as +1, sign
  // included.
  EXPECT_NEAR(Volume(moved), 1.0, 1e-9) << "a mirrored solid keeps its material inside";
  EXPECT_NEAR(Box(cube)[0], 0.0, 1e-6) << "the input is not changed";

  // Every face of the result has its face of the input as origin.
  QORListPtrQORCell faces;
  ASSERT_EQ(moved->GetCells(2, faces), 6);
  for (int i = 1; i <= faces.Size(); ++i) {
    QORCell* origin = journal->FindFirsts(faces[i]);
    ASSERT_NE(origin, nullptr);
    // An origin equal to the face itself would mean that the journal recorded no step from the
    // input to the copy.
    EXPECT_NE(origin, faces[i]);
    QORListPtrQORCell inputFaces;
    cube->GetCells(2, inputFaces);
    EXPECT_TRUE(inputFaces.Locate(origin));
  }
  move->Remove();
}

TEST_F(QORDynTransformationTest, RefusedInputs) {
  QORBody* cube = Body(QORMakeBoxShape());
  EXPECT_EQ(QORCreateDynTransformation(nullptr, nullptr, cube), nullptr);
  EXPECT_EQ(QORCreateDynTransformation(Container(), nullptr, nullptr), nullptr);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The shear matrix has determinant 1, so volume alone would not give it away; its axes are no
  // longer at right angles.
  const QORMathTransformation refused[] = {
      QORMathTransformation(QORMathPoint(0, 0, 0), 2.0),                   // scaling
      QORMathTransformation(1, 0.5, 0, 0, 1, 0, 0, 0, 1, QORMathVector()), // shear
      QORMathTransformation(QORMathVector(nan, 0, 0)),                     // NaN
  };
  for (const QORMathTransformation& transformation : refused) {
    QORDynTransformation* move = QORCreateDynTransformation(Container(), nullptr, cube);
    ASSERT_NE(move, nullptr);
    move->SetTransformation(transformation);
    // Creation succeeds for all three transformations. The refusal shows in the run code and the
    // null result, and the operator still has to be removed.
    EXPECT_EQ(move->Run(), QORRunInvalidInput);
    EXPECT_EQ(move->GetResult(), nullptr);
    move->Remove();
  }
}
