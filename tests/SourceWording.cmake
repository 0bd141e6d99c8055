# Checks that the program's sources, tests and benchmarks speak only of this program: no comment
# or text refers to "the original" program it may resemble. Run as
#   cmake -DROOT=<source folder> -P SourceWording.cmake
if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()
file(GLOB_RECURSE _files LIST_DIRECTORIES false
     ${ROOT}/src/*.cpp ${ROOT}/src/*.h ${ROOT}/tests/*.cpp ${ROOT}/tests/*.h ${ROOT}/tests/*.sh
     ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h ${ROOT}/scripts/*.sh)
set(_found "")
foreach(_file IN LISTS _files)
  # Spelled as a pattern, so this file does not match itself.
  file(STRINGS ${_file} _lines REGEX "[Tt][Hh][Ee] [Oo][Rr][Ii][Gg][Ii][Nn][Aa][Ll]")
  foreach(_line IN LISTS _lines)
    string(STRIP "${_line}" _line)
    string(REPLACE ";" "," _line "${_line}")
    list(APPEND _found "${_file}: ${_line}")
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n" _report)
  message(FATAL_ERROR "Texts that speak of another program:\n${_report}")
endif()
