// Continuity services of the free-form definitions on reference inputs: the already-C1 flag of
// the arc-length reparametrisation, the cut into continuous pieces (curves and surfaces), the old
// optimiser's two stages, and the exchange of a surface's parameters.
#include "QORFrFNurbsBipar.h"
#include "QORFrFNurbsMultiForm.h"
#include "QORFrFNurbsServices.h"
#include "QORGeometryTestSupport.h"
#include "QORFreeFormReferences.h"
#include "QORKnotVector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {
// Bound for comparisons where the geometry should be kept exactly. Checks that pass through a
// measured arc length, a knot removal or a refit use wider bounds of their own.
constexpr double kTol = 1e-9;
using namespace QORFreeFormReferences;

// Judges the knot vector alone, from degree and multiplicities. A curve whose points happen to run
// smoothly through a doubled cubic knot still answers false until that knot is really removed.
bool IsC2(const QORKnotVector& knots) {
  return knots.IsContinuousOnDomain(2, 1, knots.GetNumberOfKnots() - 1);
}

// Owns what ConvertToContinuousNurbsMultiFormes hands back: the array and each form in it. Because
// the release sits in the destructor, an ASSERT that leaves the test early frees them too, and the
// null and zero start values make a refused call harmless to destroy.
struct Pieces {
  int count = 0;
  QORFrFNurbsMultiForm** forms = nullptr;
  // Starts at a value that differs from the answers 0, 1 and 2 checked below, so a call that was
  // never made cannot pass for a success.
  int answer = -1;
  ~Pieces() {
    for (int k = 0; k < count; ++k)
      delete forms[k];
    delete[] forms;
  }
};

// Owns the grid returned by ConvertToContinuousNurbsBipares: nbU rows, each its own array of nbV
// patches. The destructor therefore frees the patches of a row, then the row, and the outer table
// last.
struct Patches {
  int nbU = 0, nbV = 0;
  QORFrFNurbsBipar*** table = nullptr;
  int answer = -1;
  // Filled with -1 so that a direction without a cut can be told from one whose cut was written;
  // the test expects slot 0 to be still -1 when there is one patch.
  std::vector<int> indexU = std::vector<int>(8, -1), indexV = std::vector<int>(8, -1);
  ~Patches() {
    for (int i = 0; i < nbU; ++i) {
      for (int j = 0; j < nbV; ++j)
        delete table[i][j];
      delete[] table[i];
    }
    delete[] table;
  }
};
} // namespace

class QORFrFNurbsContinuityTest : public QORGeoContainerFixture<> {
protected:
  const QORTolerance& Tolerance() const { return *_container->GetTolerance(); }
};

TEST_F(QORFrFNurbsContinuityTest, AlreadyC1Flag_OneKeepsTheKnotsZeroSpacesThemByArcLength) {
  std::unique_ptr<QORFrFNurbsMultiForm> b = CurveB(Tolerance());
  ASSERT_TRUE(b);
  // Works on two copies because the lengths further down are measured on the untouched original.
  QORFrFNurbsMultiForm kept(*b), spaced(*b);
  ASSERT_TRUE(kept.NormalReparametrisationForC1(1));
  EXPECT_DOUBLE_EQ(kept.GetKnotVector().GetKnotValue(2), 1.0);
  ASSERT_TRUE(spaced.NormalReparametrisationForC1(0));
  const double total = Length(*b, 0, 2), first = Length(*b, 0, 1);
  // The range [0, 2] stays and the inner knot moves to the first arc's share of the length. If
  // that arc held 60 percent of it, the knot would land at 2 * 0.6 = 1.2.
  EXPECT_NEAR(spaced.GetKnotVector().GetKnotValue(2), 2.0 * first / total, 1e-6);
  // Guards the reference itself: with two arcs of equal length the new knot would be 1 again and
  // the two flags could not be told apart.
  EXPECT_NE(spaced.GetKnotVector().GetKnotValue(2), 1.0);
  EXPECT_TRUE(Near(spaced.Evaluate(2.0 * first / total), QORMathPoint(3, 2.25, 0), 1e-6));
}

