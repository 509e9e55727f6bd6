paxdrel_test(GeoContainerTests
  SOURCES QORGeoFactoryTest.cpp QORVRAXFileTest.cpp QORHRXCheckerTest.cpp
          QORVRAXRoundTripTest.cpp
  LINKS ${QOR_GM_TEST_LINKS} QORVRAXSeeds)
