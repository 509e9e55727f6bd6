// The road through the geometric container, end to end: a test importer makes curves and points
// in the test document's root container, and the base Create sews curves into a wire or makes a
// datum feature of each object; the wire's validation properties are measured.
#include "QORPartImportedElementTestSupport.h"

#include "QORBody.h"
#include "QORCartesianPoint.h"
#include "QORComponent.h"
#include "QORCrvLimits.h"
#include "QORDXGvp.h"
#include "QORDictionary.h"
#include "QORDomain.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelElement.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeFacetedServices.h"
#include "QORLine.h"
#include "QORMathBox.h"
#include "QORMathTransformation.h"
#include "QORPartNames.h"
#include "QORSoftwareConfiguration.h"
#include "QORTopData.h"
#include "QORTopWire.h"

#include <stdexcept>
#include <string>

using namespace paxdrel_import_test;

// A tessellation component that fails with an error of the language, not of the platform: the
// roads must not catch it, and must not leave their operators behind either.
class QORRaisingTessellation : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORRaisingTessellation)
public:
  // The exception is a plain std::runtime_error, so a handler for the platform's own errors does
  // not match it and it travels up through the importer.
  HRESULT TessellateCurve(QORCurve*, const QORCrvLimits&, double) {
    throw std::runtime_error("tessellation failed");
  }
  HRESULT GetPoints(int&, double*&) { return E_FAIL; }
  HRESULT TessellateBody(QORBody*, double) { return E_NOTIMPL; }
  HRESULT GetBoundingBox(double*, double*) { return E_NOTIMPL; }
};

QOR_IMPLEMENT_CLASS(QORRaisingTessellation, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeFacetedServices, QORRaisingTessellation, QORClassTiePlain)

namespace {

/// Registers the raising component as "TessServices" for its lifetime, and gives the name back
/// to the factory it had before (the platform's own component, once it was loaded).
class ScopedRaisingTessellation {
public:
  // The earlier factory is read in the initialiser list, before the body registers the new one
  // under the same name. Reading it later would return the raising factory itself.
  ScopedRaisingTessellation() : _previous(QORFindComponent("TessServices")) {
    // The interface entry is made once per process through a static initialiser, because the
    // dictionary keeps it between tests. The component name below is registered again for each
    // object.
    static const bool entered = [] {
      QORFillDictionary(QORRaisingTessellation::MetaObject(),
                        QORIExchangeFacetedServices::MetaObject(),
                        &CreateTIEQORIExchangeFacetedServicesQORRaisingTessellation, nullptr, 1);
      return true;
    }();
    (void)entered;
    QORRegisterComponent("TessServices",
                         [] { return static_cast<QORBaseUnknown*>(new QORRaisingTessellation); });
  }
  ~ScopedRaisingTessellation() {
    // A null factory means that the name was not registered before, so it is removed instead of
    // being set to null.
    if (_previous)
      QORRegisterComponent("TessServices", _previous);
    else
      QORUnregisterComponent("TessServices");
  }

private:
  QORComponentFactory _previous;
};

const char* const kElemProcessing = "QORPartImportedElement.Info.ElemProcessing";
const char* const kEltCreated = "QORPartImportedElement.Info.EltCreated";
const char* const kWireKO = "QORPartImportedElement.Error.WireKO";
const char* const kWireNotCreated = "QORPartImportedElement.Info.WireNotCreat";
const char* const kGvp = "QORPartImportedElement.Info.GVPEntity";

using Segment = std::pair<QORMathPoint, QORMathPoint>;

class ContainerRoadTest : public ImportTest {
protected:
  // The last measured properties are static, so a value left by an earlier test would look like a
  // result of this one.
  ContainerRoadTest() { QORDXGvp::ResetLastGeometricProperties(); }

