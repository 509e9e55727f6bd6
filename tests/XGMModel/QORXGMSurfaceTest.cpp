// XGM surfaces: the C2 results kept for reuse, the modeler surfaces that carry exchange
// parameters, the data the other kinds keep, and the computations that answer E_NOTIMPL.
#include "QORCurve.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORMathPoint2D.h"
#include "QORPlane.h"
#include "QORXGMBlendSurface.h"
#include "QORXGMCone.h"
#include "QORXGMCylinder.h"
#include "QORXGMIntersectionCurve.h"
#include "QORXGMKinds.h"
#include "QORXGMLine.h"
#include "QORXGMNurbsSurface.h"
#include "QORXGMOffsetSurface.h"
#include "QORXGMPlane.h"
#include "QORXGMRevolutionSurface.h"
#include "QORXGMSphere.h"
#include "QORXGMTabulatedCylinder.h"
#include "QORXGMTestSupport.h"
#include "QORXGMTorus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {
// NaN compares false with every number, so a setter that only tests for a negative value would let
// it through; the refusals below check that it is caught.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kTolerance = 1e-9;
} // namespace

// The caller picks the identifiers, so that a test can read an element back through a getter and
// recognise it by GetId.
class QORXGMSurfaceTest : public QORXGMFixture<> {
protected:
  template <class Kind>
  Kind* Make(int kind, QORULONG32 id) {
    // The pointer handed back is raw and no test releases it: the tests rely on the element
    // outliving this local handle.
    QORXGMElement_var element;
    // ASSERT_EQ returns from a void function, so a helper with a result can only use EXPECT_EQ;
    // after a failed creation the cast below still runs.
    EXPECT_EQ(_store->CreateOneXGM(kind, id, element), S_OK);
    return element.CastTo<Kind>();
  }
  // Stands in wherever a spine or a generatrix is needed. The geometry is the same each time and
  // only the identifier differs.
  QORXGMLine* FilledLine(QORULONG32 id) {
    QORXGMLine* line = Make<QORXGMLine>(QORXGMKindLine, id);
    EXPECT_EQ(line->SetLine({0, 0, 0}, {1, 0, 0}, {1, 0, 1}), S_OK);
    return line;
  }
};

// Runs through the life of a stored grid in order: empty, stored, described by its counts, read
// after the container dropped a surface, then replaced. Each step builds on the state left by the
// one before.
TEST_F(QORXGMSurfaceTest, ResultSurfaces_StoredWithReferencesAndTheirInfo) {
  QORXGMPlane* xgm = Make<QORXGMPlane>(QORXGMKindPlane, 1);
  QORSurface* a = _container->CreatePlane(QORMathPlane());
  QORSurface* b = _container->CreatePlane(QORMathPlane({0, 0, 1}, {1, 0, 0}, {0, 1, 0}));
  ASSERT_TRUE(a && b);
  QORListPtrQORSurface read;
  EXPECT_EQ(xgm->ResultSurfaces(QORXGMReadResults, read), S_OK);
  EXPECT_EQ(read.Size(), 0) << "nothing stored yet";

  QORListPtrQORSurface grid;
  grid.Append(a);
  grid.Append(b);
  // Counted after the list was filled, so a reference that the list itself may hold is already
  // included and the increase of one belongs to the XGM surface alone.
  const QORULONG32 countA = a->GetRefCount();
  ASSERT_EQ(xgm->ResultSurfaces(QORXGMStoreResults, grid), S_OK);
  EXPECT_EQ(a->GetRefCount(), countA + 1);
  int nbU = 0, nbV = 0;
  QORBoolean closedU = 0, closedV = 0;
  // Storing the surfaces does not describe them: the counts and closed flags stay unavailable
  // until SetResultInfo gives them.
  EXPECT_EQ(xgm->GetResultInfo(nbU, nbV, closedU, closedV), E_FAIL);
  EXPECT_EQ(xgm->SetResultInfo(0, 2, 0, 0), E_INVALIDARG);
  // Two in U by one in V accounts for the two surfaces stored above.
  ASSERT_EQ(xgm->SetResultInfo(2, 1, 1, 0), S_OK);
  ASSERT_EQ(xgm->GetResultInfo(nbU, nbV, closedU, closedV), S_OK);
  EXPECT_EQ(nbU, 2);
  EXPECT_EQ(nbV, 1);
  EXPECT_EQ(closedU, 1);
  EXPECT_EQ(closedV, 0);

  // The stored surfaces outlive their removal from the container (its cleaning).
  _container->Remove(a);
  // Reading must give back the same pointers in the stored order, the first at index 1. The
  // evaluation below uses the removed surface, which would be gone if the XGM surface held no
  // reference to it.
  ASSERT_EQ(xgm->ResultSurfaces(QORXGMReadResults, read), S_OK);
  ASSERT_EQ(read.Size(), 2);
  EXPECT_EQ(read[1], a);
  EXPECT_EQ(read[2], b);
  EXPECT_TRUE(Near(read[1]->EvalPoint({1, 2}), {1, 2, 0}, kTolerance));

  // The null comes after a valid surface, so a store that checked entries while keeping them would
  // be caught with half a grid.
  QORListPtrQORSurface withNull;
  withNull.Append(b);
  withNull.Append(nullptr);
  EXPECT_EQ(xgm->ResultSurfaces(QORXGMStoreResults, withNull), E_INVALIDARG);
  EXPECT_EQ(xgm->ResultSurfaces(2, grid), E_INVALIDARG);
  EXPECT_EQ(xgm->GetResultInfo(nbU, nbV, closedU, closedV), S_OK) << "refusals change nothing";

  // The earlier 2 by 1 counts describe two surfaces and this grid has one, so a store has to drop
  // them.
  QORListPtrQORSurface one;
  one.Append(b);
  ASSERT_EQ(xgm->ResultSurfaces(QORXGMStoreResults, one), S_OK);
  EXPECT_EQ(xgm->GetResultInfo(nbU, nbV, closedU, closedV), E_FAIL)
      << "counts of the earlier grid must not vouch for a new one";
}

