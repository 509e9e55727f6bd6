// Structure-aware fuzzing of the translators' mapping: three seeds per format (a small solid the
// kernel's writers make; a product structure: IGES subfigures built with the kernel's entity
// classes, STEP mapped items and operator placements from a text; free geometry: the shared IGES
// curve catalogue, STEP points and conics of geometric sets from a text) are parsed once; each
// input's bytes then corrupt entity fields of the parsed model (counts, indices, references,
// numbers), the mapping runs, and the fields are put back. The mapping must give every bad entity
// its outcome, never crash.
#include "QORHostIgesTranslator.h"
#include "QORHostStepTranslator.h"
#include "QORHostTranslation.h"

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IGESBasic_SingularSubfigure.hxx>
#include <IGESBasic_SubfigureDef.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESControl_Writer.hxx>
#include <IGESData_HArray1OfIGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_CircularArc.hxx>
#include <IGESGeom_CompositeCurve.hxx>
#include <IGESGeom_Line.hxx>
#include <IGESGeom_TransformationMatrix.hxx>
#include <IGESSolid_EdgeList.hxx>
#include <IGESSolid_HArray1OfVertexList.hxx>
#include <IGESSolid_VertexList.hxx>
#include <Interface_GTool.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <Message_Printer.hxx>
#include <STEPControl_Reader.hxx>
#include <STEPControl_Writer.hxx>
#include <StepData_StepModel.hxx>
#include <StepGeom_BSplineCurveWithKnots.hxx>
#include <StepGeom_CartesianPoint.hxx>
#include <StepGeom_CartesianTransformationOperator3d.hxx>
#include <StepGeom_Circle.hxx>
#include <StepGeom_Direction.hxx>
#include <StepGeom_Surface.hxx>
#include <StepRepr_MappedItem.hxx>
#include <StepRepr_Representation.hxx>
#include <StepRepr_RepresentationMap.hxx>
#include <StepShape_Edge.hxx>
#include <StepShape_EdgeCurve.hxx>
#include <StepShape_FaceBound.hxx>
#include <StepShape_FaceSurface.hxx>
#include <StepShape_Loop.hxx>
#include <StepShape_OrientedEdge.hxx>
#include <StepShape_Vertex.hxx>
#include <TColStd_HArray1OfInteger.hxx>
#include <TColStd_HArray1OfReal.hxx>
#include <TColStd_HArray2OfReal.hxx>
#include <TColgp_HArray1OfXYZ.hxx>
#include <TCollection_HAsciiString.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <vector>

