// The IGES and STEP translators on small parts written by the kernel's writers and on bad input:
// what they map, the identity and units they give, and a clear outcome for every bad entity.
#include "QORExchangeModelDitto.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelOffsetCurve.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelTrimmedSurface.h"
#include "QORExchangeModelVolume.h"
#include "QORHostIgesTranslator.h"
#include "QORHostLedger.h"
#include "QORHostStepTranslator.h"
#include "QORHostTestFiles.h"
#include "QORHostTranslation.h"
#include "QORIExchangeCurve.h"
#include "QORIExchangeJoinedShell.h"

#include <BRepAdaptor_Curve.hxx>
#include <IGESBasic_HArray1OfHArray1OfInteger.hxx>
#include <IGESBasic_SingularSubfigure.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_HArray1OfIGESEntity.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_CircularArc.hxx>
#include <IGESGeom_CompositeCurve.hxx>
#include <IGESGeom_CurveOnSurface.hxx>
#include <IGESGeom_Direction.hxx>
#include <IGESGeom_HArray1OfCurveOnSurface.hxx>
#include <IGESGeom_Line.hxx>
#include <IGESGeom_OffsetCurve.hxx>
#include <IGESGeom_Plane.hxx>
#include <IGESGeom_Point.hxx>
#include <IGESGeom_TrimmedSurface.hxx>
#include <IGESSolid_CylindricalSurface.hxx>
#include <IGESToBRep_CurveAndSurface.hxx>
#include <IGESToBRep_TopoCurve.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <regex>
#include <set>

namespace {

// The faces of the translation's handed volumes, with their total area (the exchange model's
// integration over the loops' p-curves).
struct FaceSum {
  int faces = 0;
  double area = 0.0;
  std::vector<QORExchangeModelFace*> list;
};
FaceSum SumFaces(const QORHostTranslation& translation) {
  FaceSum sum;
  for (const QORHostRecord& record : translation.Records()) {
    auto* volume = dynamic_cast<QORExchangeModelVolume*>(record.element.Ptr());
    for (int s = 1; volume && s <= volume->ShellCount(); ++s)
      for (int f = 1; f <= volume->Shell(s)->FaceCount(); ++f) {
        QORExchangeModelFace* face = volume->Shell(s)->Face(f);
        double area = -1.0;
        face->GetGeometricProperties(area);
        ++sum.faces;
        sum.area += area;
        sum.list.push_back(face);
      }
  }
  return sum;
}

struct Format {
  const char* name;
  std::function<bool(const std::string&, bool)> write;
  std::function<std::unique_ptr<QORHostTranslator>()> make;
  const char* faceType;
  char reference;
  const char* ending;
};

const Format kFormats[] = {
    {"IGES", QORHostWriteBoxIges, [] { return std::make_unique<QORHostIgesTranslator>(); }, "510",
     'D', "igs"},
    {"STEP", QORHostWriteBoxStep, [] { return std::make_unique<QORHostStepTranslator>(); },
     "ADVANCED_FACE", '#', "stp"},
};

class QORHostTranslatorTest : public testing::TestWithParam<Format> {};

} // namespace

TEST_P(QORHostTranslatorTest, ABox_MapsEveryFaceWithItsAreaAndIdentity) {
  const Format& format = GetParam();
  QORHostTestFolder folder;
  const std::string path = folder.File("box");
  ASSERT_TRUE(format.write(path, false));
  QORHostTranslation translation;
  ASSERT_TRUE(format.make()->Translate(path, translation)) << translation.Error();

  const FaceSum sum = SumFaces(translation);
  EXPECT_EQ(sum.faces, 6);
  EXPECT_NEAR(sum.area, 2200.0, 2200.0 * 1e-6);
  // The volume the shell encloses, integrated over the faces with their outward senses.
  for (const QORHostRecord& record : translation.Records())
    if (auto* volume = dynamic_cast<QORExchangeModelVolume*>(record.element.Ptr())) {
      double centre[3], measured = 0.0, area = 0.0;
      ASSERT_EQ(volume->GetGeometricProperties(centre, measured, area), S_OK);
      EXPECT_NEAR(measured, 6000.0, 6000.0 * 1e-6);
    }
  // Every face carries its entity's number, kind and reference.
  for (QORExchangeModelFace* face : sum.list) {
    int id = 0;
    ASSERT_EQ(face->GetId(&id), S_OK);
    QORUnicodeString type;
    face->GetType(&type);
    EXPECT_EQ(type.Std(), format.faceType);
    char* info = face->GetInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(std::string(info).rfind(std::string(1, format.reference) + std::to_string(id), 0), 0u)
        << info;
    std::free(info);
  }
  // Every edge names the entity it is: a STEP edge curve by its number, an edge of an IGES edge
  // list, which has none of its own, by the list and its place in it ("D123:4 504"); so each of
  // the box's 12 edges has a reference of its own.
  std::set<QORExchangeModelEdge*> edges;
  std::set<std::string> references;
  for (QORExchangeModelFace* face : sum.list)
    for (int l = 1; l <= face->LoopCount(); ++l)
      for (int u = 1; u <= face->Loop(l)->Count(); ++u) {
        QORExchangeModelEdge* edge = face->Loop(l)->Use(u)->Edge();
        if (!edge || !edges.insert(edge).second)
          continue;
        char* info = edge->GetInfo();
        ASSERT_NE(info, nullptr);
        const std::string text = info;
        std::free(info);
        int id = 0;
        ASSERT_EQ(edge->GetId(&id), S_OK);
        const std::string pattern = format.reference == 'D'
                                        ? "D[0-9]+:[0-9]+ 504"
                                        : "#" + std::to_string(id) + " EDGE_CURVE";
        EXPECT_TRUE(std::regex_match(text, std::regex(pattern))) << text;
        references.insert(text.substr(0, text.find(' ')));
      }
  EXPECT_EQ(edges.size(), 12u);
  EXPECT_EQ(references.size(), 12u);
  // Every geometric and topological entity has its line; the solid is the one handed over.
  const QORHostLedger ledger(translation);
  EXPECT_EQ(ledger.Count(QORHostOutcome::Handed), 1);
  EXPECT_EQ(ledger.Count(QORHostOutcome::Invalid), 0);
  EXPECT_EQ(ledger.Count(QORHostOutcome::Unsupported), 0);
}

