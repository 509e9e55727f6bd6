// The VRAX document's datum features: the bodies importers hand over, their PLYX records,
// visibility, visualisation attribute and debug colours, the closing of open shells, and the file
// they end in.
#include "QORVRAXTestSupport.h"

#include "PLYXPropertiesFromY7.h"
#include "QORAttrForFarlixVisu.h"
#include "QORCartesianPoint.h"
#include "QORDXImportGeomOptions.h"
#include "QORDomain.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelPoint.h"
#include "QORExchangeModelShell.h"
#include "QORExchangeModelVolume.h"
#include "QORHRXDebug.h"
#include "QORHashTabPLYXPropertiesFromY7.h"
#include "QORIExchangeInputDocument.h"
#include "QORIExchangeProperty.h"
#include "QORLine.h"
#include "QORPartNames.h"
#include "QORPartSettings.h"
#include "QORRawCollint.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Colour = std::array<int, 3>;

Colour DebugColour(const QORIHRXObject* object) {
  Colour colour{-2, -2, -2};
  QORHRXDebug::GetHRXImplement()->GetColor(object, colour[0], colour[1], colour[2]);
  return colour;
}

int CountDetail(const std::vector<std::string>& texts, const std::string& prefix) {
  int count = 0;
  for (const std::string& text : texts)
    if (text.rfind(prefix, 0) == 0)
      ++count;
  return count;
}

class QORVRAXDatumFeatureTest : public QORVRAXTest {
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

  /// The datum feature of body for input with type and, when given, the cells' colour lists.
  int Datum(QORBaseUnknown_var& body, const QORBaseUnknown_var& input, int type,
            QORListPtrQORCell* cells = nullptr, QORRawCollint* red = nullptr,
            QORRawCollint* green = nullptr, QORRawCollint* blue = nullptr) {
    QORBaseUnknown_var in = input;
    QORRawCollint alpha;
    return _document->CreateDatumFeatureM2Y7(body, in, cells, red, green, blue, &alpha, nullptr,
                                             type, QORBaseUnknown_var(), 0, nullptr);
  }
  /// An exchange element of the model with a colour (channels 0 to 1), or none for a negative red.
  template <class T>
  QOR_var<T> Input(double red = -1.0, double green = 0.0, double blue = 0.0) {
    QOR_var<T> element = _model.Make<T>();
    if (red >= 0.0) {
      EXPECT_TRUE(element->SetColor(red, green, blue));
    }
    return element;
  }
  const PLYXPropertiesFromY7* Record(unsigned int tag) const {
    return _document->GetPLYXProperties()->Locate(tag);
  }
  int Listed() {
    int count = 0;
    return _document->GetNbOfAllElements(count) == S_OK ? count : -1;
  }

  QORVRAXHandle _document;
  QORGeoFactory_var _container;
  QORExchangeModel _model;
};

// A null body is not a made datum feature: 0, the message about the input, nothing listed.
TEST_F(QORVRAXDatumFeatureTest, NullBody_AnswersZeroWithMessage) {
  auto input = Input<QORExchangeModelFace>();
  QORBaseUnknown_var body;
  EXPECT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kSurface), 0);
  const std::vector<QORExchangeMessage> messages = _sink.Sink().GetMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].key, "QORVRAXInterface.Msg.DatumFeature");
  EXPECT_EQ(messages[0].catalog, QORPartCatalog::kImport);
  EXPECT_EQ(messages[0].property.GetImpl(), static_cast<QORBaseUnknown*>(input.Ptr()));
  EXPECT_EQ(Listed(), -1) << "no element list is made";
}

