# Compiles copies of a rule file (economy/works.cpp) with its library's own compile command,
# each with a widget, the UI kit, the theme or a view let in, and passes only if every one is
# refused by the compiler (the plain copy must compile, so the command itself is sound).
# A "../" path can still reach a view header from anywhere: the include check's dependency
# records catch that one (include_cycles_found).
# Run: cmake -DBUILD=<build dir> -DSRC=<the src folder> -DWORK=<scratch dir> -P run_fixture.cmake
cmake_minimum_required(VERSION 3.25)
set(rule ${SRC}/economy/works.cpp)
file(READ ${BUILD}/compile_commands.json db)
string(FIND "${db}" "\"file\": \"${rule}\"" at)
if(at LESS 0)
  message(FATAL_ERROR "${rule} is not in ${BUILD}/compile_commands.json")
endif()
string(SUBSTRING "${db}" 0 ${at} before)
string(FIND "${before}" "{" begin REVERSE)
string(SUBSTRING "${db}" ${at} -1 after)
string(FIND "${after}" "}" end)
math(EXPR length "${at} - ${begin} + ${end} + 1")
string(SUBSTRING "${db}" ${begin} ${length} entry)
string(JSON command GET "${entry}" command)
string(JSON directory GET "${entry}" directory)
if(command MATCHES " -I[^ ]*/view( |$)")
  message(FATAL_ERROR "the rule library's command has the view root: ${command}")
endif()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${rule} original)
separate_arguments(args UNIX_COMMAND "${command}")

# name | text put before the file (an include) or after it (code; <semicolon> for ';') | what the
# compiler must say
set(missing "No such file|file not found")
set(incomplete "incomplete type|is not a member of|no member named|has not been declared")
set(cases
  "plain||"
  "widgets_angled|#include <platform/widgets.h>|${missing}"
  "widgets_quoted|#include \"platform/widgets.h\"|${missing}"
  "widgets_beside|#include \"../platform/widgets.h\"|${missing}"
  "modal_stack|#include \"platform/modal_stack.h\"|${missing}"
  "engine_ui|#include \"platform/engine_ui.h\"|${missing}"
  "ui_kit|#include \"ui/ui_kit.h\"|${missing}"
  "theme|#include \"ui/theme.h\"|${missing}"
  "view|#include \"app/views/works_view.h\"|${missing}"
  "overlay_button|void Sneak() { engine::E().Overlay().Add<engine::Button>(\"x\")<semicolon> }|${incomplete}"
  "modal_push|void Sneak() { engine::E().Modals().Count()<semicolon> }|${incomplete}"
  "widget_lookup|void Sneak() { engine::E().FindWidget(\"Overlay/x\")->visible = false<semicolon> }|${incomplete}")

set(failed "")
foreach(c ${cases})
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 name)
  list(GET parts 1 text)
  list(LENGTH parts n)
  set(expect "")
  if(n GREATER 2)
    list(GET parts 2 expect)
  endif()
  string(REPLACE "<semicolon>" ";" text "${text}")
  if(text MATCHES "^#include")
    set(source "${text}\n${original}")
  else()
    set(source "${original}\n${text}\n")
  endif()
  set(copy ${WORK}/${name}.cpp)
  file(WRITE ${copy} "${source}")
  # The library's command on the copy; quoted includes look beside the original first, as they would there.
  set(run "")
  set(skip FALSE)
  foreach(a ${args})
    if(skip)
      set(skip FALSE)
    elseif(a STREQUAL "-o")
      set(skip TRUE)
    elseif(a STREQUAL rule)
      list(APPEND run ${copy})
    else()
      list(APPEND run ${a})
    endif()
  endforeach()
  get_filename_component(beside ${rule} DIRECTORY)
  list(APPEND run -fsyntax-only -iquote ${beside})
  execute_process(COMMAND ${run} WORKING_DIRECTORY ${directory}
                  OUTPUT_VARIABLE out ERROR_VARIABLE out RESULT_VARIABLE rc)
  if(expect STREQUAL "")
    if(NOT rc EQUAL 0)
      list(APPEND failed "${name}: the plain copy does not compile:\n${out}")
    endif()
  elseif(rc EQUAL 0)
    list(APPEND failed "${name}: a rule file with '${text}' compiles")
  elseif(NOT out MATCHES "${expect}")
    list(APPEND failed "${name}: refused, but not for the widgets' absence:\n${out}")
  else()
    message(STATUS "${name}: refused")
  endif()
endforeach()
if(failed)
  list(JOIN failed "\n  " text)
  message(FATAL_ERROR "${text}")
endif()
