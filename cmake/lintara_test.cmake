# lintara_add_test(name SOURCES ... LIBS ... [TIMEOUT s]): a GoogleTest program
# whose every test runs with a time-out. Does nothing when tests are off, so
# folders that hold both a library and its tests can be built for benchmarks.
include(GoogleTest)
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold LINTARA_LINKER_GOLD)

# Fixtures and helpers that several test programs list among their sources.
# Each is built once, as an object library the programs link, instead of once
# for every program that lists it.
set(LINTARA_SHARED_TEST_SOURCES
  tests/support/qt_app.cpp
  tests/support/adapter_bench.cpp
  tests/support/link_fixture.cpp
  tests/support/expert_steps.cpp
  tests/support/notes_edit_cases.cpp
  tests/support/shown_dialogs.cpp
  tests/support/x11_window.cpp
  tests/panels/panel_fixture.cpp
  tests/tools/expert_fixture.cpp
  tests/spi/serevo_fixture.cpp
  tests/spi/spi_expert_fixture.cpp)

# Adds the program's sources to it, a shared one through its object library
# (made by the first program that lists it, with that program's libraries for
# the include paths).
function(lintara_test_sources name)
  foreach(source ${ARGN})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
    if(NOT relative IN_LIST LINTARA_SHARED_TEST_SOURCES)
      target_sources(${name} PRIVATE ${source})
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "shared_${relative}" objects)
    if(NOT TARGET ${objects})
      add_library(${objects} OBJECT ${path})
      target_link_libraries(${objects} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    endif()
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${objects}>)
  endforeach()
endfunction()

# The test program itself: its sources, GoogleTest and the linker choice.
function(lintara_test_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name})
  lintara_test_sources(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(LINTARA_LINKER_GOLD)
    target_link_options(${name} PRIVATE -fuse-ld=gold)
  endif()
endfunction()

function(lintara_add_test name)
  if(NOT LINTARA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  lintara_test_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  # Listing the tests of an ASan build on a busy machine can take longer than
  # the default five seconds.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 120
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0")
endfunction()

# A test program that needs a real X server (the xcb platform): run whole
# under xvfb-run, without a window manager. Not built where xvfb-run is missing.
function(lintara_add_x11_test name)
  if(NOT LINTARA_TESTS)
    return()
  endif()
  find_program(XVFB_RUN xvfb-run)
  if(NOT XVFB_RUN)
    message(STATUS "xvfb-run missing: ${name} is not built")
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  lintara_test_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  add_test(NAME ${name}
    COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    TIMEOUT 120
    ENVIRONMENT "QT_QPA_PLATFORM=xcb;ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0")
endfunction()

# lintara_add_screen_test(name SCREENS WxH[+X+Y]... SOURCES ... LIBS ...): a
# GoogleTest program run whole once on each screen, on the offscreen platform
# with one screen of that size at that place (0,0 unless given; its
# configuration file is written into the build folder).
function(lintara_add_screen_test name)
  if(NOT LINTARA_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SCREENS;SOURCES;LIBS" ${ARGN})
  lintara_test_program(${name} SOURCES ${ARG_SOURCES} LIBS ${ARG_LIBS})
  foreach(screen ${ARG_SCREENS})
    if(NOT screen MATCHES "^([0-9]+)x([0-9]+)(\\+([0-9]+)\\+([0-9]+))?$")
      message(FATAL_ERROR "${name}: a screen is WxH or WxH+X+Y, not ${screen}")
    endif()
    set(width ${CMAKE_MATCH_1})
    set(height ${CMAKE_MATCH_2})
    set(x 0)
    set(y 0)
    if(CMAKE_MATCH_3)
      set(x ${CMAKE_MATCH_4})
      set(y ${CMAKE_MATCH_5})
    endif()
    string(REPLACE "+" "_" suffix ${screen})
    set(config ${CMAKE_CURRENT_BINARY_DIR}/${name}_${suffix}.json)
    file(WRITE ${config} "{ \"screens\": [ { \"name\": \"screen\", \"x\": ${x}, \"y\": ${y}, "
                         "\"width\": ${width}, \"height\": ${height}, \"logicalDpi\": 96 } ] }\n")
    add_test(NAME ${name}_${suffix} COMMAND ${name})
    set_tests_properties(${name}_${suffix} PROPERTIES
      TIMEOUT 120
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${config};ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0")
  endforeach()
endfunction()
