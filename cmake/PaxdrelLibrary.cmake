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

# paxdrel_library(<target> CLASSES <Class>... [LINKS <target>...] [PRIVATE_LINKS <target>...])
# Builds a shared library from src/<Class>.cpp for every listed class; include/ is its public
# header set. Adding a class to a library is one word in its CLASSES list.
function(paxdrel_library target)
  cmake_parse_arguments(ARG "" "" "CLASSES;SOURCES;LINKS;PRIVATE_LINKS" ${ARGN})
  set(_sources ${ARG_SOURCES})
  foreach(_class IN LISTS ARG_CLASSES)
    list(APPEND _sources ${CMAKE_CURRENT_SOURCE_DIR}/src/${_class}.cpp)
  endforeach()
  add_library(${target} SHARED ${_sources})
  target_include_directories(${target}
    PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
  target_link_libraries(${target} PUBLIC ${ARG_LINKS} PRIVATE paxdrel_warnings ${ARG_PRIVATE_LINKS})
endfunction()