// Exchange colours become debug colours (x 15) and record colours (x 255) rounded half up.
TEST_F(QORVRAXDatumFeatureTest, InputColour_GivesDebugAndRecordColoursRoundedHalfUp) {
  struct Case {
    std::array<double, 3> input;
    Colour debug;
    Colour record;
  };
  const Case cases[] = {
      {{1.0, 0.5, 0.0}, {15, 8, 0}, {255, 128, 0}}, // 7.5 -> 8, 127.5 -> 128
      {{0.3, 0.1, 0.9}, {5, 2, 14}, {77, 26, 230}}, // 4.5 -> 5, 76.5 -> 77, 25.5 -> 26
      {{0.0, 1.0, 0.2}, {0, 15, 3}, {0, 255, 51}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    QORBody* box = QORMakeBoxBody(_container.Ptr());
    QORBaseUnknown_var body(box);
    auto input = Input<QORExchangeModelFace>(c.input[0], c.input[1], c.input[2]);
    ASSERT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kVolume), 1);
    EXPECT_EQ(body.Ptr(), static_cast<QORBaseUnknown*>(box)) << "a closed volume stays as it is";
    EXPECT_EQ(DebugColour(box), c.debug);
    const PLYXPropertiesFromY7* record = Record(box->GetPersistentTag());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ((Colour{record->_Red, record->_Green, record->_Blue}), c.record);
    EXPECT_EQ(record->_Alpha, 255);
    EXPECT_EQ(record->_InputId, input->Id());
    // Shown: mode 8 and the visualisation attribute.
    EXPECT_FALSE(box->IsNoShow());
    EXPECT_EQ(box->GetMode(), 8);
    EXPECT_NE(box->GetAttribute(QORAttrForFarlixVisu::kAttributeName), nullptr);
  }
  EXPECT_EQ(Listed(), 3 + 3 * 12 * 6) << "three boxes of six faces are listed";
}

// Without an input colour: volumes and shells (11, 11, 14), everything else (14, 15, 10).
TEST_F(QORVRAXDatumFeatureTest, NoInputColour_GivesTheDefaultOfTheInputKind) {
  const std::pair<QORBaseUnknown_var, Colour> cases[] = {
      {QORBaseUnknown_var(Input<QORExchangeModelVolume>().Ptr()), {11, 11, 14}},
      {QORBaseUnknown_var(Input<QORExchangeModelShell>().Ptr()), {11, 11, 14}},
      {QORBaseUnknown_var(Input<QORExchangeModelFace>().Ptr()), {14, 15, 10}},
      {QORBaseUnknown_var(Input<QORExchangeModelPoint>().Ptr()), {14, 15, 10}},
  };
  for (const auto& [input, colour] : cases) {
    SCOPED_TRACE(input->IsA());
    QORBody* box = QORMakeBoxBody(_container.Ptr());
    QORBaseUnknown_var body(box);
    ASSERT_EQ(Datum(body, input, QORPartDatumType::kVolume), 1);
    EXPECT_EQ(DebugColour(box), colour);
    const PLYXPropertiesFromY7* record = Record(box->GetPersistentTag());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->_Red, PLYXPropertiesFromY7::kUnsetChannel) << "no colour recorded";
  }
}

// A cell keeps the body's debug colour when its own rounds to it (128 x 15 / 255 = 7.53 -> 8);
// otherwise it gets its own and an overloaded record. Lists are read up to the shortest.
TEST_F(QORVRAXDatumFeatureTest, CellColours_OverrideOnlyWhereTheyShowDifferently) {
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  QORListPtrQORCell faces;
  ASSERT_EQ(box->GetCells(2, faces), 6);
  QORListPtrQORCell cells;
  QORRawCollint red, green, blue;
  const Colour given[] = {{255, 128, 0}, {255, 0, 0}, {0, 0, 255}};
  for (int i = 0; i < 3; ++i) {
    cells.Append(faces[i + 1]);
    red.Append(given[i][0]);
    green.Append(given[i][1]);
    if (i < 2)
      blue.Append(given[i][2]); // the third cell has no blue: it is not read
  }
  QORBaseUnknown_var body(box);
  auto input = Input<QORExchangeModelFace>(1.0, 0.5, 0.0);
  ASSERT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kVolume, &cells, &red,
                  &green, &blue),
            1);

  EXPECT_EQ(DebugColour(faces[1]), (Colour{-1, -1, -1})) << "same debug colour as the body";
  EXPECT_EQ(DebugColour(faces[2]), (Colour{15, 0, 0}));
  EXPECT_EQ(DebugColour(faces[3]), (Colour{-1, -1, -1})) << "beyond the shortest list";
  const PLYXPropertiesFromY7* overloaded = Record(faces[2]->GetPersistentTag());
  ASSERT_NE(overloaded, nullptr);
  EXPECT_EQ((Colour{overloaded->_Red, overloaded->_Green, overloaded->_Blue}), (Colour{255, 0, 0}));
  EXPECT_EQ(overloaded->_Alpha, 255);
  const PLYXPropertiesFromY7* kept = Record(faces[1]->GetPersistentTag());
  EXPECT_TRUE(!kept || kept->_Red == PLYXPropertiesFromY7::kUnsetChannel);
}

