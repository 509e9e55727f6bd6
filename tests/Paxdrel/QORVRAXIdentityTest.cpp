// What the VRAX document keeps stays itself: datum features survive the container's cleaning,
// PLYX records survive a property that raises, merged and closed bodies keep the tags, colours
// and properties of their faces, and the file read back shows them.
#include "QORVRAXTestSupport.h"

#include "PLYXPropertiesFromY7.h"
#include "QORAttrForFarlixVisu.h"
#include "QORDocument.h"
#include "QORDomain.h"
#include "QORError.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVolume.h"
#include "QORHRXDebug.h"
#include "QORHashTabPLYXPropertiesFromY7.h"
#include "QORIExchangeInputDocument.h"
#include "QORLine.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartNames.h"
#include "QORRawCollint.h"
#include "QORTopologyKernel.h"

#include <BRepBuilderAPI_Copy.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Builder.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Shell.hxx>

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using paxdrel_test::MakeProperty;
using Colour = std::array<int, 3>;

constexpr const char* kNbKilled = "QORPartImportedElement.Msg.NbKilled";
/// Engine creations between two cleanings of the container.
constexpr int kCleanPeriod = 800;

Colour DebugColour(const QORIHRXObject* object) {
  Colour colour{-2, -2, -2};
  QORHRXDebug::GetHRXImplement()->GetColor(object, colour[0], colour[1], colour[2]);
  return colour;
}

std::vector<QORCell*> Faces(const QORBody* body) {
  QORListPtrQORCell cells;
  body->GetCells(2, cells);
  std::vector<QORCell*> faces;
  for (int i = 1; i <= cells.Size(); ++i)
    faces.push_back(cells[i]);
  return faces;
}

/// The colour of each face of body, by tag.
std::map<QORULONG32, Colour> FaceColours(const QORBody* body) {
  std::map<QORULONG32, Colour> colours;
  for (QORCell* face : Faces(body))
    colours[face->GetPersistentTag()] = DebugColour(face);
  return colours;
}

/// A shell body of the six faces of a unit box shifted by x, each face with edges of its own: the
/// shell is open until its faces are sewn.
QORBody* UnsewnBoxShell(QORGeoFactory* container, double x = 0.0) {
  const TopoDS_Shape box = BRepPrimAPI_MakeBox(gp_Pnt(x, 0, 0), 1.0, 1.0, 1.0).Shape();
  BRep_Builder builder;
  TopoDS_Shell shell;
  builder.MakeShell(shell);
  for (TopExp_Explorer faces(box, TopAbs_FACE); faces.More(); faces.Next())
    builder.Add(shell, TopoDS::Face(BRepBuilderAPI_Copy(faces.Current()).Shape()));
  return QORMakeBodyFromShape(container, shell);
}

class QORVRAXIdentityTest : public QORVRAXTest {
protected:
  void SetUp() override {
    _document = QORMakeVRAXDocument();
    ASSERT_NE(_document.Impl(), nullptr);
    ASSERT_EQ(_document->InitializeAsOutput(_folder.File("part").c_str()), S_OK);
    _container = _document->GetGeometricContainer();
    ASSERT_TRUE(_container);
  }
  void TearDown() override {
    _container = nullptr;
    _document.document = nullptr;
    QORVRAXTest::TearDown();
  }

