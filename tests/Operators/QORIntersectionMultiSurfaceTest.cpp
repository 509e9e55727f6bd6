// The guided intersection of two grids of patches: the branch through the points, trimmed and
// oriented from start to end, chained across patch seams, the blend-boundary iso-curves, the end
// flags and the failures.
#include "QORIntersectionMultiSurface.h"

#include "QORCylinder.h"
#include "QORMathAxis.h"
#include "QORMathConstants.h"
#include "QORMathPlane.h"
#include "QORMultiSurface.h"
#include "QOROperatorTestSupport.h"
#include "QORPlane.h"
#include "QORSurfaceKernel.h"
#include "QORSurfaceKinds.h"

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr double kResolution = 0.001;

class QORIntersectionMultiSurfaceTest : public QOROperatorTest {
protected:
  /// The plane z = 0 over [x0, x1] x [y0, y1], cut into nbU x nbV patches.
  QORMultiSurface* PlaneGrid(double x0, double x1, double y0, double y1, int nbU = 1, int nbV = 1) {
    return PlaneGridOn(
        QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)), x0, x1,
        y0, y1, nbU, nbV);
  }
  QORMultiSurface* PlaneGridOn(const QORMathPlane& frame, double u0, double u1, double v0,
                               double v1, int nbU = 1, int nbV = 1) {
    QORListPtrQORSurface patches;
    for (int i = 0; i < nbU; ++i)
      for (int j = 0; j < nbV; ++j) {
        QORPlane* plane = Container()->CreatePlane(frame);
        plane->SetLimits(QORSurLimits(u0 + (u1 - u0) * i / nbU, v0 + (v1 - v0) * j / nbV,
                                      u0 + (u1 - u0) * (i + 1) / nbU,
                                      v0 + (v1 - v0) * (j + 1) / nbV));
        patches.Append(plane);
      }
    return new QORMultiSurface(nbU, nbV, patches);
  }
  /// The cylinder x^2 + y^2 = r^2 for z in [z0, z1] as one patch.
  QORMultiSurface* CylinderGrid(double radius, double z0, double z1) {
    QORListPtrQORSurface patches;
    patches.Append(
        Container()->CreateCylinder(QORMathAxis(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0),
                                                QORMathVector(0, 1, 0), QORMathVector(0, 0, 1)),
                                    radius, z0, z1, 0.0, QOR2PI));
    return new QORMultiSurface(1, 1, patches);
  }
  /// A bicubic B-spline surface z = f(x, y) over [-3, 3]^2 with one interior knot in each
  /// direction (x = u, y = v), as one NURBS surface cut into 2 x 2 patches at u = 0 and v = 0.
  QORMultiSurface* BumpGrid(Handle(Geom_BSplineSurface) & out) {
    TColStd_Array1OfReal knots(1, 3);
    knots(1) = -3.0;
    knots(2) = 0.0;
    knots(3) = 3.0;
    TColStd_Array1OfInteger mults(1, 3);
    mults(1) = 4;
    mults(2) = 1;
    mults(3) = 4;
    // Greville abscissae of these knots keep x = u and y = v.
    const double greville[5] = {-3.0, -2.0, 0.0, 2.0, 3.0};
    TColgp_Array2OfPnt poles(1, 5, 1, 5);
    for (int i = 1; i <= 5; ++i)
      for (int j = 1; j <= 5; ++j) {
        const double x = greville[i - 1], y = greville[j - 1];
        poles(i, j) = gp_Pnt(x, y, 0.3 * std::sin(0.7 * x) + 0.2 * std::cos(0.5 * y) + 1.0);
      }
    out = new Geom_BSplineSurface(poles, knots, knots, mults, mults, 3, 3);
    QORSurface* surface = QORCreateSurfaceOnKernel(Container(), QORKindNurbsSurface, out);
    QORListPtrQORSurface patches;
    std::vector<QORSurLimits> boxes;
    for (int i = 0; i < 2; ++i)
      for (int j = 0; j < 2; ++j) {
        patches.Append(surface);
        boxes.emplace_back(-3.0 + 3.0 * i, -3.0 + 3.0 * j, 3.0 * i, 3.0 * j);
      }
    return new QORMultiSurface(2, 2, patches, &boxes);
  }

  std::unique_ptr<QORIntersectionMultiSurface> Make(QORMultiSurface* first,
                                                    QORMultiSurface* second) {
    return std::unique_ptr<QORIntersectionMultiSurface>(
        QORCreateIntersectionMultiSurface(Container(), nullptr, first, second, 0, 0));
  }
  /// Guiding points, then start, then end.
  static void SetPoints(QORIntersectionMultiSurface& op, std::vector<QORMathPoint> points) {
    QORListPtrQORMathPoint list;
    for (QORMathPoint& point : points)
      list.Append(&point);
    op.SetPoints(list);
  }
  /// Largest value of gap at n + 1 equally spaced parameters of the curve.
  static double Largest(const QORCurve* curve, int n,
                        const std::function<double(const QORMathPoint&)>& gap) {
    const QORCrvLimits limits = curve->GetLimits();
    double largest = 0.0;
    for (int k = 0; k <= n; ++k) {
      const double t =
          limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * k / static_cast<double>(n);
      largest = std::max(largest, gap(curve->EvalPoint(t)));
    }
    return largest;
  }
  /// Distance from point to the curve, sampled finely.
  static double DistanceToCurve(const QORMathPoint& point, const QORCurve* curve) {
    const QORCrvLimits limits = curve->GetLimits();
    double best = 1e300;
    const int n = 4000;
    for (int k = 0; k <= n; ++k)
      best =
          std::min(best, point.DistanceTo(curve->EvalPoint(
                             limits.GetStart() + (limits.GetEnd() - limits.GetStart()) * k / n)));
    return best;
  }
};

} // namespace

