# cmake -DPROGRAM=path/to/lexo [-DFORBIDDEN=REGEX] -P check_program_links.cmake
# Fails when the program names a library that FORBIDDEN matches among the
# shared libraries it needs at start: those load on use. By default: a
# widget, GUI or chart library, libcurl or libpq (what `lexo` leaves out).
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED FORBIDDEN)
  set(FORBIDDEN "libQt6(Widgets|Gui|Charts|Svg|WebEngine[A-Za-z]*)\\.so|libcurl\\.so|libpq\\.so")
endif()
execute_process(COMMAND readelf -d ${PROGRAM} OUTPUT_VARIABLE dynamic RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "readelf -d ${PROGRAM} failed")
endif()
string(REGEX MATCHALL "\\(NEEDED\\)[^\n]*\\[[^]]+\\]" needed "${dynamic}")
if(NOT needed)
  message(FATAL_ERROR "${PROGRAM} names no shared library: not the program expected")
endif()
foreach(entry IN LISTS needed)
  if(entry MATCHES "${FORBIDDEN}")
    message(SEND_ERROR "${PROGRAM} needs ${CMAKE_MATCH_0} at start")
  endif()
endforeach()
