// The face importer's split recovery on exchange-model faces on the plane z = 0: the outer loop and
// holes cut out of the support patch whichever way the face lies on it or a hole is given, huge
// patches whose remnants are discarded, loops that give no wire, and what the container keeps.
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedFaceTestSupport.h"

#include "QORBody.h"
#include "QORExchangeModelBSplineSurface.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelLoop.h"
#include "QORMathBox.h"
#include "QORPartImportedFace.h"

#include "QORMathConstants.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace paxdrel_import_test;
using namespace paxdrel_face_test;

namespace {

using Points = std::vector<std::pair<double, double>>;

Points Square(double low, double high, bool counterClockwise) {
  Points square{{low, low}, {high, low}, {high, high}, {low, high}};
  if (!counterClockwise)
    return {square[0], square[3], square[2], square[1]};
  return square;
}

// Unless a test says otherwise the input file tolerance is 0.01 (the face's file tolerance 0.02).
class FaceSplitTest : public FaceTest {
protected:
  FaceSplitTest() : _options(std::make_unique<ScopedExchangeOptions>()) {
    Options()->SetInputFileTolerance(0.01);
  }
  void TearDown() override {
    _options.reset();
    FaceTest::TearDown();
  }
  QORDXExchangeOptions* Options() { return _options->operator->(); }

  /// A face on the patch [low, high]^2 of the plane z = 0 with the loops given (the first is
  /// marked outer), reversed on its plane when asked.
  QOR_var<QORExchangeModelFace> Face(double low, double high, const std::vector<Points>& loops,
                                     bool reversed = false) {
    auto plane = Plane();
    plane->SetRange(low, low, high, high);
    auto face = _model.Make<QORExchangeModelFace>();
    face->SetSurface(plane);
    face->SetParamReversed(reversed);
    for (std::size_t i = 0; i < loops.size(); ++i)
      face->AddLoop(Polygon(plane, loops[i], i == 0, _edges));
    return face;
  }

  /// Builds the face's M2 face, then runs the split; the split's answer, its body through body.
  int Split(QORPartImportedFace& face, QORExchangeModelFace* input, QORBody*& body) {
    Create(face, input);
    QORBaseUnknown_var handle(static_cast<QORBaseUnknown*>(input));
    body = nullptr;
    return face.Rattrap_Split(Document(), handle, body);
  }

  /// The bodies in the container.
  std::vector<QORBody*> Bodies() const {
    std::vector<QORBody*> bodies;
    for (QORIHRXObject* object = Container()->Next(nullptr); object;
         object = Container()->Next(object))
      if (auto* body = dynamic_cast<QORBody*>(object))
        bodies.push_back(body);
    return bodies;
  }

  static QORMathBox BoxOf(QORBody* body) {
    QORMathBox box;
    body->GetBoundingBox(box);
    return box;
  }

private:
  std::unique_ptr<ScopedExchangeOptions> _options;
};

} // namespace