  void TearDown() override {
    // The member handle keeps the last importer alive, so it is dropped before the base TearDown
    // looks for objects left over.
    _element = nullptr;
    ImportTest::TearDown();
  }
  QORIExchangeElement_var NewImporter() { return ElementHandle(_importer); }
  const std::vector<DatumCall>& Calls() const { return _document->engine->calls; }
  // Runs a new importer that makes output, on input, through its element handle; the importer
  // stays readable until the next run.
  void Run(const ContainerOutput& output, QORBaseUnknown_var input) {
    // Assigning the new handle releases the importer of the previous run, and _importer moves on
    // to the new one, so a pointer kept from an earlier run is no longer valid.
    _element = NewImporter();
    _importer->output = output;
    // Create returns a null handle even when features are made. What it did has to be read from
    // the engine's recorded calls, the messages and the report.
    EXPECT_FALSE(_element->Create(input, _document->handle));
  }

  QORTestContainerImporter* _importer = nullptr;
  QORIExchangeElement_var _element;
};

int DomainCount(const QORBaseUnknown_var& object, int dimension) {
  QORBody_var body(object);
  // An object that is not a body gives -1, which keeps it apart from a body with no domain of that
  // dimension, which gives 0.
  if (!body)
    return -1;
  int count = 0;
  for (int i = 1; i <= body->GetNumberOfDomains(); ++i)
    if (body->GetDomain(i)->GetDimension() == dimension)
      ++count;
  return count;
}

int EdgeCount(const QORBaseUnknown_var& object) {
  QORBody_var body(object);
  QORListPtrQORCell edges;
  // Cells of dimension 1 are the edges, and the call returns how many it found. As above, -1
  // stands for an object that is not a body.
  return body ? body->GetCells(1, edges) : -1;
}

} // namespace

TEST_F(ContainerRoadTest, ChainedCurves_OneWireFeature) {
  ContainerOutput output;
  // The second line starts at (10,0,0), where the first one ends, so the two are sewn into a
  // single domain with two edges.
  output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0)},
                  {QORMathPoint(10, 0, 0), QORMathPoint(10, 5, 0)}};
  Run(output, LineInput());
  ASSERT_EQ(Calls().size(), 1u);
  const DatumCall& call = Calls()[0];
  EXPECT_FALSE(call.m2Y7);
  EXPECT_EQ(call.type, QORPartDatumType::kNone);
  EXPECT_EQ(call.importer, nullptr);
  EXPECT_EQ(DomainCount(call.body, 1), 1);
  EXPECT_EQ(EdgeCount(call.body), 2);
  // The wire road that succeeds sends no creation message and no report entry.
  EXPECT_EQ(Keys(), std::vector<std::string>{kElemProcessing});
  EXPECT_TRUE(_report->Statuses().empty());
}

TEST_F(ContainerRoadTest, EdgeInput_ImportedThroughItsCurve) {
  QOR_var<QORExchangeModelEdge> edge =
      QORExchangeModelBuilder::MakeLineEdge(_model, QORMathPoint(0, 0, 0), QORMathPoint(3, 0, 0));
  ContainerOutput output;
  output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(3, 0, 0)}};
  // The input is a model edge instead of a curve. The geometry comes from output either way, so
  // what is tested is that the road accepts an edge as its input.
  Run(output, QORBaseUnknown_var(edge.Ptr()));
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(DomainCount(Calls()[0].body, 1), 1);
}

TEST_F(ContainerRoadTest, DisconnectedCurves_WireOfSeveralRuns) {
  ContainerOutput output;
  // The gap from x = 1 to x = 5 keeps the lines apart. They still make one wire and one feature,
  // with two domains of dimension 1, and the gap does not count as a wire failure.
  output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)},
                  {QORMathPoint(5, 0, 0), QORMathPoint(6, 0, 0)}};
  Run(output, LineInput());
  ASSERT_EQ(Calls().size(), 1u);
  EXPECT_EQ(DomainCount(Calls()[0].body, 1), 2);
  EXPECT_EQ(Count(kWireKO), 0);
}

