# A program started where there is no display, or with DISPLAY naming one that
# cannot be reached (nothing there, a forwarding gone), says so in one line on
# standard error and ends with a failure, instead of Qt's abort.
#   cmake -DPROGRAM=<path> -DNAME=<its name> -P no_display.cmake
set(cases
  # environment settings (comma-separated) | why there is no display
  "--unset=DISPLAY|neither DISPLAY nor WAYLAND_DISPLAY is set"
  "DISPLAY=|neither DISPLAY nor WAYLAND_DISPLAY is set"
  "--unset=DISPLAY,QT_QPA_PLATFORM=xcb|DISPLAY is not set"
  "DISPLAY=:987|DISPLAY names :987, which cannot be reached"
  "DISPLAY=:987,QT_QPA_PLATFORM=xcb|DISPLAY names :987, which cannot be reached"
  "DISPLAY=localhost:10.0|DISPLAY names localhost:10.0, which cannot be reached")
set(failures "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 settings)
  string(REPLACE "," ";" settings "${settings}")
  list(GET parts 1 why)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${settings} ${PROGRAM}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(expected "${NAME}: cannot show its window: there is no display (${why}); start it in a graphical session, or under xvfb-run\n")
  if(NOT code STREQUAL "1" OR NOT out STREQUAL "" OR NOT err STREQUAL expected)
    list(APPEND failures "with ${settings}: exit ${code}, output [${out}], error [${err}]")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "${NAME} without a display:\n  ${text}")
endif()