// The line of two planes, on one patch or across a 2 x 2 grid, walked either way: one edge curve
// from the start to the end point, on the line; across the grid one component per patch crossed.
TEST_F(QORIntersectionMultiSurfaceTest, TwoPlanes_LineFromStartToEnd) {
  struct Case {
    const char* name;
    int nbU, nbV;
    bool reversed;
    int components;
  };
  const Case cases[] = {
      {"one patch", 1, 1, false, 1},
      {"2 x 2 grid", 2, 2, false, 2},
      {"2 x 2 grid, walked backwards", 2, 2, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // z = 0 over [0, 6] x [-1, 1] and the plane y = 0: the x axis.
    QORMultiSurface_var first = QORMultiSurface_var::Adopt(PlaneGrid(0, 6, -1, 1, c.nbU, c.nbV));
    QORMultiSurface_var second = QORMultiSurface_var::Adopt(PlaneGridOn(
        QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 0, 1)), -1, 7,
        -2, 2));
    auto op = Make(first.Ptr(), second.Ptr());
    ASSERT_TRUE(op);
    std::vector<QORMathPoint> points;
    for (double x : {1.0, 2.0, 3.5, 4.0, 5.0})
      points.emplace_back(x, 0, 0);
    QORMathPoint start(0.5, 0, 0), end(5.5, 0, 0);
    if (c.reversed) {
      std::reverse(points.begin(), points.end());
      std::swap(start, end);
    }
    points.push_back(start);
    points.push_back(end);
    SetPoints(*op, points);
    ASSERT_EQ(op->Run(), QORRunOk);
    QORListPtrQOREdgeCurve curves;
    op->GetEdgeCurves(curves);
    ASSERT_EQ(curves.Size(), 1);
    const QOREdgeCurve* curve = curves[1];
    EXPECT_EQ(curve->GetNumberOfComponents(), c.components);
    EXPECT_LT(curve->GetStartPoint().DistanceTo(start), kResolution);
    EXPECT_LT(curve->GetEndPoint().DistanceTo(end), kResolution);
    EXPECT_LT(
        Largest(curve, 50, [](const QORMathPoint& p) { return std::hypot(p.GetY(), p.GetZ()); }),
        kResolution);
  }
}

