// Test helpers of the exchange model: the exchange interfaces an object answers, point and
// vector comparisons.
#pragma once

#include "QORBaseUnknown.h"
#include "QORExchangeInterfaceIds.h"
#include "QORMathPoint.h"
#include "QORMathVector.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

/// Every exchange interface identifier with its name.
struct QORExchangeModelTestInterface {
  // Ends up as the reported name: QORAnsweredInterfaces inserts it into a set of strings, so two
  // rows with the same name would show as a single answer.
  const char* name;
  // Points at the identifier instead of holding a copy; its value is read when
  // QORAnsweredInterfaces dereferences it for the query.
  const IID* iid;
};

// The search space of QORAnsweredInterfaces: an interface without a row here goes unreported even
// if an object answers it. Each row pairs a name with an identifier by hand, so both halves must
// be changed together, or an answer appears under the wrong name. Being inline, the table is one
// object shared by every test source that includes this header.
inline const QORExchangeModelTestInterface kQORExchangeInterfacesAll[] = {
    {"QORIExchangeBSplineCurve", &IID_QORIExchangeBSplineCurve},
    {"QORIExchangeBSplinePCurve", &IID_QORIExchangeBSplinePCurve},
    {"QORIExchangeBSplineSurface", &IID_QORIExchangeBSplineSurface},
    {"QORIExchangeBlendSurface", &IID_QORIExchangeBlendSurface},
    {"QORIExchangeBody", &IID_QORIExchangeBody},
    {"QORIExchangeBodyStructure", &IID_QORIExchangeBodyStructure},
    {"QORIExchangeBoundaryRepresentation", &IID_QORIExchangeBoundaryRepresentation},
    {"QORIExchangeCircle", &IID_QORIExchangeCircle},
    {"QORIExchangeCld", &IID_QORIExchangeCld},
    {"QORIExchangeCloudPolygon", &IID_QORIExchangeCloudPolygon},
    {"QORIExchangeCompositeCurve", &IID_QORIExchangeCompositeCurve},
    {"QORIExchangeCompositeCurveSegment", &IID_QORIExchangeCompositeCurveSegment},
    {"QORIExchangeCone", &IID_QORIExchangeCone},
    {"QORIExchangeCoordinateSystem", &IID_QORIExchangeCoordinateSystem},
    {"QORIExchangeCurve", &IID_QORIExchangeCurve},
    {"QORIExchangeCurveFromPCurve", &IID_QORIExchangeCurveFromPCurve},
    {"QORIExchangeCylinder", &IID_QORIExchangeCylinder},
    {"QORIExchangeDitto", &IID_QORIExchangeDitto},
    {"QORIExchangeEdge", &IID_QORIExchangeEdge},
    {"QORIExchangeEdgeLimitsTolerance", &IID_QORIExchangeEdgeLimitsTolerance},
    {"QORIExchangeEdgeUse", &IID_QORIExchangeEdgeUse},
    {"QORIExchangeEdgeWithPCurves", &IID_QORIExchangeEdgeWithPCurves},
    {"QORIExchangeElement", &IID_QORIExchangeElement},
    {"QORIExchangeEllipse", &IID_QORIExchangeEllipse},
    {"QORIExchangeExtendedGraphicProperty", &IID_QORIExchangeExtendedGraphicProperty},
    {"QORIExchangeFace", &IID_QORIExchangeFace},
    {"QORIExchangeFaceCOPS", &IID_QORIExchangeFaceCOPS},
    {"QORIExchangeFacetedServices", &IID_QORIExchangeFacetedServices},
    {"QORIExchangeGeneratrixCurveLimits", &IID_QORIExchangeGeneratrixCurveLimits},
    {"QORIExchangeGroup", &IID_QORIExchangeGroup},
    {"QORIExchangeGroupProperty", &IID_QORIExchangeGroupProperty},
    {"QORIExchangeHealing", &IID_QORIExchangeHealing},
    {"QORIExchangeHealingReport", &IID_QORIExchangeHealingReport},
    {"QORIExchangeHyperbola", &IID_QORIExchangeHyperbola},
    {"QORIExchangeInputDocument", &IID_QORIExchangeInputDocument},
    {"QORIExchangeInterface", &IID_QORIExchangeInterface},
    {"QORIExchangeIntersectionCurve", &IID_QORIExchangeIntersectionCurve},
    {"QORIExchangeJoinedShell", &IID_QORIExchangeJoinedShell},
    {"QORIExchangeLine", &IID_QORIExchangeLine},
    {"QORIExchangeLoop", &IID_QORIExchangeLoop},
    {"QORIExchangeMaterialAndTexture", &IID_QORIExchangeMaterialAndTexture},
    {"QORIExchangeOffsetCurve", &IID_QORIExchangeOffsetCurve},
    {"QORIExchangeOffsetSurface", &IID_QORIExchangeOffsetSurface},
    {"QORIExchangeOptions", &IID_QORIExchangeOptions},
    {"QORIExchangeOutputDocument", &IID_QORIExchangeOutputDocument},
    {"QORIExchangePCircle", &IID_QORIExchangePCircle},
    {"QORIExchangePCurve", &IID_QORIExchangePCurve},
    {"QORIExchangePEllipse", &IID_QORIExchangePEllipse},
    {"QORIExchangePLine", &IID_QORIExchangePLine},
    {"QORIExchangePPolyline", &IID_QORIExchangePPolyline},
    {"QORIExchangeParabola", &IID_QORIExchangeParabola},
    {"QORIExchangePlane", &IID_QORIExchangePlane},
    {"QORIExchangePoint", &IID_QORIExchangePoint},
    {"QORIExchangePolyLine", &IID_QORIExchangePolyLine},
    {"QORIExchangeProduct", &IID_QORIExchangeProduct},
    {"QORIExchangeProductRepresentation", &IID_QORIExchangeProductRepresentation},
    {"QORIExchangeProperty", &IID_QORIExchangeProperty},
    {"QORIExchangePropertyOnGeometricalElement", &IID_QORIExchangePropertyOnGeometricalElement},
    {"QORIExchangeRepresentation", &IID_QORIExchangeRepresentation},
    {"QORIExchangeRuledSurface", &IID_QORIExchangeRuledSurface},
    {"QORIExchangeShell", &IID_QORIExchangeShell},
    {"QORIExchangeSphere", &IID_QORIExchangeSphere},
    {"QORIExchangeSurface", &IID_QORIExchangeSurface},
    {"QORIExchangeSurfaceBody", &IID_QORIExchangeSurfaceBody},
    {"QORIExchangeSurfaceOfRevolution", &IID_QORIExchangeSurfaceOfRevolution},
    {"QORIExchangeTabulatedCylinder", &IID_QORIExchangeTabulatedCylinder},
    {"QORIExchangeTorus", &IID_QORIExchangeTorus},
    {"QORIExchangeTransformation", &IID_QORIExchangeTransformation},
    {"QORIExchangeTrimmedSurface", &IID_QORIExchangeTrimmedSurface},
    {"QORIExchangeUserProperties", &IID_QORIExchangeUserProperties},
    {"QORIExchangeValidationProperties", &IID_QORIExchangeValidationProperties},
    {"QORIExchangeVertex", &IID_QORIExchangeVertex},
    {"QORIExchangeVolume", &IID_QORIExchangeVolume},
    {"QORIExchangeWire", &IID_QORIExchangeWire},
};

