// The import mapping's table: its rows in order, the importers they make, and the mapping the
// document engine fills with them.
#include "QORPartImportFactoryTable.h"

#include "QORDictionary.h"
#include "QORExchangeInterfaceIds.h"
#include "QORExchangeInterfaces.h"
#include "QORExchangeMapping.h"
#include "QORExchangeModel.h"
#include "QORExchangeModelCoordinateSystem.h"
#include "QORExchangeModelEllipse.h"
#include "QORExchangeModelLoop.h"
#include "QORLiveObjectCheck.h"
#include "QORObjectAllocator.h"
#include "QORPartImportedCoordinateSystem.h"
#include "QORPartImportedElementTestSupport.h"
#include "QORPartInterface.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

struct ExpectedRow {
  const IID* interfaceId;
  const char* interfaceName;
  const char* importerClass;
};

// The whole table, in the order the mapping must hold it.
const ExpectedRow kExpected[] = {
    {&IID_QORIExchangeEdge, "QORIExchangeEdge", "QORPartImportedEdge"},
    {&IID_QORIExchangeTrimmedSurface, "QORIExchangeTrimmedSurface",
     "QORPartImportedTrimmedSurface"},
    {&IID_QORIExchangeFace, "QORIExchangeFace", "QORPartImportedFace"},
    {&IID_QORIExchangeEdgeUse, "QORIExchangeEdgeUse", "QORPartImportedEdgeUse"},
    {&IID_QORIExchangeVolume, "QORIExchangeVolume", "QORPartImportedVolume"},
    {&IID_QORIExchangeShell, "QORIExchangeShell", "QORPartImportedShell"},
    {&IID_QORIExchangeDitto, "QORIExchangeDitto", "QORPartImportedDitto"},
    {&IID_QORIExchangeGroup, "QORIExchangeGroup", "QORPartImportedGroup"},
    {&IID_QORIExchangeBSplineCurve, "QORIExchangeBSplineCurve", "QORPartImportedBSplineCurve"},
    {&IID_QORIExchangeBSplineSurface, "QORIExchangeBSplineSurface",
     "QORPartImportedBSplineSurface"},
    {&IID_QORIExchangeCircle, "QORIExchangeCircle", "QORPartImportedCircle"},
    {&IID_QORIExchangeCompositeCurve, "QORIExchangeCompositeCurve",
     "QORPartImportedCompositeCurve"},
    {&IID_QORIExchangeEllipse, "QORIExchangeEllipse", "QORPartImportedEllipse"},
    {&IID_QORIExchangeHyperbola, "QORIExchangeHyperbola", "QORPartImportedHyperbola"},
    {&IID_QORIExchangeLine, "QORIExchangeLine", "QORPartImportedLine"},
    {&IID_QORIExchangeLoop, "QORIExchangeLoop", "QORPartImportedWire"},
    {&IID_QORIExchangeParabola, "QORIExchangeParabola", "QORPartImportedParabola"},
    {&IID_QORIExchangePlane, "QORIExchangePlane", "QORPartImportedPlane"},
    {&IID_QORIExchangeCylinder, "QORIExchangeCylinder", "QORPartImportedCylinder"},
    {&IID_QORIExchangeCone, "QORIExchangeCone", "QORPartImportedCone"},
    {&IID_QORIExchangeSphere, "QORIExchangeSphere", "QORPartImportedSphere"},
    {&IID_QORIExchangeTorus, "QORIExchangeTorus", "QORPartImportedTorus"},
    {&IID_QORIExchangePoint, "QORIExchangePoint", "QORPartImportedPoint"},
    {&IID_QORIExchangePolyLine, "QORIExchangePolyLine", "QORPartImportedPolyLine"},
    {&IID_QORIExchangePPolyline, "QORIExchangePPolyline", "QORPartImportedPPolyLine"},
    {&IID_QORIExchangeRuledSurface, "QORIExchangeRuledSurface", "QORPartImportedRuledSurface"},
    {&IID_QORIExchangeOffsetSurface, "QORIExchangeOffsetSurface", "QORPartImportedOffsetSurface"},
    {&IID_QORIExchangeOffsetCurve, "QORIExchangeOffsetCurve", "QORPartImportedOffsetCurve"},
    {&IID_QORIExchangeSurfaceOfRevolution, "QORIExchangeSurfaceOfRevolution",
     "QORPartImportedSurfaceOfRevolution"},
    {&IID_QORIExchangeTabulatedCylinder, "QORIExchangeTabulatedCylinder",
     "QORPartImportedTabulatedCylinder"},
    {&IID_QORIExchangePLine, "QORIExchangePLine", "QORPartImportedPLine"},
    {&IID_QORIExchangeBSplinePCurve, "QORIExchangeBSplinePCurve", "QORPartImportedBSplinePCurve"},
    {&IID_QORIExchangeCloudPolygon, "QORIExchangeCloudPolygon", "QORPartImportedCloud"},
    {&IID_QORIExchangeJoinedShell, "QORIExchangeJoinedShell", "QORPartImportedJoinedShell"},
    {&IID_QORIExchangeCoordinateSystem, "QORIExchangeCoordinateSystem",
     "QORPartImportedCoordinateSystem"},
};

