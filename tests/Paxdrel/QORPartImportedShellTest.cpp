// The shell importer: an exchange shell sewn into one body through the VRAX output document, its
// reports, the identifiers it maps, the properties it stores, and the sense it gives each face.
#include "QORPartImportedElementTestSupport.h"
#include "QORVRAXTestSupport.h"

#include "QORBodyCounts.h"
#include "QORCloseOperator.h"
#include "QORDXApplicativeDataMapping.h"
#include "QORDXExchangeOptions.h"
#include "QORDXGvp.h"
#include "QORDXImportGeomOptions.h"
#include "QORDXM2Engine.h"
#include "QORDXStats.h"
#include "QORDXM2Shell.h"
#include "QORDXMemoryManagement.h"
#include "QORDomain.h"
#include "QORExchangeErr.h"
#include "QORExchangeModel.h"
#include "QORExchangeResultTable.h"
#include "QORExchangeModelBuilder.h"
#include "QORExchangeModelEdge.h"
#include "QORExchangeModelEdgeUse.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelLoop.h"
#include "QORExchangeModelPlane.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeModelShell.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeProperty.h"
#include "QORIExchangeShell.h"
#include "QORIHRXObject.h"
#include "QORMMMEdge.h"
#include "QORMMMFace.h"
#include "QORMMMShell.h"
#include "QORPartImportedFace.h"
#include "QORPartImportedShell.h"
#include "QORPartNames.h"
#include "QORReport.h"
#include "QORTopologyKernel.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <string>
#include <vector>

using namespace paxdrel_import_test;

/// The tests' view of the shell importer's private operations.
class QORPartImportedShellTestAccess {
public:
  static void SetFacesAdded(QORPartImportedShell& shell, int count) {
    shell._NbFacesAdded = count;
  }
};

namespace {

/// A new shell importer as the framework holds it.
QORPartImportedShell* NewShellImporter(QORIExchangeElement_var& handle) {
  auto* shell = new QORPartImportedShell;
  handle = QORIExchangeElement_var(static_cast<QORBaseUnknown*>(shell));
  shell->Release();
  return shell;
}

/// The report entries of one kind.
std::vector<QORReportEntry> EntriesOf(const QORReport& report, QORReportEntryKind kind) {
  std::vector<QORReportEntry> entries;
  for (const QORReportEntry& entry : report.GetEntries())
    if (entry.kind == kind)
      entries.push_back(entry);
  return entries;
}

/// (type text, status, count) of the type entries, in order.
struct TypeEntry {
  std::string type;
  int status;
  int count;
  bool operator==(const TypeEntry& other) const {
    return type == other.type && status == other.status && count == other.count;
  }
};
void PrintTo(const TypeEntry& entry, std::ostream* out) {
  *out << "(" << entry.type << ", " << entry.status << ", " << entry.count << ")";
}
std::vector<TypeEntry> TypeEntries(const QORReport& report) {
  std::vector<TypeEntry> entries;
  for (const QORReportEntry& entry : EntriesOf(report, QORReportEntryKind::TypeStatus))
    entries.push_back({entry.text.ConvertToChar(), entry.status, entry.count});
  return entries;
}

/// Whether a and b are handles of the same object (an object and its interface TIEs alike).
bool SameObject(QORBaseUnknown* a, QORBaseUnknown* b) {
  return a && b && a->GetImpl() == b->GetImpl();
}

/// The statuses reported for element, in order.
std::vector<int> StatusesOf(const QORReport& report, QORBaseUnknown* element) {
  std::vector<int> statuses;
  for (const QORReportEntry& entry : EntriesOf(report, QORReportEntryKind::ElementStatus))
    if (SameObject(entry.property.Ptr(), element))
      statuses.push_back(entry.status);
  return statuses;
}

int CountPrefix(const std::vector<std::string>& texts, const std::string& prefix) {
  int count = 0;
  for (const std::string& text : texts)
    count += text.rfind(prefix, 0) == 0;
  return count;
}

/// Area and volume of a body's kernel shape.
double AreaOf(const QORBody* body) {
  GProp_GProps props;
  BRepGProp::SurfaceProperties(QORKernelOf(body)->shape, props);
  return props.Mass();
}
bool IsValid(const QORBody* body) {
  return BRepCheck_Analyzer(QORKernelOf(body)->shape).IsValid() == Standard_True;
}
double VolumeOf(const QORBody* body) {
  GProp_GProps props;
  BRepGProp::VolumeProperties(QORKernelOf(body)->shape, props);
  return props.Mass();
}

/// The HRX identifiers of the cells of dimension of body.
std::set<int> TagsOf(QORBody* body, int dimension) {
  QORListPtrQORCell cells;
  body->GetCells(dimension, cells);
  std::set<int> tags;
  for (int i = 1; i <= cells.Size(); ++i)
    tags.insert(static_cast<int>(cells[i]->GetPersistentTag()));
  return tags;
}

/// The HRX identifiers the applicative-data mapping holds for input identifier id.
std::vector<int> MappedIds(int id) {
  QORRawCollint* first = nullptr;
  QORRawCollint* second = nullptr;
  std::vector<int> ids;
  if (QORDXApplicativeDataMapping::GetInstance()->LocateInputID(id, first, second) > 0 && first)
    for (int i = 1; i <= first->Size(); ++i)
      ids.push_back((*first)[i]);
  delete first;
  delete second;
  return ids;
}

/// A statistics object installed for the life of a test.
class ScopedStats {
public:
  ScopedStats() { QORDXStats::SetCurrent(&_stats); }
  ~ScopedStats() { QORDXStats::SetCurrent(nullptr); }
  ScopedStats(const ScopedStats&) = delete;
  ScopedStats& operator=(const ScopedStats&) = delete;
  /// Whether counter id received value.
  bool Counted(int id, double value) const {
    QORDXStatsCounter counter;
    if (_stats.GetCounter(id, counter) != S_OK)
      return false;
    for (double received : counter.values)
      if (received == value)
        return true;
    return false;
  }

private:
  QORDXStats _stats;
};

/// The applicative-data mapping for the life of a test, its table not complete.
class ScopedMapping {
public:
  ScopedMapping() { QORDXApplicativeDataMapping::CreateInstance()->SetCompleteTable(false); }
  ~ScopedMapping() { QORDXApplicativeDataMapping::DeleteInstance(); }
  ScopedMapping(const ScopedMapping&) = delete;
  ScopedMapping& operator=(const ScopedMapping&) = delete;
};

/// A shell import through the VRAX output document, with the recording sink and report of
/// ImportTest.
class QORPartImportedShellTest : public ImportTest {
protected:
  /// A fresh VRAX output document writing into the test's folder under base.
  QORVRAXHandle Output(const std::string& base) {
    QORVRAXHandle document = QORMakeVRAXDocument();
    EXPECT_EQ(document->Initialize(), S_OK);
    EXPECT_EQ(document.document->InitializeAsOutput(QORUnicodeString(_folder.File(base))), S_OK);
    return document;
  }
  /// The bodies listed by document, as datum features.
  static std::vector<QORBody*> Bodies(QORVRAXHandle& document) {
    std::vector<QORBody*> bodies;
    if (QORListValQORBaseUnknown_var* elements = document->GetListOfElements())
      for (int i = 1; i <= elements->Size(); ++i)
        if (QORBody_var body{(*elements)[i]})
          bodies.push_back(body.Ptr());
    return bodies;
  }
  /// Closes document (writing base.VRAX) and reads the file back: the tags of the bodies read
  /// must be those of written.
  void ExpectReadBack(QORVRAXHandle& document, const std::string& base,
                      const std::vector<QORBody*>& written) {
    std::set<QORULONG32> tags;
    for (QORBody* body : written)
      tags.insert(body->GetPersistentTag());
    EXPECT_EQ(document.document->Close(), S_OK);
    const std::string file = _folder.File(base + ".VRAX");
    QORVRAXHandle reader = QORMakeVRAXDocument();
    ASSERT_EQ(QORIExchangeInputDocument_var(reader.Impl())->LoadInputFile(file.c_str()), S_OK);
    QORGeoFactory_var container = reader->GetGeometricContainer();
    ASSERT_TRUE(container);
    std::set<QORULONG32> loaded;
    for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
      if (QORBody_var body{static_cast<QORBaseUnknown*>(root)})
        loaded.insert(body->GetPersistentTag());
    EXPECT_EQ(loaded, tags);
    EXPECT_EQ(reader.document->Close(), S_OK);
  }

