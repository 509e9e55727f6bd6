// The module's registration table: every class, its kind, base, late types and interfaces.
#include "QORPartRegistry.h"
#include "QORDictionary.h"
#include "QORExchangeInterfaceIds.h"
#include "QORIExchangeInterface.h"
#include "QORIExportSetProperty.h"
#include "QORIHRXDomainBinder.h"
#include "QORMetaClass.h"
#include "QORPartImportedElement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {
// One class as the module should register it, written out as literals so the module's own table is
// compared with something it did not produce. Both vectors are compared with ==, so the order of
// their entries counts as well as their content.
struct ExpectedRow {
  const char* className;
  // Compared as a plain number with what the meta class returns from GetClassType().
  int classType;
  const char* base;
  // A class whose meta class reports no late type is written here with the single entry "QORNull",
  // because EveryRow_IsRegisteredOrPending puts QORNullLateType into an empty list before it
  // compares. An empty vector here would therefore never match.
  std::vector<std::string> lateTypes;
  // Must follow the order of the registration row's own interface list. The rows below keep the
  // names sorted alphabetically, so a new row should do the same on both sides.
  std::vector<std::string> interfaces;
};

// The whole table the module must end up registering, in its registration order.
const std::vector<ExpectedRow>& ExpectedTable() {
  // Built on the first call and kept for the rest of the run, so the iterators and references the
  // tests take from it stay valid. The position of a row is part of the expectation:
  // Table_HasEveryClassOnceInOrder compares positions, so a row moved here without the same move
  // in the registration table makes that test fail.
  static const std::vector<ExpectedRow> table = {
      {"QORAttrForFarlixVisuAppliExt",
       3,
       "QORBaseUnknown",
       {"QORAttrForFarlixVisuAppli"},
       {"QORIHRXDomainBinder"}},
      {"QORVRAXInterface",
       2,
       "QORBaseUnknown",
       {"VRAX"},
       {"QORIExchangeBoundaryRepresentation", "QORIExchangeInputDocument", "QORIExchangeInterface",
        "QORIExchangeOutputDocument", "QORIExchangeRepresentation"}},
      {"QORPartExportedBody",
       2,
       "QORExtensionAdapter",
       {"QORCXBody"},
       {"QORIExchangeBody", "QORIExchangeSurfaceBody"}},
      {"QORPartExportedBodyStructure",
       1,
       "QORBaseUnknown",
       {"QORNull"},
       {"QORIExchangeBody", "QORIExchangeBodyStructure"}},
      {"QORPartExportedCartesianPoint",
       2,
       "QORExtensionAdapter",
       {"QORCartesianPointHRX"},
       {"QORIExchangePoint"}},
      {"QORPartExportedChamferSurface",
       3,
       "QORExtensionAdapter",
       {"QORChamferSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedCircle",
       3,
       "QORExtensionAdapter",
       {"QORCircleHRX"},
       {"QORIExchangeBSplineCurve", "QORIExchangeCircle"}},
      {"QORPartExportedCld", 2, "QORExtensionAdapter", {"QORCldBodyHRX"}, {"QORIExchangeCld"}},
      {"QORPartExportedCloudOfPoints",
       3,
       "QORExtensionAdapter",
       {"QORCloudOfPointsHRX"},
       {"QORIExchangePolyLine"}},
      {"QORPartExportedCloudPolygon",
       2,
       "QORExtensionAdapter",
       {"QORCldCloudHRX", "QORCldPolygonHRX"},
       {"QORIExchangeCloudPolygon"}},
      {"QORPartExportedCone",
       3,
       "QORExtensionAdapter",
       {"QORConeHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeCone"}},
      {"QORPartExportedCoordinateSystem",
       3,
       "QORExtensionAdapter",
       {"AxisSystem", "HVDAxisToAxis", "HVDRotate", "HVDSymmetry", "HVDTranslate"},
       {"QORIExchangeCoordinateSystem"}},
      {"QORPartExportedCurve",
       2,
       "QORBaseUnknown",
       {"QORCircleHRX", "QOREllipseHRX", "QORLineHRX", "QORNurbsCurveHRX", "QORSplineCurveHRX"},
       {"QORIExchangeCurve"}},
      {"QORPartExportedCylinder",
       3,
       "QORExtensionAdapter",
       {"QORCylinderHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeCylinder"}},
      {"QORPartExportedDirectionalSurface",
       2,
       "QORExtensionAdapter",
       {"QORDirectionalSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedDraftSurface",
       3,
       "QORExtensionAdapter",
       {"QORDraftSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedEdge",
       2,
       "QORExtensionAdapter",
       {"QORCXEdge"},
       {"QORIExchangeEdge", "QORIExchangeGroupProperty", "QORIExchangeValidationProperties"}},
      {"QORPartExportedEdgeUse", 1, "QORBaseUnknown", {"QORNull"}, {"QORIExchangeEdgeUse"}},
      {"QORPartExportedElement",
       5,
       "QORBaseUnknown",
       {"QORCXFace",
        "QORCXVolume",
        "QORCXWire",
        "QORCXShell",
        "QORCXEdge",
        "QORCldBodyHRX",
        "QORCldCloudHRX",
        "QORCldPolygonHRX",
        "QORCldScanHRX",
        "QORCXVertex",
        "QORCXBody",
        "QORCylinderHRX",
        "QORCartesianPointHRX",
        "QORChamferSurfaceHRX",
        "QORCircleHRX",
        "QORCircularSweepHRX",
        "QORConeHRX",
        "QORDirectionalSurfaceHRX",
        "QORDraftSurfaceHRX",
        "QOREllipseHRX",
        "QORFilletSurfaceHRX",
        "QORForeignSurfaceHRX",
        "QORGenericFilletHRX",
        "QORGenericRuledSurfaceHRX",
        "QORLineHRX",
        "QORLinearTransfoSurfaceHRX",
        "QORNonLinearTransfoSurfaceHRX",
        "QORNurbsCurveHRX",
        "QORNurbsSurfaceHRX",
        "QOROffsetSurfaceHRX",
        "QORPlaneHRX",
        "QORProcOffsetSurfaceHRX",
        "QORRevolutionSurfaceHRX",
        "QORRuledSurfaceHRX",
        "QORSphereHRX",
        "QORSplineCurveHRX",
        "QORSweepSurfaceHRX",
        "QORTabulatedCylinderHRX",
        "QORTorusHRX",
        "AxisSystem",
        "HVDAxisToAxis",
        "HVDRotate",
        "HVDSymmetry",
        "HVDTranslate",
        "QORPartExportedBodyStructure"},
       {"QORIExchangeExtendedGraphicProperty", "QORIExchangeProperty",
        "QORIExchangePropertyOnGeometricalElement", "QORIExchangeUserProperties",
        "QORIExportSetProperty"}},
      {"QORPartExportedEllipse",
       3,
       "QORExtensionAdapter",
       {"QOREllipseHRX"},
       {"QORIExchangeBSplineCurve", "QORIExchangeEllipse"}},
      {"QORPartExportedFace",
       2,
       "QORExtensionAdapter",
       {"QORCXFace"},
       {"QORIExchangeFace", "QORIExchangeFaceCOPS", "QORIExchangeGroupProperty"}},
      {"QORPartExportedFilletSurface",
       3,
       "QORExtensionAdapter",
       {"QORFilletSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedForeignSurface",
       2,
       "QORExtensionAdapter",
       {"QORForeignSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedGenericFillet",
       3,
       "QORExtensionAdapter",
       {"QORGenericFilletHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedGenericRuledSurface",
       3,
       "QORExtensionAdapter",
       {"QORGenericRuledSurfaceHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeRuledSurface"}},
      {"QORPartExportedLine",
       3,
       "QORExtensionAdapter",
       {"QORLineHRX"},
       {"QORIExchangeBSplineCurve", "QORIExchangeLine"}},
      {"QORPartExportedLinearTransfoSurface",
       2,
       "QORExtensionAdapter",
       {"QORLinearTransfoSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedLoop", 2, "QORExtensionAdapter", {"QORCXLoop"}, {"QORIExchangeLoop"}},
      {"QORPartExportedNonLinearTransfoSurface",
       2,
       "QORExtensionAdapter",
       {"QORNonLinearTransfoSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedNurbsCurve",
       2,
       "QORExtensionAdapter",
       {"QORNurbsCurveHRX"},
       {"QORIExchangeBSplineCurve"}},
      {"QORPartExportedNurbsPCurve",
       3,
       "QORExtensionAdapter",
       {"QORPNurbsHRX"},
       {"QORIExchangeBSplinePCurve"}},
      {"QORPartExportedNurbsSurface",
       3,
       "QORExtensionAdapter",
       {"QORNurbsSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedOffsetSurface",
       3,
       "QORExtensionAdapter",
       {"QOROffsetSurfaceHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeOffsetSurface"}},
      {"QORPartExportedPCircle",
       3,
       "QORExtensionAdapter",
       {"QORPCircleHRX"},
       {"QORIExchangeBSplinePCurve", "QORIExchangePCircle"}},
      {"QORPartExportedPCurve",
       2,
       "QORBaseUnknown",
       {"QORPCircleHRX", "QORPEllipseHRX", "QORPLineHRX", "QORPNurbsHRX", "QORPSplineHRX",
        "QORPCurveEquationHRX"},
       {"QORIExchangePCurve"}},
      {"QORPartExportedPEllipse",
       3,
       "QORExtensionAdapter",
       {"QORPEllipseHRX"},
       {"QORIExchangeBSplinePCurve", "QORIExchangePEllipse"}},
      {"QORPartExportedPLine",
       3,
       "QORExtensionAdapter",
       {"QORPLineHRX"},
       {"QORIExchangeBSplinePCurve", "QORIExchangePLine"}},
      {"QORPartExportedPSpline",
       3,
       "QORExtensionAdapter",
       {"QORPSplineHRX"},
       {"QORIExchangeBSplinePCurve"}},
      {"QORPartExportedPlane",
       3,
       "QORExtensionAdapter",
       {"QORPlaneHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangePlane"}},
      {"QORPartExportedPointOnCurve",
       3,
       "QORExtensionAdapter",
       {"QORPointOnCurveHRX"},
       {"QORIExchangePoint"}},
      {"QORPartExportedPointOnSurface",
       3,
       "QORExtensionAdapter",
       {"QORPointOnSurfaceHRX"},
       {"QORIExchangePoint"}},
      {"QORPartExportedProcOffsetSurface",
       3,
       "QORExtensionAdapter",
       {"QORProcOffsetSurfaceHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeOffsetSurface"}},
      {"QORPartExportedRevolutionSurface",
       2,
       "QORExtensionAdapter",
       {"QORRevolutionSurfaceHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeSurfaceOfRevolution"}},
      {"QORPartExportedRuledSurface",
       3,
       "QORExtensionAdapter",
       {"QORRuledSurfaceHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeRuledSurface"}},
      {"QORPartExportedScanGrid",
       2,
       "QORExtensionAdapter",
       {"QORCldScanHRX"},
       {"QORIExchangePolyLine"}},
      {"QORPartExportedShell",
       2,
       "QORExtensionAdapter",
       {"QORCXShell"},
       {"QORIExchangeGroupProperty", "QORIExchangeShell"}},
      {"QORPartExportedSphere",
       3,
       "QORExtensionAdapter",
       {"QORSphereHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeSphere"}},
      {"QORPartExportedSplineCurve",
       2,
       "QORExtensionAdapter",
       {"QORSplineCurveHRX"},
       {"QORIExchangeBSplineCurve"}},
      {"QORPartExportedSubdivCellSurface",
       3,
       "QORExtensionAdapter",
       {"QORSubdivCellSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedSubdivGridSurface",
       3,
       "QORExtensionAdapter",
       {"QORSubdivGridSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedSurface",
       2,
       "QORBaseUnknown",
       {"QORPlaneHRX",
        "QORRevolutionSurfaceHRX",
        "QORConeHRX",
        "QORCylinderHRX",
        "QORSphereHRX",
        "QORTorusHRX",
        "QORNurbsSurfaceHRX",
        "QORTabulatedCylinderHRX",
        "QORRuledSurfaceHRX",
        "QORGenericRuledSurfaceHRX",
        "QORGenericFilletHRX",
        "QORFilletSurfaceHRX",
        "QORDraftSurfaceHRX",
        "QOROffsetSurfaceHRX",
        "QORProcOffsetSurfaceHRX",
        "QORCircularSweepHRX",
        "QORSweepSurfaceHRX",
        "QORChamferSurfaceHRX",
        "QORDirectionalSurfaceHRX",
        "QORLinearTransfoSurfaceHRX",
        "QORNonLinearTransfoSurfaceHRX",
        "QORForeignSurfaceHRX",
        "QORSubdivCellSurfaceHRX",
        "QORSubdivGridSurfaceHRX"},
       {"QORIExchangeSurface"}},
      {"QORPartExportedSweepSurface",
       3,
       "QORExtensionAdapter",
       {"QORSweepSurfaceHRX"},
       {"QORIExchangeBSplineSurface"}},
      {"QORPartExportedTabulatedCylinder",
       2,
       "QORExtensionAdapter",
       {"QORTabulatedCylinderHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeTabulatedCylinder"}},
      {"QORPartExportedTorus",
       3,
       "QORExtensionAdapter",
       {"QORTorusHRX"},
       {"QORIExchangeBSplineSurface", "QORIExchangeTorus"}},
      {"QORPartExportedVertex",
       2,
       "QORExtensionAdapter",
       {"QORCXVertex"},
       {"QORIExchangeGroupProperty", "QORIExchangeVertex"}},
      {"QORPartExportedVolume",
       2,
       "QORExtensionAdapter",
       {"QORCXVolume"},
       {"QORIExchangeGroupProperty", "QORIExchangeVolume"}},
      {"QORPartExportedWire",
       2,
       "QORExtensionAdapter",
       {"QORCXWire"},
       {"QORIExchangeCompositeCurve", "QORIExchangeCurve", "QORIExchangeGroupProperty",
        "QORIExchangeWire"}},
      {"QORPartImportedElement",
       1,
       "QORBaseUnknown",
       {"QORNull"},
       {"QORIExchangeElement", "QORILinkToImportedXGMElement"}},
  };
  return table;
}

// Classes the module does not have yet. This list only shrinks: a class leaves it in the change
// that adds its row to the registration table.
const std::set<std::string> kPending = {
    "QORPartExportedBody",
    "QORPartExportedBodyStructure",
    "QORPartExportedCartesianPoint",
    "QORPartExportedChamferSurface",
    "QORPartExportedCircle",
    "QORPartExportedCld",
    "QORPartExportedCloudOfPoints",
    "QORPartExportedCloudPolygon",
    "QORPartExportedCone",
    "QORPartExportedCoordinateSystem",
    "QORPartExportedCurve",
    "QORPartExportedCylinder",
    "QORPartExportedDirectionalSurface",
    "QORPartExportedDraftSurface",
    "QORPartExportedEdge",
    "QORPartExportedEdgeUse",
    "QORPartExportedElement",
    "QORPartExportedEllipse",
    "QORPartExportedFace",
    "QORPartExportedFilletSurface",
    "QORPartExportedForeignSurface",
    "QORPartExportedGenericFillet",
    "QORPartExportedGenericRuledSurface",
    "QORPartExportedLine",
    "QORPartExportedLinearTransfoSurface",
    "QORPartExportedLoop",
    "QORPartExportedNonLinearTransfoSurface",
    "QORPartExportedNurbsCurve",
    "QORPartExportedNurbsPCurve",
    "QORPartExportedNurbsSurface",
    "QORPartExportedOffsetSurface",
    "QORPartExportedPCircle",
    "QORPartExportedPCurve",
    "QORPartExportedPEllipse",
    "QORPartExportedPLine",
    "QORPartExportedPSpline",
    "QORPartExportedPlane",
    "QORPartExportedPointOnCurve",
    "QORPartExportedPointOnSurface",
    "QORPartExportedProcOffsetSurface",
    "QORPartExportedRevolutionSurface",
    "QORPartExportedRuledSurface",
    "QORPartExportedScanGrid",
    "QORPartExportedShell",
    "QORPartExportedSphere",
    "QORPartExportedSplineCurve",
    "QORPartExportedSubdivCellSurface",
    "QORPartExportedSubdivGridSurface",
    "QORPartExportedSurface",
    "QORPartExportedSweepSurface",
    "QORPartExportedTabulatedCylinder",
    "QORPartExportedTorus",
    "QORPartExportedVertex",
    "QORPartExportedVolume",
    "QORPartExportedWire",
};

// Linear search by class name. The returned pointer refers to the element inside the container
// behind QORPartRegistry::Rows(), not to a copy, so it is good only as long as that container
// lives and is not changed.
const QORPartRegistrationRow* FindRegistered(const std::string& className) {
  for (const QORPartRegistrationRow& row : QORPartRegistry::Rows())
    if (className == row.className)
      return &row;
  // Null means only that the class is not registered. Whether that is acceptable is decided by the
  // caller, which looks the name up in kPending.
  return nullptr;
}

// A new object of the row's late type (or of the class itself for a plain class), whose
// interfaces the test asks for. Each row that leaves the pending list adds its case here.
QORBaseUnknown* MakeServedObject(const ExpectedRow& row) {
  // Held as a std::string so that the comparisons below compare text. With two const char
  // pointers, == would compare addresses.
  const std::string name = row.className;
  if (name == "QORAttrForFarlixVisuAppliExt") {
    // The code extension is made for the application's late type.
    void* binder = nullptr;
    // Uses the same late type and interface that the expected row lists, so creation already goes
    // through the registration being tested. A failure ends in a null return, which the caller
    // reports as a test failure.
    if (FAILED(QORCreateLateTypeObject("QORAttrForFarlixVisuAppli", IID_QORIHRXDomainBinder,
                                       &binder)))
      return nullptr;
    // The void pointer holds a QORIHRXDomainBinder pointer, so it is cast back to exactly that
    // type first. Only from there can the compiler apply whatever offset the conversion to
    // QORBaseUnknown needs.
    return static_cast<QORBaseUnknown*>(static_cast<QORIHRXDomainBinder*>(binder));
  }
  // The row's late type is "QORNull", so there is no late type to create the object through and
  // the class is constructed directly. As in the other cases, the caller ends the object's use
  // with Release().
  if (name == "QORPartImportedElement")
    return new QORPartImportedElement;
  if (name == "QORVRAXInterface") {
    // The document is made by the object modeler for its late type, as the host makes it.
    void* document = nullptr;
    // Any of the row's five interfaces could be requested here. The one chosen must match the type
    // used in the cast below, so change both together.
    if (FAILED(QORCreateLateTypeObject("VRAX", IID_QORIExchangeInterface, &document)))
      return nullptr;
    return static_cast<QORBaseUnknown*>(static_cast<QORIExchangeInterface*>(document));
  }
  // Reached when a class has no case above. For a registered class the caller turns this null into
  // a failure, so a row that is added to the registration without a case here does not pass
  // unnoticed.
  return nullptr;
}
} // namespace

// Checks the expected table and the pending list against each other before comparing the
// registered order, because the other row test takes both of them as given.
TEST(QORPartRegistryTest, Table_HasEveryClassOnceInOrder) {
  const auto& table = ExpectedTable();
  // The 58 rows are the 55 names in kPending plus the three classes MakeServedObject can create.
  // Moving a class out of the pending list leaves this number as it is; only adding or removing a
  // table row changes it.
  EXPECT_EQ(table.size(), 58u);
  std::set<std::string> names;
  // insert() returns false in second when the name is already in the set, so a class listed twice
  // is reported by name.
  for (const ExpectedRow& row : table)
    EXPECT_TRUE(names.insert(row.className).second) << row.className;
  // A misspelled or outdated pending name would otherwise go unseen, since
  // EveryRow_IsRegisteredOrPending walks the expected table and looks up only names found there.
  for (const std::string& pending : kPending)
    EXPECT_TRUE(names.count(pending)) << pending << " is pending but not in the table";

  // Registered rows come in the table's order.
  int last = -1;
  // The registered rows may be a subset of the table, so gaps are allowed and only the direction
  // matters. With just the three classes that are not pending, the indexes run 0, 1, 57, each
  // greater than the one before.
  for (const QORPartRegistrationRow& row : QORPartRegistry::Rows()) {
    auto found = std::find_if(table.begin(), table.end(), [&](const ExpectedRow& expected) {
      return std::string(expected.className) == row.className;
    });
    // Stops the test here, because the end iterator would give index 58. Stored in last, that
    // value would make each following row look out of order too and hide the real cause.
    ASSERT_NE(found, table.end()) << row.className << " is registered but not in the table";
    int index = static_cast<int>(found - table.begin());
    // Strictly greater, so a class registered twice fails here as well: its second row would give
    // the same index as last, or a lower one.
    EXPECT_GT(index, last) << row.className << " is registered out of order";
    last = index;
  }
}

// Requires each class to be in exactly one of two states, registered or pending. For a registered
// class it then compares the meta class, the dictionary and a live object with the expected row.
TEST(QORPartRegistryTest, EveryRow_IsRegisteredOrPending) {
  for (const ExpectedRow& expected : ExpectedTable()) {
    // Adds the class name to each failure reported in this pass of the loop; most of the checks
    // below do not print it themselves.
    SCOPED_TRACE(expected.className);
    const QORPartRegistrationRow* row = FindRegistered(expected.className);
    bool pending = kPending.count(expected.className) > 0;
    // An unregistered class has nothing more to compare, and the code below dereferences row, so
    // the pass ends here whether or not the class is pending.
    if (!row) {
      EXPECT_TRUE(pending) << "not registered and not pending";
      continue;
    }
    // Forces the pending list to be kept up to date: registering a class without removing its name
    // from kPending fails the test.
    EXPECT_FALSE(pending) << "registered but still listed as pending";

    QORMetaClass* meta = row->classMeta();
    // ASSERT rather than EXPECT, because the next lines dereference the pointer. It leaves the
    // whole test, so the classes after this one are not checked in that run.
    ASSERT_NE(meta, nullptr);
    EXPECT_STREQ(meta->GetClassName(), expected.className);
    EXPECT_EQ(meta->GetClassType(), expected.classType);
    // Guards the call on the base in the next statement. Even the classes at the top of the
    // module's own hierarchy have a base here, QORBaseUnknown.
    ASSERT_NE(meta->GetBaseMetaClass(), nullptr);
    EXPECT_STREQ(meta->GetBaseMetaClass()->GetClassName(), expected.base);
    // The framework name is the same for all rows, which is why it is written here and has no
    // field in ExpectedRow.
    EXPECT_STREQ(meta->GetFrameworkName(), "Dravonel");
    // A copy, so that adding the placeholder below changes only this local list and not the one
    // the meta class holds.
    std::vector<std::string> lateTypes = meta->GetLateTypes();
    if (lateTypes.empty())
      lateTypes.push_back(QORNullLateType);
    // Vector equality compares length, content and order, so two late types swapped in a long list
    // such as that of QORPartExportedElement count as a difference.
    EXPECT_EQ(lateTypes, expected.lateTypes);

    std::vector<std::string> interfaces;
    for (const QORPartRegisteredInterface& entry : row->interfaces) {
      interfaces.push_back(entry.interfaceMeta()->GetClassName());
      // The row's list alone does not show that an interface can be found at run time. This checks
      // that the dictionary has an entry for this pair of class and interface id.
      EXPECT_NE(QORDictionaryFindForClass(meta, entry.interfaceMeta()->GetClassId()), nullptr);
    }
    EXPECT_EQ(interfaces, expected.interfaces);

    QORBaseUnknown* object = MakeServedObject(expected);
    if (!object) {
      // Records the failure without leaving the test, so the remaining classes are still checked.
      // The object is null, so the queries below have to be skipped.
      ADD_FAILURE() << "no object to ask the row's interfaces of";
      continue;
    }
    for (const QORPartRegisteredInterface& entry : row->interfaces) {
      void* answer = nullptr;
      // The last step of the chain: the interface is named in the row, is present in the
      // dictionary and is now really handed out by an object. Only S_OK passes; another success
      // code would fail.
      EXPECT_EQ(object->QueryInterface(entry.interfaceMeta()->GetClassId(), &answer), S_OK)
          << entry.interfaceMeta()->GetClassName();
      // answer starts as null for each interface, so when a query hands nothing out the test
      // reports the failed expectation instead of calling through a null pointer.
      if (answer)
        static_cast<QORBaseUnknown*>(answer)->Release();
    }
    // Gives up the reference that came from MakeServedObject. It has to stay after the loop,
    // because the queries need the object alive.
    object->Release();
  }
}

TEST(QORPartRegistryTest, LoadTimeWork_RanAtLoadOnce) {
  // Asked before this test calls RunLoadTimeWork() itself. After that call a true answer would say
  // nothing about the work having run at load.
  EXPECT_TRUE(QORPartRegistry::HasRun());
  EXPECT_STREQ(QORFindInterfaceName(IID_QORIExportSetProperty), "QORIExportSetProperty");
  // The count is taken by value before the second run, so the comparison below sees growth even
  // though both calls may refer to the same container.
  std::size_t entries = QORDictionaryEntries().size();
  QORPartRegistry::RunLoadTimeWork();
  EXPECT_EQ(QORDictionaryEntries().size(), entries) << "a second run registers nothing more";
}
