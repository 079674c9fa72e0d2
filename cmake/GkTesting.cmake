# Test and benchmark helpers shared by every folder.
enable_testing()
find_package(GTest REQUIRED)
# A cross build has no benchmarks (see the top-level CMakeLists).
if(NOT CMAKE_CROSSCOMPILING)
  find_package(benchmark REQUIRED)
endif()
include(GoogleTest)

# Under the emulator of a cross build a test (and the listing of a suite) runs many times slower.
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(GK_TEST_TIMEOUT 900)
  set(GK_TEST_LIST_TIMEOUT 60)
else()
  set(GK_TEST_TIMEOUT 300)
  set(GK_TEST_LIST_TIMEOUT 5)
endif()

# Under AddressSanitizer: Mesa's driver (dlopened by EGL) keeps thread-local data that the leak
# checker cannot walk at exit, so dynamic thread-local blocks are not tracked in processes that
# draw.
set(GK_DRAWING_ASAN_OPTIONS intercept_tls_get_addr=0)
# Processes that open a window meet what the system's libraries keep for the whole process: the
# session bus connection SDL's video opens (libdbus); the leak checker leaves it alone (the Java
# VM's list adds it too).
set(GK_WINDOW_LSAN_LINES "leak:libdbus-1.so\n")
set(GK_WINDOW_LSAN_SUPPRESSIONS ${CMAKE_BINARY_DIR}/window-lsan.supp)
file(WRITE ${GK_WINDOW_LSAN_SUPPRESSIONS} ${GK_WINDOW_LSAN_LINES})

# Where tests find their small fixtures and the built asset pack.
set(GK_FIXTURES_DIR ${CMAKE_SOURCE_DIR}/tests/fixtures)
set(GK_ASSETS_DIR ${CMAKE_BINARY_DIR}/assets)
if(GK_FUZZ)
  set(GK_ASSETS_DIR ${GK_FUZZ_PACK_DIR})
endif()

# gk_add_test_suite(<name> SOURCES ... LIBS ... [ENVIRONMENT VAR=value ...])
# One GoogleTest executable; each test case becomes a CTest test.
function(gk_add_test_suite name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    GK_FIXTURES_DIR="${GK_FIXTURES_DIR}" GK_ASSETS_DIR="${GK_ASSETS_DIR}")
  # Shared helpers are included as "support/...".
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # gtest_discover_tests keeps only the first entry of a list-valued ENVIRONMENT property, so the
  # variables are set by running each test (and its listing) through `cmake -E env` instead; in a
  # cross build that runs the emulator.
  if(ARG_ENVIRONMENT)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR
      ${CMAKE_COMMAND} -E env ${ARG_ENVIRONMENT} ${CMAKE_CROSSCOMPILING_EMULATOR})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT ${GK_TEST_LIST_TIMEOUT}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES TIMEOUT ${GK_TEST_TIMEOUT})
endfunction()

# gk_add_benchmark(<name> SOURCES ... LIBS ...)
function(gk_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  target_compile_definitions(${name} PRIVATE
    GK_FIXTURES_DIR="${GK_FIXTURES_DIR}" GK_ASSETS_DIR="${GK_ASSETS_DIR}")
endfunction()
