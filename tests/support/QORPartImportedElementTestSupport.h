// Helpers of the importer tests: a document engine that records datum features, test importers of
// both creation roads, planar M2 faces, a recording report, a tessellation component and a fixture
// that installs them.
#pragma once

#include "QORComponent.h"
#include "QORDXM2Engine.h"
#include "QORDXM2Face.h"
#include "QORDXM2SurfaceImporter.h"
#include "QORDXMemoryManagement.h"
#include "QORDisplayAdvController.h"
#include "QORExchangeModel.h"
#include "QORGeoFactory.h"
#include "QORIExchangeInterface.h"
#include "QORLiveObjectCheck.h"
#include "QORMathPoint.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartImportedElement.h"
#include "QORPartInterface.h"
#include "QORReport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace paxdrel_import_test {

using paxdrel_test::RecordingSink;
using paxdrel_test::ScopedEnvironment;

/// Enters the importer base's TIE creators and the test classes' TIEs in the dictionary (once).
void RegisterImportTestClasses();

/// One datum-feature request the test document received.
struct DatumCall {
  bool m2Y7 = false;
  QORBaseUnknown_var body;
  QORBaseUnknown_var input;
  QORBaseUnknown* importer = nullptr;
  int type = -1;
  /// The cells handed with a colour of their own and their channels (red, green, blue, alpha).
  std::vector<std::pair<QORCell*, std::array<int, 4>>> colouredCells;
};

/// A document engine on a root container (HRXCreateRootContainer, resolution 0.001) that keeps
/// every datum-feature request. CreateDatumFeatureM2Y7 answers datumAnswer for a body and 0 for a
/// null body.
class QORImportTestDocument : public QORPartInterface {
  QOR_DECLARE_CLASS(QORImportTestDocument)
public:
  QORImportTestDocument();

  void CreateDatumFeature(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                          QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                          QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                          int datumType, QORBaseUnknown_var extra, int count,
                          QORListValQORBaseUnknown_var* elements) override;
  int CreateDatumFeatureM2Y7(QORBaseUnknown_var& body, QORBaseUnknown_var& input,
                             QORListPtrQORCell* cells, QORRawCollint* red, QORRawCollint* green,
                             QORRawCollint* blue, QORRawCollint* alpha, QORBaseUnknown* importer,
                             int datumType, QORBaseUnknown_var extra, int count,
                             QORListValQORBaseUnknown_var* elements) override;
  /// With answerFromFactoryTable, a new importer from the import factory table's row of
  /// interfaceId (as the VRAX document's dispatcher answers); otherwise the base's null handle.
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override;
  using QORPartInterface::CreateOutputElement;
  /// The last operation of the exchange document interface.
  HRESULT InterfaceReserved18(void*) { return E_NOTIMPL; }

  QORGeoFactory* Container() const { return _container.Ptr(); }
  void DropContainer() { _container = nullptr; }

  std::vector<DatumCall> calls;
  int datumAnswer = 1;
  /// Answers of CreateDatumFeatureM2Y7 for a body, in call order; datumAnswer once used up.
  std::vector<int> datumAnswers;
  bool answerFromFactoryTable = false;
};

/// The exchange document handle of a new test document, and the document behind it.
struct TestDocument {
  TestDocument();
  QORImportTestDocument* engine = nullptr;
  QORIExchangeInterface_var handle;
};

/// Installs a report for its lifetime.
class RecordingReport {
public:
  RecordingReport() : _previous(QORReport::SetStaticReport(&_report)) {}
  ~RecordingReport() { QORReport::SetStaticReport(_previous); }
  RecordingReport(const RecordingReport&) = delete;
  RecordingReport& operator=(const RecordingReport&) = delete;
  /// The statuses of the element entries (PutReport by property), in order.
  std::vector<int> Statuses() const;
  /// The values of the short validation-property entries (kind, value), in order.
  std::vector<std::pair<int, double>> GeometricValues() const;
  int KOEntries() const;
  QORReport& Report() { return _report; }

private:
  QORReport _report;
  QORReport* _previous;
};

