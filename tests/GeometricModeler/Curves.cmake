# Tests of the curves family: 3D curves, knot vectors and points.
paxdrel_test(GeoCurveTests
  SOURCES
    QORConicCurveTest.cpp
    QORCurveTest.cpp
    QOREdgeCurveTest.cpp
    QORKnotVectorTest.cpp
    QORNurbsCurveTest.cpp
    QORPointTest.cpp
  LINKS ${QOR_GM_TEST_LINKS})

# P-curves and points on surfaces (on planes and cylinders of the surfaces family).
paxdrel_test(GeoPCurveTests
  SOURCES
    QORPCurveTest.cpp
  LINKS ${QOR_GM_TEST_LINKS})

# Free-form NURBS definitions: curve and surface forms, and their makers from raw data.
paxdrel_test(GeoFreeFormTests
  SOURCES
    QORFrFNurbsBiparTest.cpp
    QORFrFNurbsContinuityTest.cpp
    QORFrFNurbsMultiFormTest.cpp
    QORFrFNurbsServicesTest.cpp
  LINKS ${QOR_GM_TEST_LINKS})
