// Composite curves through the translators and the module: one segment per member with its sense,
// transition 0 where a member does not continue into the next, and the shared file's composite
// imported as one wire body.
#include "QORBody.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeModelCompositeCurve.h"
#include "QORHostIgesTranslator.h"
#include "QORHostImport.h"
#include "QORHostLedger.h"
#include "QORHostModule.h"
#include "QORHostStepTranslator.h"
#include "QORHostTestFiles.h"
#include "QORHostTranslation.h"
#include "QORIExchangeCompositeCurve.h"
#include "QORIExchangeCompositeCurveSegment.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeInterface.h"
#include "QORMathConstants.h"
#include "QORTopologyKernel.h"

#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESData_HArray1OfIGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <IGESGeom_CompositeCurve.hxx>
#include <IGESGeom_Line.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedMapOfShape.hxx>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct SegmentView {
  int transition = -1;
  int orientation = -1;
};

// The segments of a translated composite as the importer reads them.
std::vector<SegmentView> SegmentsOf(QORExchangeModelCompositeCurve* composite) {
  std::vector<SegmentView> views;
  QORListValQORIExchangeCompositeCurveSegment_var* segments = nullptr;
  QORIExchangeCompositeCurve_var curve(static_cast<QORBaseUnknown*>(composite));
  if (!curve || curve->GetListOfSegments(segments) != S_OK || !segments)
    return views;
  const std::unique_ptr<QORListValQORIExchangeCompositeCurveSegment_var> owner(segments);
  for (int i = 1; i <= segments->Size(); ++i) {
    SegmentView view;
    (*segments)[i]->GetTransition(view.transition);
    (*segments)[i]->GetOrientation(view.orientation);
    views.push_back(view);
  }
  return views;
}

// The composite's length by a fine polyline of its own evaluation.
double LengthOf(const QORExchangeModelCompositeCurve& composite) {
  double start = 0.0, end = 0.0;
  if (!composite.GetRange(start, end))
    return -1.0;
  const int samples = 20000;
  double length = 0.0;
  QORMathVector previous, d[1];
  for (int i = 0; i <= samples; ++i) {
    if (!composite.Evaluate(start + (end - start) * i / samples, 0, d))
      return -1.0;
    if (i > 0)
      length += (d[0] - previous).Norm();
    previous = d[0];
  }
  return length;
}

QORExchangeModelCompositeCurve* FirstComposite(const QORHostTranslation& translation) {
  for (const QORHostRecord& record : translation.Records())
    if (auto* composite = dynamic_cast<QORExchangeModelCompositeCurve*>(record.element.Ptr()))
      return composite;
  return nullptr;
}

// An IGES model of one composite of lines, each given by its two end points.
Handle(IGESData_IGESModel) IgesComposite(const std::vector<std::pair<gp_XYZ, gp_XYZ>>& lines) {
  IGESControl_Controller::Init();
  Handle(IGESData_IGESModel) model = new IGESData_IGESModel;
  Handle(IGESData_HArray1OfIGESEntity) members =
      new IGESData_HArray1OfIGESEntity(1, static_cast<int>(lines.size()));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    Handle(IGESGeom_Line) line = new IGESGeom_Line;
    line->Init(lines[i].first, lines[i].second);
    members->SetValue(static_cast<int>(i) + 1, line);
    model->AddEntity(line);
  }
  Handle(IGESGeom_CompositeCurve) composite = new IGESGeom_CompositeCurve;
  composite->Init(members);
  model->AddEntity(composite);
  return model;
}

} // namespace

