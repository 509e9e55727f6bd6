# Installs a build tree into a fresh prefix, then configures, builds and runs a one-file host
# project that finds the package there with find_package(Paxdrel).
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... [-DCONSUMER_FLAGS=...] -P PackageTest.cmake
foreach(_var BUILD_DIR WORK_DIR CONSUMER_DIR)
  if(NOT ${_var})
    message(FATAL_ERROR "${_var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
set(_prefix ${WORK_DIR}/prefix)
set(_build ${WORK_DIR}/consumer)

function(run step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE _result OUTPUT_VARIABLE _out
    ERROR_VARIABLE _out)
  if(NOT _result EQUAL 0)
    message(FATAL_ERROR "${step} failed (${_result}):\n${_out}")
  endif()
  message(STATUS "${step}: ok")
endfunction()

run("install" ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${_prefix})
run("configure the consumer" ${CMAKE_COMMAND} -S ${CONSUMER_DIR} -B ${_build}
  -DCMAKE_PREFIX_PATH=${_prefix} -DCMAKE_BUILD_TYPE=RelWithDebInfo
  "-DCMAKE_CXX_FLAGS=${CONSUMER_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${CONSUMER_FLAGS}")
run("build the consumer" ${CMAKE_COMMAND} --build ${_build})
run("run the consumer" ${_build}/consumer)