/// Installs a memory watch or a display controller for its lifetime.
class ScopedMemoryWatch {
public:
  ScopedMemoryWatch() : _previous(QORDXMemoryManagement::SetDXMemoryManagement(&_watch)) {
    _watch.SetLowWaterMark(0);
  }
  ~ScopedMemoryWatch() { QORDXMemoryManagement::SetDXMemoryManagement(_previous); }
  QORDXMemoryManagement& Watch() { return _watch; }

private:
  QORDXMemoryManagement _watch;
  QORDXMemoryManagement* _previous;
};

class ScopedController {
public:
  ScopedController() : _previous(QORDisplayAdvController::SetCurrentController(&_controller)) {}
  ~ScopedController() {
    _controller.Reset();
    QORDisplayAdvController::SetCurrentController(_previous);
  }
  QORDisplayAdvController& Controller() { return _controller; }

private:
  QORDisplayAdvController _controller;
  QORDisplayAdvController* _previous;
};

/// Installs exchange options for its lifetime; with requested, GeometricPropertiesRequested
/// answers S_OK (validation properties asked), else E_FAIL.
class ScopedOptions {
public:
  explicit ScopedOptions(bool requested = true);
  ~ScopedOptions();
  ScopedOptions(const ScopedOptions&) = delete;
  ScopedOptions& operator=(const ScopedOptions&) = delete;
};

/// Records the component "TessServices" for its lifetime: the platform's faceted services, or,
/// with available false, a component that cannot be made. The component recorded before (the
/// platform's, once loaded) comes back afterwards.
class ScopedTessellation {
public:
  explicit ScopedTessellation(bool available = true);
  ~ScopedTessellation();
  ScopedTessellation(const ScopedTessellation&) = delete;
  ScopedTessellation& operator=(const ScopedTessellation&) = delete;

private:
  QORComponentFactory _previous;
};

/// Shapes of the planar M2 faces the test importers make, on z = 0.
enum class FaceKind {
  None,         ///< no M2 object
  Square,       ///< [0, 1] x [0, 1]
  Sliver,       ///< [0, 10] x [0, 0.05]: thinner than the confusion tolerance
  OpenLoop,     ///< the square without its closing edge
  CrossingHole, ///< [0, 4]^2 with a hole crossing its outer loop
  ManyEdges,    ///< [0, 10]^2 whose sides are each cut into ten collinear edges
};

/// A surface importer handing out one plane patch.
class QORTestPatchImporter : public QORDXM2SurfaceImporter {
public:
  explicit QORTestPatchImporter(QORSurface* patch) : _patch(patch) {}
  void CreateC2(QORListPtrQORSurface& surfaces, int& nbU, int& nbV) override;

private:
  QORSurface* _patch;
};

/// Makes a planar M2 face of kind on engine, its patch in container; the surface importers go to
/// keep (they must outlive the engine's transfers). Null for FaceKind::None.
QORDXM2Face* MakeM2Face(FaceKind kind, QORDXM2Engine* engine, QORGeoFactory* container,
                        unsigned int id, std::vector<std::unique_ptr<QORTestPatchImporter>>& keep);