  int Datum(QORBaseUnknown_var& body, const QORBaseUnknown_var& input, int type,
            QORListPtrQORCell* cells = nullptr, QORRawCollint* red = nullptr,
            QORRawCollint* green = nullptr, QORRawCollint* blue = nullptr) {
    QORBaseUnknown_var in = input;
    QORRawCollint alpha;
    return _document->CreateDatumFeatureM2Y7(body, in, cells, red, green, blue, &alpha, nullptr,
                                             type, QORBaseUnknown_var(), 0, nullptr);
  }
  const PLYXPropertiesFromY7* Record(unsigned int tag) const {
    return _document->GetPLYXProperties()->Locate(tag);
  }
  /// Closes the document and loads its file into a fresh input document.
  QORVRAXHandle WriteAndReadBack() {
    EXPECT_EQ(_document.document->Close(), S_OK);
    QORVRAXHandle input = QORMakeVRAXDocument();
    EXPECT_EQ(QORIExchangeInputDocument_var(input.Impl())
                  ->LoadInputFile(_folder.File("part.VRAX").c_str()),
              S_OK);
    return input;
  }
  int NbKilledMessages() {
    int count = 0;
    for (const QORExchangeMessage& message : _sink.Sink().GetMessages())
      if (message.key == kNbKilled) {
        ++count;
        EXPECT_EQ(message.parameters.size(), 1u);
        if (!message.parameters.empty()) {
          EXPECT_EQ(message.parameters[0].integerValue, 0) << "nothing the document keeps goes";
        }
      }
    return count;
  }

  QORVRAXHandle _document;
  QORGeoFactory_var _container;
  QORExchangeModel _model;
};

} // namespace

// A datum feature is what the file is written from: the cleaning run by the 800th engine
// creation leaves it a root of the container (its tag still finds it) and kills nothing.
TEST_F(QORVRAXIdentityTest, DatumFeature_SurvivesTheContainerCleaning) {
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  const QORULONG32 tag = box->GetPersistentTag();
  QORBaseUnknown_var body(box);
  auto input = _model.Make<QORExchangeModelVolume>();
  ASSERT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kVolume), 1);
  body = nullptr;

  for (int i = 0; i < kCleanPeriod; ++i)
    _document->NewDXM2Engine();
  _document->DeleteEngine();
  EXPECT_EQ(NbKilledMessages(), 1) << "the container was cleaned once";
  EXPECT_EQ(_container->FindObjectFromTag(tag), box);
  EXPECT_TRUE(box->IsRoot());
  EXPECT_EQ(_container->GetRootCount(), 1);
}

// A record taken out of the PLYX table goes back whatever the property does: a property whose
// GetName raises leaves every record of the body in the table, with what was filled before.
TEST_F(QORVRAXIdentityTest, RaisingProperty_LeavesThePLYXRecordsInTheTable) {
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  QORBaseUnknown_var body(box);
  QORIExchangeProperty_var first = MakeProperty(11, 1.0, 0.0, 0.0);
  ASSERT_EQ(Datum(body, QORBaseUnknown_var(first), QORPartDatumType::kVolume), 1);
  const unsigned int tag = box->GetPersistentTag();
  const unsigned int domainTag = box->GetDomain(1)->GetPersistentTag();
  ASSERT_NE(Record(tag), nullptr);
  ASSERT_NE(Record(domainTag), nullptr);

  QORIExchangeProperty_var raising = MakeProperty(22, 0.0, 1.0, 0.0);
  static_cast<paxdrel_test::QORTestProperty*>(raising.GetImpl())->raiseOnGetName = true;
  bool raised = false;
  try {
    Datum(body, QORBaseUnknown_var(raising), QORPartDatumType::kVolume);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raised = true;
  }
  EXPECT_TRUE(raised) << "the property's error reaches the caller";
  for (unsigned int kept : {domainTag, tag}) {
    const PLYXPropertiesFromY7* record = Record(kept);
    ASSERT_NE(record, nullptr) << "tag " << kept;
    EXPECT_EQ(record->_Red, 255) << "what the first property gave stays";
  }
  EXPECT_EQ(Record(domainTag)->_InputId, 22) << "filled up to the call that raised";
}

