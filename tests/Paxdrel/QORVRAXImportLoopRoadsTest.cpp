// The roads of the VRAX document's import loop that real files take: a product structure, free
// bodies retried as bodies, an input without boundary representation, the merges of a group's
// bodies, importers raising errors of both kinds and a mapping that cannot be filled.
#include "QORPartImportedElementTestSupport.h"
#include "QORVRAXTestSupport.h"

#include "QORDXImportGeomOptions.h"
#include "QORDictionary.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeMapping.h"
#include "QORExchangeModelBody.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelProduct.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeResultTable.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeOutputDocument.h"
#include "QORMotorError.h"
#include "QORPartNames.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using namespace paxdrel_import_test;

// An input document that offers no representation at all.
class QORInputWithoutRepresentation : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORInputWithoutRepresentation)
public:
  HRESULT LoadInputFile(QORUnicodeString) { return S_OK; }
  // Fails without touching the handle it was given, which drives the import down the road that
  // answers E_FAIL and traces the missing representation.
  HRESULT GetRepresentation(const QORUnicodeString&, QORIExchangeRepresentation_var&) {
    return E_FAIL;
  }
  HRESULT GetFileName(QORUnicodeString& fileName) {
    fileName = name;
    return S_OK;
  }
  HRESULT InputDocumentReserved4() { return E_NOTIMPL; }
  HRESULT GetProductName(QORUnicodeString&) { return E_FAIL; }
  HRESULT InputDocumentReserved6() { return E_NOTIMPL; }
  HRESULT Close() { return S_OK; }
  HRESULT InputDocumentReserved8() { return E_NOTIMPL; }
  QORUnicodeString name;
};

QOR_IMPLEMENT_CLASS(QORInputWithoutRepresentation, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeInputDocument, QORInputWithoutRepresentation, QORClassTiePlain)

static void RegisterInputWithoutRepresentation() {
  // The static local runs the lambda on the first call only, so the dictionary entry is added once
  // however often a row asks for it.
  static const bool registered = [] {
    QORFillDictionary(QORInputWithoutRepresentation::MetaObject(),
                      QORIExchangeInputDocument::MetaObject(),
                      &CreateTIEQORIExchangeInputDocumentQORInputWithoutRepresentation, nullptr, 1);
    return true;
  }();
  (void)registered;
}

namespace {

/// What the scripted importer does with the element it is given.
enum class Act {
  Box,           ///< makes a unit box, hands it to the document as a datum feature, returns it
  RaiseError,    ///< records a result for its input, then raises a platform error
  RaiseOtherKind ///< records a result for its input, then raises an exception of another kind
};

// Calls of Create since the current row began. It is shared by all scripted importers, so the loop
// over the rows has to reset it.
int gCreates = 0;
// Where the next box starts along x. Unit boxes placed at 0, 2, 4 leave a gap of 1 between
// neighbours, so the bodies of one row never touch or overlap.
double gNextX = 0.0;

class QORScriptedImporter : public QORPartImportedElement {
public:
  explicit QORScriptedImporter(Act act) : _act(act) {}
  QORBaseUnknown_var Create(QORBaseUnknown_var& input,
                            QORIExchangeInterface_var& document) override {
    // Counted before the act is looked at, so a call that raises counts too: Box then
    // RaiseOtherKind gives 2.
    ++gCreates;
    if (_act != Act::Box) {
      // The result goes in before the error is raised, so the table holds something when the stack
      // unwinds; otherwise the later check that it is empty would prove nothing for these acts.
      PutResult(input.Ptr(), nullptr, QORPartStatus::kDegenerate);
      if (_act == Act::RaiseError)
        RaisePlatformError();
      throw std::runtime_error("not a platform error");
    }
    // The cast is unchecked: this importer works only with a document whose implementation is a
    // QORPartInterface.
    auto* engine = static_cast<QORPartInterface*>(document.GetImpl());
    QORBaseUnknown_var body(QORMakeBoxBody(engine->GetGeometricContainer().Ptr(), gNextX));
    gNextX += 2.0;
    // No cells and no colour lists are given. The body reaches the document both through this call
    // and as the return value, and the two merge rows rely on one or the other.
    engine->CreateDatumFeature(body, input, nullptr, nullptr, nullptr, nullptr, nullptr, this,
                               QORPartDatumType::kVolume, QORBaseUnknown_var(), 0, nullptr);
    return body;
  }

private:
  Act _act;
};

// The VRAX document whose vertices and points go to scripted importers, in the order of the acts
// (a Box once the acts are used up); it can refuse to fill the import mapping.
class QORScriptedVRAX : public QORVRAXInterface {
public:
  using QORVRAXInterface::CreateOutputElement;
  // Only vertices and points are scripted. A request for another interface, such as a body's, goes
  // to the real document and uses up no act.
  QORIExchangeElement_var CreateOutputElement(const _GUID& interfaceId) override {
    if (!(interfaceId == IID_QORIExchangeVertex) && !(interfaceId == IID_QORIExchangePoint))
      return QORVRAXInterface::CreateOutputElement(interfaceId);
    // One act is consumed per request, in request order. With {RaiseError} and three requests, the
    // first raises and the other two make boxes.
    const Act act = next < acts.size() ? acts[next++] : Act::Box;
    RegisterImportTestClasses();
    auto* importer = new QORScriptedImporter(act);
    // The handle takes its reference before Release gives up the one from new; the other way round
    // the importer would be destroyed before it is returned.
    QORIExchangeElement_var handle(static_cast<QORBaseUnknown*>(importer));
    importer->Release();
    return handle;
  }
  HRESULT InitializeMapping(QORExchangeMapping* mapping) override {
    return refuseMapping ? E_FAIL : QORVRAXInterface::InitializeMapping(mapping);
  }