/// An importer of the M2 road: its Create is CreateWithM2Y7; it makes an M2 face of the kind asked
/// (first attempt and alternative), records the hooks the road calls and can answer 2 from
/// ErrorHandling.
class QORTestM2Importer : public QORPartImportedElement {
public:
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override;
  QORMMMObject* CreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* engine) override;
  QORMMMObject* AlternateCreateM2Y7(QORBaseUnknown_var& input, QORPartInterface* engine) override;
  int ErrorHandling(int status, QORBaseUnknown_var& input, QORIExchangeInterface_var& document,
                    QORDXM2Engine* engine) override;
  void RetrieveGeometry(QORPartInterface* engine, QORBaseUnknown_var& input) override;
  void IntermediateCleaner() override;

  using QORPartImportedElement::AnalyseResultTrsfM2Y7;
  using QORPartImportedElement::PrintGeometricProperties;
  void ForceKO() { _IsKOForced = 1; }
  void NoValidationProperties() { _ReportProperties = 0; }
  void SetM2Object(QORMMMObject* object) { _M2Y7Object = object; }
  QORMMMObject* M2Object() const { return _M2Y7Object; }
  double Area() const { return _Area; }

  FaceKind first = FaceKind::Square;
  FaceKind alternate = FaceKind::None;
  /// ErrorHandling answers this when set (after the base behaviour), else the base's answer.
  int errorAnswer = 0;
  /// Raised by CreateM2Y7 instead of making an object (null: none).
  std::function<void()> raiseInCreate;
  std::vector<int> errorStatuses;
  int retrieveCalls = 0;
  int cleanerCalls = 0;
  int createCalls = 0;
  int alternateCalls = 0;
  std::vector<std::unique_ptr<QORTestPatchImporter>> patches;
};

/// What the container-road test importer makes.
struct ContainerOutput {
  /// Segments, each as a line with its limits.
  std::vector<std::pair<QORMathPoint, QORMathPoint>> lines;
  /// The lines are cut to a piece shorter than the container's resolution (degenerate).
  bool degenerateLines = false;
  /// Points made after the lines.
  std::vector<QORMathPoint> points;
  /// No list at all (the status to record first, when not 0).
  bool nullList = false;
  int recordedStatus = 0;
};

/// An importer of the container road (the base Create): CreateInBrastin makes output in the
/// container, or raises.
class QORTestContainerImporter : public QORPartImportedElement {
public:
  QORListValQORBaseUnknown_var* CreateInBrastin(QORBaseUnknown_var& input,
                                                QORPartInterface* engine) override;
  int IsFeaturable() override { return featurable; }

  using QORPartImportedElement::ComputeBoundingBox;
  using QORPartImportedElement::MeasureWire;

  ContainerOutput output;
  int featurable = 1;
  std::function<void()> raiseInCreate;
  int createCalls = 0;
};

/// A platform error whose class is a kind of QORPartError_UnusedEntity.
void RaiseUnusedEntity();
/// A plain platform error.
void RaisePlatformError();

/// The importer as the framework holds it: a QORIExchangeElement handle with the only reference.
template <class Importer>
QORIExchangeElement_var ElementHandle(Importer*& importer) {
  RegisterImportTestClasses();
  importer = new Importer;
  QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(importer));
  importer->Release();
  return handle;
}

/// A fixture with a message sink at level 4, a report, a test document and an exchange model;
/// every object-modeler object made in a test must be gone at its end.
class ImportTest : public ::testing::Test {
protected:
  ImportTest();
  /// Drops the document, report and sink, and checks that no object is left.
  void TearDown() override;

  /// An exchange element (a line element of the model, with a fresh identifier) as input.
  QORBaseUnknown_var LineInput(const QORMathPoint& a = QORMathPoint(0, 0, 0),
                               const QORMathPoint& b = QORMathPoint(10, 0, 0));
  /// A planar face element of the model as input, asking for validation properties on its
  /// geometry or not.
  QORBaseUnknown_var FaceInput(bool computeValidation = true);
  /// A point element of the model as input.
  QORBaseUnknown_var PointInput(const QORMathPoint& point = QORMathPoint(1, 2, 3));
  /// The keys of the keyed messages, in order.
  std::vector<std::string> Keys() const { return _sink->Keys(); }
  int Count(const char* key) const { return _sink->Count(key); }
  /// The parameter of the last message of key as text ("" when none was sent).
  std::string LastParameter(const char* key) const;
  void SetLevel(int level) { _sink->SetLevel(level); }

  std::unique_ptr<QORLiveObjectCheck> _live;
  std::unique_ptr<RecordingSink> _sink;
  std::unique_ptr<RecordingReport> _report;
  std::unique_ptr<TestDocument> _document;
  QORExchangeModel _model;
};

} // namespace paxdrel_import_test