namespace {
// One corruption: the entity it hits, what it changes, and the value it puts.
struct Reader {
  // The bytes are borrowed from the caller and not copied, so a Reader must not outlive the input
  // it was made from.
  const uint8_t* data;
  size_t size;
  // Index of the next unread byte. Byte() stops moving it once it reaches size, so reads past the
  // end stay harmless and More() stays false.
  size_t at = 0;
  bool More() const { return at < size; }
  // An exhausted input yields zeros instead of failing. A corruption that starts with a few bytes
  // left therefore still completes, with the rest of its choices read as 0.
  uint8_t Byte() { return at < size ? data[at++] : 0; }
  // Joins four bytes, the first one highest: 00 00 01 02 gives 258. The result may be negative, so
  // callers that need an index mask or reduce it first.
  int Int() {
    int v = 0;
    for (int i = 0; i < 4; ++i)
      v = (v << 8) | Byte();
    return v;
  }
  // One byte picks the kind of value. Remainders 5 to 7 read four more bytes as thousandths: 05 00
  // 00 03 E8 gives 1000 / 1000 = 1.0. When the input has run out the selector reads as 0, so the
  // value is NaN.
  double Number() {
    // Special values first, then small and huge ones.
    switch (Byte() % 8) {
    case 0:
      return std::numeric_limits<double>::quiet_NaN();
    case 1:
      return std::numeric_limits<double>::infinity();
    case 2:
      return 0.0;
    case 3:
      // Finite itself, but its square exceeds the range of a double, so lengths and distances
      // computed from it overflow to infinity.
      return 1.0e300;
    // A sign that radii and scale factors do not expect.
    case 4:
      return -1.0;
    default:
      return static_cast<double>(Int()) / 1000.0;
    }
  }
};

using Undo = std::vector<std::function<void()>>;
// Upper bound on the changes made for one input. Each one draws at least nine bytes (two entity
// numbers and a field byte), so a long input stops here with bytes left over and a short one stops
// when its bytes run out.
constexpr int kMostCorruptions = 12;

// Holds the parsed models for the whole run, beside the readers that loaded them. Every input
// works on these same objects, so whatever an input changes must be undone before the next one
// starts.
struct Seeds {
  IGESControl_Reader iges;
  STEPControl_Reader step;
  STEPControl_Reader mapped;
  Handle(IGESData_IGESModel) igesModel;
  Handle(StepData_StepModel) stepModel;
  // Built in memory by SubfigureModel(), so it has no reader of its own.
  Handle(IGESData_IGESModel) subfigureModel;
  Handle(StepData_StepModel) mappedModel;
  // Free geometry: the shared IGES curve catalogue (points, a point set, arcs, an ellipse, a
  // composite) and a STEP text of points and conics in geometric sets. Null when not read.
  IGESControl_Reader curves;
  STEPControl_Reader sets;
  Handle(IGESData_IGESModel) curvesModel;
  Handle(StepData_StepModel) setsModel;
};

// Subfigures: an inner definition (a line) placed, scaled, inside an outer one (a line and that
// instance), the outer one placed twice at the top, once through a matrix.
Handle(IGESData_IGESModel) SubfigureModel() {
  Handle(IGESControl_Controller) controller = new IGESControl_Controller(Standard_False);
  Handle(IGESData_IGESModel) model = new IGESData_IGESModel;
  // The general tool is what the library asks for services on entities, such as listing those they
  // refer to. It finds them through the IGES protocol taken from the controller.
  model->SetGTool(new Interface_GTool(controller->Protocol()));
  auto line = [](const gp_XYZ& a, const gp_XYZ& b) {
    Handle(IGESGeom_Line) made = new IGESGeom_Line;
    made->Init(a, b);
    return made;
  };
  // Wraps the members in the 1-based array the entity takes, so members[0] goes to position 1. The
  // list must not be empty, since the array runs from 1 to its size; the calls below pass one and
  // two members.
  auto definition = [](const char* name, std::vector<Handle(IGESData_IGESEntity)> members) {
    Handle(IGESData_HArray1OfIGESEntity) held =
        new IGESData_HArray1OfIGESEntity(1, static_cast<int>(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i)
      held->SetValue(static_cast<int>(i) + 1, members[i]);
    Handle(IGESBasic_SubfigureDef) made = new IGESBasic_SubfigureDef;
    made->Init(0, new TCollection_HAsciiString(name), held);
    return made;
  };
  // The scale flag is set when the factor differs from 1, so the seed holds instances both with
  // and without an explicit factor: the first outer placement has none, the other two instances
  // do.
  auto instance = [](const Handle(IGESBasic_SubfigureDef) & of, const gp_XYZ& moved, double scale) {
    Handle(IGESBasic_SingularSubfigure) made = new IGESBasic_SingularSubfigure;
    made->Init(of, moved, scale != 1.0, scale);
    return made;
  };
  Handle(IGESGeom_Line) innerLine = line(gp_XYZ(0, 0, 0), gp_XYZ(1, 0, 0));
  Handle(IGESBasic_SubfigureDef) inner = definition("inner", {innerLine});
  // Scaling comes before the move, so the inner line from (0,0,0) to (1,0,0) lies in the outer
  // definition from (1,2,3) to (3,2,3).
  Handle(IGESBasic_SingularSubfigure) placedInner = instance(inner, gp_XYZ(1, 2, 3), 2.0);
  Handle(IGESGeom_Line) outerLine = line(gp_XYZ(0, 0, 0), gp_XYZ(0, 1, 0));
  Handle(IGESBasic_SubfigureDef) outer = definition("outer", {outerLine, placedInner});
  Handle(IGESBasic_SingularSubfigure) first = instance(outer, gp_XYZ(10, 0, 0), 1.0);
  // With factor 3 and a move of 1 along X, the nested line from (1,2,3) to (3,2,3) goes to (4,6,9)
  // and (10,6,9), before the matrix set below is applied.
  Handle(IGESBasic_SingularSubfigure) second = instance(outer, gp_XYZ(1, 0, 0), 3.0);
  Handle(TColStd_HArray2OfReal) values = new TColStd_HArray2OfReal(1, 3, 1, 4);
  // Three rows of four, the last column being the translation. The matrix takes (x,y,z) to
  // (-y,x,z+5), a quarter turn about Z and a lift of 5, so (4,6,9) becomes (-6,4,14).
  const double turn[12] = {0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 5};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c)
      values->SetValue(r + 1, c + 1, turn[4 * r + c]);
  Handle(IGESGeom_TransformationMatrix) matrix = new IGESGeom_TransformationMatrix;
  matrix->Init(values);
  // The matrix belongs to the instance as its directory transformation, apart from the instance's
  // own move and scale, so the mapping has to combine both.
  second->InitTransf(matrix);
  // Each entity is added by hand, the nested ones included, because CorruptIges picks its targets
  // by their number in the model. The order here gives the numbers: innerLine is 1 and matrix is
  // 8.
  for (const Handle(IGESData_IGESEntity) & entity : std::vector<Handle(IGESData_IGESEntity)>{
           innerLine, inner, placedInner, outerLine, outer, first, second, matrix})
    model->AddEntity(entity);
  return model;
}

// Mapped items of a plate (onto an axis placement and onto a scaling operator) and the plate as
// a component placed by an operator.
const char* const kMappedStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('mapped','',(''),(''),'','','');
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
#20=SHAPE_REPRESENTATION('top',(#103,#231,#232),#30);
#30=(GEOMETRIC_REPRESENTATION_CONTEXT(3)GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#32))GLOBAL_UNIT_ASSIGNED_CONTEXT((#31,#33))REPRESENTATION_CONTEXT('',''));
#31=(LENGTH_UNIT()NAMED_UNIT(*)SI_UNIT(.MILLI.,.METRE.));
#32=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-5),#31,'','');
#33=(NAMED_UNIT(*)PLANE_ANGLE_UNIT()SI_UNIT($,.RADIAN.));
#40=PRODUCT_DEFINITION_SHAPE('','',#3);
#41=SHAPE_DEFINITION_REPRESENTATION(#40,#20);
#42=PRODUCT_DEFINITION_SHAPE('','',#8);
#43=SHAPE_DEFINITION_REPRESENTATION(#42,#143);
#51=(REPRESENTATION_RELATIONSHIP('','',#143,#20)REPRESENTATION_RELATIONSHIP_WITH_TRANSFORMATION(#224)SHAPE_REPRESENTATION_RELATIONSHIP());
#52=PRODUCT_DEFINITION_SHAPE('','',#10);
#53=CONTEXT_DEPENDENT_SHAPE_REPRESENTATION(#51,#52);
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
#210=CARTESIAN_POINT('',(100.,0.,0.));
#211=DIRECTION('',(0.,0.,1.));
#212=DIRECTION('',(0.,1.,0.));
#213=AXIS2_PLACEMENT_3D('',#210,#211,#212);
#220=CARTESIAN_POINT('',(0.,50.,0.));
#221=DIRECTION('',(0.,1.,0.));
#222=DIRECTION('',(-1.,0.,0.));
#223=DIRECTION('',(0.,0.,1.));
#224=CARTESIAN_TRANSFORMATION_OPERATOR_3D('','','',#221,#222,#220,2.,#223);
#230=REPRESENTATION_MAP(#103,#143);
#231=MAPPED_ITEM('a',#230,#213);
#232=MAPPED_ITEM('b',#230,#224);
ENDSEC;
END-ISO-10303-21;
)";