  std::vector<Act> acts;
  std::size_t next = 0;
  bool refuseMapping = false;
};

/// How an import ended.
enum class Ending { Result, PlatformError, OtherError };

class QORVRAXImportLoopRoadsTest : public QORVRAXTest {
protected:
  // The options are a single shared instance that a row may have created, so they are removed here
  // to keep them out of later tests.
  void TearDown() override {
    QORDXImportGeomOptions::DeleteInstance();
    QORVRAXTest::TearDown();
  }

  /// A model body of count vertices.
  QOR_var<QORExchangeModelBody> BodyOfVertices(int count) {
    auto body = _model.Make<QORExchangeModelBody>();
    // The points only make the vertices differ: the scripted importer ignores them and places its
    // boxes by gNextX.
    for (int i = 0; i < count; ++i) {
      auto vertex = _model.Make<QORExchangeModelVertex>();
      vertex->SetPoint(QORMathPoint(i, 0, 0));
      body->AddVertex(vertex.Ptr());
    }
    return body;
  }
  QOR_var<QORExchangeModelInputDocument> NewInput(const char* name) {
    // Adopt takes over the reference that new created, so no Release follows here, unlike where a
    // handle is built from a raw pointer.
    auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
    input->SetFileName(_folder.File(name).c_str());
    return input;
  }

  QORExchangeModel _model;
};

} // namespace

