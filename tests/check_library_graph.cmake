# cmake -DGRAPH=library-graph.cmake -P check_library_graph.cmake
cmake_minimum_required(VERSION 3.25)
# Fails when the libraries' links form a cycle, or when a library includes a
# header of another library that it does not link (directly or through the
# libraries it links): such an include compiles only by luck of link order
# and hides a cycle. Also fails when a library reaches one that it must stay
# clear of (FORBIDDEN below).
include(${GRAPH})

# "library:library it must not reach": the keyword database needs text
# helpers, not the network (nor libcurl with it).
set(FORBIDDEN lexo_kwdb:lexo_fetch)

# Which library owns each file.
foreach(lib IN LISTS LIBRARIES)
  foreach(f IN LISTS FILES_${lib})
    set(OWNER_${f} ${lib})
  endforeach()
endforeach()

# Libraries reachable from each library through its links; a library that
# reaches itself is on a cycle.
set(failures 0)
foreach(lib IN LISTS LIBRARIES)
  set(reach "")
  set(todo ${LINKS_${lib}})
  while(todo)
    list(POP_FRONT todo next)
    if(next IN_LIST reach)
      continue()
    endif()
    list(APPEND reach ${next})
    list(APPEND todo ${LINKS_${next}})
  endwhile()
  if(lib IN_LIST reach)
    message(SEND_ERROR "${lib} links itself through its libraries: a cycle")
    math(EXPR failures "${failures} + 1")
  endif()
  set(REACH_${lib} ${reach})
endforeach()

foreach(rule IN LISTS FORBIDDEN)
  string(REPLACE ":" ";" pair ${rule})
  list(GET pair 0 lib)
  list(GET pair 1 banned)
  if(NOT lib IN_LIST LIBRARIES)
    message(SEND_ERROR "${lib}: no such library (a rule names it)")
    math(EXPR failures "${failures} + 1")
  elseif(banned IN_LIST REACH_${lib})
    message(SEND_ERROR "${lib} links ${banned}, which it must not depend on")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

foreach(lib IN LISTS LIBRARIES)
  foreach(f IN LISTS FILES_${lib})
    if(NOT EXISTS ${f})
      continue()
    endif()
    file(STRINGS ${f} lines REGEX "^#include \"[^\"]+\"")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" inc "${line}")
      set(owner "")
      foreach(root IN LISTS ROOTS_${lib})
        if(EXISTS ${root}/${inc})
          set(owner "${OWNER_${root}/${inc}}")
          break()
        endif()
      endforeach()
      if(owner STREQUAL "" OR owner STREQUAL lib OR owner IN_LIST REACH_${lib})
        continue()
      endif()
      file(RELATIVE_PATH shown ${CMAKE_CURRENT_LIST_DIR}/.. ${f})
      message(SEND_ERROR "${shown} (${lib}) includes ${inc} of ${owner}, which ${lib} does not link")
      math(EXPR failures "${failures} + 1")
    endforeach()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} layering fault(s)")
endif()
list(LENGTH LIBRARIES count)
message(STATUS "${count} libraries, no cycle, every include linked, no forbidden link")