// toModeler takes exchange (u, v) to the modeler's own parameters. A caller maps first and
// evaluates second, and must then land on origin + u t1 + v t2.
TEST_F(QORXGMSurfaceTest, Plane_SurfaceCarriesTheExchangeParameters) {
  QORXGMPlane* oblique = Make<QORXGMPlane>(QORXGMKindPlane, 1);
  // The first direction has length 2 and the two are not perpendicular (their product is 2), so a
  // map that only moved or scaled would fail. At (1.5, -2) the point is (1, 2, 3) + (0, 3, 0) +
  // (0, -2, -2) = (1, 3, 1).
  ASSERT_EQ(oblique->SetData({1, 2, 3}, {0, 2, 0}, {0, 1, 1}), S_OK);
  QORXGMPlane* byNormal = Make<QORXGMPlane>(QORXGMKindPlane, 2);
  // The normal has length 3: it need not be a unit vector.
  ASSERT_EQ(byNormal->SetDataFromNormal({0, 0, 4}, {0, 0, 3}), S_OK);

  for (QORXGMPlane* xgm : {oblique, byNormal}) {
    QORSurface* surface = nullptr;
    QORMathTransformation2D toModeler;
    ASSERT_EQ(xgm->CreateSurface(_container, surface, toModeler), S_OK);
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(surface->IsAKindOf("QORPlane"));
    QORMathPoint origin;
    QORMathVector t1, t2;
    // Read back rather than repeated from above, because the plane given by its normal was never
    // told its two directions.
    ASSERT_EQ(xgm->GetData(origin, t1, t2), S_OK);
    for (const QORMathPoint2D& uv :
         {QORMathPoint2D(0, 0), QORMathPoint2D(1.5, -2), QORMathPoint2D(3, 7)}) {
      const QORMathPoint2D m = toModeler * uv;
      EXPECT_TRUE(Near(surface->EvalPoint({m.GetU(), m.GetV()}),
                       origin + t1 * uv.GetU() + t2 * uv.GetV(), kTolerance));
    }
  }
}

// The offset's modeler surface is the procedural offset of its basis's, on the basis's map: its
// point at the mapped exchange (u, v) is the basis point moved by the offset along the normal.
TEST_F(QORXGMSurfaceTest, Offset_SurfaceIsTheBasisOffsetOnTheBasisMap) {
  QORXGMPlane* plane = Make<QORXGMPlane>(QORXGMKindPlane, 1);
  ASSERT_EQ(plane->SetData({1, 2, 3}, {1, 0, 0}, {0, 1, 0}), S_OK);
  QORXGMOffsetSurface* offset = Make<QORXGMOffsetSurface>(QORXGMKindOffsetSurface, 2);
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  // An offset without a basis fails with E_FAIL, but a null container is answered with
  // E_INVALIDARG even then, so the argument is checked before the data.
  EXPECT_EQ(offset->CreateSurface(_container, surface, toModeler), E_FAIL) << "not filled";
  EXPECT_EQ(offset->CreateSurface(nullptr, surface, toModeler), E_INVALIDARG);
  ASSERT_EQ(offset->SetOffsetData(plane, -2.5), S_OK);
  const int roots = _container->GetRootCount();
  ASSERT_EQ(offset->CreateSurface(_container, surface, toModeler), S_OK);
  ASSERT_NE(surface, nullptr);
  EXPECT_TRUE(surface->IsAKindOf("QORProcOffsetSurface"));
  EXPECT_EQ(_container->GetRootCount(), roots + 2) << "the basis surface and its offset";
  for (const QORMathPoint2D& uv : {QORMathPoint2D(0, 0), QORMathPoint2D(1.5, -2)}) {
    const QORMathPoint2D m = toModeler * uv;
    // The plane's normal is +z, and a negative offset moves against it: 3 - 2.5 = 0.5.
    EXPECT_TRUE(Near(surface->EvalPoint({m.GetU(), m.GetV()}),
                     QORMathPoint(1 + uv.GetU(), 2 + uv.GetV(), 0.5), kTolerance));
  }
  // A basis that makes no surface makes no offset.
  QORXGMOffsetSurface* onEmpty = Make<QORXGMOffsetSurface>(QORXGMKindOffsetSurface, 3);
  // An unfilled plane is accepted as a basis; the failure only comes when the surface is asked
  // for.
  ASSERT_EQ(onEmpty->SetOffsetData(Make<QORXGMPlane>(QORXGMKindPlane, 4), 1.0), S_OK);
  // The variable still holds the offset surface made above, so the null checked next shows that a
  // failed call clears its output.
  EXPECT_EQ(onEmpty->CreateSurface(_container, surface, toModeler), E_FAIL);
  EXPECT_EQ(surface, nullptr);
}