  QORTempFolder _folder;
};

void SetTypeText(QORExchangeModelShell* shell, const char* type) {
  for (int i = 1; i <= shell->FaceCount(); ++i)
    shell->Face(i)->SetTypeText(QORUnicodeString(type));
}

} // namespace

// --- End to end ---------------------------------------------------------------------------------

// The unit cube on the default road (each face's own 3D road): one closed shell body of datum
// type 2, reported created with its six faces, every input face and edge mapped to the modeler
// face or edge it became and its property stored under it.
TEST_F(QORPartImportedShellTest, Cube_DefaultRoad_ClosedShellBodyReportsAndIdentifiers) {
  SetLevel(4);
  ScopedMapping mapping;
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  SetTypeText(cube.Ptr(), "T1");
  QORBaseUnknown_var input(cube.Ptr());

  QORVRAXHandle document = Output("cube");
  QORIExchangeElement_var handle = document->CreateOutputElement(QORIExchangeShell::ClassId());
  ASSERT_TRUE(handle) << "the dispatcher makes the shell importer";
  auto* importer = dynamic_cast<QORPartImportedShell*>(handle.GetImpl());
  ASSERT_NE(importer, nullptr);
  EXPECT_FALSE(importer->Create(input, document.document));

  // Body and datum feature.
  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  QORBody* body = bodies[0];
  ExpectBody(body, {1, 6, 12, 8});
  EXPECT_TRUE(IsValid(body));
  EXPECT_NEAR(AreaOf(body), 6.0, 1e-9);
  ASSERT_EQ(body->GetNumberOfDomains(), 1);
  EXPECT_TRUE(body->GetDomain(1)->IsClosed()) << "a closed shell, datum type 2";
  {
    QORGeoFactory_var container = document->GetGeometricContainer();
    QORCloseOperator* close = QORCreateCloseOperator(container.Ptr(), nullptr, body);
    ASSERT_NE(close, nullptr);
    ASSERT_EQ(close->Run(), QORRunOk);
    QORBody* solid = close->GetResult();
    EXPECT_NEAR(VolumeOf(solid), 1.0, 1e-9) << "every face points outwards";
    close->Remove();
    container->Remove(solid);
  }

  // Report.
  EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{1});
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 1);
  EXPECT_EQ(TypeEntries(_report->Report()), (std::vector<TypeEntry>{{"T1", 1, 6}}));
  EXPECT_EQ(Count("QORPartImportedElement.Error.Create"), 0);
  EXPECT_EQ(importer->GetNbFacesAdded(), 6);

  // Identifier lists.
  const std::set<int> faceTags = TagsOf(body, 2);
  const std::set<int> edgeTags = TagsOf(body, 1);
  std::set<int> mappedFaces, mappedEdges, edgeIds;
  for (int i = 1; i <= cube->FaceCount(); ++i) {
    QORExchangeModelFace* face = cube->Face(i);
    const std::vector<int> ids = MappedIds(face->Id());
    ASSERT_EQ(ids.size(), 1u) << "face " << face->Id();
    EXPECT_TRUE(faceTags.count(ids[0])) << "face " << face->Id();
    mappedFaces.insert(ids[0]);
    QORIExchangeProperty_var stored;
    document->GetPropertyFromHRXID(static_cast<unsigned int>(ids[0]), stored);
    EXPECT_TRUE(SameObject(stored.Ptr(), face)) << "face " << face->Id();
    QORExchangeModelLoop* loop = face->Loop(1);
    for (int u = 1; u <= loop->Count(); ++u)
      edgeIds.insert(loop->Use(u)->Edge()->Id());
  }
  EXPECT_EQ(mappedFaces, faceTags) << "six faces, six modeler faces";
  ASSERT_EQ(edgeIds.size(), 12u);
  for (int id : edgeIds) {
    const std::vector<int> ids = MappedIds(id);
    ASSERT_EQ(ids.size(), 1u) << "edge " << id;
    EXPECT_TRUE(edgeTags.count(ids[0])) << "edge " << id;
    mappedEdges.insert(ids[0]);
    QORIExchangeProperty_var stored;
    document->GetPropertyFromHRXID(static_cast<unsigned int>(ids[0]), stored);
    ASSERT_TRUE(stored) << "edge " << id;
    int storedId = 0;
    EXPECT_EQ(stored->GetId(&storedId), S_OK);
    EXPECT_EQ(storedId, id) << "the edge's own property";
  }
  EXPECT_EQ(mappedEdges, edgeTags) << "twelve edges, twelve modeler edges";
  EXPECT_EQ(CountPrefix(_sink->Texts(), "[7920]  -- Output HRX face #"), 6);

  // Each face importer knows its four edges in loop order.
  QORPartImportedFace** faces = nullptr;
  ASSERT_EQ(importer->EnumFaces(faces), 6);
  for (int i = 0; i < 6; ++i) {
    int* ids = nullptr;
    ASSERT_EQ(faces[i]->GetEdgesIds(ids), 4);
    QORExchangeModelLoop* loop = cube->Face(i + 1)->Loop(1);
    for (int u = 1; u <= 4; ++u)
      EXPECT_EQ(ids[u - 1], loop->Use(u)->Edge()->Id()) << "face " << i + 1 << " use " << u;
    std::free(ids);
  }

  ExpectReadBack(document, "cube", bodies);
}

