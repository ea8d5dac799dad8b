# Fails when a file includes a header of a layer above its own or of a
# sibling: platform/ < common/ < i2c/, spi/, library/ (none of them including
# another), and inside i2c/, i2c/core < the panels and tools. The panels reach
# the main window only through i2c/core/panel_host.h, never its own header.
# Each include counts as the file it reaches, not as its text (see reached()).
# Run as a test: cmake -DROOT=<source dir> -P check_layers.cmake
set(rules
  # folder          forbidden include prefixes
  "platform/|common/ i2c/ spi/ library/"
  "common/|i2c/ spi/ library/"
  "i2c/core/|i2c/panels/ i2c/tools/"
  "i2c/panels/|i2c/core/main.h"
  "i2c/|spi/ library/"
  "spi/|i2c/ library/"
  "library/|i2c/ spi/"
)
# An include is judged by the file it reaches, found as the compiler finds
# it: a "quoted" one beside the including file first, then from the root of
# the tree (the build's include path); an <angled> one from the root only,
# and only when a file of the tree is there. ../, ./ and // are resolved.
function(reached file form header out)
  set(path "")
  if(form STREQUAL "\"")
    get_filename_component(dir "${file}" DIRECTORY)
    cmake_path(SET beside NORMALIZE "${dir}/${header}")
    if(EXISTS "${beside}" AND NOT IS_DIRECTORY "${beside}")
      set(path "${beside}")
    endif()
  endif()
  if(path STREQUAL "")
    cmake_path(SET path NORMALIZE "${ROOT}/${header}")
    if(form STREQUAL "<" AND NOT (EXISTS "${path}" AND NOT IS_DIRECTORY "${path}"))
      set(path "")
    endif()
  endif()
  set(rel "")
  if(NOT path STREQUAL "")
    file(RELATIVE_PATH rel "${ROOT}" "${path}")
    if(rel MATCHES "^\\.\\./")
      set(rel "")
    endif()
  endif()
  set(${out} "${rel}" PARENT_SCOPE)
endfunction()

cmake_path(SET ROOT NORMALIZE "${ROOT}/")
set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  separate_arguments(forbidden)
  file(GLOB_RECURSE files "${ROOT}${folder}*.h" "${ROOT}${folder}*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line IN LISTS lines)
      if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*(\"([^\"]+)\"|<([^>]+)>)")
        continue()
      endif()
      if(NOT CMAKE_MATCH_2 STREQUAL "")
        set(form "\"")
        set(header "${CMAKE_MATCH_2}")
        set(written "${header}")
      else()
        set(form "<")
        set(header "${CMAKE_MATCH_3}")
        set(written "<${header}>")
      endif()
      reached("${file}" "${form}" "${header}" target)
      if(target STREQUAL "")
        continue()
      endif()
      foreach(prefix IN LISTS forbidden)
        string(FIND "${target}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH rel "${ROOT}" "${file}")
          if(written STREQUAL target)
            list(APPEND failures "${rel} includes ${target}")
          else()
            list(APPEND failures "${rel} includes ${target} as ${written}")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Layering broken:\n  ${text}")
endif()
message(STATUS "Layering holds")
