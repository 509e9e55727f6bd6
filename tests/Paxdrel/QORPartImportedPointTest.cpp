// The point and cloud importers: exchange points and vertices into cartesian points, exchange
// cloud polygons into cloud bodies, and what foreign data they refuse.
#include "QORPartImportedPoint.h"

#include "QORCartesianPoint.h"
#include "QORCldBody.h"
#include "QORCldCloud.h"
#include "QORDictionary.h"
#include "QORError.h"
#include "QORExchangeModelCloudPolygon.h"
#include "QORExchangeModelVertex.h"
#include "QORExchangeResultTable.h"
#include "QORGeoFactory.h"
#include "QORIExchangeCloudPolygon.h"
#include "QORIExchangePoint.h"
#include "QORPartDocumentTestSupport.h"
#include "QORPartError.h"
#include "QORPartImportedCloud.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartNames.h"
#include "QORTie.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

// An exchange point without any property, as a translator could hand one.
class QORTestBarePoint : public QORBaseUnknown {
  QOR_DECLARE_CLASS(QORTestBarePoint)
public:
  HRESULT GetPointData(double* point) {
    point[0] = 1.0;
    point[1] = 2.0;
    point[2] = 3.0;
    return S_OK;
  }
};

// An exchange point with a property, answering whatever coordinates it is given (the exchange
// model refuses a NaN one).
class QORTestRawPoint : public paxdrel_test::QORTestProperty {
  QOR_DECLARE_CLASS(QORTestRawPoint)
public:
  HRESULT GetPointData(double* point) {
    for (int i = 0; i < 3; ++i)
      point[i] = xyz[i];
    return S_OK;
  }
  double xyz[3] = {0.0, 0.0, 0.0};
};

// A cloud polygon answering the count it is given and, for its data, the coordinates it holds or
// a failure, as a faulty translator would.
class QORTestFaultyCloud : public paxdrel_test::QORTestProperty {
  QOR_DECLARE_CLASS(QORTestFaultyCloud)
public:
  HRESULT GetCloudPolygonInfo(int* n, short*, short*, double*) {
    *n = count;
    return S_OK;
  }
  HRESULT GetCloudPolygonData(int n, double* points) {
    ++dataCalls;
    if (failData || n != count || static_cast<int>(coordinates.size()) != 3 * n)
      return E_FAIL;
    for (int i = 0; i < 3 * n; ++i)
      points[i] = coordinates[i];
    return S_OK;
  }
  int count = 0;
  bool failData = false;
  std::vector<double> coordinates;
  int dataCalls = 0;
};

QOR_IMPLEMENT_CLASS(QORTestBarePoint, QORClassPlain, QORBaseUnknown, QORNullLateType,
                    "PaxdrelTests")
QOR_IMPLEMENT_CLASS(QORTestRawPoint, QORClassPlain, paxdrel_test::QORTestProperty, QORNullLateType,
                    "PaxdrelTests")
QOR_IMPLEMENT_CLASS(QORTestFaultyCloud, QORClassPlain, paxdrel_test::QORTestProperty,
                    QORNullLateType, "PaxdrelTests")
QOR_TIE_CREATOR(QORIExchangePoint, QORTestBarePoint, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangePoint, QORTestRawPoint, QORClassTieReused)
QOR_TIE_CREATOR(QORIExchangeCloudPolygon, QORTestFaultyCloud, QORClassTieReused)

namespace {

using paxdrel_import_test::ElementHandle;
using paxdrel_import_test::ImportTest;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

void RegisterTestPoints() {
  static const bool registered = [] {
    paxdrel_test::RegisterTestProperties();
    QORFillDictionary(QORTestBarePoint::MetaObject(), QORIExchangePoint::MetaObject(),
                      &CreateTIEQORIExchangePointQORTestBarePoint, nullptr, 1);
    QORFillDictionary(QORTestRawPoint::MetaObject(), QORIExchangePoint::MetaObject(),
                      &CreateTIEQORIExchangePointQORTestRawPoint, nullptr, 1);
    QORFillDictionary(QORTestFaultyCloud::MetaObject(), QORIExchangeCloudPolygon::MetaObject(),
                      &CreateTIEQORIExchangeCloudPolygonQORTestFaultyCloud, nullptr, 1);
    return true;
  }();
  (void)registered;
}

template <class T>
QORBaseUnknown_var Adopt(T* made) {
  RegisterTestPoints();
  QORBaseUnknown_var handle(static_cast<QORBaseUnknown*>(made));
  made->Release();
  return handle;
}

class QORPartImportedPointTest : public ImportTest {
protected:
  QORPartInterface* Engine() { return _document->engine; }
  QORGeoFactory* Container() { return _document->engine->Container(); }