// A cube whose third face has no surface: that face fails alone, the other five sew into an open
// shell that the closed shell asked for is not, and the shell is reported partial.
TEST_F(QORPartImportedShellTest, CubeWithoutAFaceSurface_OpenShellOfFiveReportedPartial) {
  ScopedMapping mapping;
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  SetTypeText(cube.Ptr(), "T1");
  QORExchangeModelFace* third = cube->Face(3);
  third->SetSurface(nullptr);
  QORBaseUnknown_var input(cube.Ptr());
  ScopedStats stats;

  QORVRAXHandle document = Output("cube5");
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = NewShellImporter(handle);
  importer->Create(input, document.document);

  EXPECT_EQ(Count("QORPartImportedFace.Error.FaceSurf"), 1);
  EXPECT_EQ(Count("QORPartImported.Error.EntityDegener"), 1);
  EXPECT_EQ(StatusesOf(_report->Report(), static_cast<QORBaseUnknown*>(third)),
            std::vector<int>{0});
  EXPECT_TRUE(stats.Counted(19, third->Id()));

  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  ExpectBody(bodies[0], {1, 5, 12, 8});
  EXPECT_NEAR(AreaOf(bodies[0]), 5.0, 1e-9);
  const std::vector<std::string> keys = Keys();
  auto at = [&](const char* key) {
    for (std::size_t i = 0; i < keys.size(); ++i)
      if (keys[i] == key)
        return static_cast<int>(i);
    return -1;
  };
  ASSERT_GE(at("QORPartImportedShell.Warning.ClosedNotClosed"), 0);
  EXPECT_LT(at("QORPartImportedShell.Warning.ClosedNotClosed"),
            at("QORPartImportedShell.Warning.CreateM2Y7"));
  EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{2})
      << "six faces asked for, five sewn";
  EXPECT_EQ(TypeEntries(_report->Report()), (std::vector<TypeEntry>{{"T1", 1, 5}}));

  int mappedFaces = 0;
  std::set<int> edgeIds;
  for (int i = 1; i <= 6; ++i) {
    mappedFaces += MappedIds(cube->Face(i)->Id()).size() == 1;
    QORExchangeModelLoop* loop = cube->Face(i)->Loop(1);
    for (int u = 1; u <= loop->Count(); ++u)
      edgeIds.insert(loop->Use(u)->Edge()->Id());
  }
  EXPECT_EQ(mappedFaces, 5);
  int mappedEdges = 0;
  for (int id : edgeIds)
    mappedEdges += MappedIds(id).size() == 1;
  EXPECT_EQ(mappedEdges, 12) << "the missing face's edges all bound the other five";

  ExpectReadBack(document, "cube5", bodies);
}