/// The names of the exchange interfaces object answers (asked one by one; each answer released).
inline std::set<std::string> QORAnsweredInterfaces(QORBaseUnknown* object) {
  // A sorted set, so comparing the result with an expected set does not depend on the order of the
  // table's rows.
  std::set<std::string> answered;
  for (const auto& entry : kQORExchangeInterfacesAll) {
    // Declared inside the loop so that each query starts from null; a pointer left from an earlier
    // answer could otherwise pass the test below.
    void* out = nullptr;
    // Counts as an answer when the status is exactly S_OK and a pointer came back; another success
    // code such as S_FALSE is not enough. The object is dereferenced without a check, so callers
    // must pass a non-null one.
    if (object->QueryInterface(*entry.iid, &out) == S_OK && out) {
      answered.insert(entry.name);
      // A successful QueryInterface hands the caller a reference. Giving it back here leaves the
      // object's count as it was before the call; without it each answered interface would keep
      // the object alive.
      static_cast<QORBaseUnknown*>(out)->Release();
    }
  }
  return answered;
}

/// Distance below which computed and expected points are equal in these tests.
constexpr double kQORModelTestTolerance = 1.0e-9;

// Reads three consecutive doubles from actual, which may point into a larger buffer: a caller
// holding two points passes points + 3 for the second. The tolerance applies to each coordinate,
// so at the default two points up to about 1.7e-9 apart along the diagonal still pass. A NaN
// coordinate fails, which exposes buffers preset to NaN and never written.
inline void QORExpectNear(const QORMathPoint& expected, const double* actual,
                          double tolerance = kQORModelTestTolerance) {
  // EXPECT rather than ASSERT, so one wrong coordinate does not hide the other two in the output.
  EXPECT_NEAR(expected.GetX(), actual[0], tolerance);
  EXPECT_NEAR(expected.GetY(), actual[1], tolerance);
  EXPECT_NEAR(expected.GetZ(), actual[2], tolerance);
}

// The same check for an expected vector. The type of the first argument picks the overload, and
// actual again needs three readable doubles.
inline void QORExpectNear(const QORMathVector& expected, const double* actual,
                          double tolerance = kQORModelTestTolerance) {
  EXPECT_NEAR(expected.GetX(), actual[0], tolerance);
  EXPECT_NEAR(expected.GetY(), actual[1], tolerance);
  EXPECT_NEAR(expected.GetZ(), actual[2], tolerance);
}