// One row per road: the input and the script, then what the import answers, how many importers
// ran, and the bodies (and their volumes) the document lists afterwards. Whatever the ending,
// the group's mapping and results are gone.
TEST_F(QORVRAXImportLoopRoadsTest, Roads_OfTheImportLoop) {
  struct Row {
    const char* name;
    std::function<QORBaseUnknown_var()> input;
    std::vector<Act> acts;
    // Values of 0 or less mean the option is not asked for. With both at -1 the options instance
    // is not even created for the row.
    int multiLump = -1, multiShell = -1;
    bool refuseMapping = false;
    Ending ending = Ending::Result;
    HRESULT result = S_OK;
    int creates = 0;
    int bodies = 0;
    int volumes = 0;
    const char* trace = nullptr;
  };
  const Row rows[] = {
      {"a product structure reads the first product's document, not the outer one",
       [this] {
         // The vertex counts differ to tell the documents apart: one importer run means the inner
         // document was read, three would mean the outer one.
         auto outer = NewInput("assembly.stp");
         outer->AddBody(BodyOfVertices(3).Ptr());
         auto inner = NewInput("part.stp");
         inner->AddBody(BodyOfVertices(1).Ptr());
         auto product = QOR_var<QORExchangeModelProduct>::Adopt(new QORExchangeModelProduct);
         product->SetObject(inner.Ptr());
         outer->AddProduct(product.Ptr());
         return QORBaseUnknown_var(outer.Ptr());
       },
       {},
       -1,
       -1,
       false,
       Ending::Result,
       S_OK,
       1,
       1,
       1},
      {"free elements that fail are retried as bodies when they are bodies",
       [this] {
         // The point uses the only scripted act and raises; it is no body, so it is not tried
         // again. The body's two vertices then make boxes: 1 + 2 = 3 runs, 2 bodies.
         auto input = NewInput("free.igs");
         input->AddGeometricalElement(_model.Make<QORExchangeModelPoint>().Ptr());
         input->AddGeometricalElement(BodyOfVertices(2).Ptr());
         return QORBaseUnknown_var(input.Ptr());
       },
       {Act::RaiseError},
       -1,
       -1,
       false,
       Ending::Result,
       S_OK,
       3,
       2,
       2},
      {"an input without boundary representation",
       [this] {
         RegisterInputWithoutRepresentation();
         auto* input = new QORInputWithoutRepresentation;
         input->name = _folder.File("empty.igs").c_str();
         auto handle = QORBaseUnknown_var::Adopt(input);
         return handle;
       },
       {},
       -1,
       -1,
       false,
       Ending::Result,
       E_FAIL,
       0,
       0,
       0,
       "<E> ERROR : There isn't BoundaryRepresentation in input Document... \n"},
      {"multi-lump: the bodies a group's importers return become one body",
       [this] {
         // Two vertices make two boxes, merged into one listed body that still counts two volumes.
         auto input = NewInput("lumps.igs");
         input->AddBody(BodyOfVertices(2).Ptr());
         return QORBaseUnknown_var(input.Ptr());
       },
       {},
       1,
       -1,
       false,
       Ending::Result,
       S_OK,
       2,
       1,
       2},
      {"multi-shell: the bodies a group made as datum features become one body",
       [this] {
         auto input = NewInput("shells.igs");
         input->AddBody(BodyOfVertices(3).Ptr());
         return QORBaseUnknown_var(input.Ptr());
       },
       {},
       -1,
       1,
       false,
       Ending::Result,
       S_OK,
       3,
       1,
       3},
      {"multi-lump leaves the free elements' bodies apart",
       [this] {
         // Both merge options are on, yet the two boxes stay two bodies because they come from
         // free elements and not from a body's group.
         auto input = NewInput("points.igs");
         input->AddGeometricalElement(_model.Make<QORExchangeModelPoint>().Ptr());
         input->AddGeometricalElement(_model.Make<QORExchangeModelPoint>().Ptr());
         return QORBaseUnknown_var(input.Ptr());
       },
       {},
       1,
       1,
       false,
       Ending::Result,
       S_OK,
       2,
       2,
       2},
      {"a platform error fails its element only: the loop goes on",
       [this] {
         // The middle vertex raises and the third still runs, hence three runs but only two
         // bodies.
         auto input = NewInput("raise.igs");
         input->AddBody(BodyOfVertices(3).Ptr());
         return QORBaseUnknown_var(input.Ptr());
       },
       {Act::Box, Act::RaiseError, Act::Box},
       -1,
       -1,
       false,
       Ending::Result,
       S_OK,
       3,
       2,
       2,
       "<E> ERROR : End Element creation (not done) ... \n"},
      {"another exception leaves the loop and the import",
       [this] {
         // The second importer ends the import, so the third act is never used: two runs, and the
         // box made first stays listed. The S_OK of this row is not compared, as no result comes
         // back.
         auto input = NewInput("other.igs");
         input->AddBody(BodyOfVertices(3).Ptr());
         return QORBaseUnknown_var(input.Ptr());
       },
       {Act::Box, Act::RaiseOtherKind, Act::Box},
       -1,
       -1,
       false,
       Ending::OtherError,
       S_OK,
       2,
       1,
       1},
      {"a mapping that cannot be filled imports nothing of the group",
       [this] {
         // The refusal comes before any importer is asked to run, so both vertices are left out
         // and the counts stay at zero.
         auto input = NewInput("nomapping.igs");
         input->AddBody(BodyOfVertices(2).Ptr());
         return QORBaseUnknown_var(input.Ptr());
       },
       {},
       -1,
       -1,
       true,
       Ending::PlatformError,
       S_OK,
       0,
       0,
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Trace lines pile up over the rows; searching from this index keeps a message of an earlier
    // row from satisfying this one.
    const std::size_t firstLine = _traces.Lines().size();
    gCreates = 0;
    gNextX = 0.0;
    // Drops options left by the previous row, so that a row without merge options runs without
    // them.
    QORDXImportGeomOptions::DeleteInstance();
    if (row.multiLump > 0 || row.multiShell > 0) {
      QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
      options->SetProcessBodyMultiLump(row.multiLump);
      options->SetProcessBodyMultiShell(row.multiShell);
    }
    // The input is built only now, inside the row's own turn, and this handle keeps it alive
    // during the import.
    QORBaseUnknown_var input = row.input();
    QORIExchangeInputDocument_var inputDocument(input);
    ASSERT_TRUE(inputDocument);

    auto* document = new QORScriptedVRAX;
    QORIExchangeOutputDocument_var output(static_cast<QORBaseUnknown*>(document));
    // From here the output handle owns the document, and the raw pointer is good only as long as
    // that handle lives.
    document->Release();
    ASSERT_TRUE(output);
    document->acts = row.acts;
    document->refuseMapping = row.refuseMapping;
    Ending ending = Ending::Result;
    HRESULT result = S_OK;
    // The runtime_error handler has to stand before the catch-all, which would otherwise take that
    // exception and treat it as a platform error.
    try {
      result = output->Import(inputDocument.Ptr());
    } catch (const std::runtime_error&) {
      ending = Ending::OtherError;
    } catch (...) {
      ThrowSmartPtr<QORError> error = QORCatchPlatformError();
      ending = Ending::PlatformError;
      EXPECT_TRUE(error->IsAKindOf(QORMotorError::ClassName())) << error->IsA();
    }
    EXPECT_EQ(ending, row.ending);
    if (ending == Ending::Result) {
      EXPECT_EQ(result, row.result);
    }
    EXPECT_EQ(gCreates, row.creates) << "importers run";
    // Checked after exceptions as well as after normal returns, since the mapping and the result
    // table are global and would leak into the next import.
    EXPECT_EQ(StaticMapping(), nullptr) << "the group's mapping is cleared";
    EXPECT_EQ(QORExchangeResultTable::Get().Size(), 0) << "the group's results are cleared";
    if (row.trace) {
      bool traced = false;
      for (std::size_t i = firstLine; i < _traces.Lines().size(); ++i)
        traced = traced || (_traces.Lines()[i].level == 2 && _traces.Lines()[i].text == row.trace);
      EXPECT_TRUE(traced) << row.trace;
    }

    int bodies = 0, volumes = 0;
    // The list may be null when the import made nothing; both counts then stay at zero, as the
    // failing rows expect.
    if (QORListValQORBaseUnknown_var* elements = document->GetListOfElements())
      for (int i = 1; i <= elements->Size(); ++i) {
        // An element that is not a body gives an empty handle and is left out of the count.
        QORBody_var body((*elements)[i]);
        if (!body)
          continue;
        ++bodies;
        // Domains are numbered from 1, and each one of dimension 3 adds one volume: three merged
        // boxes count as 1 body and 3 volumes.
        for (int d = 1; d <= body->GetNumberOfDomains(); ++d)
          volumes += body->GetDomain(d)->GetDimension() == 3;
      }
    EXPECT_EQ(bodies, row.bodies) << "bodies listed";
    EXPECT_EQ(volumes, row.volumes) << "volumes in them";
    // Empties the document and the global tables even when an expectation failed, so that one
    // row's failure does not spoil the rows after it.
    document->Clean();
    RemoveResults();
    DeleteInstanceMapping();
  }
}
