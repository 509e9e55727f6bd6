// Every exchange interface: a distinct identifier and an interface record the dictionary knows by
// name.
#include "QORExchangeInterfaces.h"

#include "QORDictionary.h"
#include "QORExchangeInterfaceIds.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

// Each row keeps addresses, not results: nothing is asked of an interface until a test calls
// through the row, so a test can call the same function twice and compare the answers.
struct InterfaceRow {
  const char* name;
  // Points at the IID_ constant itself, a source separate from classId(), so that the two can be
  // compared with each other.
  const IID* declaredId;
  const IID& (*classId)();
  QORMetaClass* (*metaObject)();
  const char* (*className)();
};

// One argument is used in three ways: turned into text, pasted onto IID_, and named as a class.
// QORIExchangeLoop gives "QORIExchangeLoop", &IID_QORIExchangeLoop and &QORIExchangeLoop::ClassId
// with its two siblings. The name can therefore not drift from the class. The values are matched
// to the members of InterfaceRow by position, so the order here must follow the order there.
#define QOR_EXCHANGE_INTERFACE_ROW(Interface)                                                      \
  InterfaceRow {                                                                                   \
#Interface, &IID_##Interface, &Interface::ClassId, &Interface::MetaObject,                     \
        &Interface::ClassName                                                                      \
  }

// The table is built on the first call and shared by both tests through the reference. An
// interface gets both sets of checks by having a row here; the hand-written count in the first
// test must change along with the rows.
const std::vector<InterfaceRow>& Rows() {
  static const std::vector<InterfaceRow> rows = {
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeInterface),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeInputDocument),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeOutputDocument),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeRepresentation),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeBoundaryRepresentation),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeProductRepresentation),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeProduct),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeElement),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeFacetedServices),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeHealing),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeHealingReport),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeBody),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeSurfaceBody),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeBodyStructure),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeVolume),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeShell),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeJoinedShell),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeFace),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeFaceCOPS),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeTrimmedSurface),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeLoop),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeEdgeUse),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeEdge),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeEdgeLimitsTolerance),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeEdgeWithPCurves),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeVertex),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeWire),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeGroup),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeDitto),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeTransformation),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCoordinateSystem),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeProperty),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeExtendedGraphicProperty),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePropertyOnGeometricalElement),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeUserProperties),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeGroupProperty),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeMaterialAndTexture),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeValidationProperties),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCurve),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeLine),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePolyLine),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCircle),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeEllipse),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeHyperbola),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeParabola),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeBSplineCurve),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCompositeCurve),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCompositeCurveSegment),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeOffsetCurve),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCurveFromPCurve),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeIntersectionCurve),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePCurve),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeBSplinePCurve),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePLine),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePPolyline),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePCircle),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePEllipse),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePoint),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCloudPolygon),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCld),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeSurface),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangePlane),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCylinder),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeCone),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeSphere),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeTorus),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeBSplineSurface),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeBlendSurface),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeOffsetSurface),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeRuledSurface),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeSurfaceOfRevolution),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeGeneratrixCurveLimits),
      QOR_EXCHANGE_INTERFACE_ROW(QORIExchangeTabulatedCylinder),
  };
  return rows;
}

} // namespace

// Compares each identifier with its declared constant, with two reserved identifiers and with the
// identifiers of the rows before it.
TEST(QORExchangeInterfaces, EveryInterfaceHasItsOwnIdentifier) {
  // Collects the identifiers met so far, so one pass finds a clash between any two rows without
  // comparing them pair by pair.
  std::set<IID> seen;
  for (const InterfaceRow& row : Rows()) {
    // All rows fail on the same source lines, so the trace is what names the interface in a
    // failure report.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.classId(), *row.declaredId) << "ClassId answers the declared identifier";
    EXPECT_NE(row.classId(), QORNullGuid);
    // An interface that answered with the identifier of the common base would be caught here, even
    // if it were the only one to do so and the set saw no duplicate.
    EXPECT_NE(row.classId(), IID_QORBaseUnknown);
    // insert() gives false in second when the value is already present, so the later of two rows
    // with equal identifiers is the one reported.
    EXPECT_TRUE(seen.insert(row.classId()).second) << "identifier given twice";
  }
  // The options interface is declared elsewhere but shares the identifier header.
  EXPECT_EQ(seen.count(IID_QORIExchangeOptions), 0u);
  // Notices a row dropped from or added to the table, which the loop alone would pass over in
  // silence.
  EXPECT_EQ(Rows().size(), 73u) << "every interface of the identifier header but the options";
}

// Follows the links between an interface and its record in each direction: class to record, name
// to record, and identifier to name.
TEST(QORExchangeInterfaces, EveryInterfaceRecordIsKnownByName) {
  for (const InterfaceRow& row : Rows()) {
    SCOPED_TRACE(row.name);
    QORMetaClass* meta = row.metaObject();
    // A null record ends the whole test, not just this row, because the checks below read through
    // the pointer.
    ASSERT_NE(meta, nullptr);
    // Compares pointers across two calls: a function that built a fresh record with equal contents
    // each time would fail.
    EXPECT_EQ(meta, row.metaObject()) << "one record per interface";
    // The texts may be stored at different addresses, so the characters are compared, not the
    // pointers.
    EXPECT_STREQ(meta->GetClassName(), row.name);
    EXPECT_STREQ(row.className(), row.name);
    EXPECT_EQ(meta->GetClassType(), QORClassInterface);
    // The same base is expected for all rows, so a record that named another exchange interface as
    // its base would fail here.
    EXPECT_EQ(meta->GetBaseMetaClass(), QORBaseUnknown::MetaObject());
    EXPECT_STREQ(meta->GetFrameworkName(), "Exchange");
    EXPECT_EQ(meta->GetClassId(), *row.declaredId);
    // The lookup must lead back to the very record the class answers with, not to another one
    // under the same name.
    EXPECT_EQ(fct_FindMetaObject(row.name), meta);
    // The reverse lookup starts from the identifier alone, so it fails if the identifier was
    // registered under another interface's name.
    const char* recorded = QORFindInterfaceName(*row.declaredId);
    ASSERT_NE(recorded, nullptr) << "identifier missing from the dictionary";
    EXPECT_STREQ(recorded, row.name);
  }
}
