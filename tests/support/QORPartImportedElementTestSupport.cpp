// Helpers of the importer tests.
#include "QORPartImportedElementTestSupport.h"

#include "QORCartesianPoint.h"
#include "QORComponent.h"
#include "QORCurve.h"
#include "QORDXExchangeOptions.h"
#include "QORDXM2Edge.h"
#include "QORDXM2Loop.h"
#include "QORDXM2PCurve.h"
#include "QORDXM2Surface.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelLine.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeResultTable.h"
#include "QORHRXRootContainer.h"
#include "QORIExchangeProperty.h"
#include "QORLine.h"
#include "QORMathPlane.h"
#include "QORPLine.h"
#include "QORPartError_UnusedEntity.h"
#include "QORPartImportFactoryTable.h"
#include "QORPlane.h"
#include "QORResourceError.h"
#include "QORSurLimits.h"
#include "QORSurParam.h"
#include "QORTessServices.h"
#include "QORTie.h"

#include <algorithm>
#include <cstdlib>

namespace paxdrel_import_test {

// --- Test classes and their registration -------------------------------------------------------

QOR_IMPLEMENT_CLASS(QORImportTestDocument, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeInterface, QORImportTestDocument, QORClassTiePlain)

// The error class the import roads must absorb: its record is a kind of
// QORPartError_UnusedEntity.
class QORTestUnusedEntityError : public QORResourceError {
  QOR_DECLARE_CLASS(QORTestUnusedEntityError)
  QOR_DECLARE_ERROR(QORTestUnusedEntityError, QORResourceError)
};

// A component that cannot be made, as on a host without faceted services.
QORBaseUnknown* MakeNoTessellation() { return nullptr; }

// In C++ the class derives from QORResourceError; its kinship with QORPartError_UnusedEntity lies
// only in the parent named here, so it shows in metadata tests and not in the C++ inheritance.
QOR_IMPLEMENT_CLASS(QORTestUnusedEntityError, QORClassPlain, QORPartError_UnusedEntity,
                    QORNullLateType, "PaxdrelTests")
QOR_IMPLEMENT_ERROR(QORTestUnusedEntityError)

void RegisterImportTestClasses() {
  // TestDocument, ScopedTessellation and ElementHandle each call this, so the body has to run once
  // only; the static's initializer ensures that.
  static const bool registered = [] {
    // The test importers declare no class record of their own, so they answer these interfaces
    // through the entries of QORPartImportedElement.
    QORFillDictionary(QORPartImportedElement::MetaObject(), QORIExchangeElement::MetaObject(),
                      &CreateTIEQORIExchangeElementQORPartImportedElement, nullptr, 1);
    QORFillDictionary(QORPartImportedElement::MetaObject(),
                      QORILinkToImportedXGMElement::MetaObject(),
                      &CreateTIEQORILinkToImportedXGMElementQORPartImportedElement, nullptr, 1);
    QORFillDictionary(QORImportTestDocument::MetaObject(), QORIExchangeInterface::MetaObject(),
                      &CreateTIEQORIExchangeInterfaceQORImportTestDocument, nullptr, 1);
    return true;
  }();
  (void)registered;
}

void RaiseUnusedEntity() { (new QORTestUnusedEntityError)->Throw("QORTestImporter", __LINE__); }

void RaisePlatformError() {
  (new QORError(7, "PaxdrelTests", "raised by the test importer"))
      ->Throw("QORTestImporter", __LINE__);
}

// --- Document ----------------------------------------------------------------------------------

QORImportTestDocument::QORImportTestDocument() {
  // Adopt takes over the reference returned by the creation call. The resolution of 0.001 is what
  // QORTestContainerImporter's degenerate lines are measured against, so the two values must
  // change together.
  _container = QORGeoFactory_var::Adopt(HRXCreateRootContainer(nullptr, "QORGeoFactory", 0.001));
}

QORIExchangeElement_var QORImportTestDocument::CreateOutputElement(const _GUID& interfaceId) {
  if (!answerFromFactoryTable)
    return QORPartInterface::CreateOutputElement(interfaceId);
  // The rows are searched in order and the first match decides. A row without a factory and an
  // identifier found in no row both give a null handle.
  const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
  for (int i = 0; i < QORPartImportFactoryTable::kRowCount; ++i)
    if (*rows[i].interfaceId == interfaceId)
      return rows[i].factory ? rows[i].factory() : QORIExchangeElement_var();
  return QORIExchangeElement_var();
}

void QORImportTestDocument::CreateDatumFeature(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                                               QORListPtrQORCell*, QORRawCollint*, QORRawCollint*,
                                               QORRawCollint*, QORRawCollint*,
                                               QORBaseUnknown* importer, int datumType,
                                               QORBaseUnknown_var, int,
                                               QORListValQORBaseUnknown_var*) {
  // The cells and colours are dropped on this road: the entry is marked as not M2Y7 and its
  // coloured cells stay empty.
  calls.push_back({false, body, input, importer, datumType, {}});
}

int QORImportTestDocument::CreateDatumFeatureM2Y7(QORBaseUnknown_var& body,
                                                  QORBaseUnknown_var& input,
                                                  QORListPtrQORCell* cells, QORRawCollint* red,
                                                  QORRawCollint* green, QORRawCollint* blue,
                                                  QORRawCollint* alpha, QORBaseUnknown* importer,
                                                  int datumType, QORBaseUnknown_var, int,
                                                  QORListValQORBaseUnknown_var*) {
  DatumCall call{true, body, input, importer, datumType, {}};
  // Cells are paired with colours only when all five lists are given. The lists count from 1 and
  // the shortest one ends the pairing: three cells with two red values record cells 1 and 2.
  if (cells && red && green && blue && alpha)
    for (int i = 1; i <= cells->Size() && i <= red->Size() && i <= green->Size() &&
                    i <= blue->Size() && i <= alpha->Size();
         ++i)
      call.colouredCells.push_back(
          {(*cells)[i], {(*red)[i], (*green)[i], (*blue)[i], (*alpha)[i]}});
  // Recording comes before the null test, so a request without a body is still seen in calls, yet
  // uses up none of the queued answers.
  calls.push_back(call);
  if (!body)
    return 0;
  // With datumAnswers {0, 2}, the first body gets 0, the second 2, and the third and later ones
  // datumAnswer.
  if (!datumAnswers.empty()) {
    const int answer = datumAnswers.front();
    datumAnswers.erase(datumAnswers.begin());
    return answer;
  }
  return datumAnswer;
}

TestDocument::TestDocument() {
  // The creators must be in the dictionary before the handle below queries QORIExchangeInterface
  // on the engine.
  RegisterImportTestClasses();
  engine = new QORImportTestDocument;
  handle = QORIExchangeInterface_var(static_cast<QORBaseUnknown*>(engine));
  // This gives up the reference from new, leaving the document to the handle. The engine member is
  // a plain pointer, valid only while a handle still holds the document.
  engine->Release();
}

// --- Report, options, tessellation -------------------------------------------------------------

std::vector<int> RecordingReport::Statuses() const {
  std::vector<int> statuses;
  for (const QORReportEntry& entry : _report.GetEntries())
    if (entry.kind == QORReportEntryKind::ElementStatus)
      statuses.push_back(entry.status);
  return statuses;
}

std::vector<std::pair<int, double>> RecordingReport::GeometricValues() const {
  std::vector<std::pair<int, double>> values;
  // Entries of another form are skipped. The flag selects the value kept: non-zero takes the area,
  // zero the length, so a flag of 1 with an area of 100 gives (1, 100).
  for (const QORReportEntry& entry : _report.GetEntries())
    if (entry.kind == QORReportEntryKind::GeometricProperties && entry.geometric.form == 2)
      values.emplace_back(entry.geometric.flag,
                          entry.geometric.flag ? entry.geometric.area : entry.geometric.length);
  return values;
}

int RecordingReport::KOEntries() const {
  int count = 0;
  for (const QORReportEntry& entry : _report.GetEntries())
    if (entry.kind == QORReportEntryKind::GeometricPropertiesKO)
      ++count;
  return count;
}

ScopedOptions::ScopedOptions(bool requested) {
  auto* options = new QORDXExchangeOptions;
  if (requested)
    options->SetGeometricPropertiesRequested(1);
  QORDXSetOptions(options);
  // The local reference is given up once the options are installed; from here they live only by
  // the references held elsewhere.
  options->Release();
}

// This leaves no options installed rather than bringing back earlier ones, so an inner scope would
// also end the effect of an outer one.
ScopedOptions::~ScopedOptions() { QORDXSetOptions(nullptr); }

ScopedTessellation::ScopedTessellation(bool available)
    : _previous(QORFindComponent("TessServices")) {
  // The component recorded before was already read by the member initializer, ahead of either
  // registration below, which would otherwise be what gets saved.
  RegisterImportTestClasses();
  if (available)
    QORTessServicesRegisterComponent();
  else
    QORRegisterComponent("TessServices", &MakeNoTessellation);
}

ScopedTessellation::~ScopedTessellation() {
  // A null factory means nothing was recorded before, so the entry is removed instead of being
  // replaced by a null one.
  if (_previous)
    QORRegisterComponent("TessServices", _previous);
  else
    QORUnregisterComponent("TessServices");
}

// --- M2 faces ----------------------------------------------------------------------------------

void QORTestPatchImporter::CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) {
  // The counts describe the patch grid and must agree with the list: one surface is appended for a
  // grid of 1 by 1.
  surfaces.Append(_patch);
  nbU = 1;
  nbV = 1;
}

