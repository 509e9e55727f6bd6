// The face importer's services: its element report, the mapping of input identifiers to the
// modeler cells a face and its edges became, and the diagnostic copy of a face's geometry into a
// VRAX file named after the document.
#include "QORPartImportedElementTestSupport.h"
#include "QORPartImportedFaceTestSupport.h"

#include "QORCurve.h"
#include "QORDXApplicativeDataMapping.h"
#include "QORDXStats.h"
#include "QORExchangeModelBuilder.h"
#include "QORHRXRootContainer.h"
#include "QORPartImportedFace.h"
#include "QORSurface.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace paxdrel_import_test;
using namespace paxdrel_face_test;

namespace {

using Vec = QORMathVector;

/// The face test document under a chosen name.
class QORNamedFaceDocument : public QORFaceTestDocument {
public:
  // The name may hold a whole path. The VRAX test relies on this to send its files into a scratch
  // directory.
  void SetName(const std::string& name) { _name = QORUnicodeString(name.c_str()); }
};

class FaceServicesTest : public FaceTest {
protected:
  FaceServicesTest() {
    _named = new QORNamedFaceDocument;
    // The handle takes over the document, and _named only points at it for calls to SetName.
    _faceDocument = QOR_var<QORFaceTestDocument>::Adopt(_named);
    _faceDocument->NewDXM2Engine();
  }

  QOR_var<QORExchangeModelFace> Square(int id) {
    auto face = QORExchangeModelBuilder::MakeRectangularFace(_model, QORMathPoint(0, 0, 0),
                                                             Vec(0, 0, 1), Vec(1, 0, 0), 1, 1);
    face->SetId(id);
    return face;
  }

  QORNamedFaceDocument* _named = nullptr;
};

/// A directory of its own for the files a test writes, removed with what it holds.
class ScratchDirectory {
public:
  ScratchDirectory() {
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/paxdrel-face-XXXXXX";
    const char* made = mkdtemp(pattern);
    // mkdtemp answers null on failure, which becomes an empty path. The destructor then removes
    // nothing.
    _path = made ? made : "";
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    // The overload taking an error code is used because a destructor must not let a filesystem
    // exception escape.
    if (!_path.empty())
      std::filesystem::remove_all(_path, ignored);
  }
  const std::string& Path() const { return _path; }
  /// The names of the files it holds.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    std::error_code ignored;
    // A directory that cannot be opened gives an empty list, and the order of the names is
    // unspecified.
    for (const auto& entry : std::filesystem::directory_iterator(_path, ignored))
      names.push_back(entry.path().filename().string());
    return names;
  }

private:
  std::string _path;
};

TEST_F(FaceServicesTest, UpdateReport_FailuresCountTheIdentifier_MinusTwoReportsZero) {
  QORDXStats stats;
  QORDXStats* previous = QORDXStats::SetCurrent(&stats);
  auto square = Square(12);
  QORBaseUnknown_var input(square.Ptr());
  QOR_var<QORPartImportedFace> face = NewFace();
  face->UpdateReport(1, input);
  // The status -2 reaches the report as 0, while 1 passes through unchanged.
  face->UpdateReport(-2, input);
  EXPECT_EQ(_report->Statuses(), (std::vector<int>{1, 0}));
  QORDXStatsCounter counter;
  ASSERT_EQ(stats.GetCounter(19, counter), S_OK);
  // The counter receives the identifier of the failed face, 12, and not a tally of 1.
  EXPECT_EQ(counter.values, (std::vector<double>{12.0})) << "only the failure is counted";
  // stats is local to the test, so the former object has to be current again before it goes out of
  // scope.
  QORDXStats::SetCurrent(previous);
}

