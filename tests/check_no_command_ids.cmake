# cmake -DSOURCE=<project> -P check_no_command_ids.cmake
# The core names sources, views and pages by keys of its own; only the GUI
# knows command ids. Fails when a command id of gui/command/CommandIds.h (the
# five-digit ones, which nothing else in the core has a reason to spell)
# appears as a number in src/core or tests/core.
file(READ "${SOURCE}/src/gui/command/CommandIds.h" ids)
string(REGEX MATCHALL "= [0-9][0-9][0-9][0-9][0-9]" numbers "${ids}")
set(wanted "")
foreach(n IN LISTS numbers)
  string(SUBSTRING "${n}" 2 -1 n)
  list(APPEND wanted "${n}")
endforeach()
list(REMOVE_DUPLICATES wanted)
list(JOIN wanted "|" alternatives)
file(GLOB_RECURSE files "${SOURCE}/src/core/*.h" "${SOURCE}/src/core/*.cpp" "${SOURCE}/tests/core/*.h"
     "${SOURCE}/tests/core/*.cpp")
set(found "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "(^|[^0-9.])(${alternatives})([^0-9]|$)")
  foreach(line IN LISTS lines)
    string(REPLACE "${SOURCE}/" "" rel "${f}")
    string(APPEND found "  ${rel}: ${line}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "Command ids of the GUI in the core:\n${found}")
endif()