// A hidden input hides the body: no mode, no attribute, still coloured and listed.
TEST_F(QORVRAXDatumFeatureTest, HiddenInput_HidesTheBodyWithoutAttribute) {
  QORBody* wire = QORMakeShellBody(_container.Ptr(), 1);
  QORBaseUnknown_var body(wire);
  auto input = Input<QORExchangeModelFace>(0.0, 0.0, 1.0);
  input->SetShow(0);
  ASSERT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kWire), 1);
  EXPECT_TRUE(wire->IsNoShow());
  EXPECT_EQ(wire->GetMode(), 0);
  EXPECT_EQ(wire->GetAttribute(QORAttrForFarlixVisu::kAttributeName), nullptr);
  EXPECT_EQ(DebugColour(wire), (Colour{0, 0, 15}));
  const PLYXPropertiesFromY7* record = Record(wire->GetPersistentTag());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->_Show, 0);
}

// Volumes and shells required closed close an open shell when they can; open shells and the
// others never try. Level 4 lists the body and its faces.
TEST_F(QORVRAXDatumFeatureTest, DatumType_DecidesWhetherAnOpenShellIsClosed) {
  ASSERT_EQ(_sink.Sink().SetCurLevel(4), S_OK);
  struct Case {
    int type;
    int faces;
    int tries;  // "[7989]" texts
    int closed; // "[7994]" texts
  };
  using namespace QORPartDatumType;
  const Case cases[] = {{kClosedShell, 5, 1, 0},
                        {kVolume, 5, 1, 0},
                        {kClosedShell, 6, 0, 1},
                        {kOpenShell, 5, 0, 0},
                        {kWire, 5, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", faces " + std::to_string(c.faces));
    _sink.Sink().Clear();
    QORBody* shell = QORMakeShellBody(_container.Ptr(), c.faces);
    QORBaseUnknown_var body(shell);
    auto input = Input<QORExchangeModelShell>();
    ASSERT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), c.type), 1);
    const std::vector<std::string> texts = _sink.DetailTexts();
    EXPECT_EQ(CountDetail(texts, "[7989] - Shell not closed"), c.tries);
    EXPECT_EQ(CountDetail(texts, "[7994] - Shell is closed"), c.closed);
    const bool listed = c.type >= kVolume && c.type <= kSurface;
    EXPECT_EQ(CountDetail(texts, "[7995] - QORVRAXInterface::CreateDatumFeatureM2Y7"), listed);
    EXPECT_EQ(CountDetail(texts, "[7985] - QORVRAXInterface::CreateDatumFeatureM2Y7 - Cell = "),
              listed ? c.faces : 0);
    EXPECT_EQ(CountDetail(texts, "[7997] - QORVRAXInterface::CreateDatumFeatureM2Y7"), listed);
    // A shell missing a face cannot be closed: the body stays the open shell.
    EXPECT_EQ(body.Ptr(), static_cast<QORBaseUnknown*>(shell));
  }
}

// Each cell gets the property stored for its own identifier; a cell without one gets no record
// (it must not inherit the previous cell's). Domains and the body get the input's.
TEST_F(QORVRAXDatumFeatureTest, BodyProperties_CellsTakeOnlyTheirOwnStoredProperty) {
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  QORListPtrQORCell faces;
  ASSERT_EQ(box->GetCells(2, faces), 6);
  auto faceInput = Input<QORExchangeModelFace>();
  faceInput->SetName("first face");
  const unsigned int firstTag = faces[1]->GetPersistentTag();
  _document->StoreProperty(firstTag, QORIExchangeProperty_var(faceInput.Ptr()));

  auto input = Input<QORExchangeModelVolume>();
  input->SetName("the box");
  input->SetLayer(7);
  QORBaseUnknown_var body(box);
  ASSERT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kVolume), 1);

  const PLYXPropertiesFromY7* first = Record(firstTag);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->_Name, "first face");
  EXPECT_EQ(first->_InputId, faceInput->Id());
  for (int i = 2; i <= 6; ++i)
    EXPECT_EQ(Record(faces[i]->GetPersistentTag()), nullptr) << "face " << i;
  const PLYXPropertiesFromY7* bodyRecord = Record(box->GetPersistentTag());
  ASSERT_NE(bodyRecord, nullptr);
  EXPECT_EQ(bodyRecord->_Name, "the box");
  EXPECT_EQ(bodyRecord->_Layer, 7);
  ASSERT_EQ(box->GetNumberOfDomains(), 1);
  const PLYXPropertiesFromY7* domainRecord = Record(box->GetDomain(1)->GetPersistentTag());
  ASSERT_NE(domainRecord, nullptr);
  EXPECT_EQ(domainRecord->_Name, "the box");
}