// --- Sense of each face in the M2 shell ------------------------------------------------------------

TEST_F(QORPartImportedShellTest, FaceSense_FollowsVolumeShellReversalAndOrientation) {
  struct Row {
    bool volumeShell;
    bool reversed;
    int orientation;
    int sense;
  };
  const Row rows[] = {
      {false, false, 1, 1},  {false, true, 1, -1}, {false, false, -1, -1},
      {false, true, -1, 1},  {true, false, 1, -1}, {true, true, -1, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "volume " << row.volumeShell << " reversed "
                                      << row.reversed << " orientation " << row.orientation);
    QORExchangeModel model;
    QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeRectangularFace(
        model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0, 1.0);
    QOR_var<QORExchangeModelShell> shell = model.Make<QORExchangeModelShell>();
    ASSERT_TRUE(face && shell);
    ASSERT_TRUE(shell->AddFace(face.Ptr(), row.orientation));
    shell->SetReversed(row.reversed);
    QORBaseUnknown_var input(shell.Ptr());

    QORVRAXHandle document = Output("sense");
    document->NewDXM2Engine();
    QORIExchangeElement_var handle;
    QORPartImportedShell* importer = NewShellImporter(handle);
    if (row.volumeShell)
      importer->SetIsAVolumeShell();
    auto* m2Shell = dynamic_cast<QORMMMShell*>(importer->CreateM2Y7(input, document.Impl()));
    ASSERT_NE(m2Shell, nullptr);
    ASSERT_EQ(m2Shell->GetNumberOfFaces(), 1);
    int sense = 0;
    EXPECT_NE(m2Shell->GetFace(1, &sense), nullptr);
    EXPECT_EQ(sense, row.sense);
    EXPECT_EQ(importer->GetNbFacesAdded(), 1);
    document->DeleteEngine();
  }
}

// The cube's M2 shell: every face with sense +1, and its twelve M2 edges found by the exchange
// edges' identifiers, each holding the M2 p-curves of its two faces.
TEST_F(QORPartImportedShellTest, CubeM2Shell_SixFacesAndTwelveSharedEdges) {
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  QORBaseUnknown_var input(cube.Ptr());
  QORVRAXHandle document = Output("m2");
  document->NewDXM2Engine();
  QORDXM2Engine* engine = document->GetDXM2Engine();
  ASSERT_NE(engine, nullptr);
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = NewShellImporter(handle);
  auto* m2Shell = dynamic_cast<QORMMMShell*>(importer->CreateM2Y7(input, document.Impl()));
  ASSERT_NE(m2Shell, nullptr);
  ASSERT_EQ(m2Shell->GetNumberOfFaces(), 6);
  for (int i = 1; i <= 6; ++i) {
    int sense = 0;
    m2Shell->GetFace(i, &sense);
    EXPECT_EQ(sense, 1) << "face " << i;
  }
  std::set<int> edgeIds;
  for (int i = 1; i <= 6; ++i) {
    QORExchangeModelLoop* loop = cube->Face(i)->Loop(1);
    for (int u = 1; u <= loop->Count(); ++u)
      edgeIds.insert(loop->Use(u)->Edge()->Id());
  }
  ASSERT_EQ(edgeIds.size(), 12u);
  for (int id : edgeIds) {
    auto* edge = dynamic_cast<QORMMMEdge*>(engine->Find(static_cast<unsigned int>(id)));
    ASSERT_NE(edge, nullptr) << "edge " << id;
    EXPECT_EQ(edge->GetNumberOfPCurves(), 2) << "edge " << id;
  }
  document->DeleteEngine();
}

// --- Face reports ----------------------------------------------------------------------------------