  // The list made for input by a fresh importer of class Importer.
  template <class Importer>
  QORListValQORBaseUnknown_var* Import(QORBaseUnknown_var input) {
    Importer* importer = nullptr;
    QORIExchangeElement_var handle = ElementHandle(importer);
    return importer->CreateInBrastin(input, Engine());
  }

  // The one cartesian point made for input, the list freed; null when none.
  QOR_var<QORCartesianPoint> ImportPoint(QORBaseUnknown_var input) {
    QORListValQORBaseUnknown_var* list = Import<QORPartImportedPoint>(input);
    if (!list)
      return QOR_var<QORCartesianPoint>();
    EXPECT_EQ(list->Size(), 1);
    QOR_var<QORCartesianPoint> point(list->Size() == 1 ? (*list)[1] : QORBaseUnknown_var());
    QORPartImportedElement::RemoveList(list);
    return point;
  }

  // The points of the one cloud of the one cloud body made for input, the list freed; the body
  // in body (null when none is made).
  std::vector<QORMathPoint> ImportCloud(QORBaseUnknown_var input, QOR_var<QORCldBody>& body) {
    std::vector<QORMathPoint> points;
    QORListValQORBaseUnknown_var* list = Import<QORPartImportedCloud>(input);
    body = nullptr;
    if (!list)
      return points;
    EXPECT_EQ(list->Size(), 1);
    if (list->Size() == 1)
      body = QOR_var<QORCldBody>((*list)[1]);
    QORPartImportedElement::RemoveList(list);
    if (!body)
      return points;
    EXPECT_TRUE(body->IsComplete());
    QORListPtrQORCldCell cells;
    EXPECT_EQ(body->GetCells(QORCldTypeCell, 0, cells), 1);
    if (cells.Size() != 1)
      return points;
    EXPECT_TRUE(cells[1]->IsCellType(QORCldTypeCloud));
    for (int i = 1; i <= cells[1]->GetNumberOfPoints(); ++i) {
      QORMathPoint p;
      EXPECT_TRUE(cells[1]->GetPoint(cells[1]->GetPointIndex(i), p));
      points.push_back(p);
    }
    return points;
  }

  QORBaseUnknown_var ModelCloud(const std::vector<QORMathPoint>& points) {
    QOR_var<QORExchangeModelCloudPolygon> cloud = _model.Make<QORExchangeModelCloudPolygon>();
    EXPECT_TRUE(cloud->SetPoints(points));
    return QORBaseUnknown_var(cloud.Ptr());
  }
};

void ExpectAt(const QORMathPoint& actual, double x, double y, double z) {
  EXPECT_DOUBLE_EQ(actual.GetX(), x);
  EXPECT_DOUBLE_EQ(actual.GetY(), y);
  EXPECT_DOUBLE_EQ(actual.GetZ(), z);
}

// An exchange point, and a vertex handed to the point importer as the VRAX dispatcher's vertex row
// does, each become one cartesian point where they are, with status 1.
TEST_F(QORPartImportedPointTest, PointAndVertex_BecomeCartesianPoints) {
  QORBaseUnknown_var point = PointInput(QORMathPoint(1, 2, 3));
  QOR_var<QORCartesianPoint> made = ImportPoint(point);
  ASSERT_TRUE(made);
  ExpectAt(made->GetPoint(), 1, 2, 3);
  EXPECT_EQ(GetSpecialStatus(point.Ptr()), QORPartStatus::kCreated);

  QOR_var<QORExchangeModelVertex> vertex = _model.Make<QORExchangeModelVertex>();
  ASSERT_TRUE(vertex->SetPoint(QORMathPoint(-4, 0.5, 1e4)));
  QORBaseUnknown_var vertexInput(vertex.Ptr());
  made = ImportPoint(vertexInput);
  ASSERT_TRUE(made);
  ExpectAt(made->GetPoint(), -4, 0.5, 1e4);
  EXPECT_EQ(GetSpecialStatus(vertexInput.Ptr()), QORPartStatus::kCreated);
}

// What makes no point: no property (nothing said at all), a coordinate the container refuses
// (the error message about the input, no status), no engine, no container.
TEST_F(QORPartImportedPointTest, RefusedInputs_MakeNoPointAndLeaveTheStatus) {
  SetLevel(3); // below the announcement's level
  QORBaseUnknown_var bare = Adopt(new QORTestBarePoint);
  EXPECT_FALSE(ImportPoint(bare));
  EXPECT_EQ(GetSpecialStatus(bare.Ptr()), 0);
  EXPECT_TRUE(Keys().empty());

  for (double bad : {kNaN, kInfinity}) {
    _sink->Clear();
    auto* raw = new QORTestRawPoint;
    raw->xyz[1] = bad;
    QORBaseUnknown_var input = Adopt(raw);
    EXPECT_FALSE(ImportPoint(input));
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0);
    EXPECT_EQ(Count("QORPartImportedPoint.Error.Point"), 1);
  }
  EXPECT_EQ(Container()->GetRootCount(), 0);

