# Installs the built tree into a fresh prefix, moves the prefix elsewhere,
# then configures, builds and runs the consumer in this folder against it.
#   -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=... -DCXX=...
#   -DBUILD_TYPE=... -DSANITIZE=ON|OFF
file(REMOVE_RECURSE "${WORK_DIR}")
set(staging "${WORK_DIR}/staging")
set(prefix "${WORK_DIR}/moved")

function(run_step)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "install check failed (${result}): ${ARGV}")
  endif()
endfunction()

run_step(${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${staging}")

# The libraries keep no path of the tree they were built from: the package
# finds its resources wherever it lies.
file(GLOB libraries "${staging}/lib*/libzidedova_*" "${staging}/lib*/*/libzidedova_*")
foreach(library IN LISTS libraries)
  if(NOT IS_SYMLINK "${library}")
    file(STRINGS "${library}" found LIMIT_COUNT 1 REGEX "${SOURCE_DIR}/resources")
    if(found)
      message(FATAL_ERROR "install check failed: ${library} names the source tree's resources")
    endif()
  endif()
endforeach()

# Only the headers the two public ones reach are installed: the compiler's
# own list of what it read for them is every installed header.
set(probe "${WORK_DIR}/probe.cpp")
file(WRITE "${probe}" "#include <ZidedOvaSDK.h>\n#include <ZidedOvaSDKDriver.h>\n")
execute_process(COMMAND ${CXX} -std=c++20 -M -I "${staging}/include" "${probe}"
  OUTPUT_VARIABLE read RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install check failed: the public headers do not compile on their own")
endif()
file(GLOB_RECURSE installed RELATIVE "${staging}/include" "${staging}/include/*")
set(unreached "")
foreach(header IN LISTS installed)
  string(FIND "${read}" "${staging}/include/${header}" at)
  if(at EQUAL -1)
    list(APPEND unreached "${header}")
  endif()
endforeach()
if(unreached)
  message(FATAL_ERROR "install check failed: headers the public ones do not reach were installed: ${unreached}")
endif()
if(read MATCHES "nlohmann/json.hpp")
  message(FATAL_ERROR "install check failed: the public headers bring in the whole JSON library")
endif()

file(RENAME "${staging}" "${prefix}")

set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
endif()
run_step(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
  "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}")
run_step(${CMAKE_COMMAND} --build "${WORK_DIR}/build")
# As the package found them, from the moved prefix; from a folder of the
# host's own; and from a folder that holds none, which no launch starts with.
file(COPY "${prefix}/share/ZidedOvaSDK/resources/" DESTINATION "${WORK_DIR}/host-resources")
run_step("${WORK_DIR}/build/install_check" "${prefix}")
run_step("${WORK_DIR}/build/install_check" --resources "${WORK_DIR}/host-resources")
run_step("${WORK_DIR}/build/install_check" --resources "${WORK_DIR}/no-resources")
