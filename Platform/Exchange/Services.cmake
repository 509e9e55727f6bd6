# The exchange framework's services: one word per class (src/<Class>.cpp, include/<Class>.h).
list(APPEND QOR_EXCHANGE_CLASSES
  QORExchangeErr
  QORExchangeCatalog
  QORExchangeResultTable
  QORReport
  QORDXStats
  QORDXExchangeOptions
  QORPartPLYXOptions
  QORDXY7PLYXOptions
  QORExchangeInstanceConstructor
  QORExchangeMapping
  QORDXMemoryManagement
  QORDisplayAdvController
  QORDXGvp
  QORDXApplicativeDataMapping
  QORDXExternalMapping
  QORDXFileServices
  PLYXPropertiesFromY7
  QORHashTabPLYXPropertiesFromY7
  QORDXSubElementErr
  QORExchangeConversionType
  QORIDXExternalHandler
)

# The message catalogues go to the folder "catalogs" next to the library, where
# QORExchangeCatalog looks for them; a catalogue edited or added is copied again at the next
# build.
file(GLOB _qor_exchange_catalogs CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/catalogs/*.catalog)
foreach(_catalog IN LISTS _qor_exchange_catalogs)
  get_filename_component(_name ${_catalog} NAME)
  configure_file(${_catalog} ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/catalogs/${_name} COPYONLY)
endforeach()
# An installed library finds them in the same place.
install(FILES ${_qor_exchange_catalogs} DESTINATION ${CMAKE_INSTALL_LIBDIR}/catalogs)
