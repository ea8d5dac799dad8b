# lintara_add_test(name SOURCES ... LIBS ... [TIMEOUT s]): a GoogleTest program
# whose every test runs with a time-out. Does nothing when tests are off, so
# folders that hold both a library and its tests can be built for benchmarks.
include(GoogleTest)

function(lintara_add_test name)
  if(NOT LINTARA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0")
endfunction()