// A tilted plane through a cylinder: a closed ellipse, a whole turn when the start is the end,
// through every guiding point.
TEST_F(QORIntersectionMultiSurfaceTest, PlaneAndCylinder_ClosedEllipseThroughThePoints) {
  const double r = 2.0;
  // z = 0.5 x + 1, as a plane with origin (0, 0, 1).
  QORMultiSurface_var plane = QORMultiSurface_var::Adopt(PlaneGridOn(
      QORMathPlane(QORMathPoint(0, 0, 1), QORMathVector(1, 0, 0.5), QORMathVector(0, 1, 0)), -5, 5,
      -5, 5));
  QORMultiSurface_var cylinder = QORMultiSurface_var::Adopt(CylinderGrid(r, -5, 5));
  auto op = Make(plane.Ptr(), cylinder.Ptr());
  ASSERT_TRUE(op);
  std::vector<QORMathPoint> points;
  auto onEllipse = [r](double angle) {
    const double x = r * std::cos(angle);
    return QORMathPoint(x, r * std::sin(angle), 0.5 * x + 1.0);
  };
  for (double angle : {0.5, 1.5, 2.5, 3.5, 4.5, 5.5})
    points.push_back(onEllipse(angle));
  points.push_back(onEllipse(0.0));
  points.push_back(onEllipse(0.0));
  SetPoints(*op, points);
  ASSERT_EQ(op->Run(), QORRunOk);
  QORListPtrQOREdgeCurve curves;
  op->GetEdgeCurves(curves);
  ASSERT_EQ(curves.Size(), 1);
  const QOREdgeCurve* curve = curves[1];
  EXPECT_LT(curve->GetStartPoint().DistanceTo(onEllipse(0.0)), kResolution);
  EXPECT_LT(curve->GetEndPoint().DistanceTo(onEllipse(0.0)), kResolution);
  EXPECT_LT(Largest(curve, 50,
                    [r](const QORMathPoint& p) {
                      return std::max(std::fabs(std::hypot(p.GetX(), p.GetY()) - r),
                                      std::fabs(p.GetZ() - 0.5 * p.GetX() - 1.0));
                    }),
            kResolution);
  for (std::size_t i = 0; i + 2 < points.size(); ++i)
    EXPECT_LT(DistanceToCurve(points[i], curve), 10 * kResolution) << "guide " << i;
  // A whole turn: the curve is as long as the ellipse (semi-axes r sqrt(1.25) and r).
  const double a = r * std::sqrt(1.25), b = r;
  const double h = (a - b) * (a - b) / ((a + b) * (a + b));
  const double perimeter = QORPI * (a + b) * (1 + 3 * h / (10 + std::sqrt(4 - 3 * h)));
  EXPECT_NEAR(curve->ComputeLength(curve->GetLimits()), perimeter, 1e-3);
}

