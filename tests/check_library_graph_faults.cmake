# cmake -DCHECK=check_library_graph.cmake -DWORK=folder -P check_library_graph_faults.cmake
cmake_minimum_required(VERSION 3.25)
# The graph check on a small graph with both faults it exists for: library a
# links b, which links c; a includes a header of c (reached only through b)
# and none of b. Both must be said, and the check must fail.
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/src/a/A.h "#include \"c/C.h\"\n")
file(WRITE ${WORK}/src/b/B.h "#include \"c/C.h\"\n")
file(WRITE ${WORK}/src/c/C.h "#pragma once\n")
set(graph "set(LIBRARIES \"a;b;c\")\n")
foreach(lib a b c)
  string(TOUPPER ${lib} upper)
  string(APPEND graph "set(FILES_${lib} \"${WORK}/src/${lib}/${upper}.h\")\nset(ROOTS_${lib} \"${WORK}/src\")\n")
endforeach()
string(APPEND graph "set(LINKS_a \"b\")\nset(LINKS_b \"c\")\nset(LINKS_c \"\")\n")
file(WRITE ${WORK}/graph.cmake "${graph}")

execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${WORK}/graph.cmake -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " said "${out} ${err}")
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a graph with two faults:\n${said}")
endif()
foreach(expected "A.h (a) includes c/C.h of c, which a does not link itself"
                 "a links b, but none of its files includes a header of it"
                 "2 layering fault(s)")
  string(FIND "${said}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not say \"${expected}\":\n${said}")
  endif()
endforeach()

# A forbidden link is said too, though it is reached only through another
# library.
execute_process(COMMAND ${CMAKE_COMMAND} -DGRAPH=${WORK}/graph.cmake -DFORBIDDEN=a:c -P ${CHECK}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REGEX REPLACE "[ \t\r\n]+" " " said "${out} ${err}")
foreach(expected "a reaches c through its links, which it must not depend on" "3 layering fault(s)")
  string(FIND "${said}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not say \"${expected}\":\n${said}")
  endif()
endforeach()