// Importer classes the module does not have yet. This list only shrinks: a class leaves it in the
// change that gives its row a factory.
const std::set<std::string> kPending = {
};

class QORPartImportFactoryTableTest : public ::testing::Test {
protected:
  void SetUp() override { paxdrel_import_test::RegisterImportTestClasses(); }
  void TearDown() override { _live.ExpectBalanced(); }
  QORLiveObjectCheck _live;
};

// Every row in its place, keyed by its interface's own identifier; the rows with an importer
// make a fresh one of the class named, the others are listed as pending.
TEST_F(QORPartImportFactoryTableTest, Rows_InOrderWithTheirImporters) {
  constexpr int kRows = static_cast<int>(sizeof(kExpected) / sizeof(kExpected[0]));
  ASSERT_EQ(QORPartImportFactoryTable::kRowCount, kRows);
  const QORPartImportFactoryRow* rows = QORPartImportFactoryTable::Rows();
  std::set<std::string> stillPending;
  for (int i = 0; i < kRows; ++i) {
    SCOPED_TRACE(kExpected[i].interfaceName);
    const QORPartImportFactoryRow& row = rows[i];
    EXPECT_EQ(*row.interfaceId, *kExpected[i].interfaceId);
    EXPECT_STREQ(row.interfaceName, kExpected[i].interfaceName);
    EXPECT_STREQ(row.importerClass, kExpected[i].importerClass);
    if (!row.factory) {
      stillPending.insert(row.importerClass);
      EXPECT_TRUE(kPending.count(row.importerClass)) << "a row lost its factory";
      continue;
    }
    EXPECT_FALSE(kPending.count(row.importerClass)) << "take the class off the pending list";
    QORIExchangeElement_var first = row.factory();
    QORIExchangeElement_var second = row.factory();
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    EXPECT_NE(first.GetImpl(), second.GetImpl()) << "each call makes a new importer";
    EXPECT_STREQ(first.GetImpl()->IsA(), row.importerClass);
    EXPECT_TRUE(first.GetImpl()->IsAKindOf("QORPartImportedElement"));
    EXPECT_EQ(first->GetRefCount(), 1u) << "the handle holds the only reference";
  }
  EXPECT_EQ(stillPending, kPending);
}

// A factory whose importer cannot be allocated answers a null handle.
TEST_F(QORPartImportFactoryTableTest, Factory_RefusedAllocationGivesNull) {
  QORObjectAllocator::FailAfter(0);
  QORIExchangeElement_var importer = CreateImportedCoordinateSystemInstance();
  QORObjectAllocator::FailAfter(-1);
  EXPECT_FALSE(importer);
}

