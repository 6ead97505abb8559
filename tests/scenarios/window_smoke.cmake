# The game in a real window (under a virtual X server): it must open, start up, draw the main window and
# quit cleanly after two seconds, leaving a picture that is not blank, and say nothing on stderr but the
# one line of a machine without a sound card (the sound library's own complaints stay silent).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# The display's own GL libraries keep memory until exit; that is theirs, not the game's.
execute_process(COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 ${XVFB_RUN} -a -s "-screen 0 1024x1024x24" ${BIN} --seconds 2 --save-dir ${WORK}
                        --screenshot ${WORK}/window.png
                RESULT_VARIABLE rc ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the windowed game failed (exit ${rc}):\n${err}")
endif()
if(NOT err STREQUAL "" AND NOT err STREQUAL "No sound device; playing silently.\n")
  message(FATAL_ERROR "a normal start printed on stderr:\n${err}")
endif()
file(SIZE ${WORK}/window.png size)
# A flat picture of one colour compresses to a few hundred bytes; the main window is tens of kilobytes.
if(size LESS 20000)
  message(FATAL_ERROR "the window's picture looks blank (${size} bytes)")
endif()