TEST_F(QORPartImportedShellTest, UpdateReportFaces_CountsCreatedThinAndLostFaces) {
  struct Row {
    const char* name;
    int mode;
    int thin;
    int failed;
    std::vector<TypeEntry> entries;
    const char* thinKey;
  };
  const Row rows[] = {
      {"thin 2, failed 1", 0, 2, 1, {{"T1", 1, 7}, {"T1", 6, 2}},
       "QORPartImportedShell.Warning.ThinFaces"},
      {"thin 1", 0, 1, 0, {{"T1", 1, 9}, {"T1", 6, 1}}, "QORPartImportedShell.Warning.ThinFace"},
      {"datum feature failed", 1, 0, 1, {{"T1", 0, 9}}, nullptr},
      {"more thin and failed than added", 0, 8, 5, {{"T1", 6, 8}},
       "QORPartImportedShell.Warning.ThinFaces"},
      {"skipped", 2, 2, 1, {}, nullptr},
  };
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  SetTypeText(cube.Ptr(), "T1");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    _report->Report().Clear();
    _sink->Clear();
    QORIExchangeElement_var handle;
    QORPartImportedShell* importer = NewShellImporter(handle);
    QORPartImportedShellTestAccess::SetFacesAdded(*importer, 10);
    QORListValQORBaseUnknown_var inputs;
    inputs.Append(QORBaseUnknown_var(cube.Ptr()));
    QORListPtrQORBody bodies;
    QORListPtrQORBaseUnknown faceImporters;
    importer->UpdateReportFaces(row.mode, row.thin, row.failed, inputs, bodies, faceImporters);
    EXPECT_EQ(TypeEntries(_report->Report()), row.entries);
    EXPECT_EQ(Count("QORPartImportedShell.Warning.ThinFaces") +
                  Count("QORPartImportedShell.Warning.ThinFace"),
              row.thinKey ? 1 : 0);
    if (row.thinKey) {
      EXPECT_EQ(Count(row.thinKey), 1);
    }
    QORPartImportedShellTestAccess::SetFacesAdded(*importer, 0);
  }
}

// --- Other cases -------------------------------------------------------------------------------------

// A shell reported with -2 is entered with 0, and counted as not created.
TEST_F(QORPartImportedShellTest, UpdateReport_MinusTwoIsEnteredAsZero) {
  QOR_var<QORExchangeModelShell> shell = _model.Make<QORExchangeModelShell>();
  QORBaseUnknown_var input(shell.Ptr());
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = NewShellImporter(handle);
  importer->UpdateReport(-2, input);
  EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{0});
  EXPECT_EQ(Count("QORPartImportedElement.Error.Create"), 1);
}

// Channels round half up to 0..255; a channel that is not a colour value is refused.
TEST(QORPartImportedShellChannelTest, ChannelToInteger_RoundsHalfUpAndRefusesNonColours) {
  struct Row {
    double value;
    bool taken;
    int channel;
  };
  const Row rows[] = {{0.5, true, 128},
                      {1.0, true, 255},
                      {0.998, true, 254},
                      {0.0, true, 0},
                      {std::numeric_limits<double>::quiet_NaN(), false, -1},
                      {std::numeric_limits<double>::infinity(), false, -1},
                      {-0.01, false, -1},
                      {1.2, false, -1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.value);
    int channel = -1;
    EXPECT_EQ(QORPartImportedShell::ChannelToInteger(row.value, channel), row.taken);
    EXPECT_EQ(channel, row.channel);
  }
}

// A face that became two cells (a full-turn cylinder face, split by the engine's default mode)
// draws SplitFace with 2 and has its property stored under both cells' identifiers.
TEST_F(QORPartImportedShellTest, CylinderFace_SplitInTwoCellsStoresItsPropertyUnderBoth) {
  ScopedMapping mapping;
  QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeCylinderFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0, 2.0);
  QOR_var<QORExchangeModelShell> shell = _model.Make<QORExchangeModelShell>();
  ASSERT_TRUE(face && shell && shell->AddFace(face.Ptr()));
  QORBaseUnknown_var input(shell.Ptr());

  QORVRAXHandle document = Output("cylinder");
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = NewShellImporter(handle);
  importer->Create(input, document.document);

  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  EXPECT_NEAR(AreaOf(bodies[0]), 2.0 * M_PI * 2.0, 0.006);
  EXPECT_TRUE(IsValid(bodies[0]));
  EXPECT_EQ(Count("QORPartImportedShell.Warning.SplitFace"), 1);
  EXPECT_EQ(_sink->LastInteger("QORPartImportedShell.Warning.SplitFace").value_or(0), 2);
  const std::vector<int> ids = MappedIds(face->Id());
  ASSERT_EQ(ids.size(), 2u) << "the face is mapped to both cells";
  for (int id : ids) {
    QORIExchangeProperty_var stored;
    document->GetPropertyFromHRXID(static_cast<unsigned int>(id), stored);
    EXPECT_TRUE(SameObject(stored.Ptr(), face.Ptr()));
  }
  EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{1});
  ExpectReadBack(document, "cylinder", bodies);
}

// The same face on the p-curve road (the real cylinder and p-line importers): the seam's second
// use finds the shared M2 edge and adds its p-curve. The engine's default split-surface mode makes
// two cells of it; with that mode off it stays one face on its seam.
TEST_F(QORPartImportedShellTest, CylinderFace_PCurveRoad_WithAndWithoutSplitSurfaceMode) {
  struct Row {
    const char* name;
    bool split;
    QORBodyCounts counts;
  };
  const Row rows[] = {{"split-surface mode", true, {1, 2, 6, 4}},
                      {"split-surface mode off", false, {1, 1, 3, 2}}};
  SetLevel(4);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    _sink->Clear();
    QORExchangeModel model;
    QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeCylinderFace(
        model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0, 2.0);
    QOR_var<QORExchangeModelShell> shell = model.Make<QORExchangeModelShell>();
    ASSERT_TRUE(face && shell && shell->AddFace(face.Ptr()));
    QORBaseUnknown_var input(shell.Ptr());
    QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
    options->SetModeImportPCurves(1);
    if (!row.split)
      options->SetSplitSurfaceMode(0);

    QORVRAXHandle document = Output(row.split ? "split" : "whole");
    QORIExchangeElement_var handle;
    QORPartImportedShell* importer = NewShellImporter(handle);
    importer->Create(input, document.document);
    QORDXImportGeomOptions::DeleteInstance();

    const std::vector<QORBody*> bodies = Bodies(document);
    ASSERT_EQ(bodies.size(), 1u);
    ExpectBody(bodies[0], row.counts);
    EXPECT_TRUE(IsValid(bodies[0]));
    EXPECT_NEAR(AreaOf(bodies[0]), 2.0 * M_PI * 2.0, 0.006);
    EXPECT_GE(CountPrefix(_sink->Texts(), "[7914]"), 1) << "the seam's M2 edge is shared";
    EXPECT_EQ(Count("QORPartImportedShell.Warning.SplitFace"), row.split ? 1 : 0);
    EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{1});
  }
}

