// The axis-system importer: exchange coordinate systems into axis-system bodies, through the
// container road of the importer base and end to end through the VRAX document into a file.
#include "QORPartImportedCoordinateSystem.h"

#include "QORBody.h"
#include "QORDictionary.h"
#include "QORDomain.h"
#include "QOREdge.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelCoordinateSystem.h"
#include "QORExchangeModelInputDocument.h"
#include "QORExchangeModelPoint.h"
#include "QORIExchangeCoordinateSystem.h"
#include "QORIExchangeInputDocument.h"
#include "QORLiveObjectCheck.h"
#include "QORMathPoint.h"
#include "QORPartError.h"
#include "QORPartImportFactoryTable.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORTie.h"
#include "QORTopAxisSystem.h"
#include "QORTraceCapture.h"
#include "QORVRAXTestSupport.h"
#include "QORVertex.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

// An exchange coordinate system answering exactly the array and origin it is given.
class QORTestCoordinateSystem : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestCoordinateSystem)
public:
  void GetElementOfUCS(double out[3][3], double* origin) const {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        out[r][c] = axes[r][c];
    for (int i = 0; i < 3; ++i)
      origin[i] = position[i];
  }
  double axes[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  double position[3] = {0, 0, 0};
};

QOR_IMPLEMENT_CLASS(QORTestCoordinateSystem, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangeCoordinateSystem, QORTestCoordinateSystem, QORClassTieReused)

namespace {

using paxdrel_import_test::TestDocument;
using paxdrel_test::RecordingSink;

using Vec3 = std::array<double, 3>;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

void RegisterTestCoordinateSystem() {
  static const bool registered = [] {
    QORFillDictionary(QORTestCoordinateSystem::MetaObject(),
                      QORIExchangeCoordinateSystem::MetaObject(),
                      &CreateTIEQORIExchangeCoordinateSystemQORTestCoordinateSystem, nullptr, 1);
    return true;
  }();
  (void)registered;
}

// A coordinate system whose array has the columns first, second, third.
QORBaseUnknown_var MakeSystem(const Vec3& origin, const Vec3& first, const Vec3& second,
                              const Vec3& third) {
  RegisterTestCoordinateSystem();
  auto* system = new QORTestCoordinateSystem;
  const Vec3* columns[3] = {&first, &second, &third};
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r)
      system->axes[r][c] = (*columns[c])[r];
  for (int i = 0; i < 3; ++i)
    system->position[i] = origin[i];
  QORBaseUnknown_var handle(system);
  system->Release();
  return handle;
}

Vec3 PointOf(QORVertex* vertex) {
  QORMathPoint p;
  EXPECT_TRUE(vertex && vertex->GetPoint(p));
  return {p.GetX(), p.GetY(), p.GetZ()};
}

// Checks that body is an axis-system body at origin with the three directions, in order.
void ExpectAxisBody(QORBody* body, const Vec3& origin, const std::array<Vec3, 3>& directions) {
  ASSERT_NE(body, nullptr);
  EXPECT_STREQ(body->GetName(), QORTopAxisSystem::kBodyName);
  ASSERT_EQ(body->GetNumberOfDomains(), 3);
  QORListPtrQORCell vertices;
  EXPECT_EQ(body->GetCells(0, vertices), 4) << "the origin is shared by the three axes";
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    QORDomain* domain = body->GetDomain(i);
    ASSERT_NE(domain, nullptr);
    EXPECT_EQ(domain->GetDimension(), 1);
    ASSERT_EQ(domain->GetNumberOfCells(), 1);
    auto* edge = dynamic_cast<QOREdge*>(domain->GetCell(1));
    ASSERT_NE(edge, nullptr);
    const Vec3 start = PointOf(edge->GetStartVertex());
    const Vec3 end = PointOf(edge->GetEndVertex());
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(start[k], origin[k], 1e-12);
      EXPECT_NEAR(end[k] - start[k], directions[i - 1][k], 1e-12);
    }
  }
}

class QORPartImportedCoordinateSystemTest : public ::testing::Test {
protected:
  void TearDown() override {
    _document.handle = nullptr;
    _document.engine = nullptr;
    _live.ExpectBalanced();
  }
  QORLiveObjectCheck _live;
  RecordingSink _sink{2};
  TestDocument _document;
};

struct AxisCase {
  const char* name;
  Vec3 origin;
  std::array<Vec3, 3> columns;
};