TEST_P(QORHostTranslatorTest, ABoxInInches_ReadsInMillimetresAsTheKernelDoes) {
  const Format& format = GetParam();
  QORHostTestFolder folder;
  const std::string path = folder.File(std::string("box-in.") + format.ending);
  // The file says inches; the kernel's own reading of it is the judge of the scale.
  ASSERT_TRUE(format.write(path, true));
  const double kernelArea = QORHostKernelArea(path);
  ASSERT_GT(kernelArea, 0.0);
  QORHostTranslation translation;
  ASSERT_TRUE(format.make()->Translate(path, translation)) << translation.Error();
  EXPECT_NEAR(translation.Units().ToMillimetre(), 25.4, 1e-9);
  const FaceSum sum = SumFaces(translation);
  EXPECT_EQ(sum.faces, 6);
  EXPECT_NEAR(sum.area, kernelArea, kernelArea * 1e-6);
  // Seen as a joined shell, every shell is sewn within the file's tolerance, in millimetres.
  int shells = 0;
  for (const QORHostRecord& record : translation.Records())
    if (auto* volume = dynamic_cast<QORExchangeModelVolume*>(record.element.Ptr()))
      for (int i = 1; i <= volume->ShellCount(); ++i) {
        ++shells;
        QORIExchangeJoinedShell_var joined(volume->Shell(i));
        ASSERT_TRUE(joined);
        EXPECT_EQ(joined->GetTolerance(), static_cast<float>(translation.Units().Tolerance()));
        EXPECT_GT(joined->GetTolerance(), 0.0f);
      }
  EXPECT_EQ(shells, 1);
}

TEST_P(QORHostTranslatorTest, BadFiles_AreRefusedWithTheFileAndTheReason) {
  const Format& format = GetParam();
  QORHostTestFolder folder;
  const std::string good = folder.File("good");
  ASSERT_TRUE(format.write(good, false));
  const std::string bytes = QORHostReadBytes(good);
  ASSERT_GT(bytes.size(), 1000u);
  std::string random(4096, '\0');
  unsigned state = 12345;
  for (char& c : random)
    c = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);

  struct Case {
    const char* name;
    std::string bytes;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", "", "empty"},
      {"random", random, "not a"},
      {"cut at a quarter", bytes.substr(0, bytes.size() / 4), "truncated"},
      {"cut in the middle", bytes.substr(0, bytes.size() / 2), "truncated"},
      {"cut near the end", bytes.substr(0, bytes.size() - 40), "truncated"},
  };
  for (const Case& c : cases) {
    const std::string path = folder.File(c.name);
    ASSERT_TRUE(QORHostWriteBytes(path, c.bytes));
    QORHostTranslation translation;
    EXPECT_FALSE(format.make()->Translate(path, translation)) << c.name;
    EXPECT_NE(translation.Error().find(path), std::string::npos) << c.name;
    EXPECT_NE(translation.Error().find(c.reason), std::string::npos)
        << c.name << ": " << translation.Error();
  }
  QORHostTranslation missing;
  EXPECT_FALSE(format.make()->Translate(folder.File("absent"), missing));
  EXPECT_NE(missing.Error().find("cannot be opened"), std::string::npos) << missing.Error();
}

INSTANTIATE_TEST_SUITE_P(Formats, QORHostTranslatorTest, testing::ValuesIn(kFormats),
                         [](const testing::TestParamInfo<Format>& info) {
                           return std::string(info.param.name);
                         });

namespace {
// A STEP file of a geometric set: one good line, then one bad instance per fault.
const char* const kBadStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('bad','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=DIRECTION('',(1.,0.,0.));
#3=VECTOR('',#2,1.);
#4=LINE('good',#1,#3);
#5=DIRECTION('',(0.,0.,0.));
#6=VECTOR('',#5,1.);
#7=LINE('zero direction',#1,#6);
#8=LINE('missing vector',#1,#999);
#10=CARTESIAN_POINT('',(1.,1.,0.));
#11=CARTESIAN_POINT('',(2.,0.,0.));
#9=B_SPLINE_CURVE_WITH_KNOTS('knot count',2,(#1,#10,#11),.UNSPECIFIED.,.F.,.F.,(3,2),(0.,1.),.UNSPECIFIED.);
#12=B_SPLINE_CURVE_WITH_KNOTS('huge count',2,(#1,#10,#11),.UNSPECIFIED.,.F.,.F.,(1000000000,3),(0.,1.),.UNSPECIFIED.);
#13=COMPOSITE_CURVE('contains itself',(#14),.F.);
#14=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#13);
#15=GEOMETRIC_SET('',(#4,#7,#8,#9,#12,#13));
ENDSEC;
END-ISO-10303-21;
)";

const QORHostRecord* RecordOf(const QORHostTranslation& translation, int number) {
  for (const QORHostRecord& record : translation.Records())
    if (record.entity.number == number)
      return &record;
  return nullptr;
}
} // namespace

