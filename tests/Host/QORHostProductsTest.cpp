// The translators' product structure: STEP mapped items and placements by transformation
// operators, and IGES subfigures, as instances (dittos) of shared content. The faces each
// instance places, through the instances' transformations, are judged against the kernel's own
// reading of the same file (or of an equivalent one where the kernel leaves a placement out).
#include "QORExchangeModelBody.h"
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVolume.h"
#include "QORHostIgesTranslator.h"
#include "QORHostLedger.h"
#include "QORHostStepTranslator.h"
#include "QORHostTestFiles.h"
#include "QORHostTranslation.h"
#include "QORIExchangeProduct.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <IGESBasic_SingularSubfigure.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_HArray1OfIGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESData_TransfEntity.hxx>
#include <IGESGeom_Line.hxx>
#include <IGESGeom_TransformationMatrix.hxx>
#include <Interface_GTool.hxx>
#include <STEPControl_Reader.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_CartesianTransformationOperator3d.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationMap.hxx>
#include <TColStd_HArray2OfReal.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <regex>
#include <string>

namespace {

// Looks a record up by the number of its file entity: the n of #n in the STEP tests, the directory
// entry number in the IGES ones. The scan stops at the first match, and a null result means the
// entity got no record, so callers assert on it before reading the record.
const QORHostRecord* RecordOf(const QORHostTranslation& translation, int number) {
  for (const QORHostRecord& record : translation.Records())
    if (record.entity.number == number)
      return &record;
  return nullptr;
}

// Starts inside out, with low at plus infinity and high at minus infinity, so that the first point
// added sets both corners: after (10, 20, 0) alone, low and high are both (10, 20, 0). A box that
// got no points stays inside out and matches no real extent.
struct Box {
  double low[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double high[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  void Add(const double p[3]) {
    for (int i = 0; i < 3; ++i) {
      low[i] = std::min(low[i], p[i]);
      high[i] = std::max(high[i], p[i]);
    }
  }
};

// What a reading places: its faces, their total area and the box of their vertices.
struct Placed {
  // Both readings fill this same structure, so the tests can compare them field by field. Shared
  // content counts once per placement here, not once per object.
  int faces = 0;
  double area = 0.0;
  Box box;
};

// The kernel's own reading of a STEP file.
Placed KernelReading(const std::string& path) {
  Placed placed;
  STEPControl_Reader reader;
  // A file that cannot be read gives zero faces rather than an error; the placement test asserts
  // on a face count above zero before it uses the reading.
  if (reader.ReadFile(path.c_str()) != IFSelect_RetDone)
    return placed;
  // The roots have to be transferred before OneShape has anything to return; it gathers the
  // results of all roots into one shape.
  reader.TransferRoots();
  const TopoDS_Shape shape = reader.OneShape();
  // The explorer visits a face once per occurrence, so a plate placed twice counts as two faces.
  // OurReading counts the same way, by walking through the instances.
  for (TopExp_Explorer face(shape, TopAbs_FACE); face.More(); face.Next())
    ++placed.faces;
  // For surface properties the mass is the area, here summed over the placed faces with their
  // locations applied.
  GProp_GProps properties;
  BRepGProp::SurfaceProperties(shape, properties);
  placed.area = properties.Mass();
  // A vertex shared by two edges is met more than once, which does no harm to a box. Pnt gives the
  // point with the vertex's location applied, so the box is in the coordinates of the top product.
  for (TopExp_Explorer vertex(shape, TopAbs_VERTEX); vertex.More(); vertex.Next()) {
    const gp_Pnt p = BRep_Tool::Pnt(TopoDS::Vertex(vertex.Current()));
    const double at[3] = {p.X(), p.Y(), p.Z()};
    placed.box.Add(at);
  }
  return placed;
}

// p -> r p + t.
struct Affine {
  // The matrix is stored row by row, and the default is the identity, from which the walk over the
  // handed elements starts.
  double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  double t[3] = {0, 0, 0};
  // p and out must be different arrays: out[0] is written while p[0] is still needed for the other
  // two coordinates.
  void Apply(const double p[3], double out[3]) const {
    for (int i = 0; i < 3; ++i)
      out[i] = r[3 * i] * p[0] + r[3 * i + 1] * p[1] + r[3 * i + 2] * p[2] + t[i];
  }
  // Gives the placement that applies inner first and this one second: the matrix is r times
  // inner.r, the translation r times inner.t plus t. With a quarter turn moved by (100, 0, 0)
  // after an inner move by (5, 0, 0), the translation becomes (100, 5, 0).
  Affine After(const Affine& inner) const {
    Affine result;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        result.r[3 * i + j] =
            r[3 * i] * inner.r[j] + r[3 * i + 1] * inner.r[3 + j] + r[3 * i + 2] * inner.r[6 + j];
    Apply(inner.t, result.t);
    return result;
  }
  // Holds for a uniform scale s, possibly with a rotation or a mirror: the determinant is then s
  // cubed up to sign, and its power 2/3 is s squared. A scale of 2 gives 8 and thus a factor of 4.
  // A scale that differs by axis would need the face's direction as well.
  double AreaFactor() const {
    const double det = r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
                       r[2] * (r[3] * r[7] - r[4] * r[6]);
    return std::pow(std::fabs(det), 2.0 / 3.0);
  }
};

// The translation's handed elements, every instance placing its members once per instance.
Placed OurReading(const QORHostTranslation& translation) {
  Placed placed;
  // A std::function rather than a plain lambda, because the walk calls itself by name for the
  // volumes of a body and the members of an instance. Captured by reference, it adds to the one
  // result above.
  std::function<void(QORBaseUnknown*, const Affine&, int)> add =
      [&](QORBaseUnknown* element, const Affine& placement, int depth) {
        auto face = [&](QORExchangeModelFace* f) {
          // The status of the call is not looked at. If the call leaves the area unset, the -1
          // goes into the total and the comparison with the kernel's area fails.
          double area = -1.0;
          f->GetGeometricProperties(area);
          ++placed.faces;
          placed.area += area * placement.AreaFactor();
          // Loops, edge uses, shells, faces and members are counted from 1 in this model. Both
          // ends of an edge are added, so corners come up repeatedly, and a use without an edge is
          // passed over.
          for (int l = 1; l <= f->LoopCount(); ++l)
            for (int u = 1; u <= f->Loop(l)->Count(); ++u)
              if (QORExchangeModelEdge* edge = f->Loop(l)->Use(u)->Edge())
                for (QORExchangeModelVertex* vertex : {edge->StartVertex(), edge->EndVertex()}) {
                  const double p[3] = {vertex->Point().GetX(), vertex->Point().GetY(),
                                       vertex->Point().GetZ()};
                  double at[3];
                  placement.Apply(p, at);
                  placed.box.Add(at);
                }
        };
        auto shell = [&](QORExchangeModelShell* s) {
          // The test of s in the loop condition lets a null shell count as no faces.
          for (int f = 1; s && f <= s->FaceCount(); ++f)
            face(s->Face(f));
        };
        // Volumes, shells, bodies and instances are opened up; an element of another kind, such as
        // a line, adds nothing. A body's volumes go back through add at the same depth, since
        // depth counts nested instances and not containers.
        if (auto* volume = dynamic_cast<QORExchangeModelVolume*>(element)) {
          for (int s = 1; s <= volume->ShellCount(); ++s)
            shell(volume->Shell(s));
        } else if (auto* s = dynamic_cast<QORExchangeModelShell*>(element)) {
          shell(s);
        } else if (auto* body = dynamic_cast<QORExchangeModelBody*>(element)) {
          for (int i = 1; i <= body->VolumeCount(); ++i)
            add(body->Volume(i), placement, depth);
          for (int i = 1; i <= body->ShellCount(); ++i)
            shell(body->Shell(i));
          for (int i = 1; i <= body->FaceCount(); ++i)
            face(body->Face(i));
        } else if (auto* ditto = dynamic_cast<QORExchangeModelDitto*>(element)) {
          // The depth limit ends the walk if instances hold each other in a ring. An instance too
          // deep, or one that gives no transformation, adds none of its members, which shows up as
          // a face count that is too low.
          Affine own;
          if (depth > 16 || ditto->GetTransformation(own.r, own.t, nullptr) != S_OK)
            return;
          // The instance's own placement works on its members first and the enclosing one after
          // that, so nested instances multiply up from the inside out.
          for (int m = 1; m <= ditto->Count(); ++m)
            add(ditto->Member(m), placement.After(own), depth + 1);
        }
      };
  // Starting from the handed elements alone means that shared content is counted through the
  // instances that hold it. If a part were also handed by itself, its faces would be counted once
  // more and the face count would differ from the kernel's.
  for (const QORBaseUnknown_var& handed : translation.Handed())
    add(handed.Ptr(), Affine(), 0);
  return placed;
}

// A STEP file: a product "top" whose shape is #20, and a part: a 10 x 20 plate (#140) in an open
// shell, the shell model #142 in the representation #143, whose frame is #103.
std::string StepFile(const std::string& placing) {
  // The placing text must define #20, which #41 refers to, and must keep off the numbers 1-5,
  // 30-33, 40, 41 and 100-143 used here. The plate's loop runs from (0, 0) to (10, 0), (10, 20)
  // and (0, 20); #132 and #133 are drawn the other way and so are used reversed. One plate has an
  // area of 200.
  return std::string(R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('products','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=PRODUCT('t','top','',());
#2=PRODUCT_DEFINITION_FORMATION('','',#1);
#3=PRODUCT_DEFINITION('t','',#2,#4);
#4=PRODUCT_DEFINITION_CONTEXT('part definition',#5,'design');
#5=APPLICATION_CONTEXT('');
#30=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#32))GLOBAL_UNIT_ASSIGNED_CONTEXT((#31,#33))REPRESENTATION_CONTEXT('',''));
#31=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));
#32=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-5),#31,'','');
#33=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));
#40=PRODUCT_DEFINITION_SHAPE('','',#3);
#41=SHAPE_DEFINITION_REPRESENTATION(#40,#20);
#100=CARTESIAN_POINT('',(0.,0.,0.));
#101=DIRECTION('',(0.,0.,1.));
#102=DIRECTION('',(1.,0.,0.));
#103=AXIS2_PLACEMENT_3D('',#100,#101,#102);
#104=PLANE('',#103);
#110=CARTESIAN_POINT('',(0.,0.,0.));
#111=CARTESIAN_POINT('',(10.,0.,0.));
#112=CARTESIAN_POINT('',(10.,20.,0.));
#113=CARTESIAN_POINT('',(0.,20.,0.));
#114=VERTEX_POINT('',#110);
#115=VERTEX_POINT('',#111);
#116=VERTEX_POINT('',#112);
#117=VERTEX_POINT('',#113);
#120=DIRECTION('',(1.,0.,0.));
#121=DIRECTION('',(0.,1.,0.));
#122=VECTOR('',#120,1.);
#123=VECTOR('',#121,1.);
#124=LINE('',#110,#122);
#125=LINE('',#111,#123);
#126=LINE('',#113,#122);
#127=LINE('',#110,#123);
#130=EDGE_CURVE('',#114,#115,#124,.T.);
#131=EDGE_CURVE('',#115,#116,#125,.T.);
#132=EDGE_CURVE('',#117,#116,#126,.T.);
#133=EDGE_CURVE('',#114,#117,#127,.T.);
#134=ORIENTED_EDGE('',*,*,#130,.T.);
#135=ORIENTED_EDGE('',*,*,#131,.T.);
#136=ORIENTED_EDGE('',*,*,#132,.F.);
#137=ORIENTED_EDGE('',*,*,#133,.F.);
#138=EDGE_LOOP('',(#134,#135,#136,#137));
#139=FACE_OUTER_BOUND('',#138,.T.);
#140=ADVANCED_FACE('plate',(#139),#104,.T.);
#141=OPEN_SHELL('',(#140));
#142=SHELL_BASED_SURFACE_MODEL('',(#141));
#143=MANIFOLD_SURFACE_SHAPE_REPRESENTATION('part',(#142,#103),#30);
)") + placing +
         "ENDSEC;\nEND-ISO-10303-21;\n";
}

// An axis placement #n (with #n+1..#n+3): origin, axis, reference.
std::string Axis(int n, const char* origin, const char* axis, const char* reference) {
  // Takes four numbers, and the one to refer to is the last: Axis(210, ...) writes the point #210,
  // the directions #211 and #212 and the placement #213. Blocks spaced ten apart therefore never
  // overlap.
  const std::string a = std::to_string(n), b = std::to_string(n + 1), c = std::to_string(n + 2),
                    d = std::to_string(n + 3);
  return "#" + a + "=CARTESIAN_POINT('',(" + origin + "));\n#" + b + "=DIRECTION('',(" + axis +
         "));\n#" + c + "=DIRECTION('',(" + reference + "));\n#" + d + "=AXIS2_PLACEMENT_3D(''," +
         "#" + a + ",#" + b + ",#" + c + ");\n";
}
// A transformation operator #n+4 (with #n..#n+3): origin, first, second and third axis, scale.
std::string Operator(int n, const char* origin, const char* first, const char* second,
                     const char* third, const char* scale) {
  // Takes five numbers, with the operator itself last, so Operator(210, ...) is referred to as
  // #214 where Axis(210, ...) would be #213. In the record the third axis comes after the scale,
  // apart from the other two.
  const std::string o = std::to_string(n), a1 = std::to_string(n + 1), a2 = std::to_string(n + 2),
                    a3 = std::to_string(n + 3), op = std::to_string(n + 4);
  return "#" + o + "=CARTESIAN_POINT('',(" + origin + "));\n#" + a1 + "=DIRECTION('',(" + first +
         "));\n#" + a2 + "=DIRECTION('',(" + second + "));\n#" + a3 + "=DIRECTION('',(" + third +
         "));\n#" + op + "=CARTESIAN_TRANSFORMATION_OPERATOR_3D('','','',#" + a1 + ",#" + a2 +
         ",#" + o + "," + scale + ",#" + a3 + ");\n";
}

// The part as a component of top, placed by the relationship #51 (given by the case).
const char* const kComponent = R"(#6=PRODUCT('a','part','',());
#7=PRODUCT_DEFINITION_FORMATION('','',#6);
#8=PRODUCT_DEFINITION('a','',#7,#4);
#10=NEXT_ASSEMBLY_USAGE_OCCURRENCE('a1','first','',#3,#8,$);
#42=PRODUCT_DEFINITION_SHAPE('','',#8);
#43=SHAPE_DEFINITION_REPRESENTATION(#42,#143);
#52=PRODUCT_DEFINITION_SHAPE('','',#10);
#53=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#51,#52);
#20=SHAPE_REPRESENTATION('top',(#203),#30);
)";
// Writes #51, which #53 in kComponent ties to the usage #10. The order of first and second
// matters, as the relationship leads from one representation to the other. The operation is either
// an item-defined transformation (#50) or a transformation operator (#214).
std::string Moved(const char* first, const char* second, const char* operation) {
  return std::string("#51=(REPRESENTATION_RELATIONSHIP('','',") + first + "," + second +
         ")REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(" + operation +
         ")SHAPE_REPRESENTATION_RELATIONSHIP());\n";
}

// Its placement is #203, which serves as the origin of the representation maps and as an item of
// the top shape. A case that needs another origin writes its own block at 200 instead, since the
// numbers would clash.
const std::string kIdentity = Axis(200, "0.,0.,0.", "0.,0.,1.", "1.,0.,0.");
// A quarter turn round Z (the part's X along the top's Y) at (100, 0, 0), as an operator.
std::string Turn(int n, const char* scale) {
  // The operator's axes are the images of the part's X, Y and Z. At scale 1 the plate's corner
  // (10, 20, 0) goes to 10 (0, 1, 0) + 20 (-1, 0, 0) + (100, 0, 0) = (80, 10, 0); at scale 2 it
  // goes to (60, 20, 0).
  return Operator(n, "100.,0.,0.", "0.,1.,0.", "-1.,0.,0.", "0.,0.,1.", scale);
}

// One placement to check: the file to translate, the file that gives the expected result, and the
// scale that leads from the second to the first.
struct StepCase {
  const char* name;
  std::string file;
  // The file the kernel reads as the judge (the same file where the kernel reads the placement
  // as meant), and what the judge's reading becomes here: scaled by scale about centre.
  std::string judge;
  // Expected areas are the judge's times this squared. At 1 the judge's box and area are taken as
  // they are, whatever the centre.
  double scale;
  double centre[3];
};

std::vector<StepCase> StepCases() {
  // Two instances of one map. The first moves the plate to x 100 to 110 and y 0 to 20. The second
  // has its reference direction along Y, so it turns the plate as well: x from -20 to 0 and y from
  // 50 to 60.
  const std::string twoMapped =
      kIdentity + Axis(210, "100.,0.,0.", "0.,0.,1.", "1.,0.,0.") +
      Axis(220, "0.,50.,0.", "0.,0.,1.", "0.,1.,0.") +
      "#230=REPRESENTATION_MAP(#203,#143);\n#231=MAPPED_ITEM('a',#230,#213);\n"
      "#232=MAPPED_ITEM('b',#230,#223);\n#20=SHAPE_REPRESENTATION('top',(#231,#232),#30);\n";
  // The map's origin lies at x = 5 and goes onto the target at x = 100, so the plate's x from 0 to
  // 10 must end at 95 to 105. A translator that ignored the origin would put it at 100 to 110.
  const std::string offOrigin = Axis(200, "5.,0.,0.", "0.,0.,1.", "1.,0.,0.") +
                                Axis(210, "100.,0.,0.", "0.,0.,1.", "1.,0.,0.") +
                                "#230=REPRESENTATION_MAP(#203,#143);\n"
                                "#231=MAPPED_ITEM('a',#230,#213);\n"
                                "#20=SHAPE_REPRESENTATION('top',(#231),#30);\n";
  // The mapping target is the operator #214 itself, in place of an axis placement.
  auto ontoOperator = [](const char* scale) {
    return kIdentity + Turn(210, scale) +
           "#230=REPRESENTATION_MAP(#203,#143);\n#231=MAPPED_ITEM('a',#230,#214);\n"
           "#20=SHAPE_REPRESENTATION('top',(#231),#30);\n";
  };
  // The operator stands directly in the relationship, without an item-defined transformation.
  // Reversed swaps the two representations and leaves the operator alone, so these cases show how
  // the direction of the relationship is read.
  auto byOperator = [](const char* scale, bool reversed) {
    return kComponent + kIdentity + Turn(210, scale) +
           Moved(reversed ? "#20" : "#143", reversed ? "#143" : "#20", "#214");
  };
  // The transformation leads from the identity operator #214 to the turned operator #224, so the
  // quarter turn at (100, 0, 0) is the whole placement.
  const std::string operators =
      kComponent + kIdentity + Operator(210, "0.,0.,0.", "1.,0.,0.", "0.,1.,0.", "0.,0.,1.", "1.") +
      Turn(220, "1.") + "#50=ITEM_DEFINED_TRANSFORMATION('','',#214,#224);\n" +
      Moved("#143", "#20", "#50");
  // The same placement written with axis placements: #223 has Z as axis and Y as reference, so its
  // second axis is Z x Y = -X, which agrees with the axes in Turn.
  const std::string axes = kComponent + kIdentity + Axis(210, "0.,0.,0.", "0.,0.,1.", "1.,0.,0.") +
                           Axis(220, "100.,0.,0.", "0.,0.,1.", "0.,1.,0.") +
                           "#50=ITEM_DEFINED_TRANSFORMATION('','',#213,#223);\n" +
                           Moved("#143", "#20", "#50");
  // This is the origin of Turn, the point where the part's origin lands whatever the scale.
  // Scaling the unscaled result about it therefore equals scaling the part before it is placed. If
  // Turn's origin changes, this has to change with it.
  const double at[3] = {100.0, 0.0, 0.0};
  auto make = [&](const char* name, const std::string& file, const std::string& judge,
                  double scale) {
    return StepCase{name, StepFile(file), StepFile(judge), scale, {at[0], at[1], at[2]}};
  };
  // The kernel reads an operator's scale as 1 and leaves an item-defined transformation of
  // operators out: those cases are judged by the kernel's reading of the same placement
  // without scale, or written with axis placements.
  return {
      make("TwoMappedItemsOntoAxisPlacements", twoMapped, twoMapped, 1.0),
      make("AMappedItemWhoseOriginIsOffThePartsFrame", offOrigin, offOrigin, 1.0),
      make("AMappedItemOntoAnOperator", ontoOperator("1."), ontoOperator("1."), 1.0),
      make("AMappedItemOntoAScalingOperator", ontoOperator("2."), ontoOperator("1."), 2.0),
      make("AUsagePlacedByAnOperator", byOperator("1.", false), byOperator("1.", false), 1.0),
      make("AUsagePlacedByAnOperatorTheOtherWayRound", byOperator("1.", true),
           byOperator("1.", true), 1.0),
      make("AUsagePlacedByAScalingOperator", byOperator("2.5", false), byOperator("1.", false),
           2.5),
      make("AUsagePlacedByAnItemDefinedTransformationOfOperators", operators, axes, 1.0),
  };
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StepCase. Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class QORHostStepPlacementTest : public testing::TestWithParam<StepCase> {};

} // namespace

TEST_P(QORHostStepPlacementTest, PlacesThePartWhereTheKernelDoes) {
  const StepCase& c = GetParam();
  QORHostTestFolder folder;
  const std::string path = folder.File("case.stp"), judgePath = folder.File("judge.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, c.file));
  ASSERT_TRUE(QORHostWriteBytes(judgePath, c.judge));
  const Placed kernel = KernelReading(judgePath);
  // Guards against an empty judge: if neither reading placed a face, the comparison of the counts
  // would pass and prove nothing.
  ASSERT_GT(kernel.faces, 0);

  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  ASSERT_TRUE(translation.Document()->HasProducts());
  const Placed ours = OurReading(translation);
  EXPECT_EQ(ours.faces, kernel.faces);
  // The tolerance is relative to the area. For the scale 2 case one plate of 200 becomes 800, and
  // the allowed difference is 0.0008.
  const double area = kernel.area * c.scale * c.scale;
  EXPECT_NEAR(ours.area, area, 1e-6 * area);
  for (int i = 0; i < 3; ++i) {
    // Moves the judge's box out from the centre by the scale. The turned plate begins at x = 80,
    // so a scale of 2.5 expects 100 + 2.5 (80 - 100) = 50. The scales used are positive, so low
    // stays the lower bound.
    const double low = c.centre[i] + c.scale * (kernel.box.low[i] - c.centre[i]);
    const double high = c.centre[i] + c.scale * (kernel.box.high[i] - c.centre[i]);
    EXPECT_NEAR(ours.box.low[i], low, 1e-6) << "coordinate " << i;
    EXPECT_NEAR(ours.box.high[i], high, 1e-6) << "coordinate " << i;
  }
  // The instances are what is handed; the part they place is a part of them, never handed alone.
  for (const QORHostRecord& record : translation.Records()) {
    if (record.outcome == QORHostOutcome::Handed) {
      EXPECT_NE(dynamic_cast<QORExchangeModelDitto*>(record.element.Ptr()), nullptr)
          << record.entity.reference << " " << record.entity.type;
    }
    EXPECT_NE(record.outcome, QORHostOutcome::Invalid)
        << record.entity.reference << ": " << record.reason;
  }
}

// The prefix makes the suite's registered name Cases/QORHostStepPlacementTest, which keeps it
// apart from the plain tests below that use the same suite name without the fixture.
INSTANTIATE_TEST_SUITE_P(Cases, QORHostStepPlacementTest, testing::ValuesIn(StepCases()),
                         [](const testing::TestParamInfo<StepCase>& info) {
                           // GoogleTest puts this into the test's name, so case names must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST(QORHostStepPlacementTest, AMappedItemsInstanceIsSharedByEveryInstanceOfItsProduct) {
  // The part holds two mapped plates and the top places the part twice: each usage's instance
  // holds the part's two mapped instances, the same two for both usages.
  const std::string file = std::string(R"(#6=PRODUCT('a','part','',());
#7=PRODUCT_DEFINITION_FORMATION('','',#6);
#8=PRODUCT_DEFINITION('a','',#7,#4);
#10=NEXT_ASSEMBLY_USAGE_OCCURRENCE('a1','first','',#3,#8,$);
#11=NEXT_ASSEMBLY_USAGE_OCCURRENCE('a2','second','',#3,#8,$);
#42=PRODUCT_DEFINITION_SHAPE('','',#8);
#43=SHAPE_DEFINITION_REPRESENTATION(#42,#21);
#21=SHAPE_REPRESENTATION('holder',(#231,#232,#203),#30);
#20=SHAPE_REPRESENTATION('top',(#203),#30);
#230=REPRESENTATION_MAP(#203,#143);
#231=MAPPED_ITEM('a',#230,#213);
#232=MAPPED_ITEM('b',#230,#223);
#50=ITEM_DEFINED_TRANSFORMATION('','',#203,#243);
#51=(REPRESENTATION_RELATIONSHIP('','',#21,#20)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#50)SHAPE_REPRESENTATION_RELATIONSHIP());
#52=PRODUCT_DEFINITION_SHAPE('','',#10);
#53=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#51,#52);
#54=(REPRESENTATION_RELATIONSHIP('','',#21,#20)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#50)SHAPE_REPRESENTATION_RELATIONSHIP());
#55=PRODUCT_DEFINITION_SHAPE('','',#11);
#56=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#54,#55);
)") + kIdentity + Axis(210, "100.,0.,0.", "0.,0.,1.", "1.,0.,0.") +
                           Axis(220, "0.,50.,0.", "0.,0.,1.", "0.,1.,0.") +
                           Axis(240, "0.,0.,7.", "0.,0.,1.", "1.,0.,0.");
  QORHostTestFolder folder;
  const std::string path = folder.File("shared.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, StepFile(file)));
  // The file is its own judge here, since it is written with axis placements throughout.
  const Placed kernel = KernelReading(path);
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  const Placed ours = OurReading(translation);
  // Two usages times two mapped plates. The fixed number matters because both usages have the same
  // placement #50 and cover each other: the boxes look the same with one usage or two, and only
  // the faces and the area tell them apart.
  EXPECT_EQ(kernel.faces, 4);
  EXPECT_EQ(ours.faces, kernel.faces);
  EXPECT_NEAR(ours.area, kernel.area, 1e-6 * kernel.area);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(ours.box.low[i], kernel.box.low[i], 1e-6) << i;
    EXPECT_NEAR(ours.box.high[i], kernel.box.high[i], 1e-6) << i;
  }
  // Numbers 10 and 11 are the two assembly usages, and the element of such a record is the
  // instance made for that usage.
  const QORHostRecord* first = RecordOf(translation, 10);
  const QORHostRecord* second = RecordOf(translation, 11);
  ASSERT_TRUE(first && second);
  auto* a = dynamic_cast<QORExchangeModelDitto*>(first->element.Ptr());
  auto* b = dynamic_cast<QORExchangeModelDitto*>(second->element.Ptr());
  ASSERT_TRUE(a && b);
  // The counts are asserted before the members are fetched by index. They also show that the axis
  // placement #203, an item of the holder too, is not a member.
  ASSERT_EQ(a->Count(), 2);
  ASSERT_EQ(b->Count(), 2);
  // Compares the pointers, not the content: equal copies made for each usage would fail here.
  for (int m = 1; m <= 2; ++m)
    EXPECT_EQ(a->Member(m), b->Member(m)) << "member " << m;
  // The mapped items are a part of the usages' instances, each with its line.
  for (int number : {231, 232}) {
    const QORHostRecord* record = RecordOf(translation, number);
    ASSERT_NE(record, nullptr) << number;
    EXPECT_EQ(record->outcome, QORHostOutcome::PartOf) << number;
  }
}

namespace {
// A good mapped item (#231) next to bad ones; the bad ones name what is wrong.
std::string BadMappedFile() {
  // The numbers 997, 998 and 999 are defined nowhere, which makes the references to them dangle.
  // The operators are #224 with scale 0, #264 with a zero first axis and #274, which is sound in
  // the file and spoiled later by the test. #240 maps #20, which holds #241, so that item contains
  // itself.
  return StepFile(
      kIdentity + Axis(210, "100.,0.,0.", "0.,0.,1.", "1.,0.,0.") +
      Operator(220, "0.,0.,0.", "1.,0.,0.", "0.,1.,0.", "0.,0.,1.", "0.") +
      Operator(260, "0.,0.,0.", "0.,0.,0.", "0.,1.,0.", "0.,0.,1.", "1.") +
      Operator(270, "0.,0.,0.", "1.,0.,0.", "0.,1.,0.", "0.,0.,1.", "1.") +
      "#230=REPRESENTATION_MAP(#203,#143);\n"
      "#231=MAPPED_ITEM('good',#230,#213);\n"
      "#232=MAPPED_ITEM('lost map',#999,#213);\n"
      "#233=REPRESENTATION_MAP(#203,#998);\n"
      "#234=MAPPED_ITEM('lost representation',#233,#213);\n"
      "#235=MAPPED_ITEM('lost target',#230,#997);\n"
      "#236=MAPPED_ITEM('zero scale',#230,#224);\n"
      "#237=MAPPED_ITEM('zero axis',#230,#264);\n"
      "#238=MAPPED_ITEM('not a number',#230,#274);\n"
      "#240=REPRESENTATION_MAP(#203,#20);\n"
      "#241=MAPPED_ITEM('itself',#240,#213);\n"
      "#20=SHAPE_REPRESENTATION('top',(#231,#232,#234,#235,#236,#237,#238,#241),#30);\n");
}
} // namespace

TEST(QORHostStepPlacementTest, EachBadMappedItemHasItsOutcome_TheGoodOneIsPlaced) {
  QORHostTestFolder folder;
  const std::string path = folder.File("bad.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, BadMappedFile()));
  // A not-a-number cannot be written in a STEP file: it is put into the parsed model.
  STEPControl_Reader reader;
  ASSERT_EQ(reader.ReadFile(path.c_str()), IFSelect_RetDone);
  Handle(StepData_StepModel) model = reader.StepModel();
  Handle(StepGeom_CartesianTransformationOperator3d) notANumber;
  Handle(StepRepr_RepresentationMap) cycle;
  for (int i = 1; i <= model->NbEntities(); ++i) {
    // IdentLabel gives the number written in the file, while i is the position in the model; the
    // two differ because the file's numbers have gaps.
    if (model->IdentLabel(model->Value(i)) == 274)
      notANumber = Handle(StepGeom_CartesianTransformationOperator3d)::DownCast(model->Value(i));
    if (model->IdentLabel(model->Value(i)) == 240)
      cycle = Handle(StepRepr_RepresentationMap)::DownCast(model->Value(i));
  }
  // Without these checks a changed number in the file would end in a null handle used below.
  ASSERT_FALSE(notANumber.IsNull());
  ASSERT_FALSE(cycle.IsNull());
  notANumber->SetScale(std::numeric_limits<double>::quiet_NaN());
  QORHostTranslation translation;
  // The result is kept and asserted on after the cycle is undone, because a failing ASSERT leaves
  // the test at once and would skip that step. The cycle has to last until here, as the case of
  // #241 depends on it.
  const bool translated = QORHostStepTranslator().TranslateModel(model, translation);
  // The kernel's instances of the cycle hold each other: the model could not free them.
  cycle->SetMappedRepresentation(Handle(StepRepr_Representation)());
  ASSERT_TRUE(translated) << translation.Error();

  // The reasons are fragments to be found within the recorded text, so the wording around them is
  // free to change. A scale that is not a number is expected under the same reason as a zero
  // scale.
  const struct {
    int number;
    QORHostOutcome outcome;
    const char* reason;
  } expected[] = {
      {231, QORHostOutcome::Handed, ""},
      {232, QORHostOutcome::Invalid, "without its representation map"},
      {234, QORHostOutcome::Invalid, "has no representation"},
      {235, QORHostOutcome::Invalid, "missing item"},
      {236, QORHostOutcome::Invalid, "scale is not positive"},
      {237, QORHostOutcome::Invalid, "zero-length direction"},
      {238, QORHostOutcome::Invalid, "scale is not positive"},
      {241, QORHostOutcome::Invalid, "maps itself"},
  };
  for (const auto& e : expected) {
    const QORHostRecord* record = RecordOf(translation, e.number);
    ASSERT_NE(record, nullptr) << "#" << e.number;
    EXPECT_EQ(record->outcome, e.outcome) << "#" << e.number << ": " << record->reason;
    EXPECT_NE(record->reason.find(e.reason), std::string::npos)
        << "#" << e.number << ": " << record->reason;
  }
  const Placed ours = OurReading(translation);
  // The one face, at x from 100 to 110, is that of #231, so none of the bad items placed the plate
  // as well.
  EXPECT_EQ(ours.faces, 1);
  EXPECT_NEAR(ours.box.low[0], 100.0, 1e-9);
  EXPECT_NEAR(ours.box.high[0], 110.0, 1e-9);
}

namespace {
// Subfigures built in memory with the kernel's entity classes: an inner definition holding a
// line, placed (scale 2, moved by (1, 2, 3)) inside an outer definition that holds a line of its
// own; the outer one placed twice at the top, once moved by (10, 0, 0), once scaled by 3, moved
// by (1, 0, 0) and then turned a quarter round Z and lifted by 5 by its matrix.
struct Subfigures {
  // The order of entities is the order in which they were added to the model, so an index here
  // leads to the entity's directory entry number and from there to its record.
  Handle(IGESData_IGESModel) model;
  std::vector<Handle(IGESData_IGESEntity)> entities;
  // A directory entry takes two lines in an IGES file, so the entries have odd numbers: index 0 is
  // 1, index 1 is 3 and index 6 is 13.
  int Number(int index) const { return 2 * (index + 1) - 1; } // directory entry numbers
};
Handle(IGESGeom_Line) Line(const gp_XYZ& a, const gp_XYZ& b) {
  Handle(IGESGeom_Line) line = new IGESGeom_Line;
  line->Init(a, b);
  return line;
}
// Takes three rows of four values, the fourth of each being the translation. The kernel's array
// counts from 1, so rows[11], the last value of the third row, goes to (3, 4) and is the shift
// along Z.
Handle(IGESGeom_TransformationMatrix) Matrix(const double rows[12]) {
  Handle(TColStd_HArray2OfReal) values = new TColStd_HArray2OfReal(1, 3, 1, 4);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      values->SetValue(r + 1, c + 1, rows[4 * r + c]);
  Handle(IGESGeom_TransformationMatrix) matrix = new IGESGeom_TransformationMatrix;
  matrix->Init(values);
  return matrix;
}
Handle(IGESBasic_SubfigureDef)
    Definition(const char* name, std::vector<Handle(IGESData_IGESEntity)> members) {
  // The kernel's array runs from 1 to the number of members, one past the vector's indices. The
  // members keep their order, which the test of the shared content relies on.
  Handle(IGESData_HArray1OfIGESEntity) held =
      new IGESData_HArray1OfIGESEntity(1, static_cast<int>(members.size()));
  for (std::size_t i = 0; i < members.size(); ++i)
    held->SetValue(static_cast<int>(i) + 1, members[i]);
  Handle(IGESBasic_SubfigureDef) definition = new IGESBasic_SubfigureDef;
  definition->Init(0, new TCollection_HAsciiString(name), held);
  return definition;
}
Handle(IGESBasic_SingularSubfigure)
    Instance(const Handle(IGESBasic_SubfigureDef) & definition, const gp_XYZ& moved, double scale) {
  Handle(IGESBasic_SingularSubfigure) instance = new IGESBasic_SingularSubfigure;
  // The third argument says whether the instance states a scale at all. A scale of 1 is left
  // unstated, which leaves the default to the reader; 2 and also 0 are stated.
  instance->Init(definition, moved, scale != 1.0, scale);
  return instance;
}

// An empty model that knows the IGES entities' references, as a parsed one does (so that only
// entities no other refers to are roots).
Handle(IGESData_IGESModel) NewModel() {
  // The controller has to be initialised before its protocol is used, and the model needs the tool
  // made from that protocol to find out which entities refer to which.
  IGESControl_Controller::Init();
  Handle(IGESControl_Controller) controller = new IGESControl_Controller(Standard_False);
  Handle(IGESData_IGESModel) model = new IGESData_IGESModel;
  model->SetGTool(new Interface_GTool(controller->Protocol()));
  return model;
}

// Composed through the first outer instance, the inner line's end (1, 0, 0) is scaled and moved to
// (3, 2, 3) and then moved to (13, 2, 3).
Subfigures MakeSubfigures() {
  Subfigures s;
  s.model = NewModel();
  Handle(IGESGeom_Line) innerLine = Line(gp_XYZ(0, 0, 0), gp_XYZ(1, 0, 0));
  Handle(IGESBasic_SubfigureDef) inner = Definition("inner", {innerLine});
  Handle(IGESBasic_SingularSubfigure) placedInner = Instance(inner, gp_XYZ(1, 2, 3), 2.0);
  Handle(IGESGeom_Line) outerLine = Line(gp_XYZ(0, 0, 0), gp_XYZ(0, 1, 0));
  Handle(IGESBasic_SubfigureDef) outer = Definition("outer", {outerLine, placedInner});
  Handle(IGESBasic_SingularSubfigure) first = Instance(outer, gp_XYZ(10, 0, 0), 1.0);
  Handle(IGESBasic_SingularSubfigure) second = Instance(outer, gp_XYZ(1, 0, 0), 3.0);
  const double turn[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 5};
  Handle(IGESGeom_TransformationMatrix) matrix = Matrix(turn);
  // The matrix belongs to the instance and acts after its own scale and translation; the
  // definition, which the first instance shares, is untouched by it.
  second->InitTransf(matrix);
  // The test's enum lists the same names in the same order. An entity added or moved here has to
  // be changed there too, or the records looked up are those of other entities.
  s.entities = {innerLine, inner, placedInner, outerLine, outer, first, second, matrix};
  for (const Handle(IGESData_IGESEntity) & entity : s.entities)
    s.model->AddEntity(entity);
  return s;
}
} // namespace

TEST(QORHostIgesSubfigureTest, InstancesShareTheirDefinitionsPlacedAsTheFileSays) {
  const Subfigures s = MakeSubfigures();
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostIgesTranslator().TranslateModel(s.model, translation)) << translation.Error();
  // Indices into the entities of MakeSubfigures, in the same order; Number(second) is thus
  // Number(6), directory entry 13.
  enum { innerLine, inner, placedInner, outerLine, outer, first, second, matrix };

  // The two top instances are handed; everything else is a part of them.
  for (int index : {first, second}) {
    const QORHostRecord* record = RecordOf(translation, s.Number(index));
    ASSERT_NE(record, nullptr) << index;
    EXPECT_EQ(record->outcome, QORHostOutcome::Handed) << index << ": " << record->reason;
  }
  for (int index : {innerLine, inner, placedInner, outerLine, outer}) {
    const QORHostRecord* record = RecordOf(translation, s.Number(index));
    ASSERT_NE(record, nullptr) << index;
    EXPECT_EQ(record->outcome, QORHostOutcome::PartOf) << index << ": " << record->reason;
  }
  // The number recorded covers all eight entities, the matrix among them, though the matrix's
  // outcome is not looked at above.
  EXPECT_EQ(QORHostLedger(translation).Recorded(), static_cast<int>(s.entities.size()));

  // The record can be used without a check because the loop over first and second has already
  // asserted that it exists.
  auto* a =
      dynamic_cast<QORExchangeModelDitto*>(RecordOf(translation, s.Number(first))->element.Ptr());
  auto* b =
      dynamic_cast<QORExchangeModelDitto*>(RecordOf(translation, s.Number(second))->element.Ptr());
  ASSERT_TRUE(a && b);
  // An instance without a name of its own shows its definition's.
  QORUnicodeString name;
  a->GetName(name);
  EXPECT_STREQ(name.ConvertToChar(), "outer");
  // Both instances hold the same content: the outer line and the one instance of the inner
  // definition, made once.
  ASSERT_EQ(a->Count(), 2);
  ASSERT_EQ(b->Count(), 2);
  // Equal pointers mean one shared object. The members follow the definition's order, the line
  // first and the nested instance second, and the casts below count on that.
  EXPECT_EQ(a->Member(1), b->Member(1));
  EXPECT_EQ(a->Member(2), b->Member(2));
  EXPECT_NE(dynamic_cast<QORExchangeModelLine*>(a->Member(1)), nullptr);
  auto* nested = dynamic_cast<QORExchangeModelDitto*>(a->Member(2));
  ASSERT_NE(nested, nullptr);
  ASSERT_EQ(nested->Count(), 1);
  EXPECT_NE(dynamic_cast<QORExchangeModelLine*>(nested->Member(1)), nullptr);

  // The placements: scale, then translation, then the instance's matrix.
  const struct {
    // The rotation holds the scale as well. For b a point p becomes 3 p + (1, 0, 0) and is then
    // turned and lifted: the turn takes (1, 0, 0) to (0, 1, 0), the lift gives (0, 1, 5), and the
    // matrix is three times the quarter turn. The nested instance is checked by its own placement
    // within the outer definition, not by the composed one.
    QORExchangeModelDitto* ditto;
    double rotation[9];
    double translation[3];
  } placements[] = {
      {a, {1, 0, 0, 0, 1, 0, 0, 0, 1}, {10, 0, 0}},
      {b, {0, -3, 0, 3, 0, 0, 0, 0, 3}, {0, 1, 5}},
      {nested, {2, 0, 0, 0, 2, 0, 0, 0, 2}, {1, 2, 3}},
  };
  for (const auto& p : placements) {
    double rotation[9], moved[3];
    ASSERT_EQ(p.ditto->GetTransformation(rotation, moved, nullptr), S_OK);
    for (int i = 0; i < 9; ++i)
      EXPECT_NEAR(rotation[i], p.rotation[i], 1e-12) << i;
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(moved[i], p.translation[i], 1e-12) << i;
  }

  // The product structure: first what the module imports (the two top instances), then one
  // product per definition, named after it.
  QORListValQORIExchangeProduct_var products;
  // The list counts from 1: the first entry is the imported content, the entries 2 and 3 are the
  // definitions.
  translation.Document()->Products(products);
  ASSERT_EQ(products.Size(), 3);
  std::vector<std::string> names;
  for (int i = 2; i <= 3; ++i) {
    QORBaseUnknown_var object;
    ASSERT_EQ(products[i]->GetProductObject(object), S_OK);
    auto* document = dynamic_cast<QORExchangeModelInputDocument*>(object.Ptr());
    ASSERT_NE(document, nullptr);
    QORUnicodeString product;
    ASSERT_EQ(document->GetProductName(product), S_OK);
    names.push_back(product.ConvertToChar());
  }
  // The order is checked as well as the names: the inner definition comes before the outer one
  // that holds it.
  EXPECT_EQ(names, (std::vector<std::string>{"inner", "outer"}));
  QORBaseUnknown_var top;
  ASSERT_EQ(products[1]->GetProductObject(top), S_OK);
  auto* document = dynamic_cast<QORExchangeModelInputDocument*>(top.Ptr());
  ASSERT_NE(document, nullptr);
  // The list returned is the caller's to delete, hence the unique_ptr.
  std::unique_ptr<QORListValQORBaseUnknown_var> free(document->GeometricalElements());
  ASSERT_NE(free, nullptr);
  // Two elements, the top instances; the lines and the nested instance must not stand beside them.
  EXPECT_EQ(free->Size(), 2);
}

TEST(QORHostIgesSubfigureTest, EachBadInstanceHasItsOutcome_TheRestIsPlaced) {
  Handle(IGESData_IGESModel) model = NewModel();
  Handle(IGESBasic_SubfigureDef) definition =
      Definition("part", {Line(gp_XYZ(0, 0, 0), gp_XYZ(1, 0, 0))});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The value that is not a number sits at rows[5], on the diagonal of the rotation, so this case
  // tests the matrix part and not the translation.
  const double notFinite[12] = {1, 0, 0, 0, 0, nan, 0, 0, 0, 0, 1, 0};
  // The third row is all zero, so the determinant is 0 and the matrix would press the content flat
  // onto the plane z = 0. Its values are finite, which keeps it apart from the case above.
  const double flat[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0};
  Handle(IGESBasic_SingularSubfigure) badMatrix = Instance(definition, gp_XYZ(0, 0, 0), 1.0);
  badMatrix->InitTransf(Matrix(notFinite));
  Handle(IGESBasic_SingularSubfigure) singular = Instance(definition, gp_XYZ(0, 0, 0), 1.0);
  singular->InitTransf(Matrix(flat));
  // The position in this list decides the directory entry number, and the table below refers to
  // it. A new case therefore goes at the end, or the indices there have to be shifted.
  const std::vector<Handle(IGESData_IGESEntity)> entities = {
      definition,
      Instance(definition, gp_XYZ(5, 0, 0), 1.0),   // good
      Instance(definition, gp_XYZ(0, 0, 0), 0.0),   // zero scale
      Instance(definition, gp_XYZ(nan, 0, 0), 1.0), // not-a-number translation
      Instance(nullptr, gp_XYZ(0, 0, 0), 1.0),      // no definition
      badMatrix,
      singular,
      Definition("unused", {Line(gp_XYZ(0, 0, 0), gp_XYZ(0, 0, 1))}),
  };
  for (const Handle(IGESData_IGESEntity) & entity : entities)
    model->AddEntity(entity);
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostIgesTranslator().TranslateModel(model, translation)) << translation.Error();
  // A definition without an instance is Skipped, not Invalid, since nothing about it is wrong. The
  // two cases of index 3 and 5 share a reason although one concerns the instance's translation and
  // the other its matrix.
  const struct {
    int index;
    QORHostOutcome outcome;
    const char* reason;
  } expected[] = {
      {1, QORHostOutcome::Handed, ""},
      {2, QORHostOutcome::Invalid, "scale is not positive"},
      {3, QORHostOutcome::Invalid, "not finite"},
      {4, QORHostOutcome::Invalid, "without its definition"},
      {5, QORHostOutcome::Invalid, "not finite"},
      {6, QORHostOutcome::Invalid, "singular"},
      {7, QORHostOutcome::Skipped, "no instance places"},
  };
  for (const auto& e : expected) {
    // The same numbering as Subfigures::Number: index 1 is directory entry 3, index 7 is entry 15.
    const QORHostRecord* record = RecordOf(translation, 2 * (e.index + 1) - 1);
    ASSERT_NE(record, nullptr) << e.index;
    EXPECT_EQ(record->outcome, e.outcome) << e.index << ": " << record->reason;
    EXPECT_NE(record->reason.find(e.reason), std::string::npos)
        << e.index << ": " << record->reason;
  }
  // The bad instances must not cost the document its product structure, as the good one still
  // places its definition.
  EXPECT_TRUE(translation.Document()->HasProducts());
}
