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
# it: a "quoted" one beside the including file first, then along the build's
# include path (the root of the tree, then the library's public headers); an
# <angled> one along the include path only, and only when a file of the tree
# is there. A path is followed as the system follows it (../ after a symbolic
# link leaves the folder the link leads to); ./ and // are resolved too. A
# quoted include that reaches no file is taken from the root.
set(include_path "" "library/include/")
# The file `path` names as the system finds it: each .. taken from the folder
# the path so far leads to, through any symbolic link in it (file(REAL_PATH)
# alone would drop a .. against the name before it).
function(physical path out)
  string(REPLACE "/" ";" parts "${path}")
  set(so_far "")
  foreach(part IN LISTS parts)
    if(part STREQUAL "..")
      file(REAL_PATH "${so_far}/" so_far)
      get_filename_component(so_far "${so_far}" DIRECTORY)
    elseif(NOT part STREQUAL "." AND NOT part STREQUAL "")
      set(so_far "${so_far}/${part}")
    endif()
  endforeach()
  file(REAL_PATH "${so_far}" so_far)
  set(${out} "${so_far}" PARENT_SCOPE)
endfunction()
function(reached file form header out)
  set(path "")
  set(candidates "")
  if(form STREQUAL "\"")
    get_filename_component(dir "${file}" DIRECTORY)
    list(APPEND candidates "${dir}/${header}")
  endif()
  foreach(folder IN LISTS include_path)
    list(APPEND candidates "${ROOT}${folder}${header}")
  endforeach()
  foreach(candidate IN LISTS candidates)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      physical("${candidate}" path)
      break()
    endif()
  endforeach()
  if(path STREQUAL "" AND form STREQUAL "\"")
    cmake_path(SET path NORMALIZE "${ROOT}${header}")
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

file(REAL_PATH "${ROOT}" ROOT)
cmake_path(SET ROOT NORMALIZE "${ROOT}/")
set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  separate_arguments(forbidden)
  file(GLOB_RECURSE files "${ROOT}${folder}*.h" "${ROOT}${folder}*.cpp" "${ROOT}${folder}*.c")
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