TEST_F(ContainerRoadTest, DegenerateCurves_DegenerateAndAFeatureWithoutBody) {
  ContainerOutput output;
  output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)}};
  output.degenerateLines = true;
  // The input keeps a name of its own because the status and the result table are looked up by
  // this object after the run.
  QORBaseUnknown_var input = LineInput();
  Run(output, input);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kDegenerate);
  QORExchangeResult row;
  ASSERT_EQ(QORExchangeResultTable::Get().Find(input.Ptr(), row), S_OK);
  EXPECT_TRUE(row.output) << "recorded against the first created object";
  ASSERT_EQ(Calls().size(), 1u);
  // One datum feature is still requested, but with a null body, so code that reads the recorded
  // calls has to expect a missing body.
  EXPECT_FALSE(Calls()[0].body);
  EXPECT_EQ(Keys(),
            (std::vector<std::string>{kElemProcessing, "QORPartImported.Error.EntityDegener"}));
  EXPECT_TRUE(_report->Statuses().empty());
}

TEST_F(ContainerRoadTest, CurvesMixedWithPoints_WireFailureWithoutCreationMessage) {
  ContainerOutput output;
  output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)}};
  output.points = {QORMathPoint(5, 5, 5)};
  Run(output, LineInput());
  // The mixed list is reported as degenerate and ends the road. There is no fallback to one
  // feature per object, unlike a list that holds only points.
  EXPECT_EQ(_report->Statuses(), std::vector<int>{QORPartStatus::kDegenerate});
  EXPECT_EQ(Keys(), (std::vector<std::string>{kElemProcessing, kWireKO}));
  EXPECT_EQ(Count(kEltCreated), 0);
  EXPECT_TRUE(Calls().empty()) << "no curve was found valid";
}

TEST_F(ContainerRoadTest, NotACurve_EveryObjectItsOwnFeature) {
  // The level changes the messages and not the result: two features are made each time. Level 4
  // gives three messages, level 2 drops the one about the wire, and level 1 gives none.
  for (const int level : {4, 2, 1}) {
    SCOPED_TRACE(testing::Message() << "level " << level);
    SetLevel(level);
    _sink->Clear();
    _document->engine->calls.clear();
    ContainerOutput output;
    output.points = {QORMathPoint(1, 2, 3), QORMathPoint(4, 5, 6)};
    Run(output, PointInput());
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_EQ(Calls()[0].type, QORPartDatumType::kNone);
    std::vector<std::string> expected;
    if (level >= 2)
      expected.push_back(kElemProcessing);
    if (level >= 3)
      expected.push_back(kWireNotCreated);
    // The creation message is sent once for the whole input, although two objects were made.
    if (level >= 2)
      expected.push_back(kEltCreated);
    EXPECT_EQ(Keys(), expected);
  }
}

TEST_F(ContainerRoadTest, NoListOrNotFeaturable_ReportOfTheRecordedStatusOrNothing) {
  ContainerOutput none;
  none.nullList = true;
  // With no list to work on, the status that the importer recorded for the input is what reaches
  // the report.
  none.recordedStatus = QORPartStatus::kNotSupported;
  Run(none, LineInput());
  EXPECT_EQ(_report->Statuses(), std::vector<int>{QORPartStatus::kNotSupported});
  EXPECT_TRUE(Calls().empty());

  _report->Report().Clear();
  _sink->Clear();
  QORIExchangeElement_var element = NewImporter();
  _importer->featurable = 0;
  _importer->output.points = {QORMathPoint(0, 0, 0)};
  QORBaseUnknown_var input = PointInput();
  element->Create(input, _document->handle);
  // The importer is still asked for its geometry once. Not being featurable only stops the step
  // that would make datum features, and nothing is reported as an error.
  EXPECT_EQ(_importer->createCalls, 1);
  EXPECT_TRUE(_report->Statuses().empty());
  EXPECT_EQ(Keys(), std::vector<std::string>{kElemProcessing});
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ContainerRoadTest, RaisedErrors_PlatformErrorReportedUnusedEntityAbsorbed) {
  {
    QORIExchangeElement_var element = NewImporter();
    _importer->raiseInCreate = RaisePlatformError;
    QORBaseUnknown_var input = LineInput();
    // The status is recorded before Create runs. When the importer then raises a platform error,
    // this status is what gets reported, not a general 0.
    PutResult(input.Ptr(), nullptr, QORPartStatus::kInvalid);
    EXPECT_FALSE(element->Create(input, _document->handle));
    EXPECT_EQ(_report->Statuses(), std::vector<int>{QORPartStatus::kInvalid});
    EXPECT_EQ(Keys(),
              (std::vector<std::string>{kElemProcessing, "QORPartImportedElement.Error.ExcCreat",
                                        "QORPartImportedElement.Error.Create"}));
  }
  _report->Report().Clear();
  _sink->Clear();
  QORIExchangeElement_var element = NewImporter();
  // An unused entity is not a failure: the error ends the import quietly, with the entry message
  // alone and no report entry.
  _importer->raiseInCreate = RaiseUnusedEntity;
  QORBaseUnknown_var input = LineInput();
  EXPECT_FALSE(element->Create(input, _document->handle));
  EXPECT_TRUE(_report->Statuses().empty());
  EXPECT_EQ(Keys(), std::vector<std::string>{kElemProcessing});
}