// An input that answers no QORIExchangeProperty still gives a kept body: listed and written, with
// the default debug colour.
TEST_F(QORVRAXIdentityTest, InputWithoutProperty_BodyIsListedAndWritten) {
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  QORBaseUnknown_var body(box);
  auto* notAnElement = new QORDocument("not an exchange element");
  QORBaseUnknown_var input(notAnElement);
  notAnElement->Release();
  ASSERT_EQ(Datum(body, input, QORPartDatumType::kVolume), 1);
  // What a failed conversion left at the root is not written with it.
  ASSERT_NE(_container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)), nullptr);
  int listed = 0;
  ASSERT_EQ(_document->GetNbOfAllElements(listed), S_OK) << "the datum feature made the list";
  EXPECT_EQ(listed, 1 + 12 * 6);
  QORListValQORBaseUnknown_var* elements = _document->GetListOfElements();
  ASSERT_NE(elements, nullptr);
  ASSERT_EQ(elements->Size(), 1);
  EXPECT_EQ((*elements)[1].Ptr(), static_cast<QORBaseUnknown*>(box));
  EXPECT_EQ(DebugColour(box), (Colour{14, 15, 10}));
  const QORULONG32 tag = box->GetPersistentTag();
  body = nullptr;
  input = nullptr;

  QORVRAXHandle read = WriteAndReadBack();
  const std::vector<QORObservedObject> roots = QORObserveRoots(read->GetGeometricContainer().Ptr());
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0].tag, tag);
  EXPECT_EQ(roots[0].faces, 6);
}

// Channels outside [0, 1] are held at the ends of the scales: the record stays a valid colour.
TEST_F(QORVRAXIdentityTest, ColourOutsideTheUnitRange_IsHeldAtTheEndsOfTheScales) {
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  QORBaseUnknown_var body(box);
  QORIExchangeProperty_var property = MakeProperty(5, 1.4, -0.3, 0.5);
  ASSERT_EQ(Datum(body, QORBaseUnknown_var(property), QORPartDatumType::kVolume), 1);
  EXPECT_EQ(DebugColour(box), (Colour{15, 0, 8}));
  const PLYXPropertiesFromY7* record = Record(box->GetPersistentTag());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ((Colour{record->_Red, record->_Green, record->_Blue}), (Colour{255, 0, 128}));
  EXPECT_EQ(record->_Alpha, 255);
}

// Merging moves domains as they are: every face of the two coloured boxes keeps its tag, its
// own colour and its overloaded record in the merged body, and the file read back shows them.
TEST_F(QORVRAXIdentityTest, MergeBodies_FacesKeepTagsColoursAndRecords) {
  struct Box {
    double x;
    std::array<double, 3> colour;
    Colour ownColour; // given to the first three faces
  };
  const Box boxes[] = {{0.0, {1.0, 0.0, 0.0}, {0, 0, 255}}, {5.0, {0.0, 1.0, 0.0}, {255, 255, 0}}};
  QORListValQORBaseUnknown_var made;
  std::map<QORULONG32, Colour> colours;
  std::map<QORULONG32, Colour> recordColours;
  std::vector<QORULONG32> domainTags;
  for (const Box& b : boxes) {
    QORBody* box = QORMakeBoxBody(_container.Ptr(), b.x);
    const std::vector<QORCell*> faces = Faces(box);
    QORListPtrQORCell cells;
    QORRawCollint red, green, blue;
    for (int i = 0; i < 3; ++i) {
      cells.Append(faces[static_cast<std::size_t>(i)]);
      recordColours[faces[static_cast<std::size_t>(i)]->GetPersistentTag()] = b.ownColour;
      red.Append(b.ownColour[0]);
      green.Append(b.ownColour[1]);
      blue.Append(b.ownColour[2]);
    }
    auto input = _model.Make<QORExchangeModelVolume>();
    ASSERT_TRUE(input->SetColor(b.colour[0], b.colour[1], b.colour[2]));
    QORBaseUnknown_var body(box);
    ASSERT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kVolume, &cells, &red,
                    &green, &blue),
              1);
    made.Append(body);
    for (const auto& [tag, colour] : FaceColours(box))
      colours[tag] = colour;
    domainTags.push_back(box->GetDomain(1)->GetPersistentTag());
  }
  ASSERT_EQ(colours.size(), 12u);

  ASSERT_EQ(_document->MergeBodies(made, QORVRAXInterface::kGroupVolumes), S_OK);
  made.RemoveAll();
  QORListValQORBaseUnknown_var* elements = _document->GetListOfElements();
  ASSERT_EQ(elements->Size(), 1) << "the merged body replaces the two";
  QORBody_var merged((*elements)[1]);
  ASSERT_TRUE(merged);
  EXPECT_EQ(merged->GetNumberOfDomains(), 2);
  EXPECT_EQ(FaceColours(merged.Ptr()), colours) << "same faces, same tags, same colours";
  ASSERT_EQ(recordColours.size(), 6u);
  for (const auto& [tag, colour] : recordColours) {
    EXPECT_NE(colours[tag], (Colour{-1, -1, -1})) << "a face with its own colour";
    const PLYXPropertiesFromY7* record = Record(tag);
    ASSERT_NE(record, nullptr) << "face " << tag;
    EXPECT_EQ((Colour{record->_Red, record->_Green, record->_Blue}), colour);
  }
  for (QORULONG32 tag : domainTags) {
    QORIHRXObject* domain = _container->FindObjectFromTag(tag);
    ASSERT_NE(domain, nullptr) << "domain " << tag;
    EXPECT_EQ(QORDomain_var(static_cast<QORBaseUnknown*>(domain))->GetBody(), merged.Ptr());
  }
  const QORULONG32 mergedTag = merged->GetPersistentTag();
  merged = nullptr;

  QORVRAXHandle read = WriteAndReadBack();
  QORGeoFactory_var loaded = read->GetGeometricContainer();
  ASSERT_EQ(loaded->GetRootCount(), 1);
  QORBody_var back(static_cast<QORBaseUnknown*>(loaded->FindObjectFromTag(mergedTag)));
  ASSERT_TRUE(back);
  EXPECT_EQ(FaceColours(back.Ptr()), colours) << "the file keeps the faces' tags and colours";
}

