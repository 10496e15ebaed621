# Sets DIRECT_<lib> for every library of the graph: the libraries it links
# itself, a library that only gathers others (lexo_core) opened up.
foreach(lib IN LISTS LIBRARIES)
  set(direct "")
  foreach(l IN LISTS LINKS_${lib})
    if(l IN_LIST LIBRARIES AND FILES_${l} STREQUAL "")
      list(APPEND direct ${LINKS_${l}})
    else()
      list(APPEND direct ${l})
    endif()
  endforeach()
  set(DIRECT_${lib} ${direct})
endforeach()