// The sender's smooth points on the cube's face z = 0, checked in full validation mode (tolerance
// 0.125): the point on the face passes, the one 0.25 below it draws the six-parameter warning;
// each point's distance is recorded and the statistics count the face's points.
TEST_F(QORPartImportedShellTest, Cube_SmoothPointsCheckedAgainstTheFaces) {
  ScopedStats stats;
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  QORExchangeModelFace* bottom = cube->Face(5);
  ASSERT_NE(bottom, nullptr);
  bottom->AddSmoothPoint(7, QORMathPoint(0.5, 0.5, 0));
  bottom->AddSmoothPoint(8, QORMathPoint(0.5, 0.5, -0.25));
  QORBaseUnknown_var input(cube.Ptr());
  auto* options = new QORDXExchangeOptions;
  options->SetGeometricPropertiesRequested(3);
  options->SetToleranceForGVP(0, 0, 0, 0.125);
  QORDXSetOptions(options);
  options->Release();
  QORDXGvp::ResetLastGeometricProperties();

  QORVRAXHandle document = Output("points");
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = NewShellImporter(handle);
  importer->Create(input, document.document);
  QORDXSetOptions(nullptr);

  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  ExpectBody(bodies[0], {1, 6, 12, 8});
  EXPECT_TRUE(stats.Counted(22, 2.0)) << "the face's two smooth points";
  const std::string key = "QORPartImportedShell.Warning.CloudOfPointDeviation";
  std::vector<QORExchangeMessage> warnings;
  for (const QORExchangeMessage& message : _sink->Sink().GetMessages())
    if (std::string(message.key.ConvertToChar()) == key)
      warnings.push_back(message);
  ASSERT_EQ(warnings.size(), 1u) << "only the point below the face";
  std::vector<std::string> parameters;
  for (const QORExchangeMessageParameter& parameter : warnings[0].parameters)
    parameters.push_back(parameter.ToText().ConvertToChar());
  EXPECT_EQ(parameters, (std::vector<std::string>{std::to_string(bottom->Id()), "8", "0.5", "0.5",
                                                  "-0.25", "0.25"}));
  QORUnicodeString label;
  double distance = -1.0;
  ASSERT_EQ(QORDXGvp::GetLastMaxError(3, label, distance), S_OK);
  EXPECT_EQ(std::string(label.ConvertToChar()), "#8");
  EXPECT_NEAR(distance, 0.25, 1e-9);
}

// A face with its own colour gives its cells' channels rounded half up to 0..255; every cell's
// property is stored, the uncoloured faces' too.
TEST_F(QORPartImportedShellTest, FacesProperties_CellsOfColouredFacesWithTheirChannels) {
  QOR_var<QORExchangeModelShell> cube =
      QORExchangeModelBuilder::MakeCubeShell(_model, QORMathPoint(0, 0, 0), 1.0);
  ASSERT_TRUE(cube);
  ASSERT_TRUE(cube->Face(1)->SetColor(0.5, 1.0, 0.998));
  QORBaseUnknown_var input(cube.Ptr());
  auto* options = new QORDXExchangeOptions;
  options->SetImportColorsLayers(S_OK);
  QORDXSetOptions(options);
  options->Release();
  QORVRAXHandle document = Output("colours");
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = NewShellImporter(handle);
  importer->Create(input, document.document);
  ASSERT_EQ(Bodies(document).size(), 1u);

  QORListPtrQORCell* cells = nullptr;
  QORRawCollint *red = nullptr, *green = nullptr, *blue = nullptr, *alpha = nullptr;
  QORListValQORBaseUnknown_var* faceCells = nullptr;
  int count = 0;
  importer->GetFacesProperties(document.Impl(), cells, red, green, blue, alpha, faceCells, count);
  ASSERT_TRUE(cells && red && green && blue && alpha);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(faceCells, nullptr) << "no simplify mode";
  ASSERT_EQ(cells->Size(), 1) << "only the coloured face's cell";
  EXPECT_EQ((*red)[1], 128);
  EXPECT_EQ((*green)[1], 255);
  EXPECT_EQ((*blue)[1], 254);
  EXPECT_EQ((*alpha)[1], 255);
  QORIExchangeProperty_var stored;
  document->GetPropertyFromHRXID((*cells)[1]->GetPersistentTag(), stored);
  EXPECT_TRUE(SameObject(stored.Ptr(), cube->Face(1)));
  importer->CleanProperties(cells, red, green, blue, alpha, faceCells);
  EXPECT_EQ(cells, nullptr);
  QORDXSetOptions(nullptr);
}