TEST_F(FaceServicesTest, StoreIds_CompleteMappingHoldingTheFaceStillStoresItsEdges) {
  QORDXApplicativeDataMapping* mapping = QORDXApplicativeDataMapping::CreateInstance();
  mapping->Clear();
  auto square = Square(40);
  QOR_var<QORPartImportedFace> face = NewFace();
  QORDXM2Face* m2 = Create(*face, square.Ptr());
  // The order matters: the M2 face is built, its transfer makes the modeler cells, and only then
  // can the face list the cells whose tags StoreIds records.
  ASSERT_NE(Transfer(m2), nullptr);
  face->CreateListOfCells();

  QORRawCollint held;
  // 999 is a marker that shows below whether the entry was kept or replaced.
  held.Append(999);
  mapping->StoreInputID(40, &held, nullptr);
  mapping->SetCompleteTable(true);
  EXPECT_EQ(QORPartImportedFaceTestPeer::StoreIds(*face, Engine()), S_OK);
  QORRawCollint* first = nullptr;
  QORRawCollint* second = nullptr;
  ASSERT_EQ(mapping->LocateInputID(40, first, second), QORDXApplicativeDataMapping::kFound);
  ASSERT_EQ(first->Size(), 1);
  EXPECT_EQ((*first)[1], 999) << "the face's entry is left as it was";
  // The lists handed out by LocateInputID belong to the caller. The pointers are reset because
  // they are used for a second lookup.
  delete first;
  delete second;
  first = nullptr;
  second = nullptr;
  for (int i = 1; i <= 4; ++i) {
    const int edgeId = square->Loop(1)->Use(i)->Edge()->Id();
    QORRawCollint* tags = nullptr;
    QORRawCollint* unused = nullptr;
    EXPECT_EQ(mapping->LocateInputID(edgeId, tags, unused), QORDXApplicativeDataMapping::kFound)
        << "edge " << edgeId;
    if (tags) {
      EXPECT_EQ(tags->Size(), 1);
    }
    delete tags;
    delete unused;
  }

  // Not complete: the face's entry becomes the tag of its one modeler face.
  mapping->SetCompleteTable(false);
  QORPartImportedFaceTestPeer::StoreIds(*face, Engine());
  QORListPtrQORCell cells = face->GetListOfCells();
  ASSERT_EQ(cells.Size(), 1);
  ASSERT_EQ(mapping->LocateInputID(40, first, second), QORDXApplicativeDataMapping::kFound);
  // A size of 1 shows that the tag took the place of 999 and was not appended to it.
  ASSERT_EQ(first->Size(), 1);
  EXPECT_EQ(static_cast<unsigned int>((*first)[1]), cells[1]->GetPersistentTag());
  delete first;
  delete second;
  first = nullptr;
  second = nullptr;
  // Without an engine nothing is stored.
  EXPECT_EQ(QORPartImportedFaceTestPeer::StoreIds(*face, nullptr), E_FAIL);
  // The mapping is one shared instance, so it is deleted here to keep its entries from other
  // tests.
  QORDXApplicativeDataMapping::DeleteInstance();
}

TEST_F(FaceServicesTest, CreateFileVRAX_NamedAfterTheDocumentAndReadsBack) {
  ScratchDirectory directory;
  ASSERT_FALSE(directory.Path().empty());
  struct Row {
    const char* documentName;
    const char* fileName;
  };
  // The last extension is dropped if it is .QORPart or .VRAX, then the face's identifier and .VRAX
  // are added. Only one extension goes: c.VRAX.QORPart keeps its inner .VRAX and becomes
  // c.VRAX_12.VRAX.
  const Row rows[] = {{"a.QORPart", "a_12.VRAX"},
                      {"b.VRAX", "b_12.VRAX"},
                      {"c.VRAX.QORPart", "c.VRAX_12.VRAX"},
                      {"d", "d_12.VRAX"}};
  auto square = Square(12);
  QORBaseUnknown_var input(square.Ptr());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.documentName);
    _named->SetName(directory.Path() + "/" + row.documentName);
    QOR_var<QORPartImportedFace> face = NewFace();
    // Under recovery the face keeps the curves its loop made.
    QORPartImportedFaceTestPeer::SetRecoveryActive(*face);
    ASSERT_NE(Create(*face, square.Ptr()), nullptr);
    // One curve for each side of the square. The same four are expected in the file read back
    // below.
    ASSERT_EQ(QORPartImportedFaceTestPeer::IntermediateCurves(*face), 4);
    QORPartImportedFaceTestPeer::CreateFileVRAX(*face, input);

    const std::string path = directory.Path() + "/" + row.fileName;
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    QORGeoFactory* copy = HRXLoadRootContainer(in, nullptr);
    ASSERT_NE(copy, nullptr);
    int surfaces = 0;
    int curves = 0;
    for (QORIHRXObject* object = copy->Next(nullptr); object; object = copy->Next(object)) {
      if (dynamic_cast<QORSurface*>(object))
        ++surfaces;
      else if (dynamic_cast<QORCurve*>(object))
        ++curves;
    }
    EXPECT_EQ(surfaces, 1);
    EXPECT_EQ(curves, 4);
    // The file was loaded into a container separate from the document's, so it is closed here,
    // once for each row.
    QORCloseHRXContainer(copy);
  }
  // One file for each row, and no temporary or extra file beside them.
  EXPECT_EQ(directory.Files().size(), 4u);
}

TEST_F(FaceServicesTest, CreateFileVRAX_FaceWithoutGeometryWritesNothing) {
  ScratchDirectory directory;
  _named->SetName(directory.Path() + "/a.QORPart");
  auto square = Square(12);
  QORBaseUnknown_var input(square.Ptr());
  QOR_var<QORPartImportedFace> face = NewFace();
  QORPartImportedFaceTestPeer::SetDocument(*face, Document());
  // The document, its name and the identifier are all given, so only the missing geometry can keep
  // the file from being written.
  QORPartImportedFaceTestPeer::SetFaceId(*face, 12);
  QORPartImportedFaceTestPeer::CreateFileVRAX(*face, input);
  EXPECT_TRUE(directory.Files().empty());
}

} // namespace
