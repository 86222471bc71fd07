# The page-script engine of the web view. Debian's prebuilt libduktape has no
# execution-time check, so the engine is compiled from the source duktape-dev
# ships for embedding, with the interrupt counter and the time check on; the
# rest of its configuration is the package's own.
pkg_check_modules(DUKTAPE REQUIRED duktape)
pkg_get_variable(DUKTAPE_PREFIX duktape prefix)
set(ZIDEDOVA_DUKTAPE_SOURCE_DIR "${DUKTAPE_PREFIX}/share/duktape")
if(NOT EXISTS "${ZIDEDOVA_DUKTAPE_SOURCE_DIR}/duktape.c")
  message(FATAL_ERROR "duktape-dev's source (${ZIDEDOVA_DUKTAPE_SOURCE_DIR}/duktape.c) is missing: run scripts/install-deps")
endif()
set(ZIDEDOVA_DUKTAPE_DIR "${CMAKE_BINARY_DIR}/duktape")
configure_file("${ZIDEDOVA_DUKTAPE_SOURCE_DIR}/duktape.c" "${ZIDEDOVA_DUKTAPE_DIR}/duktape.cpp" COPYONLY)
configure_file("${ZIDEDOVA_DUKTAPE_SOURCE_DIR}/duktape.h" "${ZIDEDOVA_DUKTAPE_DIR}/duktape.h" COPYONLY)
file(READ "${ZIDEDOVA_DUKTAPE_SOURCE_DIR}/duk_config.h" ZIDEDOVA_DUK_CONFIG)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ZIDEDOVA_DUKTAPE_SOURCE_DIR}/duk_config.h")
foreach(option INTERRUPT_COUNTER EXEC_TIMEOUT_CHECK CPP_EXCEPTIONS)
  string(FIND "${ZIDEDOVA_DUK_CONFIG}" "#undef DUK_USE_${option}\n" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "duk_config.h of duktape-dev has no DUK_USE_${option} switch")
  endif()
endforeach()
# Compiled as C++ with C++ exceptions for its errors: an error thrown while a
# native function of ours runs unwinds its frames (destructors run) instead
# of jumping over them.
string(REPLACE "#undef DUK_USE_CPP_EXCEPTIONS\n" "#define DUK_USE_CPP_EXCEPTIONS\n"
  ZIDEDOVA_DUK_CONFIG "${ZIDEDOVA_DUK_CONFIG}")
string(REPLACE "#undef DUK_USE_INTERRUPT_COUNTER\n" "#define DUK_USE_INTERRUPT_COUNTER\n"
  ZIDEDOVA_DUK_CONFIG "${ZIDEDOVA_DUK_CONFIG}")
string(REPLACE "#undef DUK_USE_EXEC_TIMEOUT_CHECK\n"
  "#if defined(__cplusplus)\nextern \"C\"\n#endif\nint zidedova_script_time_is_up(void *heap_udata);\n#define DUK_USE_EXEC_TIMEOUT_CHECK(udata) zidedova_script_time_is_up(udata)\n"
  ZIDEDOVA_DUK_CONFIG "${ZIDEDOVA_DUK_CONFIG}")
file(CONFIGURE OUTPUT "${ZIDEDOVA_DUKTAPE_DIR}/duk_config.h" CONTENT "${ZIDEDOVA_DUK_CONFIG}" @ONLY)

add_library(zidedova_duktape OBJECT "${ZIDEDOVA_DUKTAPE_DIR}/duktape.cpp")
target_include_directories(zidedova_duktape PUBLIC "${ZIDEDOVA_DUKTAPE_DIR}")
# Not our code: its warnings are not ours to fix.
target_compile_options(zidedova_duktape PRIVATE -w)
set_target_properties(zidedova_duktape PROPERTIES POSITION_INDEPENDENT_CODE ON UNITY_BUILD OFF)
