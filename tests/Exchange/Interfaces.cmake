# Tests of the exchange interfaces: identifiers and records, TIEs and slot order.
paxdrel_test(ExchangeInterfacesTests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/QORExchangeInterfaceTestObjects.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/QORExchangeInterfacesTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/QORExchangeInterfaceTieTest.cpp
  LINKS QORExchange)