namespace {

using Polygon = std::vector<std::pair<double, double>>;

// With x1 < x2 and y1 < y2 the corners run counter-clockwise from the lower left. The first one is
// not repeated at the end; users of the polygon close it by wrapping the index.
Polygon Rectangle(double x1, double y1, double x2, double y2) {
  return {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}};
}

// The rectangle with each side cut into `cuts` collinear pieces.
Polygon CutRectangle(double x1, double y1, double x2, double y2, int cuts) {
  const Polygon corners = Rectangle(x1, y1, x2, y2);
  Polygon points;
  for (std::size_t side = 0; side < corners.size(); ++side) {
    const auto& [xa, ya] = corners[side];
    const auto& [xb, yb] = corners[(side + 1) % corners.size()];
    // k stops short of cuts, so a side's end point is left to the next side and no corner appears
    // twice. For a side from 0 to 10 in ten cuts the points are 0, 1, ... 9, and the whole
    // rectangle has 40.
    for (int k = 0; k < cuts; ++k)
      points.emplace_back(xa + (xb - xa) * k / cuts, ya + (yb - ya) * k / cuts);
  }
  return points;
}

} // namespace

// The kind is turned into polygons, their common box limits one plane, and each polygon becomes a
// loop with one edge and one parameter curve per side. The container is used unchecked for each
// kind but None, so it must not be null there. The raw pointers made here are handed on to the
// face, its loops and its edges.
QORDXM2Face* MakeM2Face(FaceKind kind, QORDXM2Engine* engine, QORGeoFactory* container,
                        unsigned int id, std::vector<std::unique_ptr<QORTestPatchImporter>>& keep) {
  std::vector<Polygon> loops;
  bool closeLoops = true;
  switch (kind) {
  case FaceKind::None:
    // Leaving here adds nothing to keep and makes nothing in the container.
    return nullptr;
  case FaceKind::Square:
    loops = {Rectangle(0, 0, 1, 1)};
    break;
  case FaceKind::Sliver:
    loops = {Rectangle(0, 0, 10, 0.05)};
    break;
  case FaceKind::OpenLoop:
    loops = {Rectangle(0, 0, 4, 4)};
    closeLoops = false;
    break;
  case FaceKind::CrossingHole:
    // The hole spans x from 3 to 5, so it crosses the outer side at x = 4 and sticks out of the
    // square by 1.
    loops = {Rectangle(0, 0, 4, 4), Rectangle(3, 1, 5, 2)};
    break;
  case FaceKind::ManyEdges:
    loops = {CutRectangle(0, 0, 10, 10, 10)};
    break;
  }
  // One plane z = 0 whose (u, v) is (x, y), limited to the loops' box.
  double u1 = 1e300, v1 = 1e300, u2 = -1e300, v2 = -1e300;
  // The bounds start inverted, so the first point sets all four. For CrossingHole they end at u
  // from 0 to 5 and v from 0 to 4: the hole widens the box, and its curves stay within the plane's
  // limits.
  for (const Polygon& loop : loops)
    for (const auto& [x, y] : loop) {
      u1 = std::min(u1, x);
      v1 = std::min(v1, y);
      u2 = std::max(u2, x);
      v2 = std::max(v2, y);
    }
  QORPlane* plane = container->CreatePlane(
      QORMathPlane(QORMathPoint(0, 0, 0), QORMathVector(1, 0, 0), QORMathVector(0, 1, 0)));
  plane->SetLimits(QORSurLimits(u1, v1, u2, v2));
  // The surface below keeps a raw pointer to this importer. Growth of the vector moves only the
  // unique_ptr, not the importer, so earlier surfaces stay valid when further faces are made.
  keep.push_back(std::make_unique<QORTestPatchImporter>(plane));
  auto* surface = new QORDXM2Surface(keep.back().get(), engine, 0);
  auto* face = new QORDXM2Face(nullptr, engine, id);
  face->SetSurface(surface, 1);
  for (const Polygon& polygon : loops) {
    auto* loop = new QORDXM2Loop(nullptr, engine, face, 0);
    // An open loop drops its last side: the four corners of OpenLoop give three edges, and the one
    // from (0, 4) back to (0, 0) is missing. The index therefore wraps to 0 only for closed loops.
    const std::size_t sides = closeLoops ? polygon.size() : polygon.size() - 1;
    for (std::size_t k = 0; k < sides; ++k) {
      const auto& [xa, ya] = polygon[k];
      const auto& [xb, yb] = polygon[(k + 1) % polygon.size()];
      auto* edge = new QORDXM2Edge(engine, 0);
      loop->AddEdge(edge, 1);
      QORListPtrQORPCurve pieces;
      // The polygon's coordinates serve directly as surface parameters because the plane's axes
      // are the unit X and Y from the origin. Neighbouring curves take their common corner from
      // the same point, so their ends match exactly.
      pieces.Append(container->CreatePLine(QORSurParam(xa, ya), QORSurParam(xb, yb), plane));
      edge->AddPCurve(new QORDXM2PCurve(&pieces, engine, 0, 0), 1);
    }
    face->AddLoop(loop);
  }
  return face;
}