// Points, a hyperbola and a parabola of geometric sets, in metres.
const char* const kSetsStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('sets','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=APPLICATION_CONTEXT('core data for automotive mechanical design processes');
#2=MECHANICAL_CONTEXT('',#1,'mechanical');
#3=PRODUCT('sets','sets','',(#2));
#4=PRODUCT_DEFINITION_FORMATION('','',#3);
#5=PRODUCT_DEFINITION_CONTEXT('part definition',#1,'design');
#6=PRODUCT_DEFINITION('design','',#4,#5);
#7=PRODUCT_DEFINITION_SHAPE('','',#6);
#8=SHAPE_DEFINITION_REPRESENTATION(#7,#9);
#9=GEOMETRICALLY_BOUNDED_WIREFRAME_SHAPE_REPRESENTATION('',(#10,#11),#20);
#10=GEOMETRIC_SET('',(#12,#13,#30,#31));
#11=GEOMETRIC_CURVE_SET('',(#14,#32));
#12=CARTESIAN_POINT('',(1.,2.,3.));
#13=CARTESIAN_POINT('',(0.,0.,-0.5));
#14=CARTESIAN_POINT('',(0.25,0.,0.));
#15=CARTESIAN_POINT('',(0.,0.,0.));
#16=DIRECTION('',(0.,0.,1.));
#17=DIRECTION('',(1.,0.,0.));
#18=AXIS2_PLACEMENT_3D('',#15,#16,#17);
#19=HYPERBOLA('',#18,2.,1.);
#25=PARABOLA('',#18,0.5);
#30=TRIMMED_CURVE('',#19,(PARAMETER_VALUE(-1.)),(PARAMETER_VALUE(2.)),.T.,.PARAMETER.);
#31=TRIMMED_CURVE('',#25,(PARAMETER_VALUE(-2.)),(PARAMETER_VALUE(1.)),.T.,.PARAMETER.);
#32=TRIMMED_CURVE('',#25,(PARAMETER_VALUE(1.)),(PARAMETER_VALUE(3.)),.T.,.PARAMETER.);
#20=( GEOMETRIC_REPRESENTATION_CONTEXT(3) GLOBAL_UNCERTAINTY_ASSIGNED_CONTEXT((#24))
GLOBAL_UNIT_ASSIGNED_CONTEXT((#21,#22,#23)) REPRESENTATION_CONTEXT('',''));
#21=( LENGTH_UNIT() NAMED_UNIT(*) SI_UNIT($,.METRE.) );
#22=( NAMED_UNIT(*) PLANE_ANGLE_UNIT() SI_UNIT($,.RADIAN.) );
#23=( NAMED_UNIT(*) SI_UNIT($,.STERADIAN.) SOLID_ANGLE_UNIT() );
#24=UNCERTAINTY_MEASURE_WITH_UNIT(LENGTH_MEASURE(1.E-07),#21,'distance_accuracy_value','');
ENDSEC;
END-ISO-10303-21;
)";

Seeds& TheSeeds() {
  // A static object, not a leaked one: the seeds are destroyed at exit, before the leak check.
  static Seeds seeds;
  // The initialiser of a function-local static runs once, so the first call builds and parses the
  // seeds and later calls go straight to the return. It fills the object declared just above,
  // which must therefore exist first.
  static bool made = [] {
    // Naming the base printer type matches the printers derived from it too, so the kernel's
    // messages do not flood the fuzzer's output.
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    // The cylinder runs from z = -1 to z = 11 through a box that spans 0 to 10. It sticks out on
    // both sides, so the cut is a clean through hole with no faces lying in the same plane. The
    // hole adds circles and a cylindrical face to the lines and planes of the box.
    const TopoDS_Shape part =
        BRepAlgoAPI_Cut(
            BRepPrimAPI_MakeBox(20, 20, 10).Shape(),
            BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(10, 10, -1), gp_Dir(0, 0, 1)), 4, 12).Shape())
            .Shape();
    const std::string folder = std::filesystem::temp_directory_path().string();
    const std::string igesPath = folder + "/paxdrel-fuzz-seed.igs";
    const std::string stepPath = folder + "/paxdrel-fuzz-seed.stp";
    IGESControl_Controller::Init();
    // Mode 1 writes boundary representation entities instead of separate trimmed faces. This is
    // what puts vertex lists and edge lists in the model for CorruptIges to change.
    IGESControl_Writer igesWriter("MM", 1);
    igesWriter.AddShape(part);
    igesWriter.ComputeModel();
    igesWriter.Write(igesPath.c_str());
    STEPControl_Writer stepWriter;
    stepWriter.Transfer(part, STEPControl_AsIs);
    stepWriter.Write(stepPath.c_str());
    // Reading stops at the parsed entities: no roots are transferred to shapes here, since turning
    // entities into a result is the job of the translators under test.
    seeds.iges.ReadFile(igesPath.c_str());
    seeds.igesModel = seeds.iges.IGESModel();
    seeds.step.ReadFile(stepPath.c_str());
    seeds.stepModel = seeds.step.StepModel();
    seeds.subfigureModel = SubfigureModel();
    const std::string mappedPath = folder + "/paxdrel-fuzz-mapped.stp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file. The reader on the next line therefore sees the whole text.
    std::ofstream(mappedPath) << kMappedStep;
    seeds.mapped.ReadFile(mappedPath.c_str());
    seeds.mappedModel = seeds.mapped.StepModel();
    std::filesystem::remove(mappedPath);
    // On any other status curvesModel stays null, and the fuzz target then keeps the solid or
    // subfigure model it had already chosen.
    if (seeds.curves.ReadFile(PAXDREL_CAD_DIR "/sample_curves.igs") == IFSelect_RetDone)
      seeds.curvesModel = seeds.curves.IGESModel();
    const std::string setsPath = folder + "/paxdrel-fuzz-sets.stp";
    std::ofstream(setsPath) << kSetsStep;
    if (seeds.sets.ReadFile(setsPath.c_str()) == IFSelect_RetDone)
      seeds.setsModel = seeds.sets.StepModel();
    // The reader has loaded the entities into memory by now, so the file can go whether or not the
    // read succeeded.
    std::filesystem::remove(setsPath);
    return true;
  }();
  (void)made;
  return seeds;
}

