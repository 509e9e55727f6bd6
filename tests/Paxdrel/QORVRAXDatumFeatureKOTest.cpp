// The VRAX document's KO bodies, kept only in KO mode, which is read once per process: this
// executable runs with QORDXForceKO defined.
#include "QORVRAXTestSupport.h"

#include "QORCartesianPoint.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelFace.h"
#include "QORExchangeModelPoint.h"
#include "QORHRXDebug.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

namespace {

using Colour = std::array<int, 3>;

class QORVRAXDatumFeatureKOTest : public QORVRAXTest {
protected:
  void SetUp() override {
    ASSERT_NE(std::getenv("QORDXForceKO"), nullptr) << "run through CTest, which sets QORDXForceKO";
    _document = QORMakeVRAXDocument();
    ASSERT_NE(_document.Impl(), nullptr);
    ASSERT_EQ(_document->InitializeAsOutput(_folder.File("ko").c_str()), S_OK);
    _container = _document->GetGeometricContainer();
  }
  void TearDown() override {
    _container = nullptr;
    _document.document = nullptr;
    QORVRAXTest::TearDown();
  }
  QORBaseUnknown* KO(QORBaseUnknown_var& body, QORBaseUnknown_var input, KOElemType type) {
    return _document->CreateDatumFeatureGeomKo(body, input, 0, 0, 0, 0, type, nullptr, nullptr, 0,
                                               0);
  }
  /// Size of the element list, -1 while there is none (without building it from the container).
  int Listed() {
    int count = 0;
    if (_document->GetNbOfAllElements(count) != S_OK)
      return -1;
    return _document->GetListOfElements()->Size();
  }

  QORVRAXHandle _document;
  QORGeoFactory_var _container;
  QORExchangeModel _model;
};

// Each KO type has its debug colour; type 1 keeps the body's own.
TEST_F(QORVRAXDatumFeatureKOTest, KOType_GivesItsDebugColour) {
  const std::pair<KOElemType, Colour> cases[] = {
      {1, {3, 4, 5}},     {2, {15, 15, 0}},   {3, {15, 14, 14}}, {13, {15, 14, 14}},
      {4, {2, 15, 15}},   {14, {2, 15, 15}},  {5, {15, 0, 0}},   {12, {15, 0, 0}},
      {6, {0, 6, 0}},     {7, {0, 0, 15}},    {8, {12, 5, 5}},   {9, {14, 14, 13}},
      {10, {0, 0, 3}},    {11, {0, 0, 8}},    {15, {0, 0, 4}},   {16, {0, 3, 0}},
      {17, {0, 3, 0}},    {18, {0, 3, 0}},    {19, {0, 3, 0}},   {0, {15, 15, 15}},
      {20, {15, 15, 15}}, {-3, {15, 15, 15}},
  };
  auto input = _model.Make<QORExchangeModelFace>();
  int listed = 0;
  for (const auto& [type, colour] : cases) {
    SCOPED_TRACE(type);
    QORBody* box = QORMakeShellBody(_container.Ptr(), 1);
    QORHRXDebug::GetHRXImplement()->PutColor(box, 3, 4, 5);
    QORBaseUnknown_var body(box);
    EXPECT_EQ(KO(body, QORBaseUnknown_var(input.Ptr()), type), nullptr);
    Colour given{-1, -1, -1};
    QORHRXDebug::GetHRXImplement()->GetColor(box, given[0], given[1], given[2]);
    EXPECT_EQ(given, colour);
    EXPECT_EQ(Listed(), ++listed);
  }
  // The engine's open KO bodies are KO type 1: they keep their colour.
  QORBody* box = QORMakeShellBody(_container.Ptr(), 1);
  QORBaseUnknown_var body(box);
  QORBaseUnknown_var in(input.Ptr());
  EXPECT_EQ(_document->CreateOpenBodyGeomKo(body, in, 0, 0, 0, 0), 0);
  EXPECT_EQ(Listed(), listed + 1);
}

// A null body, and a body whose input has no properties, are not kept; a point of a point input
// becomes a vertex body.
TEST_F(QORVRAXDatumFeatureKOTest, NullBodyAndPoints) {
  QORBaseUnknown_var none;
  EXPECT_EQ(KO(none, QORBaseUnknown_var(_model.Make<QORExchangeModelFace>().Ptr()), 2), nullptr);
  QORBaseUnknown_var box(QORMakeShellBody(_container.Ptr(), 1));
  EXPECT_EQ(KO(box, QORBaseUnknown_var(), 2), nullptr);
  EXPECT_EQ(Listed(), -1);

  QORBaseUnknown_var point(_container->CreateCartesianPoint(1.0, 2.0, 3.0));
  EXPECT_EQ(KO(point, QORBaseUnknown_var(_model.Make<QORExchangeModelPoint>().Ptr()), 2), nullptr);
  ASSERT_EQ(Listed(), 1);
  QORBody_var vertex((*_document->GetListOfElements())[1]);
  ASSERT_TRUE(vertex);
  EXPECT_EQ(vertex->GetDimension(), 0);
}

// KO bodies are kept for the file like datum features: the cleaning run by the 800th engine
// creation leaves the KO body and the vertex body of a KO point at the root and kills nothing.
TEST_F(QORVRAXDatumFeatureKOTest, KOBodies_SurviveTheContainerCleaning) {
  QORBody* shell = QORMakeShellBody(_container.Ptr(), 2);
  QORBaseUnknown_var body(shell);
  EXPECT_EQ(KO(body, QORBaseUnknown_var(_model.Make<QORExchangeModelFace>().Ptr()), 2), nullptr);
  QORBaseUnknown_var point(_container->CreateCartesianPoint(1.0, 2.0, 3.0));
  EXPECT_EQ(KO(point, QORBaseUnknown_var(_model.Make<QORExchangeModelPoint>().Ptr()), 2), nullptr);
  ASSERT_EQ(Listed(), 2);
  const QORULONG32 shellTag = shell->GetPersistentTag();
  QORBody_var vertex((*_document->GetListOfElements())[2]);
  ASSERT_TRUE(vertex);
  const QORULONG32 vertexTag = vertex->GetPersistentTag();
  vertex = nullptr;
  body = nullptr;
  point = nullptr;

  _sink.Sink().Clear();
  for (int i = 0; i < 800; ++i)
    _document->NewDXM2Engine();
  _document->DeleteEngine();
  int cleanings = 0;
  for (const QORExchangeMessage& message : _sink.Sink().GetMessages())
    if (message.key == "QORPartImportedElement.Msg.NbKilled") {
      ++cleanings;
      ASSERT_EQ(message.parameters.size(), 1u);
      EXPECT_EQ(message.parameters[0].integerValue, 1) << "only the point the vertex was made on";
    }
  EXPECT_EQ(cleanings, 1);
  for (QORULONG32 tag : {shellTag, vertexTag}) {
    QORIHRXObject* kept = _container->FindObjectFromTag(tag);
    ASSERT_NE(kept, nullptr) << "tag " << tag;
    EXPECT_TRUE(kept->IsRoot());
  }
}

} // namespace