// Closing a shell of six unsewn faces (a shell that must be closed) is done in place: the volume's
// six faces are the importer's faces, red as their colour lists say, with the properties stored
// under their tags, and the file holds six red faces.
TEST_F(QORVRAXIdentityTest, CloseABody_SixUnsewnRedFacesStayRedInTheFile) {
  QORBody* shell = UnsewnBoxShell(_container.Ptr());
  const std::vector<QORCell*> faces = Faces(shell);
  ASSERT_EQ(faces.size(), 6u);
  QORListPtrQORCell cells;
  QORRawCollint red, green, blue;
  std::vector<QORULONG32> tags;
  for (std::size_t i = 0; i < faces.size(); ++i) {
    cells.Append(faces[i]);
    red.Append(255);
    green.Append(0);
    blue.Append(0);
    tags.push_back(faces[i]->GetPersistentTag());
    _document->StoreProperty(tags.back(), MakeProperty(static_cast<int>(100 + i)));
  }
  const QORULONG32 bodyTag = shell->GetPersistentTag();
  QORBaseUnknown_var body(shell);
  auto input = _model.Make<QORExchangeModelShell>();
  ASSERT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kClosedShell, &cells,
                  &red, &green, &blue),
            1);

  QORBody_var closed(body);
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed.Ptr(), shell) << "closed in place";
  EXPECT_EQ(closed->GetDimension(), 3) << "a volume";
  std::map<QORULONG32, Colour> expected;
  for (QORULONG32 tag : tags)
    expected[tag] = Colour{15, 0, 0};
  EXPECT_EQ(FaceColours(closed.Ptr()), expected);
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const PLYXPropertiesFromY7* record = Record(tags[i]);
    ASSERT_NE(record, nullptr) << "face " << i;
    EXPECT_EQ(record->_InputId, static_cast<int>(100 + i)) << "the face's stored property";
    EXPECT_EQ((Colour{record->_Red, record->_Green, record->_Blue}), (Colour{255, 0, 0}));
  }
  closed = nullptr;
  body = nullptr;

  QORVRAXHandle read = WriteAndReadBack();
  QORGeoFactory_var loaded = read->GetGeometricContainer();
  ASSERT_EQ(loaded->GetRootCount(), 1);
  QORBody_var back(static_cast<QORBaseUnknown*>(loaded->FindObjectFromTag(bodyTag)));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetDimension(), 3);
  EXPECT_EQ(FaceColours(back.Ptr()), expected) << "six red faces in the file";
}