// --- Test importers ----------------------------------------------------------------------------

namespace {

// An input without the property, a failing GetId and an identifier of 0 or less all give 0. The
// sign test comes before the cast, which would turn -1 into a huge unsigned value.
unsigned int InputId(QORBaseUnknown_var& input) {
  QORIExchangeProperty_var property(input);
  int id = 0;
  if (property && property->GetId(&id) == S_OK && id > 0)
    return static_cast<unsigned int>(id);
  return 0;
}

} // namespace

QORBaseUnknown_var QORTestM2Importer::Create(QORBaseUnknown_var& input,
                                             QORIExchangeInterface_var& document) {
  return CreateWithM2Y7(input, document);
}

QORMMMObject* QORTestM2Importer::CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* engine) {
  // Counting comes before the raise, so an attempt that raises is counted too; it leaves
  // _M2Y7Object as it was and adds no patch.
  ++createCalls;
  if (raiseInCreate)
    raiseInCreate();
  QORGeoFactory_var container = engine->GetGeometricContainer();
  _M2Y7Object =
      MakeM2Face(first, engine->GetDXM2Engine(), container.Ptr(), InputId(input), patches);
  return _M2Y7Object;
}

QORMMMObject* QORTestM2Importer::AlternateCreateM2Y7(QORBaseUnknown_var& input,
                                                     QORPartInterface* engine) {
  ++alternateCalls;
  QORGeoFactory_var container = engine->GetGeometricContainer();
  // The alternative face takes the place of the first in _M2Y7Object, while the patch importers of
  // both attempts stay in patches.
  _M2Y7Object =
      MakeM2Face(alternate, engine->GetDXM2Engine(), container.Ptr(), InputId(input), patches);
  return _M2Y7Object;
}

