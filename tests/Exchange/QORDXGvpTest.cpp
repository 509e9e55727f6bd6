// Tests of the validation properties: the comparison of output and input, and the framework's
// running totals and largest errors.
#include "QORDXGvp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double kOrigin[3] = {0.0, 0.0, 0.0};
const double kNear[3] = {0.003, 0.004, 0.0}; // 0.005 from the origin
const double kFar[3] = {3.0, 4.0, 0.0};      // 5 from the origin

// One comparison and its expected result. Status 1 means within tolerance, 0 means out of
// tolerance, and -1 means that the two could not be compared.
struct EquivalentCase {
  const char* name;
  QORDXGvp output;
  QORDXGvp input;
  double tolerance;
  int status;
  double d[6];
};

// Sets nothing but the length and the wire centroid, so area and volume stay absent and are not
// compared. The centroid may be null.
QORDXGvp Wire(double length, const double* centroid) {
  QORDXGvp gvp;
  gvp.SetLength(length);
  gvp.SetCentroidWire(centroid);
  return gvp;
}

// Both shells of the table case have the same area and centre, so the separate shell area alone
// decides the answer.
QORDXGvp Shell(double area, double shellArea) {
  QORDXGvp gvp(area, kOrigin);
  gvp.SetShellArea(shellArea);
  return gvp;
}

// The totals, the largest errors and the relative tolerance are static. They are reset on both
// sides of a test, and the tolerance goes back to 0.01, the value the table below counts on,
// because one test loosens it to 0.25.
class QORDXGvpTest : public testing::Test {
protected:
  void SetUp() override { QORDXGvp::ResetLastGeometricProperties(); }
  void TearDown() override {
    QORDXGvp::ResetLastGeometricProperties();
    QORDXGvp::SetRelativeTolerance(0.01);
  }
};

} // namespace

TEST_F(QORDXGvpTest, Equivalent_DeviationsAndStatusOnASmallTable) {
  const double nan = std::nan("");
  // d0 centroid distance, d1 area, d2 volume, d3 length, d4 d0 / tolerance, d5 shell area.
  const EquivalentCase cases[] = {
      {"same shell", QORDXGvp(6.0, kOrigin), QORDXGvp(6.0, kOrigin), 1.7, 1, {0, 0, 0, 0, 0, 0}},
      {"area 0.5 % off",
       QORDXGvp(6.03, kOrigin),
       QORDXGvp(6.0, kOrigin),
       1.7,
       1,
       {0, 0.03 / 6.03, 0, 0, 0, 0}},
      {"area 2 % off",
       QORDXGvp(6.0, kOrigin),
       QORDXGvp(6.12, kOrigin),
       1.7,
       0,
       {0, 0.12 / 6.12, 0, 0, 0, 0}},
      {"centre close for the size",
       QORDXGvp(1.0, 6.0, kNear),
       QORDXGvp(1.0, 6.0, kOrigin),
       1.0,
       1,
       {0.005, 0, 0, 0, 0.005, 0}},
      {"centre far for the size",
       QORDXGvp(1.0, 6.0, kFar),
       QORDXGvp(1.0, 6.0, kOrigin),
       100.0,
       0,
       {5, 0, 0, 0, 0.05, 0}},
      {"no size: centre distance taken as it is",
       QORDXGvp(6.0, kNear),
       QORDXGvp(6.0, kOrigin),
       0.0,
       1,
       {0.005, 0, 0, 0, 0.005, 0}},
      {"volume 10 % off",
       QORDXGvp(0.9, 6.0, kOrigin),
       QORDXGvp(1.0, 6.0, kOrigin),
       1.7,
       0,
       {0, 0, 0.1, 0, 0, 0}},
      {"wire",
       Wire(10.0, kOrigin),
       Wire(10.05, kNear),
       10.0,
       1,
       {0.005, 0, 0, 0.05 / 10.05, 0.0005, 0}},
      {"shell area", Shell(6.0, 3.0), Shell(6.0, 3.3), 1.0, 0, {0, 0, 0, 0, 0, 0.3 / 3.3}},
      {"both zero", QORDXGvp(0.0, nullptr), QORDXGvp(0.0, nullptr), 1.0, 1, {0, 0, 0, 0, 0, 0}},
      {"opposite signs",
       QORDXGvp(-1.0, 0.0, nullptr),
       QORDXGvp(1.0, 0.0, nullptr),
       1.0,
       0,
       {0, 0, 2, 0, 0, 0}},
      {"nothing in common",
       Wire(1.0, nullptr),
       QORDXGvp(6.0, nullptr),
       1.0,
       -1,
       {0, 0, 0, 0, 0, 0}},
      {"NaN area", QORDXGvp(nan, kOrigin), QORDXGvp(6.0, kOrigin), 1.0, -1, {0, 0, 0, 0, 0, 0}},
      {"NaN tolerance",
       QORDXGvp(6.0, kOrigin),
       QORDXGvp(6.0, kOrigin),
       nan,
       -1,
       {0, 0, 0, 0, 0, 0}},
  };
  for (const EquivalentCase& c : cases) {
    SCOPED_TRACE(c.name);
    QORDXGvp deviation;
    deviation.SetVolume(99.0); // replaced
    // Starts at -1, which no case expects, so an output that Equivalent leaves unwritten is
    // noticed. Even the cases with status -1 must set all six to 0.
    double d[6] = {-1, -1, -1, -1, -1, -1};
    int status =
        c.output.Equivalent(c.input, c.tolerance, deviation, d[0], d[1], d[2], d[3], d[4], d[5]);
    EXPECT_EQ(status, c.status);
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(d[i], c.d[i], 1e-12) << "d" << i;
    // When nothing can be compared the deviation comes back empty, without the volume of 99 set
    // above.
    if (c.status == -1) {
      EXPECT_FALSE(deviation.HasVolume() || deviation.HasArea() || deviation.HasCentroid());
    }
  }
}

