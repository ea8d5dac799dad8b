# Installs the library into a prefix, moves the prefix, builds a C99 client
# with the flags pkg-config gives for the moved tree and runs it against a
# fake adapter.
#   -DBUILD_DIR -DWORK_DIR -DLIBDIR -DVERSION -DCOMPILER -DSANITIZE
#   -DCLIENT_SOURCE -DWRAPPER -DRUNNER

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed
    OUTPUT_VARIABLE out ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(failed)
    message(FATAL_ERROR "${ARGN}\nfailed: ${failed}\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${WORK_DIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/installed --component dovrel)
file(RENAME ${WORK_DIR}/installed ${WORK_DIR}/moved)
set(prefix ${WORK_DIR}/moved)

set(ENV{PKG_CONFIG_PATH} ${prefix}/${LIBDIR}/pkgconfig)
run(pkg-config --modversion dovrel)
if(NOT out STREQUAL VERSION)
  message(FATAL_ERROR "dovrel.pc says version ${out}, the library is ${VERSION}")
endif()
run(pkg-config --cflags --libs dovrel)
separate_arguments(flags UNIX_COMMAND "${out}")
message(STATUS "pkg-config: ${out}")

run(${COMPILER} -std=c99 -pedantic-errors -Wall -Wextra -Werror ${SANITIZE}
    ${CLIENT_SOURCE} ${flags} -o ${WORK_DIR}/client)

set(ENV{LD_LIBRARY_PATH} ${prefix}/${LIBDIR})
set(ENV{DOVREL_CLIENT} ${WORK_DIR}/client)
run(${WRAPPER} ${RUNNER})
message(STATUS "${out}")
