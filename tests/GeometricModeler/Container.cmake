paxdrel_test(GeoContainerTests
  SOURCES QORGeoFactoryTest.cpp QORVRAXFileTest.cpp QORHRXCheckerTest.cpp
          QORHRXCheckerRulesTest.cpp QORVRAXRoundTripTest.cpp QORBinaryShapeVerifierTest.cpp
          QORVRAXFuzzImageTest.cpp
  LINKS ${QOR_GM_TEST_LINKS} QORVRAXSeeds)
# The verifier and the codec helpers are private to the modeler.
target_include_directories(GeoContainerTests PRIVATE ${PROJECT_SOURCE_DIR}/Platform/GeometricModeler/src)