TEST_F(FaceSplitTest, LoopsCutFromThePatch_TheFaceItselfKept) {
  struct Case {
    const char* name;
    bool reversed;
    std::vector<Points> loops;
    double area;
  };
  // Loops run about the face's normal: counter-clockwise outside, clockwise for holes, seen from
  // -z when the face is reversed on its plane.
  const Case cases[] = {
      {"outer loop", false, {Square(2, 8, true)}, 36.0},
      {"outer loop and a hole", false, {Square(2, 8, true), Square(4, 6, false)}, 32.0},
      {"reversed on its plane", true, {Square(2, 8, false), Square(4, 6, true)}, 32.0},
      {"hole given the wrong way round", false, {Square(2, 8, true), Square(4, 6, true)}, 32.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    _sink->Clear();
    auto input = Face(0, 10, c.loops, c.reversed);
    QOR_var<QORPartImportedFace> face = NewFace();
    QORBody* body = nullptr;
    ASSERT_EQ(Split(*face, input.Ptr(), body), 1);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(Area(body), c.area, 1e-6);
    EXPECT_TRUE(IsValid(body));
    double xmin, xmax, ymin, ymax, zmin, zmax;
    BoxOf(body).GetLimits(xmin, xmax, ymin, ymax, zmin, zmax);
    EXPECT_NEAR(xmin, 2.0, 1e-3);
    EXPECT_NEAR(xmax, 8.0, 1e-3);
    EXPECT_NEAR(ymin, 2.0, 1e-3);
    EXPECT_NEAR(ymax, 8.0, 1e-3);
    EXPECT_EQ(Count("QORPartImportedFace.Error.FaceKOSplitTry"), 1);

    // The body's face is the face's cell, fixed against later refreshes.
    EXPECT_EQ(face->AreCellsFixedBySplit(), 1);
    QORListPtrQORCell faces;
    ASSERT_EQ(body->GetCells(2, faces), 1);
    QORListPtrQORCell cells = face->GetListOfCells();
    ASSERT_EQ(cells.Size(), 1);
    EXPECT_EQ(cells[1], faces[1]);

    // Only the body and the other side of the last cut stay: no skin, joined shell or wire.
    const std::vector<QORBody*> left = Bodies();
    EXPECT_EQ(left.size(), 2u);
    EXPECT_NE(std::find(left.begin(), left.end(), body), left.end());
    for (QORBody* other : left)
      if (other != body)
        Container()->Remove(other);
    Container()->Remove(body);
  }
}

TEST_F(FaceSplitTest, HugePatch_RemnantDiscardedOrToldByBoxes) {
  // On [-1e6, 1e6]^2 the outside piece's extents sum to 4e6: it is no candidate. On
  // [-2e5, 2e5]^2 it is one, and the boxes choose the piece inside the other.
  for (double half : {1e6, 2e5}) {
    SCOPED_TRACE(half);
    auto input = Face(-half, half, {Square(0, 10, true)});
    QOR_var<QORPartImportedFace> face = NewFace();
    QORBody* body = nullptr;
    ASSERT_EQ(Split(*face, input.Ptr(), body), 1);
    EXPECT_NEAR(Area(body), 100.0, 1e-3);
  }
}

TEST_F(FaceSplitTest, ThinStripOnAnUnboundedPlane_CutOutWhole) {
  // The strip [2, 8] x [2, 2.08], narrower than the engine's confusion tolerance, on a plane
  // without range: its skin spans the model size, and the strip is cut out of it all the same.
  auto plane = Plane();
  auto input = _model.Make<QORExchangeModelFace>();
  input->SetSurface(plane);
  input->AddLoop(Polygon(plane, {{2, 2}, {8, 2}, {8, 2.08}, {2, 2.08}}, true, _edges));
  QOR_var<QORPartImportedFace> face = NewFace();
  QORBody* body = nullptr;
  ASSERT_EQ(Split(*face, input.Ptr(), body), 1);
  EXPECT_NEAR(Area(body), 0.48, 1e-6);
  EXPECT_TRUE(IsValid(body));
}

TEST_F(FaceSplitTest, ClosingGap_WireOnlyBelowTheFileTolerance) {
  // The square [2, 8]^2 starting in the middle of its bottom side, whose last edge, the 0.03
  // closing the bottom side, has no curve: the chain's closing gap is 0.03, between collinear
  // pieces. The file tolerance is twice the input one: 0.02 refuses the gap, 0.04 closes it.
  struct Case {
    double inputTolerance;
    bool built;
  } cases[] = {{0.01, false}, {0.02, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inputTolerance);
    _sink->Clear();
    Options()->SetInputFileTolerance(c.inputTolerance);
    auto plane = Plane();
    plane->SetRange(0, 0, 10, 10);
    auto loop =
        Polygon(plane, {{5.015, 2}, {8, 2}, {8, 8}, {2, 8}, {2, 2}, {4.985, 2}}, true, _edges);
    _edges.back()->SetCurve(nullptr);
    auto input = _model.Make<QORExchangeModelFace>();
    input->SetSurface(plane);
    input->AddLoop(loop);
    QOR_var<QORPartImportedFace> face = NewFace();
    QORBody* body = nullptr;
    const int result = Split(*face, input.Ptr(), body);
    EXPECT_EQ(Count("QORPartImportedFace.Error.CreationLoopKO"), c.built ? 0 : 1);
    if (c.built) {
      ASSERT_EQ(result, 1);
      EXPECT_NEAR(Area(body), 36.0, 1e-3);
      continue;
    }
    // No wire at all: the re-creations are tried, and nothing of the split stays.
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(face->GetListOfCells().Size(), 0);
    EXPECT_TRUE(Bodies().empty());
  }
}

TEST_F(FaceSplitTest, ClosedMonoFaceWithoutLoops_TheJoinedSkinsAreItsBody) {
  // A torus-like surface periodic in u and v: bicubic, on a ring of 4 x 4 distinct poles written
  // out with their 3 wrapped ones, uniform knots.
  constexpr int kDistinct = 4, kDegree = 3, kPoles = kDistinct + kDegree;
  std::vector<QORMathPoint> poles;
  for (int j = 0; j < kPoles; ++j)
    for (int i = 0; i < kPoles; ++i) {
      const double phi = QOR2PI * (i % kDistinct) / kDistinct;
      const double theta = QOR2PI * (j % kDistinct) / kDistinct;
      poles.emplace_back((10.0 + 3.0 * std::cos(theta)) * std::cos(phi),
                         (10.0 + 3.0 * std::cos(theta)) * std::sin(phi), 3.0 * std::sin(theta));
    }
  std::vector<double> knots;
  for (int k = 0; k < kPoles + kDegree + 1; ++k)
    knots.push_back(k);
  auto torus = _model.Make<QORExchangeModelBSplineSurface>();
  ASSERT_TRUE(torus->SetBSpline(kDegree, kDegree, kPoles, kPoles, poles, knots, knots));
  torus->SetPeriodic(true, true);
  auto input = _model.Make<QORExchangeModelFace>();
  input->SetSurface(torus);

  QOR_var<QORPartImportedFace> face = NewFace();
  face->SetIsAClosedShellMonoFace();
  QORBody* body = nullptr;
  ASSERT_EQ(Split(*face, input.Ptr(), body), 1);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(Count("QORPartImportedFace.Info.MonoFaceNoLoopFromClosedShell"), 1);
  ASSERT_EQ(body->GetNumberOfDomains(), 1);
  EXPECT_TRUE(body->GetDomain(1)->IsClosed()) << "one closed shell";
  EXPECT_TRUE(IsValid(body));
  const std::vector<QORBody*> left = Bodies();
  EXPECT_EQ(left, std::vector<QORBody*>{body}) << "the joined skins stay: they are the body";
}