TEST_F(QORXGMSurfaceTest, NurbsSurface_ReorderedPolesAndExtentsAsLimits) {
  QORXGMNurbsSurface* xgm = Make<QORXGMNurbsSurface>(QORXGMKindNurbsSurface, 1);
  // Degree 1 in U over three poles, degree 1 in V over two, poles U fastest: P(i, j) = (i, j,
  // i j) at j 3 + i.
  const double uKnots[5] = {0, 0, 1, 2, 2};
  // The knots less the order of 2 give the poles: 5 - 2 = 3 in U and 4 - 2 = 2 in V.
  const double vKnots[4] = {0, 0, 1, 1};
  double poles[18];
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 3; ++i) {
      // Three coordinates per pole: P(2, 1) starts at 3 (1 * 3 + 2) = 15 and fills the last three
      // of the 18 values with 2, 1, 2.
      double* p = poles + 3 * (j * 3 + i);
      p[0] = i;
      p[1] = j;
      p[2] = i * j;
    }
  const double weights[6] = {1, 1, 1, 1, 1, 1};
  ASSERT_EQ(xgm->SetNurbsData(2, 5, uKnots, 2, 4, vKnots, 3, 2, poles, weights, 1, 0, 0), S_OK);
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  ASSERT_EQ(xgm->CreateSurface(_container, surface, toModeler), S_OK);
  EXPECT_TRUE(toModeler.IsIdentity(0.0));
  // At degree 1 the surface passes through its poles at the knots, so evaluating at (i, j) must
  // return P(i, j). Were the poles read V fastest, the second one, (1, 0, 0), would turn up at
  // parameters (0, 1).
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j)
      EXPECT_TRUE(Near(surface->EvalPoint({double(i), double(j)}),
                       {double(i), double(j), i * 1.0 * j}, kTolerance))
          << i << ", " << j;

  // Given backwards on purpose: the getter returns the range as it came, while the modeler surface
  // is limited from 0.5 to 1.5.
  const double uRange[2] = {1.5, 0.5};
  const double vRange[2] = {0.25, 0.75};
  // Both ranges are needed together; one alone is refused.
  EXPECT_EQ(xgm->SetParamExtents(uRange, nullptr), E_INVALIDARG);
  // A range of no length is refused as well, even next to a good one.
  const double flat[2] = {1, 1};
  EXPECT_EQ(xgm->SetParamExtents(uRange, flat), E_INVALIDARG);
  ASSERT_EQ(xgm->SetParamExtents(uRange, vRange), S_OK);
  double u[2], v[2];
  ASSERT_EQ(xgm->GetParamExtents(u, v), S_OK);
  EXPECT_EQ(u[0], 1.5) << "kept as given";
  ASSERT_EQ(xgm->CreateSurface(_container, surface, toModeler), S_OK);
  EXPECT_DOUBLE_EQ(surface->GetLowParam().GetParamU(), 0.5);
  EXPECT_DOUBLE_EQ(surface->GetHighParam().GetParamV(), 0.75);

  // Pole counts that the knots do not give.
  QORXGMNurbsSurface* bad = Make<QORXGMNurbsSurface>(QORXGMKindNurbsSurface, 2);
  // The pole counts are swapped. 2 by 3 is still six poles, so the size of the net would not show
  // it; only the knots do, as they give 3 in U and 2 in V.
  EXPECT_EQ(bad->SetNurbsData(2, 5, uKnots, 2, 4, vKnots, 2, 3, poles, nullptr, 0, 0, 0),
            E_INVALIDARG);
  // The refused data leaves the surface unfilled, and the output from the earlier success is
  // cleared.
  EXPECT_EQ(bad->CreateSurface(_container, surface, toModeler), E_FAIL);
  EXPECT_EQ(surface, nullptr);
}