// With the multi-lump option a body of one domain shows and is coloured through that domain.
TEST_F(QORVRAXDatumFeatureTest, MultiLump_OneDomainGetsTheBodysVisibilityAndColour) {
  QORDXImportGeomOptions* options = QORDXImportGeomOptions::CreateInstance();
  ASSERT_NE(options, nullptr);
  options->SetProcessBodyMultiLump(1);
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  QORBaseUnknown_var body(box);
  auto input = Input<QORExchangeModelVolume>(1.0, 0.5, 0.0);
  EXPECT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kVolume), 1);
  QORDXImportGeomOptions::DeleteInstance();
  QORDomain* domain = box->GetDomain(1);
  ASSERT_NE(domain, nullptr);
  EXPECT_EQ(DebugColour(domain), (Colour{15, 8, 0}));
  EXPECT_EQ(domain->GetMode(), 8);
  EXPECT_NE(domain->GetAttribute(QORAttrForFarlixVisu::kAttributeName), nullptr);
}

// A point of a point input becomes a vertex body, which is the datum feature.
TEST_F(QORVRAXDatumFeatureTest, PointOfAPointInput_BecomesAVertexBody) {
  QORBaseUnknown_var point(_container->CreateCartesianPoint(1.0, 2.0, 3.0));
  ASSERT_TRUE(point);
  auto input = Input<QORExchangeModelPoint>(0.0, 1.0, 0.0);
  QORBaseUnknown_var body = point;
  EXPECT_EQ(Datum(body, QORBaseUnknown_var(input.Ptr()), QORPartDatumType::kPoint), 1);
  QORListValQORBaseUnknown_var* elements = _document->GetListOfElements();
  ASSERT_NE(elements, nullptr);
  ASSERT_EQ(elements->Size(), 1);
  QORBody_var vertex((*elements)[1]);
  ASSERT_TRUE(vertex);
  EXPECT_EQ(vertex->GetDimension(), 0);
  EXPECT_EQ(DebugColour(vertex.Ptr()), (Colour{0, 15, 0}));

  // Neither a body nor the point of a point input: 0, nothing listed.
  QORBaseUnknown_var another(_container->CreateCartesianPoint(0.0, 0.0, 0.0));
  auto face = Input<QORExchangeModelFace>();
  EXPECT_EQ(Datum(another, QORBaseUnknown_var(face.Ptr()), QORPartDatumType::kSurface), 0);
  EXPECT_EQ(elements->Size(), 1);
}

// Without QORDXForceKO or QORDXFaceKO no KO body is kept.
TEST_F(QORVRAXDatumFeatureTest, KOBody_WithoutKOMode_IsNotKept) {
  ASSERT_EQ(std::getenv("QORDXForceKO"), nullptr);
  ASSERT_EQ(std::getenv("QORDXFaceKO"), nullptr);
  QORBody* box = QORMakeBoxBody(_container.Ptr());
  QORBaseUnknown_var body(box);
  QORBaseUnknown_var input(Input<QORExchangeModelFace>().Ptr());
  EXPECT_EQ(_document->CreateDatumFeatureGeomKo(body, input, 0, 0, 0, 0, 2, nullptr, nullptr, 0, 0),
            nullptr);
  EXPECT_EQ(DebugColour(box), (Colour{-1, -1, -1}));
  EXPECT_EQ(Listed(), -1);
  EXPECT_EQ(_document->CreateOpenBodyGeomKo(body, input, 0, 0, 0, 0), 0);
}

