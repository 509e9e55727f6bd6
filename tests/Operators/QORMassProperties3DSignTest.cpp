// Mass properties of solids whose shells face inwards: the volume keeps the sign of the
// orientation, which callers report and take the magnitude of; the centre is the material's.
#include "QORDynMassProperties3D.h"
#include "QOROperatorTestSupport.h"

#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Solid.hxx>

namespace {
constexpr double kExact = 1e-12;

// A solid on the shell of shape, the shell turned inside out.
TopoDS_Shape SolidOfReversedShell(const TopoDS_Shape& shape) {
  TopExp_Explorer shells(shape, TopAbs_SHELL);
  BRep_Builder builder;
  TopoDS_Solid solid;
  builder.MakeSolid(solid);
  builder.Add(solid, shells.Current().Reversed());
  return solid;
}

TopoDS_Shape CompoundOf(const TopoDS_Shape& a, const TopoDS_Shape& b) {
  BRep_Builder builder;
  TopoDS_Compound compound;
  builder.MakeCompound(compound);
  builder.Add(compound, a);
  builder.Add(compound, b);
  return compound;
}
} // namespace

using QORMassProperties3DSignTest = QOROperatorTest;

TEST_F(QORMassProperties3DSignTest, InwardShells_NegativeVolumeAndTheMaterialsCentre) {
  struct Case {
    const char* name;
    TopoDS_Shape shape;
    double volume;
    double area;
    QORMathPoint centre;
  };
  const Case cases[] = {
      {"cube", QORMakeBoxShape(), 1.0, 6.0, QORMathPoint(0.5, 0.5, 0.5)},
      {"reversed cube", QORMakeBoxShape().Reversed(), -1.0, 6.0, QORMathPoint(0.5, 0.5, 0.5)},
      {"solid of the cube's shell turned inside out", SolidOfReversedShell(QORMakeBoxShape()), -1.0,
       6.0, QORMathPoint(0.5, 0.5, 0.5)},
      {"reversed cube of side 2 moved", QORMakeBoxShape(3, 0, 0, 2.0).Reversed(), -8.0, 24.0,
       QORMathPoint(4, 1, 1)},
      // Both cubes are material: the centre lies between them, whatever their orientation.
      {"cube and reversed cube", CompoundOf(QORMakeBoxShape(), QORMakeBoxShape(2, 0, 0).Reversed()),
       0.0, 12.0, QORMathPoint(1.5, 0.5, 0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QORTopData* data = new QORTopData(NewConfiguration());
    data->GetSoftwareConfiguration()->Release();
    QORDynMassProperties3D* properties = QORDynCreateMassProperties3D(data, Body(c.shape));
    ASSERT_NE(properties, nullptr);
    EXPECT_EQ(properties->Run(), QORRunOk);
    EXPECT_NEAR(properties->GetVolume(), c.volume, kExact);
    EXPECT_NEAR(properties->GetArea(), c.area, kExact);
    EXPECT_EQ(properties->GetMeasureDimension(), 3) << "a solid's centre is its volume's";
    const QORMathPoint centre = properties->GetCenterOfGravity();
    EXPECT_NEAR(centre.GetX(), c.centre.GetX(), kExact);
    EXPECT_NEAR(centre.GetY(), c.centre.GetY(), kExact);
    EXPECT_NEAR(centre.GetZ(), c.centre.GetZ(), kExact);
    double accuracy = -1.0;
    EXPECT_TRUE(properties->GetVolumeAccuracy(accuracy));
    EXPECT_LE(accuracy, QORDynMassProperties3D::kDefaultAccuracy);
    properties->Remove();
    data->Release();
  }
}