TEST_F(QORFrFNurbsContinuityTest, ConvertToContinuous_CutsWhereTheKnotsAreBelowTheContinuity) {
  struct Case {
    const char* name;
    std::unique_ptr<QORFrFNurbsMultiForm> (*make)(const QORTolerance&);
    // The mode carries two switches. A units digit of 1 accepts a knot where the curve is smooth
    // enough in fact, and a tens digit of 1 halves a curve that would otherwise come out whole, so
    // 11 asks for both.
    int continuity, mode, pieces;
  };
  const Case cases[] = {
      {"A at C2", CurveA, 2, 0, 2},
      {"A at C1", CurveA, 1, 0, 1},
      {"A nearly C2 (geometrically C2)", CurveA, 2, 1, 1},
      {"B at C2", CurveB, 2, 0, 1},
      {"B at C2, halved", CurveB, 2, 10, 2},
      {"A at C2, two pieces are not halved", CurveA, 2, 10, 2},
      {"O at C2", Octagon, 2, 0, 1},
      {"O at C2, halved", Octagon, 2, 10, 2},
      {"O nearly C2, halved", Octagon, 2, 11, 2},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QORFrFNurbsMultiForm> form = c.make(Tolerance());
    ASSERT_TRUE(form) << c.name;
    const QORCrvLimits range = form->GetLimits();
    // Taken on the uncut curve; compared with the sum over the pieces, it shows both an overlap
    // and a lost stretch.
    const double whole = Length(*form, range.GetStart(), range.GetEnd());
    Pieces cut;
    cut.answer =
        form->ConvertToContinuousNurbsMultiFormes(c.continuity, cut.count, cut.forms, nullptr, c.mode);
    ASSERT_EQ(cut.answer, 0) << c.name;
    ASSERT_EQ(cut.count, c.pieces) << c.name;
    double sum = 0.0;
    for (int k = 0; k < cut.count; ++k) {
      const QORCrvLimits own = cut.forms[k]->GetLimits();
      // With C1 requested, a piece may rightly keep a doubled knot, so the C2 test binds only the
      // cases that asked for C2.
      EXPECT_TRUE(IsC2(cut.forms[k]->GetKnotVector()) || c.continuity < 2) << c.name << k;
      sum += Length(*cut.forms[k], own.GetStart(), own.GetEnd());
      // Every piece is the curve on its own parameters.
      for (int s = 0; s <= 8; ++s) {
        // Runs over the piece's own range, and the same t is given to the original: a piece whose
        // parameter had been shifted or rescaled would fail even with the right shape.
        const double t = own.GetStart() + (own.GetEnd() - own.GetStart()) * s / 8;
        EXPECT_TRUE(Near(cut.forms[k]->Evaluate(t), form->Evaluate(t), 1e-6)) << c.name << t;
      }
      if (k > 0) {
        EXPECT_TRUE(Near(cut.forms[k]->Evaluate(own.GetStart()),
                         cut.forms[k - 1]->Evaluate(cut.forms[k - 1]->GetLimits().GetEnd()), kTol))
            << c.name;
      }
    }
    EXPECT_NEAR(sum, whole, 1e-6) << c.name;
    // Only a cut made by halving must fall at mid-range. CurveA is left out because its two pieces
    // come from its doubled knot, not from the halving.
    if (c.pieces == 2 && c.mode >= 10 && c.make != CurveA) {
      EXPECT_DOUBLE_EQ(cut.forms[0]->GetLimits().GetEnd(),
                       0.5 * (range.GetStart() + range.GetEnd()))
          << c.name;
    }
  }
  // A cut at the knot 1 of A meets at C(1).
  std::unique_ptr<QORFrFNurbsMultiForm> a = CurveA(Tolerance());
  Pieces two;
  ASSERT_EQ(a->ConvertToContinuousNurbsMultiFormes(2, two.count, two.forms, nullptr, 0), 0);
  ASSERT_EQ(two.count, 2);
  EXPECT_TRUE(Near(two.forms[0]->Evaluate(1.0), QORMathPoint(3, 2.25, 0), 1e-9));
  EXPECT_DOUBLE_EQ(two.forms[1]->GetLimits().GetStart(), 1.0);
  // Bad arguments.
  for (const auto& bad : std::vector<std::pair<int, int>>{{-1, 0}, {2, 2}, {2, 12}, {2, -1}}) {
    // A fresh holder for each bad pair, so the checks on count and array show that the refusing
    // call itself left them at zero and null.
    Pieces none;
    EXPECT_EQ(a->ConvertToContinuousNurbsMultiFormes(bad.first, none.count, none.forms, nullptr,
                                                     bad.second),
              2);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.forms, nullptr);
  }
  Pieces invalid;
  // An invalid form answers 1, which keeps it apart from the 2 given for bad arguments on a valid
  // form.
  EXPECT_EQ(QORFrFNurbsMultiForm().ConvertToContinuousNurbsMultiFormes(2, invalid.count,
                                                                       invalid.forms, nullptr, 0),
            1);
}

