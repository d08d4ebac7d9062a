# cmake -DCHECK_SCRIPT=<CheckLayers.cmake> -DWORK_DIR=<dir> -P CheckLayersTest.cmake
#
# Runs the include check on small source trees. Every tree has the modules
#   low        folder low/        links nothing
#   low_inner  folder low/inner/  links nothing (a module folder inside another)
#   high       folder high/       links low
#   side       folder side/       links low
# and one case's files; the case says whether the check passes and what it must print.

cmake_policy(VERSION 3.25)

set(folders "low;low/inner;high;side")

# Case table: name | expected result (pass/fail) | file=content pairs, split by "@@" (no ";" in
# them) | text the output must hold
set(cases
  "downward include|pass|high/B.cpp=#include \"low/A.h\"@@low/A.h=// A|"
  "upward include|fail|low/A.cpp=#include \"high/B.h\"|low/A.cpp: low includes \"high/B.h\" of high, which it does not link"
  "sibling that is not linked|fail|side/C.cpp=#include \"high/B.h\"|side/C.cpp: side includes \"high/B.h\" of high"
  "header of an upper module from a header|fail|low/A.h=#pragma once\n  #  include \"high/B.h\" // spaced|low/A.h: low includes \"high/B.h\""
  "angled include of an upper module|fail|low/A.cpp=#include <high/B.h>|low/A.cpp: low includes \"high/B.h\" of high"
  "headers outside module folders|pass|low/A.cpp=#include <vector>\n#include \"stb_image.h\"\n#include \"app/App.h\"|"
  "commented-out include|pass|low/A.cpp=// #include \"high/B.h\"\n/* see high/B.h */|"
  "nested module folder owns its header|fail|low/A.cpp=#include \"low/inner/D.h\"|low/A.cpp: low includes \"low/inner/D.h\" of low_inner"
  "nested module's files are its own|pass|low/inner/D.cpp=#include \"low/inner/D.h\"|"
  "every wrong include listed|fail|low/A.cpp=#include \"high/B.h\"\n#include \"side/C.h\"|2 include(s) against the module order"
)

set(failures 0)
set(index 0)
foreach(case IN LISTS cases)
  math(EXPR index "${index} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 expected)
  list(GET fields 2 files)
  list(LENGTH fields field_count)
  set(text "")
  if(field_count GREATER 3)
    list(GET fields 3 text)
  endif()

  set(root ${WORK_DIR}/case${index})
  file(REMOVE_RECURSE ${root})
  foreach(folder IN LISTS folders)
    file(MAKE_DIRECTORY ${root}/${folder})
  endforeach()
  string(REPLACE "@@" ";" file_list "${files}")
  foreach(entry IN LISTS file_list)
    string(FIND "${entry}" "=" eq)
    string(SUBSTRING "${entry}" 0 ${eq} path)
    math(EXPR from "${eq} + 1")
    string(SUBSTRING "${entry}" ${from} -1 content)
    string(REPLACE "\\n" "\n" content "${content}")
    file(WRITE ${root}/${path} "${content}\n")
  endforeach()

  file(WRITE ${root}/layers.cmake
       "set(LAYERS_ROOT \"${root}\")\n"
       "set(LAYERS_FOLDERS \"${folders}\")\n"
       "set(LAYERS_TARGET_low low)\nset(LAYERS_TARGET_low_inner low_inner)\n"
       "set(LAYERS_TARGET_high high)\nset(LAYERS_TARGET_side side)\n"
       "set(LAYERS_CHECKED \"low;low_inner;high;side\")\n"
       "set(LAYERS_DIR_low low)\nset(LAYERS_DIR_low_inner low/inner)\n"
       "set(LAYERS_DIR_high high)\nset(LAYERS_DIR_side side)\n"
       "set(LAYERS_ALLOWED_low low)\nset(LAYERS_ALLOWED_low_inner low_inner)\n"
       "set(LAYERS_ALLOWED_high \"high;low\")\nset(LAYERS_ALLOWED_side \"side;low\")\n")

  execute_process(COMMAND ${CMAKE_COMMAND} -DLAYERS_DATA=${root}/layers.cmake -P ${CHECK_SCRIPT}
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  # The check prints through message(), whose lines it wraps: compare without line breaks.
  string(REGEX REPLACE "[ \t\r\n]+" " " printed "${out}${err}")
  if(result EQUAL 0)
    set(got pass)
  else()
    set(got fail)
  endif()
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "${name}: the check should ${expected} but did ${got}:\n${out}${err}")
    math(EXPR failures "${failures} + 1")
  elseif(text)
    string(FIND "${printed}" "${text}" at)
    if(at EQUAL -1)
      message(SEND_ERROR "${name}: the output lacks '${text}':\n${out}${err}")
      math(EXPR failures "${failures} + 1")
    endif()
  endif()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) failed")
endif()
message(STATUS "${index} cases passed")
