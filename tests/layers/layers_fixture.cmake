# The include check itself: on a small tree with one include of each broken kind it fails and names each
# one (file, line, arrow), and names none of the allowed ones; on the same tree made right it passes.
# Usage: cmake -DCHECK=<check_includes.cmake> -DWORK=<scratch folder> -P layers_fixture.cmake
cmake_minimum_required(VERSION 3.25)
set(tree ${WORK}/src)
file(REMOVE_RECURSE ${WORK})

function(put path)
  string(REPLACE "|" "\n" text "${ARGN}")
  file(WRITE ${tree}/${path} "${text}\n")
endfunction()

function(check expect_ok)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${CHECK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(out "${out}${err}" PARENT_SCOPE)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "a tree that keeps the arrows was refused:\n${out}${err}")
  elseif(NOT expect_ok AND rc EQUAL 0)
    message(FATAL_ERROR "a tree with broken arrows passed:\n${out}${err}")
  endif()
endfunction()

# Allowed: down, within a layer, a sibling seen from ui, anything from app, SDL in an engine sdl_ file,
# the scene from a model, a batch in a model, the words in a screen's comment or inside another name.
put(engine/render/sdl_renderer.cpp "#include <SDL.h>|#include \"engine/render/renderer.h\"")
put(core/timer.cpp "#include \"engine/time/time.h\"|#include \"core/signal.h\"")
put(ui/screen.cpp "// a comment: the board's batch() and AddCurrency( live in the model|#include \"merge/board.h\"|#include \"services/ads.h\"|#include <vector>|int n = rules.batchSize();")
put(merge/board.cpp "#include \"engine/scene/world.h\"|auto b = prefs().batch();")
put(app/main.cpp "#include \"game/launch.h\"")
check(TRUE)

# Broken: sideways between siblings, upward to the root, SDL outside the engine's sdl_ files, a folder
# that is no layer, a widget or tween in a model, a screen that opens a batch or changes a currency.
put(merge/earning.cpp "#include \"core/signal.h\"||#include \"services/advertise.h\"")
put(battle/spawner.h "#pragma once|#include \"merge/board.h\"")
put(ui/dialog.cpp "#include \"game/launch.h\"")
put(core/render_hook.cpp "#include <SDL_render.h>")
put(extra/odd.cpp "int x;")
put(progression/wheel.cpp "#include \"engine/tween/tween.h\"")
put(merge/slot_view.h "#pragma once|#include \"engine/ui/widget.h\"")
put(ui/prize_dlg.cpp "void pay() {|  auto b = prefs().batch();|  CurrencyMgr::Instance().AddCurrency(t, 5);  // the prize|  if (!mgr.SpendCurrency(t, 1)) return;|}")
check(FALSE)
foreach(expected
    "src/merge/earning.cpp:3: merge -> services"
    "src/battle/spawner.h:2: battle -> merge"
    "src/ui/dialog.cpp:1: ui -> game"
    "src/core/render_hook.cpp:1: core -> SDL"
    "src/extra/odd.cpp: is in no layer"
    "src/progression/wheel.cpp:1: progression -> engine/tween/tween.h"
    "src/merge/slot_view.h:2: merge -> engine/ui/widget.h"
    "src/ui/prize_dlg.cpp:2: ui changes the save itself (batch())"
    "src/ui/prize_dlg.cpp:3: ui changes the save itself (AddCurrency()"
    "src/ui/prize_dlg.cpp:4: ui changes the save itself (SpendCurrency()"
    "10 line(s) break")
  string(FIND "${out}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not report \"${expected}\":\n${out}")
  endif()
endforeach()
foreach(allowed "ui/screen.cpp" "core/timer.cpp" "app/main.cpp" "sdl_renderer.cpp" "merge/board.cpp")
  string(FIND "${out}" "${allowed}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check reported an allowed include of ${allowed}:\n${out}")
  endif()
endforeach()
message("the include check refuses each broken arrow and rule, and passes the allowed ones")
