# Turns HtmlNamedReferences.txt (name, then one or two code points "U+XXXX")
# into a header holding the references as one table sorted by name.
# cmake -DINPUT=<list> -DOUTPUT=<header> -P GenerateNamedReferences.cmake
file(STRINGS "${INPUT}" lines ENCODING UTF-8)
set(rows "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Za-z0-9]+)( U\\+[0-9A-F]+)( U\\+[0-9A-F]+)?$")
    message(FATAL_ERROR "${INPUT}: not a reference line: ${line}")
  endif()
  set(name "${CMAKE_MATCH_1}")
  set(text "")
  foreach(cp IN ITEMS "${CMAKE_MATCH_2}" "${CMAKE_MATCH_3}")
    if(cp STREQUAL "")
      continue()
    endif()
    string(REPLACE " U+" "" hex "${cp}")
    string(LENGTH "${hex}" len)
    math(EXPR value "0x${hex}")
    if(value LESS 128)
      # Plain characters as byte escapes: "\U" may not name them everywhere.
      string(SUBSTRING "${hex}" 2 2 low)
      string(APPEND text "\\x${low}")
      continue()
    endif()
    while(len LESS 8)
      string(PREPEND hex "0")
      math(EXPR len "${len} + 1")
    endwhile()
    string(APPEND text "\\U${hex}")
  endforeach()
  # A space sorts before every character of a name, so "ldquo" comes
  # before "ldquor" as in the names' own order.
  list(APPEND rows "${name} ${text}")
endforeach()
list(SORT rows COMPARE STRING CASE SENSITIVE)
list(LENGTH rows count)
set(body "")
set(previous "")
foreach(row IN LISTS rows)
  string(FIND "${row}" " " bar)
  string(SUBSTRING "${row}" 0 ${bar} name)
  math(EXPR from "${bar} + 1")
  string(SUBSTRING "${row}" ${from} -1 text)
  if(name STREQUAL previous)
    message(FATAL_ERROR "${INPUT}: ${name} twice")
  endif()
  set(previous "${name}")
  string(APPEND body "    {u\"${name}\", u\"${text}\"},\n")
endforeach()
set(content "// Generated from HtmlNamedReferences.txt by GenerateNamedReferences.cmake.
#pragma once

#include <QStringView>

#include <array>

struct HtmlNamedReference {
    QStringView name; // without \"&\" and \";\"
    QStringView text;
};

// Sorted by name, code unit by code unit.
inline constexpr std::array<HtmlNamedReference, ${count}> kHtmlNamedReferences = {{
${body}}};
")
# Written only when it changed, so a build without a new list compiles nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