TEST(QORHostStepBadInstancesTest, EachBadInstanceHasItsOutcome_TheRestIsMapped) {
  QORHostTestFolder folder;
  const std::string path = folder.File("bad.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kBadStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  struct Expected {
    int number;
    QORHostOutcome outcome;
    const char* reason;
  };
  const Expected expected[] = {
      {4, QORHostOutcome::Handed, ""},
      {7, QORHostOutcome::Invalid, "zero-length direction"},
      {8, QORHostOutcome::Invalid, "without a vector"},
      {9, QORHostOutcome::Invalid, "knot count"},
      {12, QORHostOutcome::Invalid, "multiplicity"},
      {13, QORHostOutcome::Invalid, "cycle"},
  };
  for (const Expected& e : expected) {
    const QORHostRecord* record = RecordOf(translation, e.number);
    ASSERT_NE(record, nullptr) << "#" << e.number;
    EXPECT_EQ(record->outcome, e.outcome) << "#" << e.number << ": " << record->reason;
    EXPECT_NE(record->reason.find(e.reason), std::string::npos)
        << "#" << e.number << ": " << record->reason;
  }
  EXPECT_EQ(RecordOf(translation, 4)->entity.name, "good");
  EXPECT_EQ(RecordOf(translation, 4)->entity.type, "LINE");
}

namespace {
// An assembly in centimetres: the top places its part turned a quarter round Z and moved 10 cm
// along X; one usage makes the part hold itself, another names a missing component.
const char* const kAssemblyStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('assembly','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=PRODUCT('t','top','',());
#2=PRODUCT_DEFINITION_FORMATION('','',#1);
#3=PRODUCT_DEFINITION('t','',#2,#4);
#4=PRODUCT_DEFINITION_CONTEXT('part definition',#5,'design');
#5=APPLICATION_CONTEXT('');
#6=PRODUCT('a','part','',());
#7=PRODUCT_DEFINITION_FORMATION('','',#6);
#8=PRODUCT_DEFINITION('a','',#7,#4);
#10=NEXT_ASSEMBLY_USAGE_OCCURRENCE('a1','first','',#3,#8,$);
#11=NEXT_ASSEMBLY_USAGE_OCCURRENCE('self','','',#8,#8,$);
#12=NEXT_ASSEMBLY_USAGE_OCCURRENCE('lost','','',#3,#999,$);
#20=SHAPE_REPRESENTATION('',(#23),#30);
#21=SHAPE_REPRESENTATION('',(#24),#30);
#22=CARTESIAN_POINT('',(0.,0.,0.));
#23=AXIS2_PLACEMENT_3D('',#22,$,$);
#24=AXIS2_PLACEMENT_3D('',#22,$,$);
#25=AXIS2_PLACEMENT_3D('',#26,#27,#28);
#26=CARTESIAN_POINT('',(10.,0.,0.));
#27=DIRECTION('',(0.,0.,1.));
#28=DIRECTION('',(0.,1.,0.));
#30=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#32))GLOBAL_UNIT_ASSIGNED_CONTEXT((#31,#33))REPRESENTATION_CONTEXT('',''));
#31=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.CENTI.,.METRE.));
#32=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-5),#31,'','');
#33=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));
#40=PRODUCT_DEFINITION_SHAPE('','',#3);
#41=SHAPE_DEFINITION_REPRESENTATION(#40,#20);
#42=PRODUCT_DEFINITION_SHAPE('','',#8);
#43=SHAPE_DEFINITION_REPRESENTATION(#42,#21);
#50=ITEM_DEFINED_TRANSFORMATION('','',#24,#25);
#51=(REPRESENTATION_RELATIONSHIP('','',#21,#20)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#50)SHAPE_REPRESENTATION_RELATIONSHIP());
#52=PRODUCT_DEFINITION_SHAPE('','',#10);
#53=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#51,#52);
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostStepAssemblyTest, AUsageBecomesAPlacedInstance_BadUsagesHaveTheirOutcome) {
  QORHostTestFolder folder;
  const std::string path = folder.File("assembly.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kAssemblyStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  ASSERT_TRUE(translation.Document()->HasProducts());
  QORUnicodeString product;
  EXPECT_EQ(translation.Document()->GetProductName(product), S_OK);
  EXPECT_STREQ(product.ConvertToChar(), "top");

  const QORHostRecord* placed = RecordOf(translation, 10);
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->outcome, QORHostOutcome::Handed);
  auto* ditto = dynamic_cast<QORExchangeModelDitto*>(placed->element.Ptr());
  ASSERT_NE(ditto, nullptr);
  EXPECT_EQ(placed->entity.name, "first");
  double rotation[9], moved[3];
  ASSERT_EQ(ditto->GetTransformation(rotation, moved, nullptr), S_OK);
  // The part's X goes to the assembly's Y; 10 cm is 100 mm.
  const double expectedRotation[9] = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  for (int i = 0; i < 9; ++i)
    EXPECT_NEAR(rotation[i], expectedRotation[i], 1e-12) << i;
  EXPECT_NEAR(moved[0], 100.0, 1e-9);
  EXPECT_NEAR(moved[1], 0.0, 1e-9);
  EXPECT_NEAR(moved[2], 0.0, 1e-9);

  const struct {
    int number;
    const char* reason;
  } bad[] = {{11, "contains itself"}, {12, "without its assembly or component"}};
  for (const auto& b : bad) {
    const QORHostRecord* record = RecordOf(translation, b.number);
    ASSERT_NE(record, nullptr) << "#" << b.number;
    EXPECT_EQ(record->outcome, QORHostOutcome::Invalid) << "#" << b.number;
    EXPECT_NE(record->reason.find(b.reason), std::string::npos) << record->reason;
  }
}

namespace {
// An IGES model built in memory with the kernel's entity classes: the faults a parsed file can
// hold once its numbers are read.
Handle(IGESData_IGESModel) BadIgesModel(std::vector<Handle(IGESData_IGESEntity)>& entities) {
  IGESControl_Controller::Init();
  Handle(IGESData_IGESModel) model = new IGESData_IGESModel;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Handle(IGESGeom_Line) good = new IGESGeom_Line;
  good->Init(gp_XYZ(0, 0, 0), gp_XYZ(10, 0, 0));
  Handle(IGESGeom_Line) notFinite = new IGESGeom_Line;
  notFinite->Init(gp_XYZ(nan, 0, 0), gp_XYZ(1, 0, 0));
  Handle(IGESGeom_CompositeCurve) itself = new IGESGeom_CompositeCurve;
  Handle(IGESData_HArray1OfIGESEntity) members = new IGESData_HArray1OfIGESEntity(1, 1);
  members->SetValue(1, itself);
  itself->Init(members);
  Handle(IGESGeom_Point) origin = new IGESGeom_Point;
  origin->Init(gp_XYZ(0, 0, 0), nullptr);
  Handle(IGESGeom_Direction) zero = new IGESGeom_Direction;
  zero->Init(gp_XYZ(0, 0, 0));
  Handle(IGESSolid_CylindricalSurface) cylinder = new IGESSolid_CylindricalSurface;
  cylinder->Init(origin, zero, 5.0, nullptr);
  // A subfigure whose definition holds an instance of itself, placed by an outer instance.
  Handle(IGESBasic_SubfigureDef) definition = new IGESBasic_SubfigureDef;
  Handle(IGESBasic_SingularSubfigure) inner = new IGESBasic_SingularSubfigure;
  inner->Init(definition, gp_XYZ(0, 0, 0), Standard_False, 1.0);
  Handle(IGESData_HArray1OfIGESEntity) held = new IGESData_HArray1OfIGESEntity(1, 1);
  held->SetValue(1, inner);
  definition->Init(1, new TCollection_HAsciiString("loop"), held);
  Handle(IGESBasic_SingularSubfigure) outer = new IGESBasic_SingularSubfigure;
  outer->Init(definition, gp_XYZ(0, 0, 0), Standard_False, 1.0);
  entities = {good, notFinite, itself, origin, zero, cylinder, definition, inner, outer};
  for (const Handle(IGESData_IGESEntity) & entity : entities)
    model->AddEntity(entity);
  return model;
}
} // namespace

TEST(QORHostIgesBadEntitiesTest, EachBadEntityHasItsOutcome_TheRestIsMapped) {
  std::vector<Handle(IGESData_IGESEntity)> entities;
  Handle(IGESData_IGESModel) model = BadIgesModel(entities);
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostIgesTranslator().TranslateModel(model, translation)) << translation.Error();
  auto number = [&](int index) { return 2 * (index + 1) - 1; }; // directory entry numbers
  struct Expected {
    int index;
    QORHostOutcome outcome;
    const char* reason;
  };
  const Expected expected[] = {
      {0, QORHostOutcome::Handed, ""},
      {1, QORHostOutcome::Invalid, "not finite"},
      {2, QORHostOutcome::Invalid, "cycle"},
      {5, QORHostOutcome::Invalid, "zero-length"},
      {7, QORHostOutcome::Invalid, "instances itself"},
  };
  for (const Expected& e : expected) {
    const QORHostRecord* record = RecordOf(translation, number(e.index));
    ASSERT_NE(record, nullptr) << "entity " << e.index;
    EXPECT_EQ(record->outcome, e.outcome) << "entity " << e.index << ": " << record->reason;
    EXPECT_NE(record->reason.find(e.reason), std::string::npos)
        << "entity " << e.index << ": " << record->reason;
  }
  // Every entity is accounted for.
  EXPECT_EQ(QORHostLedger(translation).Recorded(), static_cast<int>(entities.size()));
}