TEST_F(QORFrFNurbsContinuityTest, OptimiseContinuities_RemovesKnotsAndRefitsWhereRemovalCannot) {
  const double tolerance = 0.01;
  // A's doubled knot comes out by removal alone: the geometry is untouched.
  {
    std::unique_ptr<QORFrFNurbsMultiForm> a = CurveA(Tolerance());
    const double deviation = a->OptimiseContinuities(tolerance, 0, 0, nullptr, 1);
    // The lower bound matters as much as the upper one: the codes -1 (not measured) and -2
    // (refused) would both pass a test for a small deviation.
    EXPECT_GE(deviation, 0.0);
    EXPECT_LT(deviation, 1e-6);
    EXPECT_TRUE(IsC2(a->GetKnotVector()));
  }
  // Reparametrised by arc length, A's two sides run at different speeds: removal fails, mode 1
  // leaves the knot, mode 0 refits at C2 within the tolerance.
  std::unique_ptr<QORFrFNurbsMultiForm> moved = CurveA(Tolerance());
  ASSERT_TRUE(moved->NormalReparametrisationForC1(0));
  // The case needs a knot that is still doubled here; had the reparametrisation removed it, the
  // refit below would have nothing to do.
  ASSERT_FALSE(IsC2(moved->GetKnotVector()));
  QORFrFNurbsMultiForm kept(*moved), refitted(*moved);
  const double keptDeviation = kept.OptimiseContinuities(tolerance, 1, 0, nullptr, 1);
  EXPECT_GE(keptDeviation, 0.0);
  EXPECT_LE(keptDeviation, 1.0);
  // An unchanged knot count, together with the failed C2 test, shows that mode 1 stops after the
  // removal attempt.
  EXPECT_EQ(kept.GetKnotVector().GetNumberOfKnots(), moved->GetKnotVector().GetNumberOfKnots());
  EXPECT_FALSE(IsC2(kept.GetKnotVector()));
  const double refitDeviation = refitted.OptimiseContinuities(tolerance, 0, 0, nullptr, 1);
  EXPECT_GE(refitDeviation, 0.0);
  EXPECT_LE(refitDeviation, 1.0);
  EXPECT_TRUE(IsC2(refitted.GetKnotVector()));
  const QORCrvLimits range = moved->GetLimits();
  EXPECT_DOUBLE_EQ(refitted.GetLimits().GetStart(), range.GetStart());
  EXPECT_DOUBLE_EQ(refitted.GetLimits().GetEnd(), range.GetEnd());
  for (int s = 0; s <= 20; ++s) {
    const double t = range.GetStart() + (range.GetEnd() - range.GetStart()) * s / 20;
    // Measures the distance at equal parameters, over 21 samples. This is stricter than the gap
    // between the two shapes, since a point that slid along the curve counts as well.
    EXPECT_LE(refitted.Evaluate(t).DistanceTo(moved->Evaluate(t)), tolerance) << t;
  }
  // Unmeasured, and refused arguments.
  QORFrFNurbsMultiForm quiet(*moved);
  // With 0 as last argument the work is still done, as the C2 check after it shows, but the answer
  // is -1 instead of a deviation.
  EXPECT_DOUBLE_EQ(quiet.OptimiseContinuities(tolerance, 2, 0, nullptr, 0), -1.0);
  EXPECT_TRUE(IsC2(quiet.GetKnotVector()));
  QORFrFNurbsMultiForm same(*moved);
  EXPECT_DOUBLE_EQ(same.OptimiseContinuities(0.0, 0, 0, nullptr, 1), -2.0);
  EXPECT_DOUBLE_EQ(same.OptimiseContinuities(tolerance, 3, 0, nullptr, 1), -2.0);
  // The doubled knot is still there, so neither the zero tolerance nor the unknown mode 3 altered
  // the form before being refused.
  EXPECT_FALSE(IsC2(same.GetKnotVector()));
}

