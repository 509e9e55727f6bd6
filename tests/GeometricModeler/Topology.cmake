# Tests of the topology family.
paxdrel_test(GeoTopologyTests
  SOURCES QORBodyTest.cpp QORTopologyTest.cpp QORTopologyJournalTest.cpp
    QORTopologyGeometryTest.cpp
  LINKS ${QOR_GM_TEST_LINKS})
paxdrel_test(GeoCloudTests
  SOURCES QORCloudTest.cpp
  LINKS ${QOR_GM_TEST_LINKS})