// The directions are the columns of the exchange array: identity axes keep the standard frame,
// and a frame turned a quarter about z starts along y, not along the first row.
TEST_F(QORPartImportedCoordinateSystemTest, CreateInBrastin_DirectionsAreColumns) {
  const AxisCase cases[] = {
      {"identity at (1, 2, 3)", {1, 2, 3}, {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
      {"quarter turn about z", {0, 0, 0}, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}}},
      {"left-handed and not unit", {-5, 0, 2}, {{{2, 0, 0}, {0, 0, 3}, {0, 0.5, 0}}}},
  };
  for (const AxisCase& c : cases) {
    SCOPED_TRACE(c.name);
    QORBaseUnknown_var input = MakeSystem(c.origin, c.columns[0], c.columns[1], c.columns[2]);
    auto importer = QOR_var<QORPartImportedCoordinateSystem>::Adopt(
        new QORPartImportedCoordinateSystem);
    QORListValQORBaseUnknown_var* list = importer->CreateInBrastin(input, _document.engine);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 1);
    QORBody_var body((*list)[1]);
    ExpectAxisBody(body.Ptr(), c.origin, c.columns);
    QORPartImportedElement::RemoveList(list);
  }
  EXPECT_EQ(_sink.Sink().GetMessageCount(), 0);
}