TEST_F(QORXGMSurfaceTest, Cylinder_SurfaceCarriesTheExchangeParametersOverItsBox) {
  // Radius 2 about an oblique axis through (1, 2, 3), angle origin along x; exchange box
  // [0, 2 pi] x [2, 5]: the axial range does not start at the origin.
  const QORMathPlane plane(QORMathPoint(1, 2, 3), QORMathVector(1, 0, 0), QORMathVector(0, 1, 1));
  // The normal is the cross product of the plane's directions, (1, 0, 0) ^ (0, 1, 1) = (0, -1, 1),
  // made a unit vector.
  const QORMathVector n(0, -std::sqrt(0.5), std::sqrt(0.5));
  const QORMathVector x(1, 0, 0), y(0, std::sqrt(0.5), std::sqrt(0.5));
  // The expected point is written out from the frame alone, so the modeler surface is measured
  // against something it had no part in.
  auto exchange = [&](double u, double v) {
    return plane.GetOrigin() + (x * std::cos(u) + y * std::sin(u)) * 2.0 + n * v;
  };
  QORXGMCylinder* cylinder = Make<QORXGMCylinder>(QORXGMKindCylinder, 1);
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  EXPECT_EQ(cylinder->CreateSurface(_container, surface, toModeler), E_FAIL) << "not filled";
  // The arguments after the plane are the height, the two angles and the radius.
  ASSERT_EQ(cylinder->SetData(plane, 3.0, 0.0, QOR2PI, 2.0), S_OK);
  // Without a box: the angles and [0, height].
  ASSERT_EQ(cylinder->CreateSurface(_container, surface, toModeler), S_OK);
  EXPECT_DOUBLE_EQ(surface->GetLowParam().GetParamV(), 0.0);
  EXPECT_DOUBLE_EQ(surface->GetHighParam().GetParamV(), 3.0);
  const double uRange[2] = {0.0, QOR2PI}, vRange[2] = {2.0, 5.0};
  // The box replaces the range from the height and is not clipped to it: its upper end of 5 lies
  // above the height of 3.
  ASSERT_EQ(cylinder->SetParamExtents(uRange, vRange), S_OK);
  ASSERT_EQ(cylinder->CreateSurface(_container, surface, toModeler), S_OK);
  EXPECT_DOUBLE_EQ(surface->GetLowParam().GetParamV(), 2.0);
  EXPECT_DOUBLE_EQ(surface->GetHighParam().GetParamV(), 5.0);
  // The exchange angle ends at 2 pi but the modeler's U at 4 pi, twice as far for a radius of 2.
  // The map is therefore not the identity, and parameters must go through it.
  EXPECT_NEAR(surface->GetHighParam().GetParamU(), 2.0 * QOR2PI, 1e-12);
  // The angles include both ends of the full turn, and the axial values 3.3 and 5 lie beyond the
  // height, where only the box reaches.
  for (double u : {0.0, 1.0, 3.5, QOR2PI})
    for (double v : {2.0, 3.3, 5.0}) {
      const QORMathPoint2D m = toModeler * QORMathPoint2D(u, v);
      EXPECT_LE(surface->EvalPoint(QORSurParam(m.GetX(), m.GetY())).DistanceTo(exchange(u, v)),
                1e-9)
          << u << " " << v;
    }
  EXPECT_EQ(cylinder->CreateSurface(nullptr, surface, toModeler), E_INVALIDARG);
}