TEST_F(QORFrFNurbsContinuityTest, ExchangeUV_SwapsTheParametersKeepingTheSurface) {
  // A non-square net (4 x 3 poles): a wrong pole order would show.
  const double knotsU[] = {0, 1}, knotsV[] = {0, 1};
  // One clamped span each way: order 4 with 4 poles along U, order 3 with 3 poles along V.
  const int multsU[] = {4, 4}, multsV[] = {3, 3};
  std::vector<double> poles;
  // V runs fastest in the pole array. The mixed term and the square in i make the net
  // unsymmetrical; the pole U 4, V 2, for instance, is (3, 2, 0.9 + 0.9 = 1.8).
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 3; ++j)
      poles.insert(poles.end(), {double(i), 2.0 * j, 0.3 * i * j + 0.1 * i * i});
  std::unique_ptr<QORFrFNurbsBipar> before(QORFrFNurbsServices::MakeNurbsSurfaceClamped(
      4, 2, knotsU, multsU, 3, 2, knotsV, multsV, false, false, false, 4, 3, poles.data(), nullptr,
      1e-6));
  ASSERT_TRUE(before);
  QORMathNurbsBipar after(*before);
  after.ExchangeUV();
  EXPECT_EQ(after.GetNumberOfPolesU(), 3);
  EXPECT_EQ(after.GetNumberOfPolesV(), 4);
  // Zero tolerance, because the exchange only moves poles to other places and has no reason to
  // compute new coordinates.
  EXPECT_TRUE(Near(after.GetPole(2, 4), before->GetPole(4, 2), 0));
  for (double u : {0.0, 0.3, 1.0})
    for (double v : {0.0, 0.6, 1.0})
      EXPECT_TRUE(Near(after.Evaluate(v, u), before->Evaluate(u, v), kTol));
  QORFrFNurbsBipar invalid;
  EXPECT_ANY_THROW(invalid.ExchangeUV());
}

TEST_F(QORFrFNurbsContinuityTest, ConvertToContinuousBipares_CutsIntoAGridOfC2Patches) {
  // S1c's second reference net with a doubled V knot at 0.5 (and a perturbed pole column).
  Net both{{0, 0, 0, 0, 1, 1, 2, 2, 2, 2}, {0, 0, 0, 0, 0.5, 0.5, 1, 1, 1, 1}, {}, 6, 6};
  // The bumps lift pole row 3 and pole column 3 by 0.1 each, so the pole where they cross rises by
  // 0.2.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      both.poles.insert(both.poles.end(),
                        {0.4 * i, 0.2 * j, 0.05 * i * j + (j == 3 ? 0.1 : 0.0) + (i == 3 ? 0.1 : 0.0)});
  struct Case {
    const char* name;
    Net net;
    // When 1, a knot where the surface is C2 in fact causes no cut. S1 then stays in one patch,
    // while S1c still splits.
    int nearly, nbU, nbV;
  };
  const Case cases[] = {
      {"S2", S2(), 0, 1, 1},       {"S1", S1(), 0, 2, 1},        {"S1 nearly C2", S1(), 1, 1, 1},
      {"S1c", S1(0.1), 0, 2, 1},   {"S1c nearly C2", S1(0.1), 1, 2, 1},
      {"double knots both ways", both, 0, 2, 2},
  };
  for (const Case& c : cases) {
    std::unique_ptr<QORFrFNurbsBipar> bipar = c.net.Make();
    ASSERT_TRUE(bipar) << c.name;
    Patches cut;
    cut.answer = bipar->ConvertToContinuousNurbsBipares(2, 2, cut.nbU, cut.nbV, cut.table,
                                                        cut.indexU.data(), cut.indexV.data(),
                                                        c.nearly, 0, 0, nullptr, nullptr, 1);
    ASSERT_EQ(cut.answer, 0) << c.name;
    ASSERT_EQ(cut.nbU, c.nbU) << c.name;
    ASSERT_EQ(cut.nbV, c.nbV) << c.name;
    // The breaking knot's index among the distinct knots: 1 (the value 1 along U, 0.5 along V).
    EXPECT_EQ(cut.indexU[0], c.nbU > 1 ? 1 : -1) << c.name;
    EXPECT_EQ(cut.indexV[0], c.nbV > 1 ? 1 : -1) << c.name;
    for (int i = 0; i < cut.nbU; ++i)
      for (int j = 0; j < cut.nbV; ++j) {
        const QORFrFNurbsBipar& patch = *cut.table[i][j];
        EXPECT_TRUE(IsC2(patch.GetKnotVectorU()) && IsC2(patch.GetKnotVectorV())) << c.name;
        const QORSurLimits box = patch.GetLimits();
        // The two patches share the breaking value: it ends the range of the first and starts that
        // of the second.
        if (cut.nbU == 2) {
          EXPECT_DOUBLE_EQ(i == 0 ? box.GetHighU() : box.GetLowU(), 1.0) << c.name;
        }
        if (cut.nbV == 2) {
          EXPECT_DOUBLE_EQ(j == 0 ? box.GetHighV() : box.GetLowV(), 0.5) << c.name;
        }
        // Five points along the patch's diagonal, corners included, evaluated at the same (u, v)
        // on the uncut surface.
        for (int s = 0; s <= 4; ++s) {
          const double u = box.GetLowU() + (box.GetHighU() - box.GetLowU()) * s / 4;
          const double v = box.GetLowV() + (box.GetHighV() - box.GetLowV()) * s / 4;
          EXPECT_TRUE(Near(patch.Evaluate(u, v), bipar->Evaluate(u, v), 1e-6)) << c.name;
        }
      }
    if (c.nbU == 2 && c.nbV == 1) {
      // Each half is left with a single clamped cubic span: two distinct knots and four poles
      // along U.
      EXPECT_EQ(cut.table[0][0]->GetKnotVectorU().GetNumberOfKnots(), 2) << c.name;
      EXPECT_EQ(cut.table[0][0]->GetNumberOfPolesU(), 4) << c.name;
    }
  }
  std::unique_ptr<QORFrFNurbsBipar> s2 = S2().Make();
  Patches refused;
  EXPECT_EQ(s2->ConvertToContinuousNurbsBipares(-1, 2, refused.nbU, refused.nbV, refused.table,
                                                nullptr, nullptr, 0, 0, 0, nullptr, nullptr, 1),
            2);
  EXPECT_EQ(refused.table, nullptr);
  Patches invalid;
  EXPECT_EQ(QORFrFNurbsBipar().ConvertToContinuousNurbsBipares(2, 2, invalid.nbU, invalid.nbV,
                                                               invalid.table, nullptr, nullptr, 0,
                                                               0, 0, nullptr, nullptr, 1),
            1);
}