namespace {

/// A memory watch that refuses the requests of one block count.
class RefusingWatch : public QORDXMemoryManagement {
public:
  explicit RefusingWatch(long long refused) : _refused(refused) {
    _previous = SetDXMemoryManagement(this);
    SetLowWaterMark(0);
  }
  ~RefusingWatch() override { SetDXMemoryManagement(_previous); }
  int AllocationPossible(long long count, long long size) override {
    return count == _refused ? 0 : QORDXMemoryManagement::AllocationPossible(count, size);
  }

private:
  long long _refused;
  QORDXMemoryManagement* _previous = nullptr;
};

} // namespace

// Shells that give no body: every face failed (no M2 shell), or the memory watch refused the shell
// before its M2 shell or before its transfer. None makes a datum feature.
TEST_F(QORPartImportedShellTest, ShellsWithoutBody_StatusAndMessages) {
  struct Row {
    const char* name;
    bool surfaceless;
    long long refused;
    int status;
    int createErrors;
  };
  const Row rows[] = {
      {"the only face has no surface", true, 0, 2, 1},
      {"memory refused before the M2 shell", false, 20, -1, 1},
      {"memory refused before the transfer", false, 40, -1, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    _sink->Clear();
    _report->Report().Clear();
    QORExchangeModel model;
    QOR_var<QORExchangeModelFace> face = QORExchangeModelBuilder::MakeRectangularFace(
        model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0, 1.0);
    QOR_var<QORExchangeModelShell> shell = model.Make<QORExchangeModelShell>();
    ASSERT_TRUE(face && shell && shell->AddFace(face.Ptr()));
    if (row.surfaceless)
      face->SetSurface(nullptr);
    QORBaseUnknown_var input(shell.Ptr());
    RefusingWatch watch(row.refused);
    QORVRAXHandle document = Output("none");
    QORIExchangeElement_var handle;
    QORPartImportedShell* importer = NewShellImporter(handle);
    importer->Create(input, document.document);
    EXPECT_TRUE(Bodies(document).empty());
    EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{row.status});
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), row.status) << "the result table says it too";
    EXPECT_EQ(Count("QORPartImportedElement.Error.Create"), row.createErrors);
    EXPECT_EQ(importer->GetNbFacesAdded(), row.refused == 20 ? 0 : row.surfaceless ? 0 : 1);
  }
}

// A shell of a unit square and a square whose edges are all tiny: the tiny face is thin and
// reported 2 without KO geometry, and the square alone is the body of the open shell.
TEST_F(QORPartImportedShellTest, ThinFace_ReportedTwoWithoutKOGeometry) {
  QOR_var<QORExchangeModelFace> square = QORExchangeModelBuilder::MakeRectangularFace(
      _model, QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0, 1.0);
  QOR_var<QORExchangeModelFace> tiny = QORExchangeModelBuilder::MakeRectangularFace(
      _model, QORMathPoint(5, 5, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 0.0008,
      0.0008);
  QOR_var<QORExchangeModelShell> shell = _model.Make<QORExchangeModelShell>();
  ASSERT_TRUE(square && tiny && shell && shell->AddFace(square.Ptr()) &&
              shell->AddFace(tiny.Ptr()));
  QORBaseUnknown_var input(shell.Ptr());
  QORVRAXHandle document = Output("thin");
  QORIExchangeElement_var handle;
  QORPartImportedShell* importer = NewShellImporter(handle);
  importer->Create(input, document.document);

  EXPECT_EQ(StatusesOf(_report->Report(), tiny.Ptr()), std::vector<int>{2});
  EXPECT_EQ(Count("QORPartImported.Error.EntityDegener"), 1);
  const std::vector<QORBody*> bodies = Bodies(document);
  ASSERT_EQ(bodies.size(), 1u);
  ExpectBody(bodies[0], {1, 1, 4, 4});
  EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{1})
      << "an open shell keeps what its faces gave";
  int koBodies = 0, ko2 = 0;
  document->NbFeaturesGeomKO(koBodies, ko2);
  EXPECT_EQ(koBodies + ko2, 0) << "a thin face leaves no KO geometry";
}