// --- IGES ---------------------------------------------------------------------------------------

void CorruptIges(const Handle(IGESData_IGESModel) & model, Reader& in, Undo& undo) {
  // The model numbers its entities from 1 to count. An empty model leaves nothing to pick and
  // would make the remainders below divide by zero.
  const int count = model->NbEntities();
  if (count < 1)
    return;
  // The mask clears the sign bit so that the remainder cannot be negative. With 8 entities, a
  // value of 10 picks number 1 + 10 % 8 = 3.
  Handle(IGESData_IGESEntity) entity =
      model->Entity(1 + static_cast<int>(in.Int() & 0x7fffffff) % count);
  // A second entity, used as the replacement where a reference is changed. It is drawn for every
  // type, so the bytes that follow keep the same meaning whichever branch runs, and it may be the
  // same entity as the first.
  Handle(IGESData_IGESEntity) other =
      model->Entity(1 + static_cast<int>(in.Int() & 0x7fffffff) % count);
  // One byte steers the rest: parity, remainders and the top bit choose the end, coordinate,
  // member or field to change. An entity of a type with no branch below is left alone, and nothing
  // is added to undo.
  const int field = in.Byte();
  if (Handle(IGESGeom_Line) line = Handle(IGESGeom_Line)::DownCast(entity)) {
    // These are the stored points, without the entity's transformation matrix. Init() can take
    // them back unchanged, while transformed points would have the matrix applied a second time.
    const gp_XYZ a = line->StartPoint().XYZ(), b = line->EndPoint().XYZ();
    gp_XYZ changed = field % 2 ? a : b;
    // Odd values of field change the start point, even ones the end point. A field of 5 is odd,
    // and 1 + 5 % 3 = 3, so it changes Z of the start.
    changed.SetCoord(1 + field % 3, in.Number());
    line->Init(field % 2 ? changed : a, field % 2 ? b : changed);
    // The closure holds its own handle and copies of the points, so it stays valid after this
    // function returns and needs nothing from the input.
    undo.push_back([line, a, b] { line->Init(a, b); });
    return;
  }
  if (Handle(IGESGeom_CircularArc) arc = Handle(IGESGeom_CircularArc)::DownCast(entity)) {
    const double z = arc->ZPlane();
    const gp_XY c = arc->Center().XY(), s = arc->StartPoint().XY(), e = arc->EndPoint().XY();
    // The centre moves while start and end stay, so the two ends may no longer lie at the same
    // distance from it and the arc has no single radius.
    gp_XY changed = c;
    changed.SetCoord(1 + field % 2, in.Number());
    arc->Init(z, changed, s, e);
    undo.push_back([arc, z, c, s, e] { arc->Init(z, c, s, e); });
    return;
  }
  if (Handle(IGESGeom_CompositeCurve) composite =
          Handle(IGESGeom_CompositeCurve)::DownCast(entity)) {
    const int n = composite->NbCurves();
    if (n < 1)
      return;
    // The members are copied out one by one because Init() replaces the whole list. This array is
    // the saved state and must not be changed; the altered list is built in a second one.
    Handle(IGESData_HArray1OfIGESEntity) before = new IGESData_HArray1OfIGESEntity(1, n);
    for (int i = 1; i <= n; ++i)
      before->SetValue(i, composite->Curve(i));
    Handle(IGESData_HArray1OfIGESEntity) after = new IGESData_HArray1OfIGESEntity(1, n);
    // Assigning the arrays copies the elements, not the handle, so the change below does not reach
    // before. Both arrays have the same bounds, which the assignment relies on.
    after->ChangeArray1() = before->Array1();
    // A member replaced by another entity: one of another type, or the composite itself.
    after->SetValue(1 + field % n, field & 0x80 ? Handle(IGESData_IGESEntity)(composite) : other);
    composite->Init(after);
    undo.push_back([composite, before] { composite->Init(before); });
    return;
  }
  if (Handle(IGESBasic_SingularSubfigure) instance =
          Handle(IGESBasic_SingularSubfigure)::DownCast(entity)) {
    const Handle(IGESBasic_SubfigureDef) definition = instance->Subfigure();
    const gp_XYZ moved = instance->Translation();
    const bool hasScale = instance->HasScaleFactor();
    const double scale = instance->ScaleFactor();
    Handle(IGESBasic_SubfigureDef) changedDefinition = definition;
    gp_XYZ changedMoved = moved;
    double changedScale = scale;
    switch (field % 3) {
    case 0: // another definition, none, or one that holds this instance
      // The cast gives a null handle when the other entity is not a definition, which is how an
      // instance without a definition arises.
      changedDefinition = Handle(IGESBasic_SubfigureDef)::DownCast(other);
      break;
    case 1:
      changedMoved.SetCoord(1 + field % 3, in.Number());
      break;
    default:
      changedScale = in.Number();
    }
    // The scale flag is forced on so that a changed factor takes effect even on an instance that
    // had none. The undo step passes the old flag back along with the old factor.
    instance->Init(changedDefinition, changedMoved, Standard_True, changedScale);
    undo.push_back([instance, definition, moved, hasScale, scale] {
      instance->Init(definition, moved, hasScale, scale);
    });
    return;
  }
  if (Handle(IGESBasic_SubfigureDef) definition =
          Handle(IGESBasic_SubfigureDef)::DownCast(entity)) {
    const int n = definition->NbEntities();
    if (n < 1)
      return;
    // Init() sets depth, name and members together, so the two that are not corrupted have to be
    // read first and handed back unchanged.
    const int depth = definition->Depth();
    Handle(TCollection_HAsciiString) name = definition->Name();
    Handle(IGESData_HArray1OfIGESEntity) before = new IGESData_HArray1OfIGESEntity(1, n);
    for (int i = 1; i <= n; ++i)
      before->SetValue(i, definition->AssociatedEntity(i));
    Handle(IGESData_HArray1OfIGESEntity) after = new IGESData_HArray1OfIGESEntity(1, n);
    after->ChangeArray1() = before->Array1();
    // A member replaced by another entity (an instance of an outer definition, perhaps) or by
    // the definition itself.
    after->SetValue(1 + field % n, field & 0x80 ? Handle(IGESData_IGESEntity)(definition) : other);
    definition->Init(depth, name, after);
    undo.push_back([definition, depth, name, before] { definition->Init(depth, name, before); });
    return;
  }
  if (Handle(IGESSolid_VertexList) vertices = Handle(IGESSolid_VertexList)::DownCast(entity)) {
    const int n = vertices->NbVertices();
    if (n < 1)
      return;
    Handle(TColgp_HArray1OfXYZ) before = new TColgp_HArray1OfXYZ(1, n);
    for (int i = 1; i <= n; ++i)
      before->SetValue(i, vertices->Vertex(i).XYZ());
    Handle(TColgp_HArray1OfXYZ) after = new TColgp_HArray1OfXYZ(1, n);
    after->ChangeArray1() = before->Array1();
    // The same byte picks both the vertex and the coordinate. With 8 vertices a field of 10 takes
    // vertex 1 + 10 % 8 = 3 and coordinate 1 + 10 % 3 = 2, its Y. Edges name vertices by list and
    // index, so the move reaches each edge that uses this vertex.
    gp_XYZ changed = after->Value(1 + field % n);
    changed.SetCoord(1 + field % 3, in.Number());
    after->SetValue(1 + field % n, changed);
    vertices->Init(after);
    undo.push_back([vertices, before] { vertices->Init(before); });
    return;
  }
  if (Handle(IGESSolid_EdgeList) edges = Handle(IGESSolid_EdgeList)::DownCast(entity)) {
    const int n = edges->NbEdges();
    if (n < 1)
      return;
    // An edge list is five parallel arrays, and Init() replaces them together. They are all read
    // out here so that one can be changed and the whole set restored.
    Handle(IGESData_HArray1OfIGESEntity) curves = new IGESData_HArray1OfIGESEntity(1, n);
    Handle(IGESSolid_HArray1OfVertexList) startLists = new IGESSolid_HArray1OfVertexList(1, n);
    Handle(IGESSolid_HArray1OfVertexList) endLists = new IGESSolid_HArray1OfVertexList(1, n);
    Handle(TColStd_HArray1OfInteger) starts = new TColStd_HArray1OfInteger(1, n);
    Handle(TColStd_HArray1OfInteger) ends = new TColStd_HArray1OfInteger(1, n);
    for (int i = 1; i <= n; ++i) {
      curves->SetValue(i, edges->Curve(i));
      startLists->SetValue(i, edges->StartVertexList(i));
      endLists->SetValue(i, edges->EndVertexList(i));
      starts->SetValue(i, edges->StartVertexIndex(i));
      ends->SetValue(i, edges->EndVertexIndex(i));
    }
    Handle(TColStd_HArray1OfInteger) changedStarts = new TColStd_HArray1OfInteger(1, n);
    changedStarts->ChangeArray1() = starts->Array1();
    Handle(IGESData_HArray1OfIGESEntity) changedCurves = new IGESData_HArray1OfIGESEntity(1, n);
    changedCurves->ChangeArray1() = curves->Array1();
    // Odd values of field change a start index, even ones a curve. The index may be any 32-bit
    // value, zero and negative ones included. The vertex lists and end indices are passed on as
    // they were, so the edge disagrees with itself at one place.
    if (field & 1)
      changedStarts->SetValue(1 + field % n, in.Int()); // an index out of range, perhaps
    else
      changedCurves->SetValue(1 + field % n, other); // a curve of the wrong type, perhaps
    edges->Init(changedCurves, startLists, changedStarts, endLists, ends);
    undo.push_back([edges, curves, startLists, starts, endLists, ends] {
      edges->Init(curves, startLists, starts, endLists, ends);
    });
  }
}

