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