// A cylinder through a bicubic B-spline surface cut into 2 x 2 patches: the arc crosses the
// seams, its pieces chain into one edge curve lying on both surfaces.
TEST_F(QORIntersectionMultiSurfaceTest, CylinderAndSplineGrid_ChainsAcrossSeams) {
  Handle(Geom_BSplineSurface) bump;
  QORMultiSurface_var cylinder = QORMultiSurface_var::Adopt(CylinderGrid(2.0, -1, 4));
  QORMultiSurface_var grid = QORMultiSurface_var::Adopt(BumpGrid(bump));
  auto op = Make(cylinder.Ptr(), grid.Ptr());
  ASSERT_TRUE(op);
  auto at = [&bump](double angle) {
    const gp_Pnt p = bump->Value(2.0 * std::cos(angle), 2.0 * std::sin(angle));
    return QORMathPoint(p.X(), p.Y(), p.Z());
  };
  std::vector<QORMathPoint> points;
  for (int k = 1; k <= 9; ++k)
    points.push_back(at(0.3 + 4.7 * k / 10.0));
  points.push_back(at(0.3));
  points.push_back(at(5.0));
  SetPoints(*op, points);
  ASSERT_EQ(op->Run(), QORRunOk);
  QORListPtrQOREdgeCurve curves;
  op->GetEdgeCurves(curves);
  ASSERT_EQ(curves.Size(), 1);
  const QOREdgeCurve* curve = curves[1];
  EXPECT_GE(curve->GetNumberOfComponents(), 4) << "the arc crosses four patches";
  EXPECT_LT(curve->GetStartPoint().DistanceTo(at(0.3)), kResolution);
  EXPECT_LT(curve->GetEndPoint().DistanceTo(at(5.0)), kResolution);
  EXPECT_LT(Largest(curve, 50,
                    [&bump](const QORMathPoint& p) {
                      const gp_Pnt q(p.GetX(), p.GetY(), p.GetZ());
                      GeomAPI_ProjectPointOnSurf on(q, bump);
                      const double toBump = on.NbPoints() > 0 ? on.LowerDistance() : 1e300;
                      return std::max(toBump, std::fabs(std::hypot(p.GetX(), p.GetY()) - 2.0));
                    }),
            kResolution);
  for (std::size_t i = 0; i + 2 < points.size(); ++i)
    EXPECT_LT(DistanceToCurve(points[i], curve), 10 * kResolution) << "guide " << i;
}

// A surface tangent to the other along its boundary (a blend on its support): the boundary
// iso-curve is the curve.
TEST_F(QORIntersectionMultiSurfaceTest, BlendBound_TakesTheBoundaryIsoCurve) {
  QORMultiSurface_var plane = QORMultiSurface_var::Adopt(PlaneGrid(-1, 6, -3, 3));
  // The cylinder of axis x through (0, 0, 1), radius 1, angle 0 at (x, 0, 0): it touches z = 0
  // along the x axis, its seam there.
  QORListPtrQORSurface patches;
  patches.Append(
      Container()->CreateCylinder(QORMathAxis(QORMathPoint(0, 0, 1), QORMathVector(0, 0, -1),
                                              QORMathVector(0, 1, 0), QORMathVector(1, 0, 0)),
                                  1.0, 0.0, 5.0, 0.0, QORPI / 2.0));
  QORMultiSurface_var blend = QORMultiSurface_var::Adopt(new QORMultiSurface(1, 1, patches));
  auto op = Make(plane.Ptr(), blend.Ptr());
  ASSERT_TRUE(op);
  SetPoints(*op, {QORMathPoint(1, 0, 0), QORMathPoint(2.5, 0, 0), QORMathPoint(4, 0, 0),
                  QORMathPoint(0.5, 0, 0), QORMathPoint(4.5, 0, 0)});
  op->SetBlendBoundSurface(true, 1);
  ASSERT_EQ(op->Run(), QORRunOk);
  QORListPtrQOREdgeCurve curves;
  op->GetEdgeCurves(curves);
  ASSERT_EQ(curves.Size(), 1);
  EXPECT_LT(curves[1]->GetStartPoint().DistanceTo(QORMathPoint(0.5, 0, 0)), kResolution);
  EXPECT_LT(curves[1]->GetEndPoint().DistanceTo(QORMathPoint(4.5, 0, 0)), kResolution);
  EXPECT_LT(
      Largest(curves[1], 20, [](const QORMathPoint& p) { return std::hypot(p.GetY(), p.GetZ()); }),
      kResolution);
  op->SetBlendBoundSurface(true, 2);
  EXPECT_EQ(op->Run(), QORRunInvalidInput) << "the index names one of the two multi-surfaces";
}