namespace {
// A cylinder band as STEP writes it without a seam: two circle loops, one at each end, neither
// of which closes in the surface's (u, v).
const char* const kBandStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('band','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=DIRECTION('',(0.,0.,1.));
#3=DIRECTION('',(1.,0.,0.));
#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);
#5=CYLINDRICAL_SURFACE('',#4,2.);
#6=CARTESIAN_POINT('',(0.,0.,3.));
#7=AXIS2_PLACEMENT_3D('',#6,#2,#3);
#8=CIRCLE('',#4,2.);
#9=CIRCLE('',#7,2.);
#10=CARTESIAN_POINT('',(2.,0.,0.));
#11=CARTESIAN_POINT('',(2.,0.,3.));
#12=VERTEX_POINT('',#10);
#13=VERTEX_POINT('',#11);
#14=EDGE_CURVE('',#12,#12,#8,.T.);
#15=EDGE_CURVE('',#13,#13,#9,.T.);
#16=ORIENTED_EDGE('',*,*,#14,.T.);
#17=ORIENTED_EDGE('',*,*,#15,.F.);
#18=EDGE_LOOP('',(#16));
#19=EDGE_LOOP('',(#17));
#20=FACE_BOUND('',#18,.T.);
#21=FACE_BOUND('',#19,.T.);
#22=ADVANCED_FACE('band',(#20,#21),#5,.T.);
#23=OPEN_SHELL('',(#22));
#24=SHELL_BASED_SURFACE_MODEL('',(#23));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostStepBandTest, ABandWithoutSeam_IntegratesToItsArea) {
  // Regression: the two loops of a band each run once round the cylinder and close only through
  // the seam the file leaves out; the face's area was 0 before the integration joined them.
  QORHostTestFolder folder;
  const std::string path = folder.File("band.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kBandStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  const QORHostRecord* shell = RecordOf(translation, 23);
  ASSERT_NE(shell, nullptr);
  auto* element = dynamic_cast<QORExchangeModelShell*>(shell->element.Ptr());
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->FaceCount(), 1);
  double area = -1.0;
  element->Face(1)->GetGeometricProperties(area);
  EXPECT_NEAR(area, 2.0 * M_PI * 2.0 * 3.0, 1e-6);
}

namespace {
// A cone's face from its apex to a circle: the circle runs once round the cone and the face
// closes at the apex, which the file gives as a vertex loop.
const char* const kConeStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('cone','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=DIRECTION('',(0.,0.,1.));
#3=DIRECTION('',(1.,0.,0.));
#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);
#5=CONICAL_SURFACE('',#4,0.,0.785398163397448);
#6=CARTESIAN_POINT('',(0.,0.,3.));
#7=AXIS2_PLACEMENT_3D('',#6,#2,#3);
#8=CIRCLE('',#7,3.);
#10=CARTESIAN_POINT('',(3.,0.,3.));
#12=VERTEX_POINT('',#10);
#13=VERTEX_POINT('',#1);
#14=EDGE_CURVE('',#12,#12,#8,.T.);
#16=ORIENTED_EDGE('',*,*,#14,.T.);
#18=EDGE_LOOP('',(#16));
#19=VERTEX_LOOP('',#13);
#20=FACE_OUTER_BOUND('',#18,.T.);
#21=FACE_BOUND('',#19,.T.);
#22=ADVANCED_FACE('cone',(#20,#21),#5,.T.);
#23=OPEN_SHELL('',(#22));
#24=SHELL_BASED_SURFACE_MODEL('',(#23));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostStepBandTest, AConeFaceClosedAtItsApex_IntegratesToItsArea) {
  // Regression: the face's one loop runs round the cone and closes only at the apex; the face's
  // area was 0 before the integration closed it there.
  QORHostTestFolder folder;
  const std::string path = folder.File("cone.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kConeStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  const QORHostRecord* shell = RecordOf(translation, 23);
  ASSERT_NE(shell, nullptr);
  auto* element = dynamic_cast<QORExchangeModelShell*>(shell->element.Ptr());
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->FaceCount(), 1);
  double area = -1.0;
  element->Face(1)->GetGeometricProperties(area);
  EXPECT_NEAR(area, M_PI * 3.0 * 3.0 * std::sqrt(2.0), 1e-6);
  EXPECT_EQ(RecordOf(translation, 19)->outcome, QORHostOutcome::PartOf);
}

namespace {
// An eighth of a unit sphere given as a surface of revolution: a circle turned about its own
// diameter. Its loop runs along the equator, up a meridian to the pole and down another one.
const char* const kSphereOctantStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('octant','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=DIRECTION('',(0.,0.,1.));
#3=DIRECTION('',(1.,0.,0.));
#4=DIRECTION('',(0.,1.,0.));
#5=DIRECTION('',(0.,-1.,0.));
#33=DIRECTION('',(-1.,0.,0.));
#6=AXIS2_PLACEMENT_3D('',#1,#4,#33);
#7=CIRCLE('',#6,1.);
#8=AXIS1_PLACEMENT('',#1,#2);
#9=SURFACE_OF_REVOLUTION('',#7,#8);
#10=CARTESIAN_POINT('',(1.,0.,0.));
#11=CARTESIAN_POINT('',(0.,1.,0.));
#12=CARTESIAN_POINT('',(0.,0.,1.));
#13=VERTEX_POINT('',#10);
#14=VERTEX_POINT('',#11);
#15=VERTEX_POINT('',#12);
#16=AXIS2_PLACEMENT_3D('',#1,#2,#3);
#17=CIRCLE('',#16,1.);
#18=AXIS2_PLACEMENT_3D('',#1,#3,#4);
#19=CIRCLE('',#18,1.);
#20=AXIS2_PLACEMENT_3D('',#1,#5,#3);
#21=CIRCLE('',#20,1.);
#22=EDGE_CURVE('',#13,#14,#17,.T.);
#23=EDGE_CURVE('',#14,#15,#19,.T.);
#24=EDGE_CURVE('',#13,#15,#21,.T.);
#25=ORIENTED_EDGE('',*,*,#22,.T.);
#26=ORIENTED_EDGE('',*,*,#23,.T.);
#27=ORIENTED_EDGE('',*,*,#24,.F.);
#28=EDGE_LOOP('',(#25,#26,#27));
#29=FACE_OUTER_BOUND('',#28,.T.);
#30=ADVANCED_FACE('octant',(#29),#9,.T.);
#31=OPEN_SHELL('',(#30));
#32=SHELL_BASED_SURFACE_MODEL('',(#31));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostStepBandTest, ASphereOctantOnARevolution_IntegratesToItsArea) {
  // Regression: the projection of the meridian that leaves the pole started where u is arbitrary
  // and landed whole turns away, so the p-curve wound round the period and the area grew by as
  // many turns' worth.
  QORHostTestFolder folder;
  const std::string path = folder.File("octant.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kSphereOctantStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  const QORHostRecord* shell = RecordOf(translation, 31);
  ASSERT_NE(shell, nullptr);
  auto* element = dynamic_cast<QORExchangeModelShell*>(shell->element.Ptr());
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->FaceCount(), 1);
  double area = -1.0;
  element->Face(1)->GetGeometricProperties(area);
  // Within the comparison's 0.5%: the p-curve leaving the pole starts at the u the previous edge
  // ended at, which adds a sliver near the pole.
  EXPECT_NEAR(area, 0.5 * M_PI, 0.005 * 0.5 * M_PI);
}

namespace {
// Half of a unit sphere bounded by a great circle through its poles, split there into two edges:
// the loop runs up one meridian to the pole and down the opposite one.
const char* const kHemisphereStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('hemisphere','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=DIRECTION('',(0.,0.,1.));
#3=DIRECTION('',(1.,0.,0.));
#4=DIRECTION('',(0.,-1.,0.));
#5=AXIS2_PLACEMENT_3D('',#1,#2,#3);
#6=SPHERICAL_SURFACE('',#5,1.);
#7=AXIS2_PLACEMENT_3D('',#1,#4,#3);
#8=CIRCLE('',#7,1.);
#9=CARTESIAN_POINT('',(0.,0.,-1.));
#10=CARTESIAN_POINT('',(0.,0.,1.));
#11=VERTEX_POINT('',#9);
#12=VERTEX_POINT('',#10);
#13=EDGE_CURVE('',#11,#12,#8,.T.);
#14=EDGE_CURVE('',#12,#11,#8,.T.);
#15=ORIENTED_EDGE('',*,*,#13,.T.);
#16=ORIENTED_EDGE('',*,*,#14,.T.);
#17=EDGE_LOOP('',(#15,#16));
#18=FACE_OUTER_BOUND('',#17,.T.);
#19=ADVANCED_FACE('hemisphere',(#18),#6,.T.);
#20=OPEN_SHELL('',(#19));
#21=SHELL_BASED_SURFACE_MODEL('',(#20));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostStepBandTest, AHemisphereFromPoleToPole_IntegratesToItsArea) {
  // Regression: the projection of the meridian that leaves the pole walked over it to a latitude
  // beyond the sphere's range, which reaches the same points from the first meridian's u: the
  // loop enclosed almost nothing in (u, v).
  QORHostTestFolder folder;
  const std::string path = folder.File("hemisphere.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kHemisphereStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  const QORHostRecord* shell = RecordOf(translation, 20);
  ASSERT_NE(shell, nullptr);
  auto* element = dynamic_cast<QORExchangeModelShell*>(shell->element.Ptr());
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->FaceCount(), 1);
  double area = -1.0;
  element->Face(1)->GetGeometricProperties(area);
  // Within the comparison's 0.5%, as for the octant.
  EXPECT_NEAR(area, 2.0 * M_PI, 0.005 * 2.0 * M_PI);
}

TEST(QORHostIgesLoopTest, APieceWrittenAgainstItsComposite_RunsTheLoopsWay) {
  // Regression: a composite whose pieces do not all run end to start (an arc mirrored by its
  // transformation runs clockwise) gave a loop that doubled back on itself, so a hole was not
  // taken off the face.
  IGESControl_Controller::Init();
  Handle(IGESGeom_Plane) plane = new IGESGeom_Plane;
  plane->Init(0.0, 0.0, 1.0, 0.0, nullptr, gp_XYZ(0, 0, 0), 0.0);
  // Every entity is in the model, so that each has its directory entry number.
  std::vector<Handle(IGESData_IGESEntity)> entities;
  auto composite = [&](const std::vector<std::pair<gp_XYZ, gp_XYZ>>& lines) {
    Handle(IGESData_HArray1OfIGESEntity) members =
        new IGESData_HArray1OfIGESEntity(1, static_cast<int>(lines.size()));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      Handle(IGESGeom_Line) line = new IGESGeom_Line;
      line->Init(lines[i].first, lines[i].second);
      members->SetValue(static_cast<int>(i) + 1, line);
      entities.push_back(line);
    }
    Handle(IGESGeom_CompositeCurve) curve = new IGESGeom_CompositeCurve;
    curve->Init(members);
    entities.push_back(curve);
    return curve;
  };
  const gp_XYZ c0(0, 0, 0), c1(10, 0, 0), c2(10, 10, 0), c3(0, 10, 0);
  const gp_XYZ t0(2, 2, 0), t1(4, 2, 0), t2(4, 4, 0);
  struct Case {
    const char* what;
    std::vector<std::pair<gp_XYZ, gp_XYZ>> hole;
  };
  const Case cases[] = {
      {"second piece against", {{t0, t1}, {t2, t1}, {t2, t0}}},
      {"first piece against", {{t1, t0}, {t1, t2}, {t2, t0}}},
  };
  for (const Case& c : cases) {
    entities.clear();
    Handle(IGESGeom_CurveOnSurface) outer = new IGESGeom_CurveOnSurface;
    outer->Init(0, plane, nullptr, composite({{c0, c1}, {c1, c2}, {c2, c3}, {c3, c0}}), 2);
    Handle(IGESGeom_CurveOnSurface) inner = new IGESGeom_CurveOnSurface;
    inner->Init(0, plane, nullptr, composite(c.hole), 2);
    Handle(IGESGeom_HArray1OfCurveOnSurface) inners = new IGESGeom_HArray1OfCurveOnSurface(1, 1);
    inners->SetValue(1, inner);
    Handle(IGESGeom_TrimmedSurface) trimmed = new IGESGeom_TrimmedSurface;
    trimmed->Init(plane, 1, outer, inners);
    Handle(IGESData_IGESModel) model = new IGESData_IGESModel;
    model->AddEntity(plane);
    for (const Handle(IGESData_IGESEntity) & entity : entities)
      model->AddEntity(entity);
    model->AddEntity(outer);
    model->AddEntity(inner);
    model->AddEntity(trimmed);
    QORHostTranslation translation;
    ASSERT_TRUE(QORHostIgesTranslator().TranslateModel(model, translation)) << translation.Error();
    const QORHostRecord* record = RecordOf(translation, 2 * model->NbEntities() - 1);
    ASSERT_NE(record, nullptr) << c.what;
    auto* trimmedSurface = dynamic_cast<QORExchangeModelTrimmedSurface*>(record->element.Ptr());
    ASSERT_NE(trimmedSurface, nullptr) << c.what << ": " << record->reason;
    short type = 0;
    trimmedSurface->GetType(&type);
    EXPECT_EQ(type, 144) << "the element keeps its type number";
    // Measured as the face of the same support and loops.
    QOR_var<QORExchangeModelFace> face =
        QOR_var<QORExchangeModelFace>::Adopt(new QORExchangeModelFace);
    face->SetSurface(trimmedSurface->Surface());
    for (int i = 1; i <= trimmedSurface->LoopCount(); ++i)
      face->AddLoop(trimmedSurface->Loop(i));
    double area = -1.0;
    face->GetGeometricProperties(area);
    EXPECT_NEAR(area, 100.0 - 2.0, 1e-6) << c.what;
  }
}

namespace {
// A disc with two round holes whose bounds are all plain face bounds, a hole listed first and
// the outer circle between the two holes, as several writers give them.
const char* const kHolesStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('holes','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=DIRECTION('',(0.,0.,1.));
#3=DIRECTION('',(1.,0.,0.));
#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);
#5=PLANE('',#4);
#6=CIRCLE('',#4,5.);
#7=CARTESIAN_POINT('',(-3.,0.,0.));
#8=AXIS2_PLACEMENT_3D('',#7,#2,#3);
#9=CIRCLE('',#8,1.);
#10=CARTESIAN_POINT('',(2.,0.,0.));
#11=AXIS2_PLACEMENT_3D('',#10,#2,#3);
#12=CIRCLE('',#11,1.5);
#13=CARTESIAN_POINT('',(5.,0.,0.));
#14=CARTESIAN_POINT('',(-2.,0.,0.));
#15=CARTESIAN_POINT('',(3.5,0.,0.));
#16=VERTEX_POINT('',#13);
#17=VERTEX_POINT('',#14);
#18=VERTEX_POINT('',#15);
#19=EDGE_CURVE('',#16,#16,#6,.T.);
#20=EDGE_CURVE('',#17,#17,#9,.T.);
#21=EDGE_CURVE('',#18,#18,#12,.T.);
#22=ORIENTED_EDGE('',*,*,#19,.T.);
#23=ORIENTED_EDGE('',*,*,#20,.F.);
#24=ORIENTED_EDGE('',*,*,#21,.F.);
#25=EDGE_LOOP('',(#22));
#26=EDGE_LOOP('',(#23));
#27=EDGE_LOOP('',(#24));
#28=FACE_BOUND('',#26,.T.);
#29=FACE_BOUND('',#25,.T.);
#30=FACE_BOUND('',#27,.T.);
#31=ADVANCED_FACE('holes',(#28,#29,#30),#5,.T.);
#32=OPEN_SHELL('',(#31));
#33=SHELL_BASED_SURFACE_MODEL('',(#32));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostStepBoundsTest, AFaceWithoutOuterBound_TakesTheLoopRoundTheOthersAsOuter) {
  // Regression: the first plain bound was taken as the outer loop, so a hole listed first became
  // the outer loop and the real outer circle a hole: the area came out as the disc plus the
  // second hole less the first.
  QORHostTestFolder folder;
  const std::string path = folder.File("holes.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kHolesStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  const QORHostRecord* shell = RecordOf(translation, 32);
  ASSERT_NE(shell, nullptr);
  auto* element = dynamic_cast<QORExchangeModelShell*>(shell->element.Ptr());
  ASSERT_NE(element, nullptr);
  ASSERT_EQ(element->FaceCount(), 1);
  QORExchangeModelFace* face = element->Face(1);
  ASSERT_EQ(face->LoopCount(), 3);
  double area = -1.0;
  face->GetGeometricProperties(area);
  // The p-curves are cubics through samples of the circles: near, not exact.
  const double expected = M_PI * (25.0 - 1.0 - 2.25);
  EXPECT_NEAR(area, expected, 1e-5 * expected);
  // The outer loop comes first and says so; the holes follow.
  EXPECT_TRUE(face->Loop(1)->IsOuter());
  EXPECT_FALSE(face->Loop(2)->IsOuter());
  EXPECT_FALSE(face->Loop(3)->IsOuter());
}

namespace {
// A curve-bounded plane: a trapezoid whose slanted side is a trimmed line of the opposite sense
// (running from its second trimming point to its first).
const char* const kAgainstStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('against','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=DIRECTION('',(0.,0.,1.));
#3=DIRECTION('',(1.,0.,0.));
#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);
#5=PLANE('',#4);
#6=DIRECTION('',(0.,1.,0.));
#7=DIRECTION('',(-1.,0.,0.));
#8=DIRECTION('',(1.,2.,0.));
#9=CARTESIAN_POINT('',(10.,0.,0.));
#10=CARTESIAN_POINT('',(10.,10.,0.));
#11=VECTOR('',#3,1.);
#12=VECTOR('',#6,1.);
#13=VECTOR('',#7,1.);
#14=VECTOR('',#8,11.180339887498949);
#15=LINE('',#1,#11);
#16=LINE('',#9,#12);
#17=LINE('',#10,#13);
#18=LINE('',#1,#14);
#19=TRIMMED_CURVE('',#15,(0.),(10.),.T.,.PARAMETER.);
#20=TRIMMED_CURVE('',#16,(0.),(10.),.T.,.PARAMETER.);
#21=TRIMMED_CURVE('',#17,(0.),(5.),.T.,.PARAMETER.);
#22=TRIMMED_CURVE('',#18,(1.),(0.),.F.,.PARAMETER.);
#23=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#19);
#24=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#20);
#25=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#21);
#26=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#22);
#27=OUTER_BOUNDARY_CURVE('',(#23,#24,#25,#26),.F.);
#28=CURVE_BOUNDED_SURFACE('trapezoid',#5,(#27),.F.);
#29=GEOMETRIC_SET('',(#28));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostStepBoundsTest, ABoundarySegmentOnATrimmedCurveOfTheOppositeSense_RunsThatWay) {
  // Regression: the segment ran along the basis line instead of against it, which broke the
  // boundary's chain and gave 125 for the trapezoid's 75.
  QORHostTestFolder folder;
  const std::string path = folder.File("against.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kAgainstStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  QORExchangeModelTrimmedSurface* trimmed = nullptr;
  for (const QORBaseUnknown_var& handed : translation.Handed())
    if (auto* found = dynamic_cast<QORExchangeModelTrimmedSurface*>(handed.Ptr()))
      trimmed = found;
  ASSERT_NE(trimmed, nullptr);
  // Measured as the face of the same support and loops.
  QOR_var<QORExchangeModelFace> face =
      QOR_var<QORExchangeModelFace>::Adopt(new QORExchangeModelFace);
  face->SetSurface(trimmed->Surface());
  for (int i = 1; i <= trimmed->LoopCount(); ++i)
    face->AddLoop(trimmed->Loop(i));
  double area = -1.0;
  face->GetGeometricProperties(area);
  EXPECT_NEAR(area, 75.0, 1e-6);
}

namespace {
// An offset curve in a geometric set: a circle of radius 2 about z, moved by 0.5 along
// unit(B' x reference) with the reference z, that is outwards.
const char* const kOffsetStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('offset','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=DIRECTION('',(0.,0.,1.));
#3=DIRECTION('',(1.,0.,0.));
#4=AXIS2_PLACEMENT_3D('',#1,#2,#3);
#5=CIRCLE('',#4,2.);
#6=OFFSET_CURVE_3D('moved',#5,0.5,.F.,#2);
#7=GEOMETRIC_SET('',(#6));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostStepCurvesTest, AnOffsetCurve_HandsItsReferenceInTheExchangeSense) {
  QORHostTestFolder folder;
  const std::string path = folder.File("offset.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kOffsetStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  const QORHostRecord* record = RecordOf(translation, 6);
  ASSERT_NE(record, nullptr);
  auto* offset = dynamic_cast<QORExchangeModelOffsetCurve*>(record->element.Ptr());
  ASSERT_NE(offset, nullptr) << record->reason;
  for (double t : {0.0, 1.0, 4.0}) {
    QORMathVector d[1];
    ASSERT_TRUE(offset->Evaluate(t, 0, d));
    EXPECT_NEAR(d[0].Norm(), 2.5, 1e-12) << t;
  }
  // The exchange direction W has the offset along unit(W x B'): the file's reference negated.
  QORIExchangeCurve_var basis;
  double distance = 0.0, direction[3] = {0, 0, 0}, range[2] = {0, 0};
  ASSERT_EQ(offset->GetOffsetCurveData(basis, distance, direction, range), S_OK);
  EXPECT_EQ(distance, 0.5);
  EXPECT_NEAR(direction[2], -1.0, 1e-12);
}

// IGES 130 moves along unit(N x T), so its normal is the exchange direction as it stands: the
// offset element's points are those of the kernel's own reading of the same entity (a circle of
// radius 2 offset by 0.5, inwards for N = z).
TEST(QORHostIgesCurvesTest, AnOffsetCurve_LiesOnTheKernelsReading) {
  IGESControl_Controller::Init();
  for (double normalZ : {1.0, -1.0}) {
    SCOPED_TRACE(normalZ);
    Handle(IGESGeom_CircularArc) circle = new IGESGeom_CircularArc;
    circle->Init(0.0, gp_XY(0, 0), gp_XY(2, 0), gp_XY(2, 0));
    Handle(IGESGeom_OffsetCurve) offset = new IGESGeom_OffsetCurve;
    offset->Init(circle, 1, nullptr, 0, 0, 0.5, 0.0, 0.5, 0.0, gp_XYZ(0, 0, normalZ), 0.0,
                 2 * M_PI);
    Handle(IGESData_IGESModel) model = new IGESData_IGESModel;
    // Millimetres, as the kernel's reader needs its unit given.
    IGESData_GlobalSection header = model->GlobalSection();
    header.SetUnitFlag(2);
    header.SetUnitName(new TCollection_HAsciiString("MM"));
    header.SetScale(1.0);
    header.SetResolution(1e-6);
    header.SetCascadeUnit(1.0);
    model->SetGlobalSection(header);
    model->AddEntity(circle);
    model->AddEntity(offset);
    QORHostTranslation translation;
    ASSERT_TRUE(QORHostIgesTranslator().TranslateModel(model, translation)) << translation.Error();
    const QORHostRecord* record = RecordOf(translation, 3);
    ASSERT_NE(record, nullptr);
    auto* made = dynamic_cast<QORExchangeModelOffsetCurve*>(record->element.Ptr());
    ASSERT_NE(made, nullptr) << record->reason;

    TopoDS_Shape shape;
    try {
      IGESToBRep_CurveAndSurface reader;
      reader.SetModel(model);
      IGESToBRep_TopoCurve curves(reader);
      shape = curves.TransferTopoCurve(offset);
    } catch (const Standard_Failure& failure) {
      FAIL() << "kernel: " << failure.GetMessageString();
    }
    TopExp_Explorer edges(shape, TopAbs_EDGE);
    ASSERT_TRUE(edges.More()) << "the kernel reads the entity";
    BRepAdaptor_Curve kernel(TopoDS::Edge(edges.Current()));
    const double kernelRadius = kernel.Value(kernel.FirstParameter()).Distance(gp_Pnt(0, 0, 0));
    for (double t : {0.3, 2.0, 5.0}) {
      QORMathVector d[1];
      ASSERT_TRUE(made->Evaluate(t, 0, d));
      EXPECT_NEAR(d[0].Norm(), kernelRadius, 1e-9) << t;
    }
    QORIExchangeCurve_var basis;
    double distance = 0.0, direction[3] = {0, 0, 0}, range[2] = {0, 0};
    ASSERT_EQ(made->GetOffsetCurveData(basis, distance, direction, range), S_OK);
    EXPECT_NEAR(direction[2], normalZ, 1e-12);
  }
}
