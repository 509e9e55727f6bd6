# Shared compile settings and the one-line-per-class library helper.

add_library(paxdrel_warnings INTERFACE)
target_compile_options(paxdrel_warnings INTERFACE -Wall -Wextra)

if(PAXDREL_FUZZ)
  # Everything is instrumented for coverage; only the fuzz targets link libFuzzer's main.
  set(_fuzz -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_compile_options(${_fuzz})
  add_link_options(-fsanitize=address,undefined)
elseif(PAXDREL_SANITIZE)
  set(_san -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${_san})
  add_link_options(${_san})
endif()

# Where an installed tree keeps the package's libraries, headers and CMake files.
include(GNUInstallDirs)
set(PAXDREL_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/Paxdrel)
set(PAXDREL_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Paxdrel)

# paxdrel_library(<target> CLASSES <Class>... [LINKS <target>...] [PRIVATE_LINKS <target>...])
# Builds a shared library from src/<Class>.cpp for every listed class; include/ is its public
# header set. Adding a class to a library is one word in its CLASSES list. The library and its
# headers are installed and exported as Paxdrel::<target> (see PaxdrelConfig.cmake).
function(paxdrel_library target)
  cmake_parse_arguments(ARG "" "" "CLASSES;SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  set(_sources ${ARG_SOURCES})
  foreach(_class IN LISTS ARG_CLASSES)
    list(APPEND _sources ${CMAKE_CURRENT_SOURCE_DIR}/src/${_class}.cpp)
  endforeach()
  add_library(${target} SHARED ${_sources})
  add_library(Paxdrel::${target} ALIAS ${target})
  # The public headers use C++17, so users of the library get it too.
  target_compile_features(${target} PUBLIC cxx_std_17)
  target_include_directories(${target}
    PUBLIC $<BUILD_INTERFACE:${CMAKE_CURRENT_SOURCE_DIR}/include>
           $<INSTALL_INTERFACE:${PAXDREL_INSTALL_INCLUDEDIR}>
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE paxdrel_warnings ${ARG_PRIVATE_LINKS})
  # Installed libraries find each other beside themselves.
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${target} EXPORT PaxdrelTargets
    LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
    RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/include/ DESTINATION ${PAXDREL_INSTALL_INCLUDEDIR})
endfunction()