int QORTestM2Importer::ErrorHandling(int status, QORBaseUnknown_var& input,
                                     QORIExchangeInterface_var& document, QORDXM2Engine* engine) {
  errorStatuses.push_back(status);
  // The base runs even when its answer will be replaced, so its effects are kept. As 0 means "not
  // set", errorAnswer cannot force an answer of 0.
  const int answer = QORPartImportedElement::ErrorHandling(status, input, document, engine);
  return errorAnswer ? errorAnswer : answer;
}

void QORTestM2Importer::RetrieveGeometry(QORPartInterface*, QORBaseUnknown_var&) {
  ++retrieveCalls;
}

void QORTestM2Importer::IntermediateCleaner() { ++cleanerCalls; }

QORListValQORBaseUnknown_var* QORTestContainerImporter::CreateInBrastin(QORBaseUnknown_var& input,
                                                                        QORPartInterface* engine) {
  ++createCalls;
  if (raiseInCreate)
    raiseInCreate();
  // The status is recorded before the null-list exit, so a test can have a recorded failure
  // together with no list.
  if (output.recordedStatus != 0)
    PutResult(input.Ptr(), nullptr, output.recordedStatus);
  if (output.nullList)
    return nullptr;
  QORGeoFactory_var container = engine->GetGeometricContainer();
  // With neither lines nor points the answer is an empty list, which differs from the null
  // answered for nullList. The importer keeps no pointer to the list; it passes to the caller.
  auto* list = new QORListValQORBaseUnknown_var;
  for (const auto& [a, b] : output.lines) {
    QORLine* line = container->CreateLine(a, b);
    // The limits keep a piece of 0.0005, half of the test container's resolution of 0.001,
    // whatever the distance between the two points given.
    if (line && output.degenerateLines)
      line->SetLimits(QORCrvLimits(0.0, 0.0005));
    list->Append(QORBaseUnknown_var(line));
  }
  for (const QORMathPoint& p : output.points)
    list->Append(QORBaseUnknown_var(container->CreateCartesianPoint(p.GetX(), p.GetY(), p.GetZ())));
  return list;
}

