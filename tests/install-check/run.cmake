# Installs the built tree into a fresh prefix, moves the prefix elsewhere,
# then configures, builds and runs the consumer in this folder against it.
#   -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCONSUMER_DIR=... -DGENERATOR=... -DCXX=...
#   -DBUILD_TYPE=... -DSANITIZE=ON|OFF [-DSANDBOX_PROGRAM=... -DSANDBOX_DATA=...]
# The code the README and docs/ show a host is built with it: the README's host
# program as it stands there, and every C++ sample of docs/ (hoisted includes;
# each sample's lines in a function of its own, with the few names the samples
# take as given) linked into it.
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

# Nothing installed names the tree it was built in (the source and build
# directories): the package finds its resources wherever it lies, and file
# names in messages and debug information are the project's own. A sanitizer
# build's instrumentation still names source files whole (AddressSanitizer, the
# file of each global and each file compiled) and the places of lambdas: those
# alone are let through there.
execute_process(COMMAND grep -rlF -e "${SOURCE_DIR}" -e "${BUILD_DIR}" "${staging}"
  RESULT_VARIABLE result OUTPUT_VARIABLE named)
if(result GREATER 1)
  message(FATAL_ERROR "install check failed: could not search the installed files (${result})")
endif()
string(REPLACE "\n" ";" named "${named}")
foreach(file IN LISTS named)
  if(file STREQUAL "")
    continue()
  endif()
  execute_process(COMMAND strings -a "${file}" COMMAND grep -F -e "${SOURCE_DIR}" -e "${BUILD_DIR}"
    OUTPUT_VARIABLE lines)
  string(REPLACE ";" "," lines "${lines}")
  string(REPLACE "\n" ";" lines "${lines}")
  set(paths "")
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    if(SANITIZE)
      string(FIND "${line}" "(lambda at ${SOURCE_DIR}/" lambda)
      string(FIND "${line}" "${SOURCE_DIR}/" source)
      string(FIND "${line}" "${BUILD_DIR}/" built)
      if(NOT lambda EQUAL -1
         OR ((source EQUAL 0 OR built EQUAL 0) AND line MATCHES "^[^ :]+\\.(cxx|cpp|c|h|hpp)$"))
        continue()
      endif()
    endif()
    list(APPEND paths "${line}")
  endforeach()
  if(paths)
    list(REMOVE_DUPLICATES paths)
    list(SUBLIST paths 0 5 some)
    string(REPLACE ";" "\n  " some "${some}")
    message(FATAL_ERROR "install check failed: ${file} names the tree it was built in:\n  ${some}")
  endif()
endforeach()

# The package config looks for exactly the packages the installed targets link.
file(GLOB package_dir "${staging}/lib*/cmake/ZidedOvaSDK")
file(READ "${package_dir}/ZidedOvaSDKConfig.cmake" config)
file(GLOB target_files "${package_dir}/ZidedOvaSDKTargets*.cmake")
set(linked "")
foreach(target_file IN LISTS target_files)
  file(READ "${target_file}" text)
  string(APPEND linked "${text}")
endforeach()
foreach(package IN ITEMS CURL OpenSSL ICU PLIST nlohmann_json Threads)
  if(package STREQUAL "PLIST")
    set(target "PkgConfig::PLIST")
    set(search "libplist")
  else()
    set(target "${package}::")
    set(search "find_dependency(${package}")
  endif()
  string(FIND "${linked}" "${target}" links)
  string(FIND "${config}" "${search}" looks)
  if(links EQUAL -1 AND NOT looks EQUAL -1)
    message(FATAL_ERROR "install check failed: the package config looks for ${package}, which no installed target links")
  elseif(looks EQUAL -1 AND NOT links EQUAL -1)
    message(FATAL_ERROR "install check failed: the installed targets link ${package}, which the package config does not look for")
  endif()
endforeach()

# Shared libraries carry the package's major version in their soname, and the
# names a link and a loader look for lead to the versioned file.
file(STRINGS "${package_dir}/ZidedOvaSDKConfigVersion.cmake" version_line REGEX "set\\(PACKAGE_VERSION \"")
string(REGEX REPLACE ".*\"([0-9]+)\\.[0-9.]+\".*" "\\1" major "${version_line}")
string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" version "${version_line}")
file(GLOB shared_libraries "${staging}/lib*/libzidedova_*.so")
foreach(library IN LISTS shared_libraries)
  get_filename_component(name "${library}" NAME)
  execute_process(COMMAND readelf -d "${library}" OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR NOT dynamic MATCHES "Library soname: \\[${name}\\.${major}\\]")
    message(FATAL_ERROR "install check failed: ${name} has no soname ${name}.${major}")
  endif()
  if(NOT IS_SYMLINK "${library}" OR NOT IS_SYMLINK "${library}.${major}" OR NOT EXISTS "${library}.${version}"
     OR IS_SYMLINK "${library}.${version}")
    message(FATAL_ERROR "install check failed: ${name} is not a link to ${name}.${major}, a link to ${name}.${version}")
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