TEST_F(ContainerRoadTest, NullDocument_AbsorbedAsAPlatformError) {
  QORIExchangeElement_var element = NewImporter();
  QORBaseUnknown_var input = LineInput();
  QORIExchangeInterface_var none;
  EXPECT_FALSE(element->Create(input, none));
  // The importer was not asked for any geometry, so the null document stops the road before that
  // step. No status was recorded for the input, which is why the report shows 0.
  EXPECT_EQ(_importer->createCalls, 0);
  EXPECT_EQ(_report->Statuses(), std::vector<int>{0});
  EXPECT_EQ(Count("QORPartImportedElement.Error.Create"), 1);
}

TEST_F(ContainerRoadTest, StopRequested_NullHandleWithoutReport) {
  for (const bool memory : {true, false}) {
    SCOPED_TRACE(memory ? "memory warning" : "user interruption");
    _sink->Clear();
    // Both scoped objects are made anew in each pass, so the memory warning of the first pass is
    // gone before the interruption is tested alone.
    ScopedMemoryWatch watch;
    ScopedController controller;
    if (memory)
      watch.Watch().RaiseMemoryWarning();
    else
      controller.Controller().Interrupt();
    ContainerOutput output;
    output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)}};
    Run(output, LineInput());
    // The stop is noticed before any geometry is made, so the importer is not called and there is
    // nothing to undo.
    EXPECT_EQ(_importer->createCalls, 0);
    EXPECT_TRUE(_report->Statuses().empty());
    EXPECT_EQ(Keys(), std::vector<std::string>{kElemProcessing}) << "only the entry message";
    EXPECT_TRUE(Calls().empty());
  }
}

TEST_F(ContainerRoadTest, Transformation_ObjectsAndWiresAreMoved) {
  QORMathTransformation shift(QORMathVector(0, 0, 7));
  {
    QORIExchangeElement_var element = NewImporter();
    // The importer is given the address of the local transformation, which is declared before both
    // importer handles and so outlives them.
    _importer->SetTransfo(&shift);
    _importer->output.points = {QORMathPoint(1, 2, 3)};
    QORBaseUnknown_var input = PointInput();
    element->Create(input, _document->handle);
    ASSERT_EQ(Calls().size(), 1u);
    QOR_var<QORCartesianPoint> point(Calls()[0].body);
    ASSERT_TRUE(point);
    // The point starts at z = 3 and is moved by 7, which gives 10.
    EXPECT_NEAR(point->GetZ(), 10.0, 1e-12);
  }
  _document->engine->calls.clear();
  QORIExchangeElement_var element = NewImporter();
  _importer->SetTransfo(&shift);
  _importer->output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)}};
  QORBaseUnknown_var input = LineInput();
  element->Create(input, _document->handle);
  ASSERT_EQ(Calls().size(), 1u);
  QORBody_var wire(Calls()[0].body);
  ASSERT_TRUE(wire);
  QORMathBox box;
  ASSERT_TRUE(wire->GetBoundingBox(box));
  double x1, x2, y1, y2, z1, z2;
  box.GetLimits(x1, x2, y1, y2, z1, z2);
  // The wire is checked through its box: the low z becomes 7, while the extent of 1 along x stays,
  // so the wire was moved without being stretched.
  EXPECT_NEAR(z1, 7.0, 1e-6);
  EXPECT_NEAR(x2 - x1, 1.0, 1e-6);
}