// The document engine's mapping step puts the 35 constructors in the table's order; constructing
// for an exchange coordinate system gives the axis-system importer, and the interfaces without a
// row (or with a pending one) construct nothing.
TEST_F(QORPartImportFactoryTableTest, InitializeMapping_FillsTheMappingInOrder) {
  auto engine = QOR_var<QORPartInterface>::Adopt(new QORPartInterface);
  EXPECT_EQ(engine->InitializeMapping(nullptr), E_INVALIDARG);

  QORExchangeMapping mapping;
  ASSERT_EQ(engine->InitializeMapping(&mapping), S_OK);
  ASSERT_EQ(mapping.Size(), QORPartImportFactoryTable::kRowCount);
  for (int i = 1; i <= mapping.Size(); ++i)
    EXPECT_EQ(mapping.Get(i)->GetInterfaceId(), *kExpected[i - 1].interfaceId)
        << kExpected[i - 1].interfaceName;

  QORExchangeModel model;
  auto system = model.Make<QORExchangeModelCoordinateSystem>();
  QORBaseUnknown_var made = mapping.Construct(system.Ptr());
  ASSERT_TRUE(made);
  EXPECT_STREQ(made->IsA(), "QORPartImportedCoordinateSystem");
  EXPECT_TRUE(QORIExchangeElement_var(made)) << "the importer answers QORIExchangeElement";
  EXPECT_TRUE(mapping.Construct(IID_QORIExchangeCoordinateSystem));

  // A loop's row makes the wire importer, an ellipse's the ellipse importer.
  auto loop = model.Make<QORExchangeModelLoop>();
  QORBaseUnknown_var wire = mapping.Construct(loop.Ptr());
  ASSERT_TRUE(wire);
  EXPECT_STREQ(wire->IsA(), "QORPartImportedWire");
  auto ellipse = model.Make<QORExchangeModelEllipse>();
  QORBaseUnknown_var ellipseImporter = mapping.Construct(ellipse.Ptr());
  ASSERT_TRUE(ellipseImporter);
  EXPECT_STREQ(ellipseImporter->IsA(), "QORPartImportedEllipse");
  // A row without factory (still pending) constructs nothing.
  for (int i = 0; i < QORPartImportFactoryTable::kRowCount; ++i) {
    const QORPartImportFactoryRow& row = QORPartImportFactoryTable::Rows()[i];
    if (row.factory)
      continue;
    EXPECT_NE(mapping.Find(*row.interfaceId), nullptr) << row.interfaceName;
    EXPECT_FALSE(mapping.Construct(*row.interfaceId)) << row.interfaceName;
  }

  for (const IID* noRow : {&IID_QORIExchangeWire, &IID_QORIExchangeBlendSurface,
                           &IID_QORIExchangeIntersectionCurve, &IID_QORIExchangeCurveFromPCurve}) {
    EXPECT_EQ(mapping.Find(*noRow), nullptr) << QORFindInterfaceName(*noRow);
    EXPECT_FALSE(mapping.Construct(*noRow));
  }
}

// A second fill appends the table again; the first row of an interface is the one found.
TEST_F(QORPartImportFactoryTableTest, Fill_NullMappingAndRepeatedFill) {
  EXPECT_EQ(QORPartImportFactoryTable::Fill(nullptr), E_INVALIDARG);
  FillPartImportMapping(nullptr);

  QORExchangeMapping mapping;
  FillPartImportMapping(&mapping);
  ASSERT_EQ(QORPartImportFactoryTable::Fill(&mapping), S_OK);
  EXPECT_EQ(mapping.Size(), 2 * QORPartImportFactoryTable::kRowCount);
  EXPECT_EQ(mapping.Find(IID_QORIExchangeEdge), mapping.Get(1));
}

} // namespace
