# Runs one scenario script through the real binary, headless, on a fresh save folder.
# A script may start with "#@ import FILE" lines (relative to the script) to load a prepared save first,
# and "#@ args ..." lines with more command-line flags.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
get_filename_component(dir ${SCRIPT} DIRECTORY)
file(STRINGS ${SCRIPT} lines)
set(extra)
foreach(l ${lines})
  if(l MATCHES "^#@ import (.+)$")
    execute_process(COMMAND ${BIN} --headless --save-dir ${WORK} --import-save ${dir}/${CMAKE_MATCH_1} RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "could not import ${CMAKE_MATCH_1}")
    endif()
  elseif(l MATCHES "^#@ args (.+)$")
    separate_arguments(more UNIX_COMMAND "${CMAKE_MATCH_1}")
    list(APPEND extra ${more})
  endif()
endforeach()
execute_process(COMMAND ${BIN} --headless --seed 7 --save-dir ${WORK} --script ${SCRIPT} ${extra}
                WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "scenario failed (exit ${rc})")
endif()