namespace {
// One wire with its expected measures. The box holds the three low coordinates first and then the
// three high ones, so box[k] pairs with box[k + 3].
struct WireMeasureRow {
  const char* name;
  Segment segment;
  double length;
  double centroid[3];
  double box[6];
};
} // namespace

TEST_F(ContainerRoadTest, WireMeasure_LengthCentroidAndBox) {
  const WireMeasureRow rows[] = {
      {"along x",
       {QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0)},
       10,
       {5, 0, 0},
       {0, 0, 0, 10, 0, 0}},
      // The box starts empty: a wire away from the origin does not reach it.
      {"away from the origin",
       {QORMathPoint(5, 5, 5), QORMathPoint(10, 5, 5)},
       5,
       {7.5, 5, 5},
       {5, 5, 5, 10, 5, 5}},
  };
  // The options ask for the measure and the tessellation component supplies the points for the
  // box. Both must be in place before the run.
  ScopedOptions options;
  ScopedTessellation tessellation;
  for (const WireMeasureRow& row : rows) {
    SCOPED_TRACE(row.name);
    QORDXGvp::ResetLastGeometricProperties();
    _sink->Clear();
    _report->Report().Clear();
    ContainerOutput output;
    output.lines = {row.segment};
    QORBaseUnknown_var input = LineInput(row.segment.first, row.segment.second);
    // The flag on the input element is needed as well as the option; without it nothing is
    // measured.
    dynamic_cast<QORExchangeModelElement*>(input.Ptr())->SetComputeValidationProperties(true);
    Run(output, input);
    EXPECT_EQ(Count(kGvp), 1);
    // The message carries the length as text, which is turned back into a number. The equality can
    // be exact because the lengths 10 and 5 are whole numbers.
    EXPECT_EQ(std::stod(LastParameter(kGvp)), row.length);
    ASSERT_EQ(_report->GeometricValues().size(), 1u);
    EXPECT_EQ(_report->GeometricValues()[0].first, 0);
    EXPECT_NEAR(_report->GeometricValues()[0].second, row.length, 1e-9);
    double volume = 0, area = 0, length = 0, centroid[3] = {0, 0, 0};
    ASSERT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid), S_OK);
    EXPECT_NEAR(length, row.length, 1e-9);
    // The centroid of a straight wire is its midpoint. For the second row that is x = (5 + 10) / 2
    // = 7.5, with y and z staying at 5.
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(centroid[k], row.centroid[k], 1e-9) << "centroid " << k;
    double low[3], high[3];
    ASSERT_EQ(QORDXGvp::GetLastBox(low, high), S_OK);
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(low[k], row.box[k], 1e-9) << "box low " << k;
      EXPECT_NEAR(high[k], row.box[k + 3], 1e-9) << "box high " << k;
    }
  }
}