# The ```cpp blocks of a Markdown file. Characters a CMake list would split or
# group on are stood in for while the lines are walked.
function(code_blocks out_var markdown)
  file(READ "${markdown}" text)
  string(REPLACE ";" "@semicolon@" text "${text}")
  string(REPLACE "[" "@open@" text "${text}")
  string(REPLACE "]" "@close@" text "${text}")
  string(REPLACE "\n" ";" lines "${text}")
  set(blocks "")
  set(block "")
  set(inside OFF)
  foreach(line IN LISTS lines)
    if(inside AND line MATCHES "^```")
      list(APPEND blocks "${block}")
      set(inside OFF)
    elseif(inside)
      string(APPEND block "${line}\n")
    elseif(line MATCHES "^```cpp")
      set(inside ON)
      set(block "")
    endif()
  endforeach()
  set(${out_var} "${blocks}" PARENT_SCOPE)
endfunction()
function(restore out_var text)
  string(REPLACE "@semicolon@" ";" text "${text}")
  string(REPLACE "@open@" "[" text "${text}")
  string(REPLACE "@close@" "]" text "${text}")
  set(${out_var} "${text}" PARENT_SCOPE)
endfunction()

code_blocks(readme_blocks "${SOURCE_DIR}/README.md")
list(LENGTH readme_blocks count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "install check failed: the README should show one host program, it shows ${count} C++ blocks")
endif()
restore(readme_host "${readme_blocks}")
file(WRITE "${WORK_DIR}/readme_host.cpp" "${readme_host}")

file(GLOB documents "${SOURCE_DIR}/docs/*.md")
set(includes "#include <ZidedOvaSDK.h>\n#include <ZidedOvaSDKDriver.h>\n")
set(functions "")
set(index 0)
foreach(document IN LISTS documents)
  get_filename_component(name "${document}" NAME)
  code_blocks(blocks "${document}")
  foreach(block IN LISTS blocks)
    math(EXPR index "${index} + 1")
    string(REPLACE "\n" ";" lines "${block}")
    set(body "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^#include")
        string(APPEND includes "${line}\n")
      else()
        string(APPEND body "        ${line}\n")
      endif()
    endforeach()
    string(APPEND functions "\n// ${name}, sample ${index}\n[[maybe_unused]] void docsSample${index}() {\n"
      "    using namespace zidedova;\n"
      "    std::shared_ptr<ui::ViewController> hostScreen;\n"
      "    std::shared_ptr<RazuzLaunchModel> launch;\n"
      "    std::string secureKeyFromHostSettings;\n"
      "    std::string serverAddress, merchantCode, orderRefNum;\n"
      "    bool hostIsRunning = false;\n"
      "    {\n${body}    }\n}\n")
  endforeach()
endforeach()
restore(docs_samples "${includes}\nnamespace {\n${functions}\n}  // namespace\n")
file(WRITE "${WORK_DIR}/docs_samples.cpp" "${docs_samples}")

file(RENAME "${staging}" "${prefix}")

set(flags "")
if(SANITIZE)
  set(flags "-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")
endif()
run_step(${CMAKE_COMMAND} -S "${CONSUMER_DIR}" -B "${WORK_DIR}/build" -G "${GENERATOR}"
  "-DCMAKE_CXX_COMPILER=${CXX}" "-DCMAKE_BUILD_TYPE=${BUILD_TYPE}"
  "-DCMAKE_PREFIX_PATH=${prefix}" "-DCMAKE_CXX_FLAGS=${flags}" "-DCMAKE_EXE_LINKER_FLAGS=${flags}"
  "-DSAMPLES_DIR=${WORK_DIR}")
run_step(${CMAKE_COMMAND} --build "${WORK_DIR}/build")
# As the package found them, from the moved prefix; from a folder of the
# host's own; and from a folder that holds none, which no launch starts with.
file(COPY "${prefix}/share/ZidedOvaSDK/resources/" DESTINATION "${WORK_DIR}/host-resources")
run_step("${WORK_DIR}/build/install_check" "${prefix}")
run_step("${WORK_DIR}/build/install_check" --resources "${WORK_DIR}/host-resources")
run_step("${WORK_DIR}/build/install_check" --resources "${WORK_DIR}/no-resources")

# The README's host, against a server that refuses: it hears that the checkout
# did not open, and why (the error's code and words), and the component prints
# nothing of its own on the host's output.
execute_process(COMMAND "${WORK_DIR}/build/readme_host" "http://127.0.0.1:1/"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors TIMEOUT 60)
if(NOT result EQUAL 0 OR NOT output MATCHES "^the checkout did not open: 102 [^\n]*[^ \n][^\n]*\n$" OR NOT errors STREQUAL "")
  message(FATAL_ERROR "install check failed: the README's host ended with ${result}, printing:\n${output}\n"
    "and on standard error:\n${errors}")
endif()

# The README's host against the sandbox platform, with the sandbox's merchant
# and key: the person's part of it pays by card, and the host hears it paid.
if(SANDBOX_PROGRAM)
  run_step(bash "${CONSUMER_DIR}/readme-host-pays.sh" "${SANDBOX_PROGRAM}" "${SANDBOX_DATA}"
    "${WORK_DIR}/build/readme_host")
endif()
