// The break of a (u, v) curve across a grid of C2 patches: pieces in order, on the patches they
// cross in the grid order, in the grid's parameters.
#include "QORBreakPCurveImport.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFNurbsServices.h"
#include "QORMathPoint.h"
#include "QOROperatorTestSupport.h"

#include <memory>
#include <vector>

namespace {

// A degree-1 (u, v) segment from a to b on [0, 1].
std::unique_ptr<QORFrFNurbsMultiForm> Segment(double ua, double va, double ub, double vb,
                                              const QORTolerance& tolerance) {
  // Each end knot is written twice with multiplicity one, not once with multiplicity two. Degree 1
  // and two poles need 2 + 1 + 1 = 4 knots. The point moves linearly, so at t it is a + t (b - a),
  // which the expected cuts rely on.
  const double knots[] = {0, 0, 1, 1};
  const int ones[] = {1, 1, 1, 1};
  const double poles[] = {ua, va, ub, vb};
  return std::unique_ptr<QORFrFNurbsMultiForm>(QORFrFNurbsServices::MakeNurbsCurveClamped(
      2, 4, knots, ones, 2, false, false, 1, 2, poles, nullptr, tolerance));
}

// Owns what GetResult hands out: the pieces, the array that holds them and the array of patch
// indices. With count still 0 and null arrays the destructor does nothing.
struct Result {
  int count = 0;
  QORFrFNurbsMultiForm** pieces = nullptr;
  int* indices = nullptr;
  ~Result() {
    for (int k = 0; k < count; ++k)
      delete pieces[k];
    delete[] pieces;
    delete[] indices;
  }
};

class QORBreakPCurveImportTest : public QOROperatorTest {
protected:
  const QORTolerance& Tolerance() const { return *Container()->GetTolerance(); }
};

} // namespace