TEST_F(ContainerRoadTest, WireMeasure_OnlyWhenAskedAndComposedOnlyWhenComputed) {
  ScopedTessellation tessellation;
  const Segment segment{QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0)};
  // A row sets the option and the input's flag separately. With only one of them set there is no
  // message and no stored property; with both set there is one message and the properties can be
  // read.
  struct Row {
    bool requested;
    bool compute;
    int messages;
    bool composed;
  };
  for (const Row& row :
       {Row{false, true, 0, false}, Row{true, false, 0, false}, Row{true, true, 1, true}}) {
    SCOPED_TRACE(testing::Message()
                 << "requested " << row.requested << ", compute " << row.compute);
    ScopedOptions options(row.requested);
    // Without this reset, properties stored by an earlier run would still be returned with S_OK
    // and hide a measure that did not take place.
    QORDXGvp::ResetLastGeometricProperties();
    _sink->Clear();
    ContainerOutput output;
    output.lines = {segment};
    QORBaseUnknown_var input = LineInput(segment.first, segment.second);
    dynamic_cast<QORExchangeModelElement*>(input.Ptr())
        ->SetComputeValidationProperties(row.compute);
    Run(output, input);
    EXPECT_EQ(Count(kGvp), row.messages);
    double volume = 0, area = 0, length = 0, centroid[3];
    EXPECT_EQ(QORDXGvp::GetLastGeometricProperties(volume, area, length, centroid) == S_OK,
              row.composed);
  }
}

TEST_F(ContainerRoadTest, BoundingBox_OnlyPointsOfTheEdgesCount) {
  QORGeoFactory* container = _document->engine->Container();
  QORCurve* curves[1] = {container->CreateLine(QORMathPoint(2, 3, 4), QORMathPoint(6, 3, 4))};
  QORTopData_var data = QORTopData_var::Adopt(new QORTopData);
  QORTopWire* wire = QORCreateTopWire(container, data.Ptr(), 1, curves);
  ASSERT_NE(wire, nullptr);
  // The box is computed from the edges of the finished wire, so the operator has to run first.
  ASSERT_EQ(wire->Run(), QORRunOk);
  QORIExchangeElement_var element = NewImporter();

  // The value -1 occurs in none of the wire's coordinates, so any write to the box would show.
  double untouched[6] = {-1, -1, -1, -1, -1, -1};
  {
    ScopedTessellation none(false);
    _importer->ComputeBoundingBox(wire, untouched);
  }
  for (double value : untouched)
    EXPECT_EQ(value, -1.0) << "a wire without points leaves the box as it was";
  // A null wire is accepted and leaves the box alone in the same way.
  _importer->ComputeBoundingBox(nullptr, untouched);
  EXPECT_EQ(untouched[0], -1.0);

  ScopedTessellation tessellation;
  // The box comes in as zeros and its low corner must still become (2,3,4). The incoming values
  // are replaced and not merged; merging would leave the low corner at 0.
  double box[6] = {0, 0, 0, 0, 0, 0};
  _importer->ComputeBoundingBox(wire, box);
  const double expected[6] = {2, 3, 4, 6, 3, 4};
  for (int k = 0; k < 6; ++k)
    EXPECT_NEAR(box[k], expected[k], 1e-9) << k;
  // The test made this operator itself, without the road that normally cleans up, so it has to
  // remove it.
  wire->Remove();
}

// An error that is not the platform's, raised while the wire is measured, passes through the
// road to the caller; the wire operator, the mass-properties operator and the tessellation
// component go all the same (the fixture checks that no object is left).
TEST_F(ContainerRoadTest, ForeignErrorInTheWireMeasure_LeavesNoOperatorBehind) {
  ScopedOptions options;
  ScopedRaisingTessellation tessellation;
  ContainerOutput output;
  output.lines = {{QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0)}};
  QORBaseUnknown_var input = LineInput(QORMathPoint(0, 0, 0), QORMathPoint(10, 0, 0));
  // The component is reached only while a wire is measured. Without this flag, or without the
  // options above, nothing would be thrown and the test would not exercise the cleanup.
  dynamic_cast<QORExchangeModelElement*>(input.Ptr())->SetComputeValidationProperties(true);
  _element = NewImporter();
  _importer->output = output;
  // Create is called directly instead of through Run, because the exception has to be caught at
  // this call. The importer stays in _element and is released in TearDown like the others.
  EXPECT_THROW(_element->Create(input, _document->handle), std::runtime_error);
  EXPECT_TRUE(Calls().empty()) << "no datum feature";
}
