# One precompiled header of the Qt modules every folder uses, reused by all targets.
set(SITEMARQ_PCH_HEADERS <QtCore/QtCore> <QtGui/QtGui> <QtWidgets/QtWidgets>)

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

function(sitemarq_use_pch target)
  if(TARGET sitemarq_pch)
    target_precompile_headers(${target} REUSE_FROM sitemarq_pch)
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