TEST_F(QORDXGvpTest, Equivalent_TheDeviationHoldsTheAbsoluteDifferences) {
  QORDXGvp output(2.0, 6.5, kFar), input(2.5, 6.0, kOrigin), deviation;
  double d0, d1, d2, d3, d4, d5;
  // The static form with the output first gives the same.
  EXPECT_EQ(QORDXGvp::Equivalent(output, input, 10.0, deviation, d0, d1, d2, d3, d4, d5), 0);
  // The deviation holds plain differences, not ratios: |2.0 - 2.5| = 0.5 here, while the status
  // rests on 0.5 / 2.5 = 0.2, well above 0.01.
  EXPECT_DOUBLE_EQ(deviation.GetVolume(), 0.5);
  EXPECT_DOUBLE_EQ(deviation.GetArea(), 0.5);
  EXPECT_FALSE(deviation.HasLength());
  double centre[3];
  ASSERT_TRUE(deviation.GetCentroid(centre));
  EXPECT_DOUBLE_EQ(centre[0], 3.0);
  EXPECT_DOUBLE_EQ(centre[1], 4.0);
  // The deviation may be the output itself.
  EXPECT_EQ(output.Equivalent(input, 10.0, output, d0, d1, d2, d3, d4, d5), 0);
  // The call has overwritten output with the differences, so the comparisons below build fresh
  // values instead of using it again.
  EXPECT_DOUBLE_EQ(output.GetArea(), 0.5);
  // A looser relative tolerance accepts the same pair.
  ASSERT_EQ(QORDXGvp::SetRelativeTolerance(0.25), S_OK);
  EXPECT_EQ(QORDXGvp(2.0, 6.5, kFar).Equivalent(input, 10.0, deviation, d0, d1, d2, d3, d4, d5),
            0); // the centroid is off by half the size
  // At 0.25 the volume (0.5 / 2.5 = 0.2) and the area (0.5 / 6.5, about 0.08) both pass. With the
  // near centre, 0.005 / 10 passes too, so the pair is accepted.
  EXPECT_EQ(QORDXGvp(2.0, 6.5, kNear).Equivalent(input, 10.0, deviation, d0, d1, d2, d3, d4, d5),
            1);
  // A refused tolerance leaves the one in force, 0.25, unchanged.
  EXPECT_EQ(QORDXGvp::SetRelativeTolerance(-1.0), E_INVALIDARG);
  EXPECT_EQ(QORDXGvp::GetRelativeTolerance(), 0.25);
}