// The members chain end to start, one is written the other way round, or two do not meet: the
// senses and transitions the importer is handed.
TEST(QORHostCompositeTest, IgesMembers_GetTheirSenseAndTransitions) {
  const gp_XYZ a(0, 0, 0), b(10, 0, 0), c(10, 10, 0), d(0, 10, 0);
  struct Case {
    const char* what;
    std::vector<std::pair<gp_XYZ, gp_XYZ>> lines;
    std::vector<int> transitions, orientations;
  } cases[] = {
      {"chained", {{a, b}, {b, c}, {c, d}}, {1, 1, 0}, {0, 0, 0}},
      {"second written backwards", {{a, b}, {c, b}, {c, d}}, {1, 1, 0}, {0, 1, 0}},
      {"first written backwards", {{b, a}, {b, c}}, {1, 0}, {1, 0}},
      {"a gap after the first", {{a, b}, {gp_XYZ(10, 1, 0), c}}, {0, 0}, {0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    Handle(IGESData_IGESModel) model = IgesComposite(k.lines);
    QORHostTranslation translation;
    ASSERT_TRUE(QORHostIgesTranslator().TranslateModel(model, translation)) << translation.Error();
    QORExchangeModelCompositeCurve* composite = FirstComposite(translation);
    ASSERT_NE(composite, nullptr);
    std::vector<int> transitions, orientations;
    for (const SegmentView& view : SegmentsOf(composite)) {
      transitions.push_back(view.transition);
      orientations.push_back(view.orientation);
    }
    EXPECT_EQ(transitions, k.transitions);
    EXPECT_EQ(orientations, k.orientations);
  }
}

namespace {
// A geometric set of one composite: a segment meeting the next, a discontinuous one that meets it
// too, a continuous one that the next one starts off, and the last one.
const char* const kCompositeStep = R"(ISO-10303-21;
HEADER;
FILE_DESCRIPTION((''),'2;1');
FILE_NAME('composite','',(''),(''),'','','');
FILE_SCHEMA(('AUTOMOTIVE_DESIGN { 1 0 10303 214 1 1 1 1 }'));
ENDSEC;
DATA;
#1=CARTESIAN_POINT('',(0.,0.,0.));
#2=CARTESIAN_POINT('',(10.,0.,0.));
#3=CARTESIAN_POINT('',(10.,1.,0.));
#4=DIRECTION('',(1.,0.,0.));
#5=DIRECTION('',(0.,1.,0.));
#6=VECTOR('',#4,1.);
#7=VECTOR('',#5,1.);
#8=LINE('',#1,#6);
#9=LINE('',#2,#7);
#10=LINE('',#3,#7);
#11=TRIMMED_CURVE('',#8,(0.),(10.),.T.,.PARAMETER.);
#12=TRIMMED_CURVE('',#9,(0.),(5.),.T.,.PARAMETER.);
#13=TRIMMED_CURVE('',#9,(5.),(6.),.T.,.PARAMETER.);
#14=TRIMMED_CURVE('',#10,(6.),(7.),.T.,.PARAMETER.);
#15=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#11);
#16=COMPOSITE_CURVE_SEGMENT(.DISCONTINUOUS.,.T.,#12);
#17=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#13);
#18=COMPOSITE_CURVE_SEGMENT(.CONTINUOUS.,.T.,#14);
#19=COMPOSITE_CURVE('',(#15,#16,#17,#18),.F.);
#20=GEOMETRIC_SET('',(#19));
ENDSEC;
END-ISO-10303-21;
)";
} // namespace

TEST(QORHostCompositeTest, StepSegments_DiscontinuousOrOffTheNextStart_GetTransitionZero) {
  QORHostTestFolder folder;
  const std::string path = folder.File("composite.stp");
  ASSERT_TRUE(QORHostWriteBytes(path, kCompositeStep));
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostStepTranslator().Translate(path, translation)) << translation.Error();
  QORExchangeModelCompositeCurve* composite = FirstComposite(translation);
  ASSERT_NE(composite, nullptr);
  std::vector<int> transitions;
  for (const SegmentView& view : SegmentsOf(composite))
    transitions.push_back(view.transition);
  // The file's code where the next segment starts at the end; 0 where the file says the segment
  // is discontinuous, where the next one starts elsewhere, and at the end.
  EXPECT_EQ(transitions, std::vector<int>({1, 0, 0, 0}));
}

// The shared file's composite (two arcs and a line): three segments chained end to start, as long
// as the sender's curves, imported by the module as one wire body of three edges.
TEST(QORHostCompositeTest, SampleCurves_CompositeBecomesOneWireOfThreeEdges) {
  const std::string file = std::string(PAXDREL_CAD_DIR) + "/sample_curves.igs";
  const double length = 3.0 * QORPI + 2.0 * std::sqrt(2.0);
  QORHostTranslation translation;
  ASSERT_TRUE(QORHostIgesTranslator().Translate(file, translation)) << translation.Error();
  QORExchangeModelCompositeCurve* composite = FirstComposite(translation);
  ASSERT_NE(composite, nullptr);
  std::vector<int> transitions;
  for (const SegmentView& view : SegmentsOf(composite))
    transitions.push_back(view.transition);
  EXPECT_EQ(transitions, std::vector<int>({1, 1, 0}));
  EXPECT_NEAR(LengthOf(*composite), length, 1e-5 * length);

  static QORHostModule module(PAXDREL_MODULE_PATH);
  ASSERT_TRUE(module.IsLoaded()) << module.Error();
  QORHostTestFolder folder;
  const std::string output = folder.File("sample_curves.VRAX");
  const QORHostImportReport report = QORHostImportFile(file, output);
  ASSERT_NE(report.translation, nullptr) << report.error;
  ASSERT_TRUE(report.written) << report.error;
  const QORHostLedger ledger(*report.translation);
  ASSERT_NE(ledger.Line("102"), nullptr);
  EXPECT_EQ(ledger.Line("102")->Count(QORHostOutcome::Created), 1);

  // The written file holds one wire body of three edges as long as the composite.
  void* made = nullptr;
  ASSERT_TRUE(SUCCEEDED(QORCreateLateTypeObject("VRAX", IID_QORIExchangeInputDocument, &made)));
  QORIExchangeInputDocument_var input =
      QORIExchangeInputDocument_var::Adopt(static_cast<QORIExchangeInputDocument*>(made));
  ASSERT_EQ(input->LoadInputFile(output.c_str()), S_OK);
  QORIExchangeInterface_var document(input);
  // The document keeps its list.
  QORListValQORBaseUnknown_var* elements = document->GetListOfElements();
  ASSERT_NE(elements, nullptr);
  int found = 0;
  for (int i = 1; i <= elements->Size(); ++i) {
    QORBody_var body((*elements)[i]);
    const QORBodyKernel* kernel = body ? QORKernelOf(body.Ptr()) : nullptr;
    if (!kernel)
      continue;
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(kernel->shape, TopAbs_EDGE, edges);
    GProp_GProps properties;
    BRepGProp::LinearProperties(kernel->shape, properties);
    if (edges.Extent() == 3 && std::abs(properties.Mass() - length) < 1e-4 * length)
      ++found;
  }
  EXPECT_EQ(found, 1);
  input->Close();
}