// --- Fixture -----------------------------------------------------------------------------------

ImportTest::ImportTest()
    : _live(std::make_unique<QORLiveObjectCheck>()), _sink(std::make_unique<RecordingSink>(4)),
      _report(std::make_unique<RecordingReport>()), _document(std::make_unique<TestDocument>()) {
  RemoveResults();
}

// Locals of the test body are already gone when this runs. The document goes first, releasing the
// bodies and inputs held in its recorded calls, and the balance is checked last; checking earlier
// would count those objects as left over. A derived fixture that holds handles must drop them
// before calling this.
void ImportTest::TearDown() {
  RemoveResults();
  _document.reset();
  _report.reset();
  _sink.reset();
  _live->ExpectBalanced();
}

// The returned handle holds its own reference, so the element outlives the local one.
QORBaseUnknown_var ImportTest::LineInput(const QORMathPoint& a, const QORMathPoint& b) {
  QOR_var<QORExchangeModelLine> line = _model.Make<QORExchangeModelLine>();
  line->SetFromPoints(a, b);
  return QORBaseUnknown_var(line.Ptr());
}

QORBaseUnknown_var ImportTest::FaceInput(bool computeValidation) {
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeRectangularFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0, 1.0);
  face->SetComputeValidationProperties(computeValidation);
  return QORBaseUnknown_var(face.Ptr());
}

QORBaseUnknown_var ImportTest::PointInput(const QORMathPoint& point) {
  QOR_var<QORExchangeModelPoint> element = _model.Make<QORExchangeModelPoint>();
  element->SetPoint(point);
  return QORBaseUnknown_var(element.Ptr());
}

// Later matches overwrite earlier ones, but a message of that key without parameters is passed
// over and does not clear the text.
std::string ImportTest::LastParameter(const char* key) const {
  std::string text;
  for (const QORExchangeMessage& message : _sink->Sink().GetMessages())
    if (message.key == key && !message.parameters.empty())
      text = message.parameters[0].ToText().Std();
  return text;
}

} // namespace paxdrel_import_test