// The origin is traced at level 6 in its fixed format, after the level-2 line; construction and
// destruction are traced at level 1.
TEST_F(QORPartImportedCoordinateSystemTest, CreateInBrastin_TracesTheOrigin) {
  QORTraceCapture traces;
  {
    QORBaseUnknown_var input = MakeSystem({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    auto importer = QOR_var<QORPartImportedCoordinateSystem>::Adopt(
        new QORPartImportedCoordinateSystem);
    QORPartImportedElement::RemoveList(importer->CreateInBrastin(input, _document.engine));
  }
  EXPECT_TRUE(traces.Has(1, "TracePart : default CONSTRUCTOR QORPartImportedCoordinateSystem"));
  EXPECT_TRUE(traces.Has(2, "Create Axis in Part : \n"));
  EXPECT_TRUE(traces.Has(6, "X = 1.000000, Y = 2.000000, Z = 3.000000 \n"));
  EXPECT_TRUE(traces.Has(1, "TracePart : DESTRUCTOR QORPartImportedCoordinateSystem"));
}

// Inputs that make no axis system give a null list and leave nothing in the container: an
// element that is no coordinate system (zero axes), NaN, zero and coplanar directions; a null
// engine gives null at once.
TEST_F(QORPartImportedCoordinateSystemTest, CreateInBrastin_NoBodyForBadAxes) {
  QORExchangeModel model;
  auto point = model.Make<QORExchangeModelPoint>();
  const QORBaseUnknown_var inputs[] = {
      QORBaseUnknown_var(point.Ptr()),
      QORBaseUnknown_var(),
      MakeSystem({kNaN, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}),
      MakeSystem({0, 0, 0}, {1, kNaN, 0}, {0, 1, 0}, {0, 0, 1}),
      MakeSystem({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}),
      MakeSystem({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}),
      MakeSystem({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}),
  };
  const int roots = _document.engine->Container()->GetRootCount();
  auto importer =
      QOR_var<QORPartImportedCoordinateSystem>::Adopt(new QORPartImportedCoordinateSystem);
  for (std::size_t i = 0; i < std::size(inputs); ++i) {
    QORBaseUnknown_var input = inputs[i];
    EXPECT_EQ(importer->CreateInBrastin(input, _document.engine), nullptr) << i;
  }
  EXPECT_EQ(_document.engine->Container()->GetRootCount(), roots);
  QORBaseUnknown_var input = inputs[2];
  EXPECT_EQ(importer->CreateInBrastin(input, nullptr), nullptr);
  EXPECT_EQ(_sink.Sink().GetMessageCount(), 0);
}

// Without a container: the message without property, then a QORPartError raised from this
// importer's source. Through Create the base road absorbs it into its two error messages and
// hands no datum feature over.
TEST_F(QORPartImportedCoordinateSystemTest, NoContainer_GeomFactThenPartError) {
  _document.engine->DropContainer();
  QORBaseUnknown_var input = MakeSystem({1, 2, 3}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
  auto importer =
      QOR_var<QORPartImportedCoordinateSystem>::Adopt(new QORPartImportedCoordinateSystem);
  bool raised = false;
  try {
    importer->CreateInBrastin(input, _document.engine);
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raised = true;
    EXPECT_TRUE(error->IsAKindOf("QORPartError"));
    EXPECT_EQ(error->GetFileName().Std(), "QORPartImportedCoordinateSystem");
  }
  EXPECT_TRUE(raised);
  const char* key = "QORPartImported.Error.GeomFact";
  ASSERT_EQ(_sink.Count(key), 1);
  for (const QORExchangeMessage& message : _sink.Sink().GetMessages())
    if (message.key == key) {
      EXPECT_EQ(message.catalog, QORPartCatalog::kImport);
      EXPECT_FALSE(message.property) << "sent without property";
      EXPECT_TRUE(message.parameters.empty());
    }

  // The same sink at level 0 still gets it: there is no level test.
  _sink.Clear();
  _sink.SetLevel(0);
  QORIExchangeElement_var element = CreateImportedCoordinateSystemInstance();
  ASSERT_TRUE(element);
  EXPECT_FALSE(element->Create(input, _document.handle));
  EXPECT_EQ(_sink.Count(key), 1);
  EXPECT_EQ(_sink.Count("QORPartImportedElement.Error.Create"), 1);
  EXPECT_TRUE(_document.engine->calls.empty());
}

// Through the base Create (as the mapping's importer): the axis-system body is handed to the
// document as a datum feature of the generic road, and the element is reported created.
TEST_F(QORPartImportedCoordinateSystemTest, Create_HandsTheBodyAsDatumFeature) {
  QORBaseUnknown_var input = MakeSystem({1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1});
  QORIExchangeElement_var element = CreateImportedCoordinateSystemInstance();
  ASSERT_TRUE(element);
  EXPECT_FALSE(element->Create(input, _document.handle)) << "Create answers a null handle";
  ASSERT_EQ(_document.engine->calls.size(), 1u);
  const paxdrel_import_test::DatumCall& call = _document.engine->calls[0];
  EXPECT_FALSE(call.m2Y7);
  EXPECT_EQ(call.input.Ptr(), input.Ptr());
  EXPECT_EQ(call.type, QORPartDatumType::kNone);
  ExpectAxisBody(QORBody_var(call.body).Ptr(), {1, 2, 3}, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}});
  EXPECT_EQ(_sink.Count("QORPartImportedElement.Error.Create"), 0);
}

// End to end: an exchange-model coordinate system, a free element of an input document, goes
// through the VRAX output document's import (its mapping makes the importer), and Close writes a
// ".VRAX" file whose axis-system body a VRAX input document reads back.
class QORCoordinateSystemVRAXTest : public QORVRAXTest {};

TEST_F(QORCoordinateSystemVRAXTest, Import_CoordinateSystemIntoAVRAXFile) {
  const std::string base = _folder.File("axes");
  {
    QORExchangeModel model;
    auto system = model.Make<QORExchangeModelCoordinateSystem>();
    ASSERT_TRUE(system->SetAxes(QORMathPoint(1, 2, 3), QORMathVector(0, 0, 1),
                                QORMathVector(0, 1, 0)));
    auto input = QOR_var<QORExchangeModelInputDocument>::Adopt(new QORExchangeModelInputDocument);
    input->SetFileName((base + ".igs").c_str());
    ASSERT_TRUE(input->AddGeometricalElement(system.Ptr()));

    QORVRAXHandle output = QORMakeVRAXDocument();
    ASSERT_NE(output.Impl(), nullptr);
    QORIExchangeInputDocument_var document(input.Ptr());
    ASSERT_TRUE(document);
    EXPECT_EQ(output->Import(document.Ptr()), S_OK);
    EXPECT_EQ(_sink.Sink().CountKey("QORPartImportedElement.Error.Create"), 0);
    EXPECT_EQ(output->Close(), S_OK);
  }
  const std::string file = base + ".VRAX";
  ASSERT_TRUE(std::filesystem::exists(file));

  QORVRAXHandle reader = QORMakeVRAXDocument();
  ASSERT_EQ(QORIExchangeInputDocument_var(reader.Impl())->LoadInputFile(file.c_str()), S_OK);
  QORGeoFactory_var container = reader->GetGeometricContainer();
  ASSERT_TRUE(container);
  int bodies = 0;
  for (QORIHRXObject* root = container->Next(nullptr); root; root = container->Next(root))
    if (auto* body = dynamic_cast<QORBody*>(root)) {
      ++bodies;
      // X along the reference (0, 1, 0) made normal to Z = (0, 0, 1); Y = Z ^ X.
      ExpectAxisBody(body, {1, 2, 3}, {{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}});
    }
  EXPECT_EQ(bodies, 1);
}

} // namespace