// End flags and vertex tolerances: an end point off the branch stops the run only when the
// curve must end on it beyond its tolerance; else the curve ends at the branch's nearest point.
TEST_F(QORIntersectionMultiSurfaceTest, EndFlags_AndVertexTolerances) {
  struct Case {
    const char* name;
    bool endFlag;
    double exitTolerance; // negative: not set
    int code;
  };
  const Case cases[] = {
      {"no flag", false, -1.0, QORRunOk},
      {"flag, default tolerance", true, -1.0, QORRunToleranceNotReached},
      {"flag, tolerance covering the gap", true, 1.0, QORRunOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORMultiSurface_var first = QORMultiSurface_var::Adopt(PlaneGrid(0, 6, -1, 1));
    QORMultiSurface_var second = QORMultiSurface_var::Adopt(PlaneGridOn(
        QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 0, 1)), -1, 7,
        -2, 2));
    auto op = Make(first.Ptr(), second.Ptr());
    ASSERT_TRUE(op);
    // The end point stands 0.005 off the line: within the guides' reach, not the resolution.
    SetPoints(*op, {QORMathPoint(1, 0, 0), QORMathPoint(3, 0, 0), QORMathPoint(0.5, 0, 0),
                    QORMathPoint(4, 0.005, 0)});
    op->SetEndFlags(false, c.endFlag);
    if (c.exitTolerance >= 0)
      op->SetExitTolerance(c.exitTolerance);
    ASSERT_EQ(op->Run(), c.code);
    QORListPtrQOREdgeCurve curves;
    op->GetEdgeCurves(curves);
    if (c.code != QORRunOk) {
      EXPECT_EQ(curves.Size(), 0);
      continue;
    }
    ASSERT_EQ(curves.Size(), 1);
    EXPECT_LT(curves[1]->GetEndPoint().DistanceTo(QORMathPoint(4, 0, 0)), kResolution);
  }
}

// Bad input: no operator without a container or grid; too few points; supports that do not meet.
TEST_F(QORIntersectionMultiSurfaceTest, Failures) {
  QORMultiSurface_var first = QORMultiSurface_var::Adopt(PlaneGrid(0, 6, -1, 1));
  QORMultiSurface_var empty = QORMultiSurface_var::Adopt(new QORMultiSurface);
  EXPECT_EQ(QORCreateIntersectionMultiSurface(nullptr, nullptr, first.Ptr(), first.Ptr()), nullptr);
  EXPECT_EQ(QORCreateIntersectionMultiSurface(Container(), nullptr, first.Ptr(), empty.Ptr()),
            nullptr);
  EXPECT_EQ(QORCreateIntersectionMultiSurface(Container(), nullptr, nullptr, first.Ptr()), nullptr);

  // z = 1: parallel to z = 0, no intersection.
  QORMultiSurface_var parallel = QORMultiSurface_var::Adopt(PlaneGridOn(
      QORMathPlane(QORMathPoint(0, 0, 1), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)), 0, 6, -1,
      1));
  auto op = Make(first.Ptr(), parallel.Ptr());
  ASSERT_TRUE(op);
  SetPoints(*op, {QORMathPoint(1, 0, 0.5)});
  EXPECT_EQ(op->Run(), QORRunInvalidInput) << "one point is neither a start nor an end";
  SetPoints(*op, {QORMathPoint(1, 0, 0.5), QORMathPoint(0, 0, 0.5), QORMathPoint(2, 0, 0.5)});
  EXPECT_EQ(op->Run(), QORRunNoSolution);
  SetPoints(*op,
            {QORMathPoint(std::nan(""), 0, 0), QORMathPoint(0, 0, 0.5), QORMathPoint(2, 0, 0.5)});
  EXPECT_EQ(op->Run(), QORRunInvalidInput);
  QORListPtrQOREdgeCurve curves;
  op->GetEdgeCurves(curves);
  EXPECT_EQ(curves.Size(), 0);
}
