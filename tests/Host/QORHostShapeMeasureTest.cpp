// The kernel's measures of a shape, as the import's report and the comparison with the kernel's
// readers print them.
#include "QORHostShapeMeasure.h"

#include <BRepBuilderAPI_NurbsConvert.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <BRepPrimAPI_MakeTorus.hxx>
#include <TopoDS_Shape.hxx>

#include <gtest/gtest.h>

#include <cmath>

// Solids whose faces are all B-splines (converted primitives), where the kernel's fixed-order
// integration is off by up to 0.8%: the measures hold the exact figures within 1e-4.
TEST(QORHostShapeMeasureTest, BSplineSolids_GiveExactAreaAndVolume) {
  const double r = 50.0, h = 80.0, pi = M_PI;
  struct Case {
    const char* name;
    TopoDS_Shape shape;
    double area, volume;
  };
  const Case cases[] = {
      {"box", BRepPrimAPI_MakeBox(10.0, 20.0, 30.0).Shape(), 2200.0, 6000.0},
      {"cone", BRepPrimAPI_MakeCone(r, 0.0, h).Shape(), pi * r * r + pi * r * std::hypot(r, h),
       pi * r * r * h / 3.0},
      {"sphere", BRepPrimAPI_MakeSphere(r).Shape(), 4.0 * pi * r * r, 4.0 * pi * r * r * r / 3.0},
      {"torus", BRepPrimAPI_MakeTorus(r, 20.0).Shape(), 4.0 * pi * pi * r * 20.0,
       2.0 * pi * pi * r * 400.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QORHostMeasures measures =
        QORHostMeasureShape(BRepBuilderAPI_NurbsConvert(c.shape).Shape());
    EXPECT_EQ(measures.closedShells, 1);
    EXPECT_EQ(measures.openShells, 0);
    EXPECT_EQ(measures.validFaces, measures.faces);
    EXPECT_NEAR(measures.area, c.area, 1e-4 * c.area);
    EXPECT_NEAR(measures.volume, c.volume, 1e-4 * c.volume);
  }
  EXPECT_EQ(QORHostMeasureShape(TopoDS_Shape()).faces, 0) << "a null shape measures nothing";
}
