# Fails when a file includes a header of a layer above its own or of a
# sibling: platform/ < common/ < i2c/, spi/, library/ (none of them including
# another), and inside i2c/, i2c/core < the panels and tools. The panels reach
# the main window only through i2c/core/panel_host.h, never its own header.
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
set(failures "")
foreach(rule IN LISTS rules)
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  separate_arguments(forbidden)
  file(GLOB_RECURSE files "${ROOT}/${folder}*.h" "${ROOT}/${folder}*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      foreach(prefix IN LISTS forbidden)
        string(FIND "${header}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH rel "${ROOT}" "${file}")
          list(APPEND failures "${rel} includes ${header}")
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
