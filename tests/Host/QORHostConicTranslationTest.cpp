// The conics the translators hand: IGES hyperbola and parabola arcs from their equations, STEP
// conics trimmed by parameter, each as the exchange kind's parameters run between the arc's ends.
#include "QORExchangeModelCurve.h"
#include "QORExchangeModelHyperbola.h"
#include "QORExchangeModelParabola.h"
#include "QORHostIgesTranslator.h"
#include "QORHostStepTranslator.h"
#include "QORHostTestFiles.h"
#include "QORHostTranslation.h"

#include <IGESControl_Controller.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_ConicArc.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

const QORHostRecord* RecordOf(const QORHostTranslation& translation, int number) {
  for (const QORHostRecord& record : translation.Records())
    if (record.entity.number == number)
      return &record;
  return nullptr;
}

QORMathPoint PointOf(const QORExchangeModelCurve& curve, double t) {
  QORMathPoint p;
  EXPECT_TRUE(curve.PointAt(t, p));
  return p;
}

// Checks that curve runs over its range through the points expected at the same fractions of
// the file's parameter interval: its parameter is the file's up to a sign and a factor.
void ExpectRunsThrough(const QORExchangeModelCurve& curve,
                       const std::function<QORMathPoint(double)>& expected, double from, double to,
                       double tolerance) {
  double low = 0.0, high = 0.0;
  ASSERT_TRUE(curve.GetRange(low, high));
  for (int k = 0; k <= 10; ++k) {
    const QORMathPoint got = PointOf(curve, low + (high - low) * k / 10.0);
    const QORMathPoint want = expected(from + (to - from) * k / 10.0);
    EXPECT_LT(got.DistanceTo(want), tolerance)
        << "at " << k << ": (" << got.GetX() << ", " << got.GetY() << ", " << got.GetZ()
        << ") for (" << want.GetX() << ", " << want.GetY() << ", " << want.GetZ() << ")";
  }
}

// The coefficients A..F of alpha u^2 + beta v^2 + lambda u + gamma = 0 in the frame of centre c
// turned by phi: u = (p - c) . (cos phi, sin phi), v = (p - c) . (-sin phi, cos phi).
struct Frame2D {
  double cx, cy, phi;
  double U(double x, double y) const { return (x - cx) * std::cos(phi) + (y - cy) * std::sin(phi); }
  double V(double x, double y) const {
    return -(x - cx) * std::sin(phi) + (y - cy) * std::cos(phi);
  }
  void Point(double u, double v, double& x, double& y) const {
    x = cx + u * std::cos(phi) - v * std::sin(phi);
    y = cy + u * std::sin(phi) + v * std::cos(phi);
  }
};
void Coefficients(const Frame2D& f, double alpha, double beta, double lambda, double gamma,
                  double k[6]) {
  // u = p1 x + q1 y + r1, v = p2 x + q2 y + r2.
  const double p1 = std::cos(f.phi), q1 = std::sin(f.phi), r1 = -(p1 * f.cx + q1 * f.cy);
  const double p2 = -std::sin(f.phi), q2 = std::cos(f.phi), r2 = -(p2 * f.cx + q2 * f.cy);
  k[0] = alpha * p1 * p1 + beta * p2 * p2;
  k[1] = 2 * (alpha * p1 * q1 + beta * p2 * q2);
  k[2] = alpha * q1 * q1 + beta * q2 * q2;
  k[3] = 2 * (alpha * p1 * r1 + beta * p2 * r2) + lambda * p1;
  k[4] = 2 * (alpha * q1 * r1 + beta * q2 * r2) + lambda * q1;
  k[5] = alpha * r1 * r1 + beta * r2 * r2 + lambda * r1 + gamma;
}

} // namespace