  QORPartImportedPoint* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var point = PointInput();
  EXPECT_EQ(importer->CreateInBrastin(point, nullptr), nullptr);
  _sink->Clear();
  _document->engine->DropContainer();
  EXPECT_EQ(importer->CreateInBrastin(point, Engine()), nullptr);
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
  EXPECT_EQ(GetSpecialStatus(point.Ptr()), 0);
}

// The point importer announces itself only from level 4, and never through the element's own
// sink alone: the process-wide one hears it.
TEST_F(QORPartImportedPointTest, Announcement_OnlyFromLevelFour) {
  for (int level : {3, 4}) {
    SetLevel(level);
    _sink->Clear();
    ImportPoint(PointInput());
    EXPECT_EQ(Count("QORPartImportedSurface.Msg.Create"), level >= 4 ? 1 : 0) << level;
  }
}

// A cloud polygon becomes one complete cloud body holding one cloud of its points, in order; an
// empty polygon still makes a body (with an empty cloud), and so does an input that is no
// polygon at all.
TEST_F(QORPartImportedPointTest, Cloud_OneBodyOneCloudInOrder) {
  const std::vector<QORMathPoint> given = {QORMathPoint(3, 0, 1), QORMathPoint(2, 1, -1),
                                           QORMathPoint(2, 2, 0)};
  QORBaseUnknown_var input = ModelCloud(given);
  QOR_var<QORCldBody> body;
  std::vector<QORMathPoint> points = ImportCloud(input, body);
  ASSERT_TRUE(body);
  ASSERT_EQ(points.size(), given.size());
  for (std::size_t i = 0; i < given.size(); ++i)
    ExpectAt(points[i], given[i].GetX(), given[i].GetY(), given[i].GetZ());
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kCreated);

  QORBaseUnknown_var empty = ModelCloud({});
  points = ImportCloud(empty, body);
  ASSERT_TRUE(body);
  EXPECT_TRUE(points.empty());
  EXPECT_EQ(GetSpecialStatus(empty.Ptr()), QORPartStatus::kCreated);

  QORBaseUnknown_var notCloud = PointInput();
  points = ImportCloud(notCloud, body);
  EXPECT_TRUE(body);
  EXPECT_TRUE(points.empty());
}

// Counts and data a faulty translator hands: status 6 and nothing in the container, without
// reading an array that was never filled or allocating for a count no memory could hold.
TEST_F(QORPartImportedPointTest, Cloud_BadForeignDataIsInvalid) {
  struct Row {
    const char* name;
    int count;
    bool failData;
    std::vector<double> coordinates;
    int dataCalls;
  };
  const Row rows[] = {
      {"negative count", -1, false, {}, 0},
      {"a billion points", 1000000000, false, {}, 0},
      {"largest count", INT_MAX, false, {}, 0},
      {"data query failing", 2, true, {0, 0, 0, 1, 1, 1}, 1},
      {"NaN coordinate", 2, false, {0, 0, 0, 1, kNaN, 1}, 1},
      {"infinite coordinate", 1, false, {0, -kInfinity, 0}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto* cloud = new QORTestFaultyCloud;
    cloud->count = row.count;
    cloud->failData = row.failData;
    cloud->coordinates = row.coordinates;
    QORBaseUnknown_var input = Adopt(cloud);
    QOR_var<QORCldBody> body;
    ImportCloud(input, body);
    EXPECT_FALSE(body);
    EXPECT_EQ(GetSpecialStatus(input.Ptr()), QORPartStatus::kInvalid);
    EXPECT_EQ(cloud->dataCalls, row.dataCalls);
    EXPECT_EQ(Container()->GetRootCount(), 0);
  }
}

// Without the container's protected interface the cloud importer says so and raises; with no
// engine it answers null.
TEST_F(QORPartImportedPointTest, Cloud_NoContainerRaises) {
  QORPartImportedCloud* importer = nullptr;
  QORIExchangeElement_var handle = ElementHandle(importer);
  QORBaseUnknown_var input = ModelCloud({QORMathPoint(1, 1, 1)});
  EXPECT_EQ(importer->CreateInBrastin(input, nullptr), nullptr);
  _document->engine->DropContainer();
  bool raised = false;
  try {
    importer->CreateInBrastin(input, Engine());
  } catch (...) {
    ThrowSmartPtr<QORError> error = QORCatchPlatformError();
    raised = error && error->IsAKindOf(QORPartError::ClassName());
  }
  EXPECT_TRUE(raised);
  EXPECT_EQ(Count("QORPartImported.Error.GeomFact"), 1);
  EXPECT_EQ(GetSpecialStatus(input.Ptr()), 0);
}

} // namespace
