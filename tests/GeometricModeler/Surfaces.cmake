# Tests of the surfaces family: every kind's parametrisation, NURBS surfaces and the generic kinds,
# creation refusals, the kinds' own queries, lifetimes, the kernel view and multi-surfaces.
paxdrel_test(GeoSurfaceTests
  SOURCES
    QORMultiSurfaceTest.cpp
    QORNurbsSurfaceTest.cpp
    QORSurfaceCreationTest.cpp
    QORSurfaceKindTest.cpp
  LINKS ${QOR_GM_TEST_LINKS})
