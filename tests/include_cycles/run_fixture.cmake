# Builds the fixture tree once per way of writing core/game_manager.cpp's include (or that of
# core/game_manager.h, a header no core source includes) and runs the include check on what the
# compiler recorded: the clean one passes, every spelling that reaches the economy (or the view
# side) fails, naming the file and the header it read.
# Run: cmake -DFIXTURE=<fixture> -DWORK=<scratch dir> -DCHECK=<check script> -DGENERATOR=...
#   -DMAKE_PROGRAM=... -DCXX=... -P run_fixture.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})
file(COPY ${FIXTURE}/ DESTINATION ${WORK}/tree)
set(cycle "core is in an include cycle with economy: core>economy \\(core/game_manager.cpp reads economy/works.h\\)")
set(link "core includes economy \\(core/game_manager.cpp reads economy/works.h\\) but its library does not link colony_economy")
set(view "core is a rule folder but core/game_manager.cpp reads platform/widgets.h, a view-side header")
# include | what the check must say (empty: it passes) | the file that includes (game_manager.cpp)
set(header_cycle "core is in an include cycle with economy: core>economy \\(core/game_manager.h reads economy/works.h\\)")
set(cases
  "\"core/core.h\"|"
  "\"core/core.h\"||h"
  "\"../economy/works.h\"|${header_cycle}|h"
  "\"../economy/works.h\"|${cycle}"
  "<economy/works.h>|${cycle}"
  "\"economy/works.h\"|${link}"
  "\"core/../economy/works.h\"|${cycle}"
  "\"../../view/platform/widgets.h\"|${view}")
set(failed "")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 include)
  list(LENGTH parts n)
  set(expect "")
  set(at cpp)
  if(n GREATER 1)
    list(GET parts 1 expect)
  endif()
  if(n GREATER 2)
    list(GET parts 2 at)
  endif()
  set(header "#pragma once\n")
  set(source "int GameManager() { return 0; }\n")
  if(at STREQUAL "h")
    string(APPEND header "#include ${include}\n")
  else()
    set(source "#include ${include}\n${source}")
  endif()
  file(WRITE ${WORK}/tree/src/core/game_manager.h "${header}")
  file(WRITE ${WORK}/tree/src/core/game_manager.cpp "${source}")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/tree -B ${WORK}/build -G ${GENERATOR}
                          -DCMAKE_MAKE_PROGRAM=${MAKE_PROGRAM} -DCMAKE_CXX_COMPILER=${CXX}
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the fixture does not build with game_manager.${at}: #include ${include}:\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -DBUILD=${WORK}/build -DSRC=${WORK}/tree/src -DVIEW=${WORK}/tree/view
                          -DNINJA=${MAKE_PROGRAM} -DRULES=core,economy,top "-DLINKS=core:|economy:core|top:core,economy"
                          -P ${CHECK}
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")
  set(what "game_manager.${at}: #include ${include}")
  if(expect STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failed "${what}: the check failed on a clean tree: ${flat}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failed "${what}: the check passed")
  elseif(NOT flat MATCHES "${expect}")
    list(APPEND failed "${what}: the check did not say \"${expect}\": ${flat}")
  elseif(flat MATCHES "top is in|top includes")
    list(APPEND failed "${what}: the check blamed top, which lies on no cycle: ${flat}")
  else()
    message(STATUS "${what}: refused")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n  " text)
  message(FATAL_ERROR "${text}")
endif()
