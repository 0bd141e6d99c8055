# Program code is optimised with line tables only: a crash report names functions from the
# program's exported symbols, not from debug information, and full debug information doubles
# the compile time.
set(SITEMARQ_PROGRAM_FLAGS -O2 -g1 CACHE STRING "Compile flags of the program code")
# Test programs are compiled for speed of building: what they test is compiled as program code.
set(SITEMARQ_TEST_FLAGS -Og -g0 CACHE STRING "Compile flags of the tests")

# Precompiled headers, one for program code and one for tests, each reused by every target of
# its kind. Loading a header costs every compile, so the program's holds only what nearly every
# file includes; the tests' holds the Qt modules the tests share. The test library itself stays
# out: its headers depend on each test folder's own QT_TESTCASE_BUILDDIR.
set(SITEMARQ_PCH "ON" CACHE STRING "Precompiled headers: ON or OFF")
set(SITEMARQ_PROGRAM_PCH_HEADERS <QObject> <QString> <QVariant> <QList> <QHash> <QWidget>)
set(SITEMARQ_TEST_PCH_HEADERS <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)

# sitemarq_library(NAME folder DEPENDS <targets...>)
# Builds the folder's sources into the static library sitemarq_<folder>.
function(sitemarq_library folder)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(_target sitemarq_${folder})
  if(_sources)
    add_library(${_target} STATIC ${_sources})
    target_include_directories(${_target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${_target} PUBLIC ${ARG_DEPENDS})
    sitemarq_use_pch(${_target})
  else()
    add_library(${_target} INTERFACE)
    target_include_directories(${_target} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(${_target} INTERFACE ${ARG_DEPENDS})
  endif()
endfunction()

# Program code: the program's flags and precompiled header.
function(sitemarq_use_pch target)
  target_compile_options(${target} PRIVATE ${SITEMARQ_PROGRAM_FLAGS})
  if(TARGET sitemarq_pch)
    target_precompile_headers(${target} REUSE_FROM sitemarq_pch)
  endif()
endfunction()

# Test code: the tests' flags and precompiled header. The moc file of a test program is nearly
# always empty (its class is moc'ed into its own source), so it skips the header.
function(sitemarq_use_test_pch target)
  target_compile_options(${target} PRIVATE ${SITEMARQ_TEST_FLAGS})
  if(TARGET sitemarq_test_pch)
    target_precompile_headers(${target} REUSE_FROM sitemarq_test_pch)
    get_target_property(_autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT _autogen_dir)
      set(_autogen_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen)
    endif()
    set_source_files_properties(${_autogen_dir}/mocs_compilation.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

# sitemarq_copy_tree(TARGET name DESTINATION dir)
# Copies the calling folder's files (but its CMakeLists.txt) into `dir` of the build tree, as the
# installed layout holds them, and installs them there under the prefix. A file removed from the
# source is removed from the build tree's copy at the next configure, so a rule file or theme
# that is gone cannot go on being read from an old build folder.
function(sitemarq_copy_tree)
  cmake_parse_arguments(ARG "" "TARGET;DESTINATION" "" ${ARGN})
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(FILTER _files EXCLUDE REGEX "CMakeLists\\.txt$")
  set(_copy_dir ${SITEMARQ_SHARE_DIR}/${ARG_DESTINATION})
  file(GLOB_RECURSE _copied RELATIVE ${_copy_dir} ${_copy_dir}/*)
  foreach(_f IN LISTS _copied)
    if(NOT _f IN_LIST _files)
      file(REMOVE ${_copy_dir}/${_f})
    endif()
  endforeach()
  set(_outputs)
  foreach(_f IN LISTS _files)
    set(_out ${_copy_dir}/${_f})
    add_custom_command(OUTPUT ${_out}
                       COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${_f} ${_out}
                       DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${_f})
    list(APPEND _outputs ${_out})
  endforeach()
  add_custom_target(${ARG_TARGET} ALL DEPENDS ${_outputs})
  file(MAKE_DIRECTORY ${_copy_dir})
  install(DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/ DESTINATION share/sitemarq/${ARG_DESTINATION}
          PATTERN CMakeLists.txt EXCLUDE)
endfunction()