// --- STEP ---------------------------------------------------------------------------------------

void CorruptStep(const Handle(StepData_StepModel) & model, Reader& in, Undo& undo) {
  // Same scheme as CorruptIges: two entity numbers and a field byte, then one branch by type. The
  // casts accept derived types as well, so FACE_OUTER_BOUND is handled as a face bound and
  // ADVANCED_FACE as a face surface.
  const int count = model->NbEntities();
  if (count < 1)
    return;
  Handle(Standard_Transient) entity =
      model->Value(1 + static_cast<int>(in.Int() & 0x7fffffff) % count);
  Handle(Standard_Transient) other =
      model->Value(1 + static_cast<int>(in.Int() & 0x7fffffff) % count);
  const int field = in.Byte();
  // Returns a changed copy, because the array passed in is also the caller's saved state. It must
  // hold at least one value, which both callers check, or the remainder would divide by zero. For
  // three coordinates starting at 1, a field of 7 changes position 1 + 7 % 3 = 2.
  auto changedReals = [&](const Handle(TColStd_HArray1OfReal) & values) {
    Handle(TColStd_HArray1OfReal) copy =
        new TColStd_HArray1OfReal(values->Lower(), values->Upper());
    copy->ChangeArray1() = values->Array1();
    copy->SetValue(values->Lower() + field % values->Length(), in.Number());
    return copy;
  };
  if (Handle(StepGeom_CartesianPoint) point = Handle(StepGeom_CartesianPoint)::DownCast(entity)) {
    Handle(TColStd_HArray1OfReal) before = point->Coordinates();
    if (before.IsNull() || before->Length() < 1)
      return;
    point->SetCoordinates(changedReals(before));
    undo.push_back([point, before] { point->SetCoordinates(before); });
    return;
  }
  if (Handle(StepGeom_Direction) direction = Handle(StepGeom_Direction)::DownCast(entity)) {
    Handle(TColStd_HArray1OfReal) before = direction->DirectionRatios();
    if (before.IsNull() || before->Length() < 1)
      return;
    direction->SetDirectionRatios(changedReals(before));
    undo.push_back([direction, before] { direction->SetDirectionRatios(before); });
    return;
  }
  if (Handle(StepGeom_Circle) circle = Handle(StepGeom_Circle)::DownCast(entity)) {
    // The radius can become NaN, zero, infinite or negative, each of which the mapping has to meet
    // with an outcome for the edge that uses the circle.
    const double before = circle->Radius();
    circle->SetRadius(in.Number());
    undo.push_back([circle, before] { circle->SetRadius(before); });
    return;
  }
  if (Handle(StepGeom_BSplineCurveWithKnots) spline =
          Handle(StepGeom_BSplineCurveWithKnots)::DownCast(entity)) {
    const int degree = spline->Degree();
    Handle(TColStd_HArray1OfInteger) multiplicities = spline->KnotMultiplicities();
    Handle(TColStd_HArray1OfReal) knots = spline->Knots();
    if (field & 1) {
      // The remainder keeps the sign, so the degree falls between -63 and 63. Zero and negative
      // degrees are reached, while the poles and knots stay as they were.
      spline->SetDegree(in.Int() % 64);
    } else if (!multiplicities.IsNull() && multiplicities->Length() > 0) {
      // A count that disagrees with the data (10^9 included).
      Handle(TColStd_HArray1OfInteger) changed =
          new TColStd_HArray1OfInteger(multiplicities->Lower(), multiplicities->Upper());
      changed->ChangeArray1() = multiplicities->Array1();
      changed->SetValue(multiplicities->Lower() + field % multiplicities->Length(), in.Int());
      spline->SetKnotMultiplicities(changed);
    }
    // Recorded even when neither branch above changed anything; putting back the same values does
    // no harm.
    undo.push_back([spline, degree, multiplicities, knots] {
      spline->SetDegree(degree);
      spline->SetKnotMultiplicities(multiplicities);
      spline->SetKnots(knots);
    });
    return;
  }
  if (Handle(StepShape_EdgeCurve) edge = Handle(StepShape_EdgeCurve)::DownCast(entity)) {
    Handle(StepShape_Vertex) start = edge->EdgeStart();
    Handle(StepGeom_Curve) curve = edge->EdgeGeometry();
    // One of the two references is replaced, yet the undo step restores both, so it does not have
    // to remember which one was hit.
    if (field & 1)
      edge->SetEdgeStart(Handle(StepShape_Vertex)::DownCast(other)); // null or another vertex
    else
      edge->SetEdgeGeometry(Handle(StepGeom_Curve)::DownCast(other));
    undo.push_back([edge, start, curve] {
      edge->SetEdgeStart(start);
      edge->SetEdgeGeometry(curve);
    });
    return;
  }
  if (Handle(StepShape_OrientedEdge) oriented = Handle(StepShape_OrientedEdge)::DownCast(entity)) {
    Handle(StepShape_Edge) before = oriented->EdgeElement();
    // An oriented edge is itself an edge, so the cast lets through another oriented edge or this
    // same one. The mapping may thus find a chain or a loop where it expects an edge curve, or
    // null for an unrelated entity.
    oriented->SetEdgeElement(Handle(StepShape_Edge)::DownCast(other));
    undo.push_back([oriented, before] { oriented->SetEdgeElement(before); });
    return;
  }
  if (Handle(StepShape_FaceBound) bound = Handle(StepShape_FaceBound)::DownCast(entity)) {
    Handle(StepShape_Loop) before = bound->Bound();
    // The boundary becomes null or the loop of some other bound, whose edges need not lie on this
    // face's surface.
    bound->SetBound(Handle(StepShape_Loop)::DownCast(other));
    undo.push_back([bound, before] { bound->SetBound(before); });
    return;
  }
  if (Handle(StepRepr_MappedItem) mapped = Handle(StepRepr_MappedItem)::DownCast(entity)) {
    Handle(StepRepr_RepresentationMap) source = mapped->MappingSource();
    Handle(StepRepr_RepresentationItem) target = mapped->MappingTarget();
    if (field & 1)
      mapped->SetMappingSource(Handle(StepRepr_RepresentationMap)::DownCast(other));
    else
      mapped->SetMappingTarget(Handle(StepRepr_RepresentationItem)::DownCast(other));
    undo.push_back([mapped, source, target] {
      mapped->SetMappingSource(source);
      mapped->SetMappingTarget(target);
    });
    return;
  }
  if (Handle(StepRepr_RepresentationMap) map =
          Handle(StepRepr_RepresentationMap)::DownCast(entity)) {
    // Another representation: the one that holds the mapped item, perhaps (a cycle).
    Handle(StepRepr_Representation) before = map->MappedRepresentation();
    Handle(StepRepr_RepresentationItem) origin = map->MappingOrigin();
    // In the mapped seed, map #230 shows representation #143. If it is given #20 instead, #20
    // holds mapped item #231, whose source is #230 again, so following the references never ends
    // unless the mapping notices the cycle.
    if (field & 1)
      map->SetMappedRepresentation(Handle(StepRepr_Representation)::DownCast(other));
    else
      map->SetMappingOrigin(Handle(StepRepr_RepresentationItem)::DownCast(other));
    undo.push_back([map, before, origin] {
      map->SetMappedRepresentation(before);
      map->SetMappingOrigin(origin);
    });
    return;
  }
  if (Handle(StepGeom_CartesianTransformationOperator3d) operation =
          Handle(StepGeom_CartesianTransformationOperator3d)::DownCast(entity)) {
    // In the seed text operator #224 has scale 2, first axis (0,1,0), second axis (-1,0,0) and
    // origin (0,50,0). It takes the plate corner (10,20,0) to (-40,70,0), so a change to any one
    // of these moves the whole placed plate.
    const double scale = operation->Scale();
    const bool hasScale = operation->HasScale();
    Handle(StepGeom_Direction) axis = operation->Axis1();
    Handle(StepGeom_CartesianPoint) origin = operation->LocalOrigin();
    if (field % 3 == 0)
      operation->SetScale(in.Number());
    else if (field % 3 == 1)
      operation->SetAxis1(Handle(StepGeom_Direction)::DownCast(other));
    else
      operation->SetLocalOrigin(Handle(StepGeom_CartesianPoint)::DownCast(other));
    undo.push_back([operation, scale, hasScale, axis, origin] {
      // SetScale() also marks the scale as present. An operator that had none must go through
      // UnSetScale(), or it would come back with a scale it never had.
      if (hasScale)
        operation->SetScale(scale);
      else
        operation->UnSetScale();
      operation->SetAxis1(axis);
      operation->SetLocalOrigin(origin);
    });
    return;
  }
  if (Handle(StepShape_FaceSurface) face = Handle(StepShape_FaceSurface)::DownCast(entity)) {
    Handle(StepGeom_Surface) before = face->FaceGeometry();
    // A null surface leaves the face with bounds only; another surface leaves it with edges that
    // may not lie on it.
    face->SetFaceGeometry(Handle(StepGeom_Surface)::DownCast(other));
    undo.push_back([face, before] { face->SetFaceGeometry(before); });
  }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte is read unconditionally below, so an empty input has to leave here.
  if (size < 1)
    return 0;
  Seeds& seeds = TheSeeds();
  // The selector byte is kept out of the corruption bytes. An input of that byte alone makes no
  // change and maps the chosen seed as it is.
  Reader in{data + 1, size - 1};
  // The first byte picks the seed: its low bit the format, the next one the product structure,
  // the third the free geometry (when its seed was read).
  const bool iges = data[0] & 1;
  const bool products = data[0] & 2;
  // This bit wins over the product bit when its seed was read. A first byte of 6 has both set and
  // the low bit clear, so it selects the STEP sets, or the mapped items if the sets are missing; 3
  // selects the IGES subfigures.
  const bool geometry = data[0] & 4;
  Handle(IGESData_IGESModel) igesModel = products ? seeds.subfigureModel : seeds.igesModel;
  Handle(StepData_StepModel) stepModel = products ? seeds.mappedModel : seeds.stepModel;
  if (geometry && !seeds.curvesModel.IsNull())
    igesModel = seeds.curvesModel;
  if (geometry && !seeds.setsModel.IsNull())
    stepModel = seeds.setsModel;
  Undo undo;
  // An exception ends the corruption loop but not the test: the mapping still runs on what was
  // changed so far, and the undo steps already recorded still run after it.
  try {
    for (int i = 0; i < kMostCorruptions && in.More(); ++i) {
      if (iges)
        CorruptIges(igesModel, in, undo);
      else
        CorruptStep(stepModel, in, undo);
    }
  } catch (const Standard_Failure&) {
    // The kernel's entity classes refuse some values outright; what was changed is put back.
  }
  QORHostTranslation translation;
  // The mapping is called outside the try block on purpose of the check: an exception that escapes
  // it ends the process, and the fuzzer reports the input as a crash.
  if (iges)
    QORHostIgesTranslator().TranslateModel(igesModel, translation);
  else
    QORHostStepTranslator().TranslateModel(stepModel, translation);
  // Newest first, because one entity can be hit twice. If a radius goes from 4 to -1 and then to
  // 0, the steps hold 4 and -1; run backwards they end at 4, while run forwards they would leave
  // -1 in the seed for the inputs that follow.
  for (auto it = undo.rbegin(); it != undo.rend(); ++it)
    (*it)();
  return 0;
}