TEST_F(QORDXGvpTest, Compose_SumsAndWeighsTheCentroidByTheHeaviestMeasure) {
  // Filled with -1 to show that the getter writes zeros even when it answers S_FALSE because
  // nothing has been composed.
  double volume = -1, area = -1, length = -1, centroid[3] = {-1, -1, -1};
  EXPECT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid), S_FALSE);
  EXPECT_EQ(area, 0.0);

  const double low1[3] = {0, 0, 0}, high1[3] = {1, 1, 1};
  const double low2[3] = {2, -1, 0}, high2[3] = {3, 0, 5};
  const double c1[3] = {0.5, 0.5, 0.5}, c2[3] = {2.5, -0.5, 2.5};
  EXPECT_EQ(QORDXGvp::ComposeLastGeometricProperties(1.0, 6.0, c1, low1, high1), S_OK);
  EXPECT_EQ(QORDXGvp::ComposeLastGeometricProperties(3.0, 22.0, c2, low2, high2), S_OK);
  // This form adds to the area alone. With no volume and no centroid, the face does not move the
  // volume-weighted centre.
  EXPECT_EQ(QORDXGvp::ComposeLastGeometricProperties(4.0, 1, nullptr), S_OK); // a face
  // The wire form takes its box as one array of six, low corner first and then high corner.
  const double wire[6] = {-4, 0, 0, -3, 1, 0}, wireCentre[3] = {-3.5, 0.5, 0};
  EXPECT_EQ(QORDXGvp::ComposeLastGeometricPropertiesWire(2.0, wireCentre, wire), S_OK);
  // A NaN is refused before it can spoil the totals, and it is not counted: the element count at
  // the end is 4, not 5.
  EXPECT_EQ(QORDXGvp::ComposeLastGeometricProperties(std::nan(""), 1, nullptr), E_INVALIDARG);

  EXPECT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid), S_OK);
  EXPECT_DOUBLE_EQ(volume, 4.0);
  // Two bodies and the face: 6 + 22 + 4 = 32. The wire adds to the length and not to the area.
  EXPECT_DOUBLE_EQ(area, 32.0);
  EXPECT_DOUBLE_EQ(length, 2.0);
  // Weighted by volume (1 and 3): (0.5 + 3 x 2.5) / 4, ...
  EXPECT_DOUBLE_EQ(centroid[0], 2.0);
  // (0.5 + 3 x -0.5) / 4 = -0.25. The wire's centre has no part in it, since volume takes
  // precedence over length as the weight.
  EXPECT_DOUBLE_EQ(centroid[1], -0.25);
  EXPECT_DOUBLE_EQ(centroid[2], 2.0);
  double low[3], high[3];
  ASSERT_EQ(QORDXGvp::GetLastBox(low, high), S_OK);
  // The box is the union of the three given: the lowest x comes from the wire, the lowest y and
  // the highest z from the second body.
  EXPECT_EQ(low[0], -4.0);
  EXPECT_EQ(low[1], -1.0);
  EXPECT_EQ(high[0], 3.0);
  EXPECT_EQ(high[2], 5.0);
  EXPECT_EQ(QORDXGvp::GetLastElementCount(), 4);
}

TEST_F(QORDXGvpTest, Compose_WiresAloneWeighByLength) {
  const double a[3] = {0, 0, 0}, b[3] = {4, 0, 0};
  QORDXGvp::ComposeLastGeometricPropertiesWire(1.0, a, nullptr);
  QORDXGvp::ComposeLastGeometricPropertiesWire(3.0, b, nullptr);
  double volume, area, length, centroid[3];
  QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid);
  // Without volume or area the lengths are the weights: (1 x 0 + 3 x 4) / 4 = 3.
  EXPECT_DOUBLE_EQ(centroid[0], 3.0);
  // Neither wire gave a box, so there is none to return, and null outputs are accepted in that
  // case.
  EXPECT_EQ(QORDXGvp::GetLastBox(nullptr, nullptr), S_FALSE);
}

TEST_F(QORDXGvpTest, LastMaxError_KeepsTheLargestPerKind) {
  QORUnicodeString label;
  double value = -1.0;
  EXPECT_EQ(QORDXGvp::GetLastMaxError(QORDXGvpErrorArea, label, value), S_FALSE);
  QORDXGvp::SetLastMaxError(QORDXGvpErrorArea, "face 1", 0.2);
  QORDXGvp::SetLastMaxError(QORDXGvpErrorArea, "face 2", 0.5);
  // Smaller than the 0.5 already kept, so neither the label nor the value of face 2 is replaced.
  QORDXGvp::SetLastMaxError(QORDXGvpErrorArea, "face 3", 0.1);
  // An error of zero still counts as recorded: its kind answers S_OK below, not S_FALSE.
  QORDXGvp::SetLastMaxError(QORDXGvpErrorLength, "curve", 0.0);
  EXPECT_EQ(QORDXGvp::GetLastMaxError(QORDXGvpErrorArea, label, value), S_OK);
  EXPECT_EQ(label, "face 2");
  EXPECT_EQ(value, 0.5);
  EXPECT_EQ(QORDXGvp::GetLastMaxError(QORDXGvpErrorLength, label, value), S_OK);
  // Kinds outside the range are refused at both ends, and so is a NaN value, which could not be
  // ordered against the kept maximum.
  EXPECT_EQ(QORDXGvp::SetLastMaxError(8, "bad kind", 1.0), E_INVALIDARG);
  EXPECT_EQ(QORDXGvp::SetLastMaxError(-1, "bad kind", 1.0), E_INVALIDARG);
  EXPECT_EQ(QORDXGvp::SetLastMaxError(QORDXGvpErrorArea, "nan", std::nan("")), E_INVALIDARG);

  // Before any comparison the status has a value of its own, so it cannot be mistaken for 0, a
  // comparison that failed.
  EXPECT_EQ(QORDXGvp::GetLastPropertiesStatus(), QORDXGvpNotCompared);
  QORDXGvp::SetLastPropertiesStatus(0);
  EXPECT_EQ(QORDXGvp::GetLastPropertiesStatus(), 0);
  QORDXGvp::ResetLastGeometricProperties();
  EXPECT_EQ(QORDXGvp::GetLastMaxError(QORDXGvpErrorArea, label, value), S_FALSE);
  EXPECT_FALSE(QORDXGvp::GVPforIndependentSurfaceUsed());
}