// A plate [0, 4] x [0, 3] with a hole of one full circle edge, as a one-face shell: one open shell
// of one face with two wires, 5 edges and 5 vertices; the loops given circle first (neither said
// outer) give the same face when the loops' order may be changed.
TEST_F(QORPartImportedShellTest, PlateWithAHole_OneFaceOfTwoWires) {
  for (bool circleFirst : {false, true}) {
    SCOPED_TRACE(circleFirst ? "circle first" : "outer first");
    QORExchangeModel model;
    auto plane = model.Make<QORExchangeModelPlane>();
    ASSERT_TRUE(plane->SetPlane(QORMathPoint(0, 0, 0), QORMathVector(0, 0, 1),
                                QORMathVector(1, 0, 0)));
    const QORMathPoint corners[4] = {QORMathPoint(0, 0, 0), QORMathPoint(4, 0, 0),
                                     QORMathPoint(4, 3, 0), QORMathPoint(0, 3, 0)};
    QOR_var<QORExchangeModelVertex> vertices[4];
    for (int i = 0; i < 4; ++i)
      vertices[i] = QORExchangeModelBuilder::MakeVertex(model, corners[i]);
    std::vector<QOR_var<QORExchangeModelEdge>> sides;
    std::vector<std::pair<QORExchangeModelEdge*, bool>> outer;
    for (int i = 0; i < 4; ++i) {
      sides.push_back(
          QORExchangeModelBuilder::MakeLineEdge(model, vertices[i], vertices[(i + 1) % 4]));
      outer.emplace_back(sides.back().Ptr(), false);
    }
    QOR_var<QORExchangeModelEdge> circle = QORExchangeModelBuilder::MakeCircleEdge(
        model, QORMathPoint(2, 1.5, 0), QORMathVector(0, 0, 1), QORMathVector(1, 0, 0), 1.0);
    ASSERT_TRUE(circle);
    QOR_var<QORExchangeModelFace> plate = QORExchangeModelBuilder::MakePlanarFaceWithHoles(
        model, plane, outer, {{{circle.Ptr(), true}}});
    ASSERT_TRUE(plate);
    if (circleFirst) {
      // The same loops, the circle's first and none of them said outer.
      QOR_var<QORExchangeModelLoop> rectangle(plate->Loop(1));
      QOR_var<QORExchangeModelLoop> hole(plate->Loop(2));
      rectangle->SetOuter(false);
      QOR_var<QORExchangeModelFace> swapped = model.Make<QORExchangeModelFace>();
      swapped->SetSurface(plate->Surface());
      ASSERT_TRUE(swapped->AddLoop(hole.Ptr()) && swapped->AddLoop(rectangle.Ptr()));
      plate = swapped;
    }
    QOR_var<QORExchangeModelShell> shell = model.Make<QORExchangeModelShell>();
    ASSERT_TRUE(shell->AddFace(plate.Ptr()));
    QORBaseUnknown_var input(shell.Ptr());
    QORDXImportGeomOptions* geom = QORDXImportGeomOptions::CreateInstance();
    geom->SetCanModifyLoopsOrder(1);

    QORVRAXHandle document = Output("plate");
    QORIExchangeElement_var handle;
    QORPartImportedShell* importer = NewShellImporter(handle);
    importer->Create(input, document.document);
    QORDXImportGeomOptions::DeleteInstance();

    const std::vector<QORBody*> bodies = Bodies(document);
    ASSERT_EQ(bodies.size(), 1u);
    ExpectBody(bodies[0], {1, 1, 5, 5});
    EXPECT_TRUE(IsValid(bodies[0]));
    EXPECT_NEAR(AreaOf(bodies[0]), 12.0 - M_PI, 0.006);
    EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{1});
    ExpectReadBack(document, "plate", bodies);
  }
}

// The cube on every road: each face's own 3D road (no options), the loop importer's 2D road
// (p-curves asked for), its mixed road (mode 2) and its 3D road (p-curves asked for, the 3D
// representation preferred): the same closed shell, area and volume.
TEST_F(QORPartImportedShellTest, Cube_OtherRoads_SameClosedShell) {
  struct Row {
    const char* name;
    short pcurveMode;
    bool prefer3D;
  };
  const Row rows[] = {{"face 3D road", -1, false},
                      {"loop 2D road", 1, false},
                      {"mixed road", 2, false},
                      {"loop 3D road", 1, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QORExchangeModel model;
    QOR_var<QORExchangeModelShell> cube =
        QORExchangeModelBuilder::MakeCubeShell(model, QORMathPoint(0, 0, 0), 1.0);
    ASSERT_TRUE(cube);
    QORBaseUnknown_var input(cube.Ptr());
    auto* options = new QORDXExchangeOptions;
    if (row.prefer3D)
      options->SetLoopRepresentation(S_OK);
    QORDXSetOptions(options);
    options->Release();
    if (row.pcurveMode >= 0)
      QORDXImportGeomOptions::CreateInstance()->SetModeImportPCurves(row.pcurveMode);

    QORVRAXHandle document = Output("roads");
    QORIExchangeElement_var handle;
    QORPartImportedShell* importer = NewShellImporter(handle);
    importer->Create(input, document.document);
    QORDXImportGeomOptions::DeleteInstance();
    QORDXSetOptions(nullptr);

    const std::vector<QORBody*> bodies = Bodies(document);
    ASSERT_EQ(bodies.size(), 1u);
    ExpectBody(bodies[0], {1, 6, 12, 8});
    EXPECT_TRUE(IsValid(bodies[0]));
    EXPECT_NEAR(AreaOf(bodies[0]), 6.0, 1e-9);
    QORGeoFactory_var container = document->GetGeometricContainer();
    QORCloseOperator* close = QORCreateCloseOperator(container.Ptr(), nullptr, bodies[0]);
    ASSERT_NE(close, nullptr);
    ASSERT_EQ(close->Run(), QORRunOk);
    QORBody* solid = close->GetResult();
    EXPECT_NEAR(VolumeOf(solid), 1.0, 1e-9);
    close->Remove();
    container->Remove(solid);
    EXPECT_EQ(StatusesOf(_report->Report(), input.Ptr()), std::vector<int>{1});
  }
}