TEST_F(QORBreakPCurveImportTest, Pieces_FollowTheCurveOnTheirPatchesInGridOrder) {
  struct Case {
    const char* name;
    double ua, va, ub, vb;
    std::vector<double> knotsU, knotsV;
    std::vector<int> indices;
  };
  // The knot lists hold inner knots only, so n knots make n + 1 strips. A patch index is the u
  // strip times the number of v strips, plus the v strip: on the 3 x 2 grid, v = 1.5 lies in strip
  // 1, giving 1, 3 and 5. On the 2 x 2 diagonal u reaches 1 at t = 0.5, where v is 0.8, so patch 2
  // comes before patch 3. A curve that ends on a knot gets no empty extra piece.
  const Case cases[] = {
      // The diagonal of the 2 x 2 grid on [0, 2]^2 crosses u = 1 first, then v = 1.
      {"2 x 2 diagonal", 0.2, 0.1, 1.8, 1.5, {1.0}, {1.0}, {0, 2, 3}},
      {"the same backwards", 1.8, 1.5, 0.2, 0.1, {1.0}, {1.0}, {3, 2, 0}},
      {"along v on a 1 x 3 grid", 0.5, 0.1, 0.5, 2.9, {}, {1.0, 2.0}, {0, 1, 2}},
      {"across u on a 3 x 2 grid", 0.1, 1.5, 2.9, 1.5, {1.0, 2.0}, {1.0}, {1, 3, 5}},
      {"no knot", 0.1, 0.1, 0.9, 0.9, {}, {}, {0}},
      {"ending on a knot", 0.2, 0.5, 1.0, 0.5, {1.0}, {}, {0}},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QORFrFNurbsMultiForm> form = Segment(c.ua, c.va, c.ub, c.vb, Tolerance());
    ASSERT_TRUE(form) << c.name;
    QORSoftwareConfiguration* configuration = NewConfiguration();
    std::unique_ptr<QORBreakPCurveImport> op(QORCreateBreakPCurveImport(
        configuration, form.get(), static_cast<int>(c.knotsU.size()), c.knotsU.data(),
        static_cast<int>(c.knotsV.size()), c.knotsV.data(), Tolerance()));
    configuration->Release();
    ASSERT_TRUE(op) << c.name;
    Result none;
    EXPECT_EQ(op->GetResult(none.count, none.pieces, none.indices), E_FAIL) << "before Run";
    ASSERT_EQ(op->Run(), QORRunOk) << c.name;
    Result result;
    ASSERT_EQ(op->GetResult(result.count, result.pieces, result.indices), S_OK);
    // Must stop the test on a mismatch, because the loop below indexes the expected list by the
    // piece number.
    ASSERT_EQ(result.count, static_cast<int>(c.indices.size())) << c.name;
    for (int k = 0; k < result.count; ++k) {
      EXPECT_EQ(result.indices[k], c.indices[k]) << c.name << " piece " << k;
      const QORCrvLimits own = result.pieces[k]->GetLimits();
      // Each piece is the curve on its own parameter, and the pieces chain in order.
      for (double s : {0.0, 0.5, 1.0}) {
        // A piece keeps the parameter of the whole curve, so the same t is valid for both. The
        // samples are its start, middle and end.
        const double t = own.GetStart() + s * (own.GetEnd() - own.GetStart());
        EXPECT_LE(result.pieces[k]->Evaluate(t).DistanceTo(form->Evaluate(t)), 1e-12) << c.name;
      }
      if (k > 0) {
        EXPECT_DOUBLE_EQ(own.GetStart(), result.pieces[k - 1]->GetLimits().GetEnd()) << c.name;
      }
    }
    // Together with the chaining above, these two checks show that the pieces cover [0, 1] without
    // gap or overlap.
    EXPECT_DOUBLE_EQ(result.pieces[0]->GetLimits().GetStart(), 0.0);
    EXPECT_DOUBLE_EQ(result.pieces[result.count - 1]->GetLimits().GetEnd(), 1.0);
  }
  // The diagonal's cuts lie on the iso lines.
  std::unique_ptr<QORFrFNurbsMultiForm> diagonal = Segment(0.2, 0.1, 1.8, 1.5, Tolerance());
  const double one[] = {1.0};
  std::unique_ptr<QORBreakPCurveImport> op(
      QORCreateBreakPCurveImport(nullptr, diagonal.get(), 1, one, 1, one, Tolerance()));
  ASSERT_EQ(op->Run(), QORRunOk);
  Result cut;
  ASSERT_EQ(op->GetResult(cut.count, cut.pieces, cut.indices), S_OK);
  ASSERT_EQ(cut.count, 3);
  // X carries u and Y carries v. The first piece ends at t = 0.5, where u = 0.2 + 1.6 t is 1, and
  // the second at t = 0.9 / 1.4, about 0.643, where v = 0.1 + 1.4 t is 1.
  EXPECT_NEAR(cut.pieces[0]->Evaluate(cut.pieces[0]->GetLimits().GetEnd()).GetX(), 1.0, 1e-12);
  EXPECT_NEAR(cut.pieces[1]->Evaluate(cut.pieces[1]->GetLimits().GetEnd()).GetY(), 1.0, 1e-12);
}

TEST_F(QORBreakPCurveImportTest, BadInput_NoOperatorOrInvalidRun) {
  std::unique_ptr<QORFrFNurbsMultiForm> form = Segment(0, 0, 1, 1, Tolerance());
  const double knot[] = {0.5};
  // Bad input is caught in two stages. The creator refuses a missing curve, a negative count or a
  // missing knot array with a count of 1. Bad contents, such as a NaN knot or an empty curve,
  // still give an operator, and its Run reports them.
  EXPECT_EQ(QORCreateBreakPCurveImport(nullptr, nullptr, 0, nullptr, 0, nullptr, Tolerance()),
            nullptr);
  EXPECT_EQ(QORCreateBreakPCurveImport(nullptr, form.get(), -1, knot, 0, nullptr, Tolerance()),
            nullptr);
  EXPECT_EQ(QORCreateBreakPCurveImport(nullptr, form.get(), 1, nullptr, 0, nullptr, Tolerance()),
            nullptr);
  const double nan[] = {NAN};
  std::unique_ptr<QORBreakPCurveImport> bad(
      QORCreateBreakPCurveImport(nullptr, form.get(), 1, nan, 0, nullptr, Tolerance()));
  EXPECT_EQ(bad->Run(), QORRunInvalidInput);
  // A default-made form holds no curve. It is declared before the operator that gets its address,
  // so it is destroyed after it.
  const QORFrFNurbsMultiForm invalid;
  std::unique_ptr<QORBreakPCurveImport> empty(
      QORCreateBreakPCurveImport(nullptr, &invalid, 0, nullptr, 0, nullptr, Tolerance()));
  EXPECT_EQ(empty->Run(), QORRunInvalidInput);
}