// Each kind is compared with its exchange formula written out in one shared frame, so a wrong
// axis, angle origin or sense of rotation shows as a distance.
TEST_F(QORXGMSurfaceTest, CanonicalKinds_SurfacesCarryTheExchangeParameters) {
  // One oblique frame through (1, 2, 3): axis (0, -1, 1) / sqrt 2, angle origin along x.
  const QORMathPoint origin(1, 2, 3);
  const QORMathVector n(0, -std::sqrt(0.5), std::sqrt(0.5));
  const QORMathVector x(1, 0, 0);
  // Taken as the cross product so that the frame is right-handed; it comes to (0, 1, 1) / sqrt 2.
  const QORMathVector y = n ^ x;
  const QORMathPlane plane(origin, QORMathVector(1, 0, 0), QORMathVector(0, 1, 1));
  auto radial = [&](double u) { return x * std::cos(u) + y * std::sin(u); };
  struct Row {
    const char* name;
    QORXGMSurface* xgm;
    // Each row has a lambda of its own type, and std::function gives them a common one to sit in
    // the table.
    std::function<QORMathPoint(double, double)> exchange;
    double u0, u1, v0, v1;
  };
  QORXGMSphere* sphere = Make<QORXGMSphere>(QORXGMKindSphere, 1);
  ASSERT_EQ(sphere->SetData(QORMathAxis(origin, x, y, n), 0, QOR2PI, -QORPIBY2, QORPIBY2, 3),
            S_OK);
  QORXGMTorus* torus = Make<QORXGMTorus>(QORXGMKindTorus, 2);
  ASSERT_EQ(torus->SetData(_container, plane, 10, 2, 0, QOR2PI, 0, QOR2PI), S_OK);
  QORXGMTorus* turned = Make<QORXGMTorus>(QORXGMKindTorus, 3);
  // With a major radius of -10 the factor R + r cos(v) is -8 at v = 0, so the point lies across
  // the axis from its angle. The surface has to keep that.
  ASSERT_EQ(turned->SetData(_container, plane, -10, 2, 0, QOR2PI, 0, QOR2PI), S_OK);
  QORXGMTorus* apple = Make<QORXGMTorus>(QORXGMKindTorus, 4);
  // A tube wider than the major radius makes the torus cross itself. It is given with full tube
  // angles, but the table samples only the outer part.
  ASSERT_EQ(apple->SetData(_container, plane, 2, 5, 0, QOR2PI, 0, QOR2PI), S_OK);
  QORXGMCone* cone = Make<QORXGMCone>(QORXGMKindCone, 5);
  // The radius is 2 at v = 0 and grows by tan(pi / 6) for each unit along the axis: about 1.42 at
  // v = -1 and 4.31 at v = 4, the ends sampled below.
  ASSERT_EQ(cone->SetData(plane, QORPI / 6, -1, 5, 0, QOR2PI, 2), S_OK);
  // R and r are copied into the returned lambda because they end with this call. The frame is
  // captured by reference and lives as long as the test.
  auto torusPoint = [&](double R, double r) {
    return [&, R, r](double u, double v) {
      return origin + radial(u) * (R + r * std::cos(v)) + n * (r * std::sin(v));
    };
  };
  // The sphere is sampled to 1.5, just short of its poles at pi / 2. For the apple w is about
  // 1.98, and at 1.9 the distance from the axis is still positive, 2 + 5 cos(1.9) = 0.38 or so.
  const Row rows[] = {
      {"sphere", sphere,
       [&](double u, double v) {
         return origin + radial(u) * (3 * std::cos(v)) + n * (3 * std::sin(v));
       },
       0.0, QOR2PI, -1.5, 1.5},
      {"torus", torus, torusPoint(10, 2), 0.0, QOR2PI, 0.0, QOR2PI},
      {"torus of a negative major radius", turned, torusPoint(-10, 2), 0.0, QOR2PI, 0.0, QOR2PI},
      // The apple's tube angles are [-w, w], w = acos(-2 / 5).
      {"apple", apple, torusPoint(2, 5), 0.0, QOR2PI, -1.9, 1.9},
      {"cone", cone,
       [&](double u, double v) {
         return origin + radial(u) * (2 + v * std::tan(QORPI / 6)) + n * v;
       },
       0.0, QOR2PI, -1.0, 4.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QORSurface* surface = nullptr;
    QORMathTransformation2D toModeler;
    ASSERT_EQ(row.xgm->CreateSurface(_container, surface, toModeler), S_OK);
    ASSERT_NE(surface, nullptr);
    // Seven values each way with both ends included, so a full turn is checked on its seam too.
    for (int i = 0; i <= 6; ++i)
      for (int j = 0; j <= 6; ++j) {
        const double u = row.u0 + (row.u1 - row.u0) * i / 6;
        const double v = row.v0 + (row.v1 - row.v0) * j / 6;
        const QORMathPoint2D m = toModeler * QORMathPoint2D(u, v);
        EXPECT_LE(surface->EvalPoint(QORSurParam(m.GetX(), m.GetY())).DistanceTo(row.exchange(u, v)),
                  1e-9)
            << u << " " << v;
      }
    EXPECT_EQ(row.xgm->CreateSurface(nullptr, surface, toModeler), E_INVALIDARG);
  }
  QORSurface* surface = nullptr;
  QORMathTransformation2D toModeler;
  EXPECT_EQ(Make<QORXGMCone>(QORXGMKindCone, 6)->CreateSurface(_container, surface, toModeler),
            E_FAIL)
      << "not filled";
}

TEST_F(QORXGMSurfaceTest, LaterComputations_AnswerNotImplementedAndMakeNothing) {
  // Counted before anything is made, so the comparison at the end covers the elements as well as
  // the failed computations.
  const int roots = _container->GetRootCount();
  QORXGMCylinder* cylinder = Make<QORXGMCylinder>(QORXGMKindCylinder, 1);
  ASSERT_EQ(cylinder->SetData(QORMathPlane(), 1, 0, QOR2PI, 2), S_OK);
  QORXGMSphere* sphere = Make<QORXGMSphere>(QORXGMKindSphere, 2);
  ASSERT_EQ(sphere->SetData(QORMathAxis(), 0, QOR2PI, -QORPIBY2, QORPIBY2, 1), S_OK);
  QORXGMBlendSurface* blend = Make<QORXGMBlendSurface>(QORXGMKindBlendSurface, 3);
  // The blend gets its spine, supports and radius first, so that E_NOTIMPL cannot be put down to
  // missing data.
  ASSERT_EQ(blend->SetSupportsAndSpine(FilledLine(4), cylinder, sphere), S_OK);
  ASSERT_EQ(blend->SetRadius(0.5), S_OK);

  for (QORXGMSurface* xgm : std::initializer_list<QORXGMSurface*>{
           blend}) {
    QORSurface* surface = nullptr;
    QORMathTransformation2D toModeler;
    EXPECT_EQ(xgm->CreateSurface(_container, surface, toModeler), E_NOTIMPL) << xgm->IsA();
    EXPECT_EQ(xgm->CreateSurface(nullptr, surface, toModeler), E_INVALIDARG) << xgm->IsA();
    QORListPtr<QORCurve> curves;
    EXPECT_EQ(xgm->CreateCurves(curves, 0, 0), E_NOTIMPL) << "a surface has no curves";
    EXPECT_EQ(curves.Size(), 0);
  }

  QORListPtrQORSurface c2;
  // Started at -1 so that the zeros checked below prove the failed call wrote its outputs.
  int nbU = -1, nbV = -1;
  // The ball of radius 0.5 on that spine touches neither support: nothing is computed.
  EXPECT_EQ(blend->ComputeC2Surfaces(c2, nbU, nbV, 0, nullptr), E_FAIL);
  EXPECT_EQ(c2.Size(), 0);
  EXPECT_EQ(nbU, 0);
  EXPECT_EQ(nbV, 0);
  EXPECT_EQ(blend->IsClosedU(), 0);

  EXPECT_EQ(_container->GetRootCount(), roots);
}

TEST_F(QORXGMSurfaceTest, Blend_SupportsReadBackAsTheSupportsOwnElements) {
  QORXGMBlendSurface* blend = Make<QORXGMBlendSurface>(QORXGMKindBlendSurface, 1);
  QORXGMSurface_var first, second;
  // Without supports the getter fails and leaves the handles null.
  EXPECT_EQ(blend->GetSupports(first, second), E_FAIL);
  EXPECT_TRUE(first.IsNull());
  QORXGMPlane* support1 = Make<QORXGMPlane>(QORXGMKindPlane, 20);
  QORXGMPlane* support2 = Make<QORXGMPlane>(QORXGMKindPlane, 30);
  // Both supports are good here, so the missing spine alone is the reason for the refusal.
  EXPECT_EQ(blend->SetSupportsAndSpine(nullptr, support1, support2), E_INVALIDARG);
  ASSERT_EQ(blend->SetSupportsAndSpine(FilledLine(2), support1, support2), S_OK);
  ASSERT_EQ(blend->GetSupports(first, second), S_OK);
  EXPECT_EQ(first->GetId(), 20u);
  EXPECT_EQ(second->GetId(), 30u);
  EXPECT_EQ(blend->GetType(), 11);

  EXPECT_EQ(blend->SetRadius(-1), E_INVALIDARG);
  EXPECT_EQ(blend->SetRadius(kNaN), E_INVALIDARG);
  // Asked for after two refused values: neither was kept, so there is still no radius.
  double radius = 5;
  EXPECT_EQ(blend->GetRadius(radius), E_FAIL);
  ASSERT_EQ(blend->SetRadius(0.0), S_OK) << "a cliff edge";
  ASSERT_EQ(blend->GetRadius(radius), S_OK);
  EXPECT_EQ(radius, 0.0);
  int o1 = 0, o2 = 0;
  EXPECT_EQ(blend->GetOrientations(o1, o2), E_FAIL);
  ASSERT_EQ(blend->SetOrientations(-1, 1), S_OK);
  ASSERT_EQ(blend->GetOrientations(o1, o2), S_OK);
  EXPECT_EQ(o1, -1);
}

TEST_F(QORXGMSurfaceTest, IntersectionCurve_KeepsItsInitialisationAndBlendIndex) {
  QORXGMIntersectionCurve* curve = Make<QORXGMIntersectionCurve>(QORXGMKindIntersectionCurve, 1);
  int index = 0;
  ASSERT_EQ(curve->GetBlendBoundIndex(index), S_OK);
  // -1 is what a new curve answers before an index is set.
  EXPECT_EQ(index, -1);
  ASSERT_EQ(curve->SetBlendBoundIndex(2), S_OK);
  ASSERT_EQ(curve->GetBlendBoundIndex(index), S_OK);
  EXPECT_EQ(index, 2);

  QORXGMPlane* s1 = Make<QORXGMPlane>(QORXGMKindPlane, 2);
  QORXGMPlane* s2 = Make<QORXGMPlane>(QORXGMKindPlane, 3);
  // The last two points are the start and the end, so a single point is too few.
  QORListVal<QORMathPoint> one;
  one.Append({0, 0, 0});
  EXPECT_EQ(curve->Initialize(_container, s1, s2, one, 1, 0, 0), E_INVALIDARG);
  QORListVal<QORMathPoint> two = one;
  two.Append({1, 1, 1});
  EXPECT_EQ(curve->Initialize(_container, nullptr, s2, two, 1, 0, 0), E_INVALIDARG);
  EXPECT_EQ(curve->Initialize(nullptr, s1, s2, two, 1, 0, 0), E_INVALIDARG);
  EXPECT_EQ(curve->Initialize(_container, s1, s2, two, kNaN, 0, 0), E_INVALIDARG);
  QORListVal<double> parameters;
  // Two points with an empty parameter list are refused.
  EXPECT_EQ(curve->InitializeWithParameters(_container, s1, s2, two, parameters), E_INVALIDARG);
  // None of the refused calls above may leave the curve half filled.
  EXPECT_FALSE(curve->IsInitialized());
  parameters.Append(0.0);
  parameters.Append(1.0);
  ASSERT_EQ(curve->InitializeWithParameters(_container, s1, s2, two, parameters), S_OK);
  EXPECT_TRUE(curve->IsInitialized());
  // Surfaces are numbered from 1, and a number past the second gives null rather than an error.
  EXPECT_EQ(curve->GetSurface(1), s1);
  EXPECT_EQ(curve->GetSurface(2), s2);
  EXPECT_EQ(curve->GetSurface(3), nullptr);

  double tolerance = 7;
  // Tolerance 1 is for the start and 2 for the end. One that was never given is reported as
  // missing, not as zero.
  EXPECT_EQ(curve->GetVertexTolerance(1, tolerance), E_FAIL);
  EXPECT_EQ(curve->SetVertexTolerance(3, 0.1), E_INVALIDARG);
  EXPECT_EQ(curve->SetVertexTolerance(1, -0.1), E_INVALIDARG);
  ASSERT_EQ(curve->SetVertexTolerance(2, 0.1), S_OK);
  ASSERT_EQ(curve->GetVertexTolerance(2, tolerance), S_OK);
  EXPECT_EQ(tolerance, 0.1);
  // Setting the end's tolerance must not supply one for the start.
  EXPECT_EQ(curve->GetVertexTolerance(1, tolerance), E_FAIL);
}

TEST_F(QORXGMSurfaceTest, RevolutionLimits_OnlyThoseGivenAreKept) {
  QORXGMRevolutionSurface* revolution =
      Make<QORXGMRevolutionSurface>(QORXGMKindRevolutionSurface, 1);
  // Equal angles sweep nothing and are refused.
  EXPECT_EQ(revolution->SetData(FilledLine(2), QORMathAxis(), 0.1, 0.1), E_INVALIDARG);
  // Identifier 2 is requested a second time, and the helper expects that to succeed too. The end
  // angle lies beyond 2 pi and must not be brought back into one turn.
  ASSERT_EQ(revolution->SetData(FilledLine(2), QORMathAxis(), 0.1, 0.1 + QOR2PI), S_OK)
      << "angles are kept unchanged";
  QORXGMCurve_var generatrix;
  QORMathAxis frame;
  double a0 = 0, a1 = 0;
  ASSERT_EQ(revolution->GetData(generatrix, frame, a0, a1), S_OK);
  EXPECT_EQ(generatrix->GetId(), 2u);
  EXPECT_EQ(a1, 0.1 + QOR2PI);

  const double end[3] = {1, 2, 3};
  const double hi = 0.75;
  // Only the middle coordinate is bad, so testing the first one would not be enough.
  const double bad[3] = {0, kNaN, 0};
  EXPECT_EQ(revolution->SetGeneratrixLimitPoints(bad, end), E_INVALIDARG);
  // A null pointer means that the limit is not given, which is allowed; it is different from a
  // given limit with a bad value.
  ASSERT_EQ(revolution->SetGeneratrixLimitPoints(nullptr, end), S_OK);
  ASSERT_EQ(revolution->SetGeneratrixLimitParams(nullptr, &hi), S_OK);
  QORMathPoint point;
  double param = 0;
  // Limit 1 is the start, passed as null above, so it stays missing while limit 2 can be read.
  EXPECT_EQ(revolution->GetGeneratrixLimitPoint(1, point), E_FAIL);
  ASSERT_EQ(revolution->GetGeneratrixLimitPoint(2, point), S_OK);
  EXPECT_TRUE(Near(point, {1, 2, 3}, 0));
  EXPECT_EQ(revolution->GetGeneratrixLimitParam(1, param), E_FAIL);
  ASSERT_EQ(revolution->GetGeneratrixLimitParam(2, param), S_OK);
  EXPECT_EQ(param, 0.75);
  EXPECT_EQ(revolution->GetGeneratrixLimitParam(3, param), E_FAIL);
}

TEST_F(QORXGMSurfaceTest, CanonicalData_BadValuesRefusedGoodOnesKept) {
  // Two parallel directions define no normal, and so no axis for the cylinder.
  const QORMathPlane parallel({0, 0, 0}, {1, 0, 0}, {1, 0, 0});
  QORXGMCylinder* cylinder = Make<QORXGMCylinder>(QORXGMKindCylinder, 1);
  EXPECT_EQ(cylinder->SetData(parallel, 1, 0, 1, 1), E_INVALIDARG);
  EXPECT_EQ(cylinder->SetData(QORMathPlane(), 0, 0, 1, 1), E_INVALIDARG) << "zero height";
  QORXGMSphere* sphere = Make<QORXGMSphere>(QORXGMKindSphere, 2);
  // The lower latitude of -2 lies below -pi / 2, about -1.57.
  EXPECT_EQ(sphere->SetData(QORMathAxis(), 0, 1, -2, 0, 1), E_INVALIDARG) << "below the pole";
  QORXGMTorus* torus = Make<QORXGMTorus>(QORXGMKindTorus, 3);
  // The minor radius is the zero here; the major one of 2 is fine.
  EXPECT_EQ(torus->SetData(_container, QORMathPlane(), 2, 0, 0, 1, 0, 1), E_INVALIDARG);
  QORXGMCone* cone = Make<QORXGMCone>(QORXGMKindCone, 4);
  EXPECT_EQ(cone->SetData(QORMathPlane(), 0, -1, 1, 0, 1, 1), E_INVALIDARG) << "zero angle";
  QORXGMOffsetSurface* offset = Make<QORXGMOffsetSurface>(QORXGMKindOffsetSurface, 5);
  EXPECT_EQ(offset->SetOffsetData(nullptr, 1), E_INVALIDARG);
  QORXGMTabulatedCylinder* tabulated =
      Make<QORXGMTabulatedCylinder>(QORXGMKindTabulatedCylinder, 6);
  EXPECT_EQ(tabulated->SetData(FilledLine(7), {0, 0, 0}, 0, 1), E_INVALIDARG) << "zero direction";

  QORMathPlane plane;
  double values[7];
  // The refusals above kept nothing, so both elements still answer as unfilled.
  EXPECT_EQ(cylinder->GetData(plane, values[0], values[1], values[2], values[3]), E_FAIL);
  EXPECT_EQ(torus->GetData(plane, values[0], values[1], values[2], values[3], values[4], values[5]),
            E_FAIL);

  // The lemon part of a self-intersecting torus comes with a negative major radius.
  ASSERT_EQ(torus->SetData(_container, QORMathPlane(), -1, 2, 0, QOR2PI, 0, QOR2PI), S_OK);
  ASSERT_EQ(torus->GetData(plane, values[0], values[1], values[2], values[3], values[4], values[5]),
            S_OK);
  EXPECT_EQ(values[0], -1);
  EXPECT_EQ(values[1], 2);
  QORXGMSurface_var basis;
  // A negative distance is valid and comes back with its sign, along with the very element given
  // as basis.
  ASSERT_EQ(offset->SetOffsetData(torus, -0.5), S_OK);
  double distance = 0;
  ASSERT_EQ(offset->GetOffsetData(basis, distance), S_OK);
  EXPECT_EQ(basis.Ptr(), torus);
  EXPECT_EQ(distance, -0.5);
  ASSERT_EQ(cone->SetData(QORMathPlane(), 0.3, -1e5, 1e5, 0, QOR2PI, 0), S_OK) << "apex radius 0";
}

TEST_F(QORXGMSurfaceTest, SweptKinds_MakeTheirModelerSurfaceOnceFilled) {
  QORXGMRevolutionSurface* revolution =
      Make<QORXGMRevolutionSurface>(QORXGMKindRevolutionSurface, 20);
  QORXGMTabulatedCylinder* tabulated =
      Make<QORXGMTabulatedCylinder>(QORXGMKindTabulatedCylinder, 21);
  for (QORXGMSurface* xgm : std::initializer_list<QORXGMSurface*>{revolution, tabulated}) {
    QORSurface* surface = nullptr;
    QORMathTransformation2D toModeler;
    EXPECT_EQ(xgm->CreateSurface(_container, surface, toModeler), E_FAIL) << "not filled";
    EXPECT_EQ(xgm->CreateSurface(nullptr, surface, toModeler), E_INVALIDARG);
  }
  const QORMathAxis frame(QORMathPoint(0, 5, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0),
                          QORMathVector(0, 0, 1));
  // The sweep is 3 pi, more than a full turn, and is still accepted.
  ASSERT_EQ(revolution->SetData(FilledLine(22), frame, 0.1, 0.1 + 3 * QORPI), S_OK);
  // The direction has length 2, so it need not be a unit vector, and the range may start below
  // zero.
  ASSERT_EQ(tabulated->SetData(FilledLine(23), {0, 2, 0}, -1, 3), S_OK);
  for (QORXGMSurface* xgm : std::initializer_list<QORXGMSurface*>{revolution, tabulated}) {
    QORSurface* surface = nullptr;
    // Starts out as something other than the identity, so that the check below can pass only if
    // CreateSurface wrote the map.
    QORMathTransformation2D toModeler(QORMath2x2Matrix(2.0, 2.0), QORMathVector2D(1.0, 1.0));
    ASSERT_EQ(xgm->CreateSurface(_container, surface, toModeler), S_OK) << xgm->IsA();
    ASSERT_NE(surface, nullptr);
    EXPECT_TRUE(toModeler.IsIdentity(0.0)) << "the curve keeps the exchange parameter";
  }
}
