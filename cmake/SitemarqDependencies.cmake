# Every outside library is found here, once, with the Debian package that provides it named
# in the message, so a missing one is a one-line fix for whoever builds.
find_package(PkgConfig)
if(NOT PkgConfig_FOUND)
  message(FATAL_ERROR "pkg-config is missing: apt-get install pkg-config")
endif()

set(_qt_components Core Gui Widgets OpenGLWidgets Network Xml DBus PrintSupport WebEngineWidgets TextToSpeech Test)
find_package(Qt6 6.4 COMPONENTS ${_qt_components} QUIET)
foreach(_c IN LISTS _qt_components)
  if(NOT Qt6${_c}_FOUND)
    if(_c STREQUAL "WebEngineWidgets")
      message(FATAL_ERROR "Qt 6 WebEngine is missing: apt-get install qt6-webengine-dev")
    elseif(_c STREQUAL "TextToSpeech")
      message(FATAL_ERROR "Qt 6 TextToSpeech is missing: apt-get install qt6-speech-dev")
    else()
      message(FATAL_ERROR "Qt 6 ${_c} is missing: apt-get install qt6-base-dev")
    endif()
  endif()
endforeach()

macro(sitemarq_require_pkg var module package)
  pkg_check_modules(${var} QUIET IMPORTED_TARGET ${module})
  if(NOT ${var}_FOUND)
    message(FATAL_ERROR "${module} is missing: apt-get install ${package}")
  endif()
endmacro()

sitemarq_require_pkg(SQLITE3 sqlite3 libsqlite3-dev)
sitemarq_require_pkg(LIBSECRET libsecret-1 libsecret-1-dev)
sitemarq_require_pkg(LIBZIP libzip libzip-dev)
sitemarq_require_pkg(LIBICAL libical libical-dev)
# Ed25519 signatures of downloaded updates.
sitemarq_require_pkg(LIBCRYPTO libcrypto libssl-dev)