TEST_F(QORFrFNurbsContinuityTest, BiparOptimiseContinuities_RemovalThenRefitAtC2) {
  // S1's doubled knot comes out by removal: one patch, the surface unchanged.
  std::unique_ptr<QORFrFNurbsBipar> s1 = S1().Make(), s2 = S2().Make();
  // The second argument runs opposite to the curve version: here 1 allows the refit and 0 stops
  // after removal, whereas for a curve 0 refits and 1 stops. The value 2, accepted for a curve, is
  // refused here.
  const double removed = s1->OptimiseContinuities(0.01, 1, 0, nullptr, 0, 0, nullptr, 0);
  EXPECT_GE(removed, 0.0);
  EXPECT_LT(removed, 1e-4);
  EXPECT_TRUE(IsC2(s1->GetKnotVectorU()));
  EXPECT_TRUE(Near(s1->Evaluate(0.7, 0.4), s2->Evaluate(0.7, 0.4), 1e-9));
  // S1c is really only C1 at u = 1: removal alone keeps the knot, the refit makes it C2 within a
  // tolerance that allows it.
  std::unique_ptr<QORFrFNurbsBipar> s1c = S1(0.1).Make();
  QORFrFNurbsBipar removalOnly(*s1c), refitted(*s1c);
  removalOnly.OptimiseContinuities(0.001, 0, 0, nullptr, 0, 0, nullptr, 0);
  EXPECT_FALSE(IsC2(removalOnly.GetKnotVectorU()));
  const double deviation = refitted.OptimiseContinuities(0.05, 1, 0, nullptr, 0, 0, nullptr, 0);
  EXPECT_GE(deviation, 0.0);
  EXPECT_LE(deviation, 1.0);
  // Both directions are checked, since a refit made for the U knot must not leave V below C2.
  EXPECT_TRUE(IsC2(refitted.GetKnotVectorU()) && IsC2(refitted.GetKnotVectorV()));
  for (double u : {0.0, 0.5, 1.0, 1.5, 2.0})
    for (double v : {0.0, 0.5, 1.0})
      EXPECT_LE(refitted.Evaluate(u, v).DistanceTo(s1c->Evaluate(u, v)), 0.05) << u << " " << v;
  // Refusals give -2 as for curves, which the range check on a real deviation cannot mistake for a
  // result.
  EXPECT_DOUBLE_EQ(refitted.OptimiseContinuities(-1.0, 1, 0, nullptr, 0, 0, nullptr, 0), -2.0);
  EXPECT_DOUBLE_EQ(refitted.OptimiseContinuities(0.01, 2, 0, nullptr, 0, 0, nullptr, 0), -2.0);
}