// IGES 104 forms 2 and 3: the hyperbola or parabola of the equation, run from the arc's start to
// its end whichever way the parameter goes, on either branch, in the plane z = ZT.
TEST(QORHostIgesConicTest, HyperbolaAndParabolaArcs_RunFromStartToEnd) {
  IGESControl_Controller::Init();
  const Frame2D frame{3.0, -1.0, 0.5};
  const double zt = 2.0;
  struct Row {
    const char* name;
    bool parabola;
    double side; // the hyperbola's branch: +1 or -1
    double from, to;
  };
  const std::vector<Row> rows = {
      {"hyperbola, increasing", false, 1.0, -1.0, 2.0},
      {"hyperbola, decreasing", false, 1.0, 2.0, -1.0},
      {"hyperbola, other branch", false, -1.0, -0.5, 1.5},
      {"parabola, increasing", true, 1.0, -2.0, 3.0},
      {"parabola, decreasing", true, 1.0, 3.0, -2.0},
  };
  const double a = 2.0, b = 0.75, focal = 1.25;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The file's own curve of the row, in its frame.
    auto at = [&](double t) {
      double u = 0.0, v = 0.0;
      if (row.parabola) {
        u = t * t / (4 * focal);
        v = t;
      } else {
        u = row.side * a * std::cosh(t);
        v = b * std::sinh(t);
      }
      double x = 0.0, y = 0.0;
      frame.Point(u, v, x, y);
      return QORMathPoint(x, y, zt);
    };
    double k[6];
    if (row.parabola)
      Coefficients(frame, 0.0, 1.0, -4 * focal, 0.0, k); // v^2 - 4 f u = 0
    else
      Coefficients(frame, 1 / (a * a), -1 / (b * b), 0.0, -1.0, k);
    const QORMathPoint s = at(row.from), e = at(row.to);
    Handle(IGESGeom_ConicArc) conic = new IGESGeom_ConicArc;
    conic->Init(k[0], k[1], k[2], k[3], k[4], k[5], zt, gp_XY(s.GetX(), s.GetY()),
                gp_XY(e.GetX(), e.GetY()));
    conic->OwnCorrect();
    ASSERT_EQ(conic->FormNumber(), row.parabola ? 3 : 2);
    Handle(IGESData_IGESModel) model = new IGESData_IGESModel;
    model->AddEntity(conic);
    QORHostTranslation translation;
    ASSERT_TRUE(QORHostIgesTranslator().TranslateModel(model, translation)) << translation.Error();
    const QORHostRecord* record = RecordOf(translation, 1);
    ASSERT_NE(record, nullptr);
    auto* curve = dynamic_cast<QORExchangeModelCurve*>(record->element.Ptr());
    ASSERT_NE(curve, nullptr) << record->reason;
    if (row.parabola) {
      auto* parabola = dynamic_cast<QORExchangeModelParabola*>(curve);
      ASSERT_NE(parabola, nullptr);
      double origin[3], normal[3], axis[3];
      ASSERT_EQ(parabola->GetParabolaData(origin, normal, axis), S_OK);
      EXPECT_NEAR(std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]), focal,
                  1e-9);
      EXPECT_NEAR(std::fabs(normal[2]), 1.0, 1e-12);
    } else {
      ASSERT_NE(dynamic_cast<QORExchangeModelHyperbola*>(curve), nullptr);
    }
    ExpectRunsThrough(*curve, at, row.from, row.to, 1e-9);
  }

  // An equation that gives no curve of its form, or ends on two branches, is refused with a
  // reason; the translation goes on.
  double k[6];
  Coefficients(frame, 1 / (a * a), -1 / (b * b), 0.0, -1.0, k);
  Handle(IGESGeom_ConicArc) split = new IGESGeom_ConicArc;
  split->Init(k[0], k[1], k[2], k[3], k[4], k[5], 0.0, gp_XY(frame.cx + 2, frame.cy),
              gp_XY(frame.cx - 2, frame.cy));
  split->OwnCorrect();
  Handle(IGESData_IGESModel) model = new IGESData_IGESModel;
  model->AddEntity(split);
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostIgesTranslator().TranslateModel(model, translation)) << translation.Error();
  const QORHostRecord* record = RecordOf(translation, 1);
  ASSERT_NE(record, nullptr);
  EXPECT_FALSE(record->element);
  EXPECT_NE(record->reason.find("hyperbola"), std::string::npos) << record->reason;
}

namespace {
// A geometric set of three conics trimmed by parameter: an ellipse whose second semi-axis is the
// longer (5 against 2), a parabola of focal distance 2 and a hyperbola of semi-axes 3 and 1,
// all about the point (1, 2, 3) with the axes x and y.
const char* const kTrimmedConicsStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('conics','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(1.,2.,3.));
#2=DIRECTION('',(0.,0.,1.));
#3=DIRECTION('',(1.,0.,0.));
#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);
#5=ELLIPSE('',#4,2.,5.);
#6=PARABOLA('',#4,2.);
#7=HYPERBOLA('',#4,3.,1.);
#8=TRIMMED_CURVE('',#5,(PARAMETER_VALUE(0.5)),(PARAMETER_VALUE(2.)),.T.,.PARAMETER.);
#9=TRIMMED_CURVE('',#6,(PARAMETER_VALUE(-1.)),(PARAMETER_VALUE(2.)),.T.,.PARAMETER.);
#10=TRIMMED_CURVE('',#7,(PARAMETER_VALUE(-0.5)),(PARAMETER_VALUE(1.5)),.T.,.PARAMETER.);
#11=GEOMETRIC_SET('',(#8,#9,#10));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

// Trimming parameters are the file's: the exchange ranges run between the file's points, the
// parabola's parameter being 2 f t and the turned ellipse's a quarter less.
TEST(QORHostStepConicTest, ConicsTrimmedByParameter_RunBetweenTheFilesPoints) {
  QORHostTestFolder folder;
  const std::string path = folder.File("conics.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kTrimmedConicsStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  struct Row {
    int number;
    std::function<QORMathPoint(double)> at;
    double from, to;
  };
  const std::vector<Row> rows = {
      {8, [](double t) { return QORMathPoint(1 + 2 * std::cos(t), 2 + 5 * std::sin(t), 3); }, 0.5,
       2.0},
      {9, [](double t) { return QORMathPoint(1 + 2 * t * t, 2 + 2 * 2 * t, 3); }, -1.0, 2.0},
      {10, [](double t) { return QORMathPoint(1 + 3 * std::cosh(t), 2 + std::sinh(t), 3); }, -0.5,
       1.5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.number);
    const QORHostRecord* record = RecordOf(translation, row.number);
    ASSERT_NE(record, nullptr);
    auto* curve = dynamic_cast<QORExchangeModelCurve*>(record->element.Ptr());
    ASSERT_NE(curve, nullptr) << record->reason;
    ExpectRunsThrough(*curve, row.at, row.from, row.to, 1e-9);
  }
}
