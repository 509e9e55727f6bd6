# Tests of the exchange framework's services.
paxdrel_test(ExchangeServicesTests
  SOURCES
    QORExchangeErrTest.cpp
    QORExchangeResultTableTest.cpp
    QORReportTest.cpp
    QORExchangeOptionsTest.cpp
    QORExchangeMappingTest.cpp
    QORDXMemoryManagementTest.cpp
    QORDisplayAdvControllerTest.cpp
    QORDXGvpTest.cpp
    QORDXApplicativeDataMappingTest.cpp
    QORDXFileServicesTest.cpp
    QORHashTabPLYXPropertiesFromY7Test.cpp
    QORDXExternalMappingTest.cpp
  LINKS QORExchange)
