# Fails when a rule file (the managers' folders below) includes the widgets or the UI kit,
# or calls a UiKit maker: rules keep state and commands, views in src/app build widgets.
# Run: cmake -DSRC=<the src folder> -P tools/check_rules_build_no_widgets.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
  message(FATAL_ERROR "give the src folder: -DSRC=...")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
if(NOT IS_DIRECTORY ${SRC})
  message(FATAL_ERROR "${SRC} is not a folder")
endif()

set(RULE_FOLDERS economy core characters battle items persistence)

# Files whose panels are still being moved to views (relative to src/). Take a file off
# as soon as its port lands; never add one.
set(NOT_YET_PORTED)

set(failures "")
set(checked 0)
foreach(folder ${RULE_FOLDERS})
  file(GLOB_RECURSE files ${SRC}/${folder}/*.h ${SRC}/${folder}/*.hpp ${SRC}/${folder}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${SRC} ${f})
    if(rel IN_LIST NOT_YET_PORTED)
      continue()
    endif()
    math(EXPR checked "${checked} + 1")
    set(pattern "(#[ \t]*include[ \t]*\"(platform/widgets\\.h|ui/ui_kit\\.h)\")|UiKit::")
    file(STRINGS ${f} lines REGEX "${pattern}")
    # A line with ';' arrives in pieces: report the piece that matches.
    foreach(line ${lines})
      if(line MATCHES "${pattern}")
        string(STRIP "${line}" line)
        list(APPEND failures "${rel}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no rule file found under ${SRC}")
endif()
foreach(rel ${NOT_YET_PORTED})
  if(NOT EXISTS ${SRC}/${rel})
    message(STATUS "${rel} is gone: take it off the list")
  endif()
endforeach()
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "Rule files that build widgets (move that to a view in src/app/views):\n  ${text}")
endif()
message(STATUS "${checked} rule files build no widget")