// Without the PLYX table nothing is recorded, while visibility and colours are still given.
TEST_F(QORVRAXDatumFeatureTest, WithoutPLYXTable_BodiesAreStillShownAndColoured) {
  setenv("QORDXDisablePLYXPropertiesOnVRAX", "1", 1);
  QORPartSettings::ReloadForTest();
  QORVRAXHandle document = QORMakeVRAXDocument();
  unsetenv("QORDXDisablePLYXPropertiesOnVRAX");
  QORPartSettings::ReloadForTest();
  ASSERT_NE(document.Impl(), nullptr);
  EXPECT_EQ(document->GetPLYXProperties(), nullptr);
  ASSERT_EQ(document->InitializeAsOutput(_folder.File("other").c_str()), S_OK);
  QORGeoFactory_var container = document->GetGeometricContainer();
  QORBody* box = QORMakeBoxBody(container.Ptr());
  QORBaseUnknown_var body(box);
  QORBaseUnknown_var input(Input<QORExchangeModelFace>(1.0, 0.5, 0.0).Ptr());
  QORRawCollint alpha;
  EXPECT_EQ(document->CreateDatumFeatureM2Y7(body, input, nullptr, nullptr, nullptr, nullptr,
                                             &alpha, nullptr, QORPartDatumType::kVolume,
                                             QORBaseUnknown_var(), 0, nullptr),
            1);
  EXPECT_EQ(DebugColour(box), (Colour{15, 8, 0}));
  EXPECT_EQ(box->GetMode(), 8);
  QORIExchangeProperty_var property(input);
  const unsigned int tag = box->GetPersistentTag();
  EXPECT_EQ(document->AddElementProperties(property, tag), E_FAIL);
}

// Bodies handed over as datum features end in the element list, Close writes them to the
// ".VRAX" file, and an input document reads back their tags, visibility and colours.
TEST_F(QORVRAXDatumFeatureTest, DatumFeatures_AreWrittenAndReadBack) {
  QORBody* first = QORMakeBoxBody(_container.Ptr());
  QORBody* second = QORMakeShellBody(_container.Ptr(), 3, 5.0);
  QORBaseUnknown_var firstBody(first), secondBody(second);
  auto firstInput = Input<QORExchangeModelVolume>(1.0, 0.5, 0.0);
  auto secondInput = Input<QORExchangeModelShell>();
  secondInput->SetShow(0);
  QORBaseUnknown_var firstIn(firstInput.Ptr()), secondIn(secondInput.Ptr());
  QORRawCollint alpha;
  _document->CreateDatumFeature(firstBody, firstIn, nullptr, nullptr, nullptr, nullptr, &alpha,
                                nullptr, QORPartDatumType::kVolume, QORBaseUnknown_var(), 0,
                                nullptr);
  _document->CreateDatumFeature(secondBody, secondIn, nullptr, nullptr, nullptr, nullptr, &alpha,
                                nullptr, QORPartDatumType::kOpenShell, QORBaseUnknown_var(), 0,
                                nullptr);
  QORListValQORBaseUnknown_var* elements = _document->GetListOfElements();
  ASSERT_NE(elements, nullptr);
  ASSERT_EQ(elements->Size(), 2);
  EXPECT_EQ((*elements)[1].Ptr(), static_cast<QORBaseUnknown*>(first));
  EXPECT_EQ((*elements)[2].Ptr(), static_cast<QORBaseUnknown*>(second));
  const QORULONG32 firstTag = first->GetPersistentTag();
  const QORULONG32 secondTag = second->GetPersistentTag();
  // What a failed conversion leaves at the root of the container is not written.
  ASSERT_NE(_container->CreateLine(QORMathPoint(0, 0, 0), QORMathPoint(1, 0, 0)), nullptr);

  EXPECT_EQ(_document->Close(), S_OK);
  const std::string path = _folder.File("part.VRAX");
  ASSERT_TRUE(std::filesystem::exists(path));

  QORVRAXHandle input = QORMakeVRAXDocument();
  ASSERT_EQ(QORIExchangeInputDocument_var(input.Impl())->LoadInputFile(path.c_str()), S_OK);
  const std::vector<QORObservedObject> read = QORObserveRoots(input->GetGeometricContainer().Ptr());
  std::vector<const QORObservedObject*> bodies;
  for (const QORObservedObject& object : read)
    if (object.faces >= 0)
      bodies.push_back(&object);
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(read.size(), 2u) << "only the datum features are written";
  EXPECT_EQ(bodies[0]->tag, firstTag);
  EXPECT_EQ((Colour{bodies[0]->colour[0], bodies[0]->colour[1], bodies[0]->colour[2]}),
            (Colour{15, 8, 0}));
  EXPECT_FALSE(bodies[0]->noShow);
  EXPECT_EQ(bodies[0]->faces, 6);
  EXPECT_EQ(bodies[1]->tag, secondTag);
  EXPECT_EQ((Colour{bodies[1]->colour[0], bodies[1]->colour[1], bodies[1]->colour[2]}),
            (Colour{11, 11, 14}));
  EXPECT_TRUE(bodies[1]->noShow);
  EXPECT_EQ(bodies[1]->faces, 3);
}

} // namespace
