# The Debian package: "cpack -G DEB" in a build folder builds
# kelvad-printer-tool_<version>-<revision>_<arch>.deb (scripts/package.sh
# configures a folder for it and runs cpack). Whatever the folder's own
# prefix, the package installs under /usr.
#
# The changelog in packaging/deb is the one source of the Debian revision and
# of the maintainer, so the control file and changelog.Debian.gz agree.

set(KELVAD_DEB_DIR ${CMAKE_SOURCE_DIR}/packaging/deb)
file(STRINGS ${KELVAD_DEB_DIR}/changelog kelvad_changelog_top LIMIT_COUNT 1)
if(NOT kelvad_changelog_top MATCHES "^kelvad-printer-tool \\(([^)]+)-([^-)]+)\\) ")
  message(FATAL_ERROR "packaging/deb/changelog: the newest entry does not start with "
                      "'kelvad-printer-tool (VERSION-REVISION) '")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "packaging/deb/changelog: the newest entry is for ${CMAKE_MATCH_1}, "
                      "the project is ${PROJECT_VERSION}: add an entry for it")
endif()
set(CPACK_DEBIAN_PACKAGE_RELEASE ${CMAKE_MATCH_2})
file(STRINGS ${KELVAD_DEB_DIR}/changelog kelvad_changelog_trailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT kelvad_changelog_trailer MATCHES "^ -- (.+ <[^>]+>)  ")
  message(FATAL_ERROR "packaging/deb/changelog: no ' -- NAME <EMAIL>  DATE' line")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CMAKE_MATCH_1}")

# What dpkg-shlibdeps cannot see: Qt opens a window through a platform plugin
# that it loads at run time, and the windows use Qt's own translations when
# there are some. Both are asked of dpkg here, from the files of the Qt this
# build uses: the package that holds the X11 platform plugin is a dependency
# (unless it is one that shlibdeps finds anyway, as libqt6gui6 is on Debian
# 12), the package that holds Qt's German translation a recommendation.
find_program(KELVAD_DPKG_QUERY dpkg-query)
function(kelvad_owning_package file out)
  set(${out} "" PARENT_SCOPE)
  if(NOT KELVAD_DPKG_QUERY OR NOT EXISTS "${file}")
    return()
  endif()
  file(REAL_PATH "${file}" real)
  foreach(candidate "${file}" "${real}")
    execute_process(COMMAND ${KELVAD_DPKG_QUERY} -S "${candidate}"
                    OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
    if(NOT failed AND owner MATCHES "^([a-z0-9][a-z0-9.+-]*)(:[a-z0-9-]+)?: ")
      set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()
# qmake knows where this Qt keeps its plugins and translations.
get_target_property(kelvad_qmake Qt6::qmake IMPORTED_LOCATION)
function(kelvad_qt_path name out)
  set(${out} "" PARENT_SCOPE)
  if(kelvad_qmake)
    execute_process(COMMAND ${kelvad_qmake} -query ${name}
                    OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(${out} "${path}" PARENT_SCOPE)
  endif()
endfunction()

# libcups is opened at run time (link/cups_library.h), so shlibdeps does not
# see it; the version is the newest that the calls the program resolves need
# (httpConnect2), by the symbols file of Debian's libcups2.
set(kelvad_runtime_depends "libcups2 (>= 1.7.0)")

kelvad_qt_path(QT_INSTALL_PLUGINS kelvad_qt_plugins)
get_target_property(kelvad_qt_gui Qt6::Gui IMPORTED_LOCATION_RELEASE)
kelvad_owning_package("${kelvad_qt_plugins}/platforms/libqxcb.so" kelvad_platform_package)
kelvad_owning_package("${kelvad_qt_gui}" kelvad_qt_gui_package)
if(NOT kelvad_platform_package)
  message(WARNING "No Debian package holds Qt's X11 platform plugin (${kelvad_qt_plugins}/platforms); "
                  "the package will not name it")
elseif(NOT kelvad_platform_package STREQUAL kelvad_qt_gui_package)
  string(APPEND kelvad_runtime_depends ", ${kelvad_platform_package}")
else()
  message(STATUS "Qt's X11 platform plugin comes with ${kelvad_platform_package}, which the package's "
                 "computed dependencies name already")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${kelvad_runtime_depends}")
kelvad_qt_path(QT_INSTALL_TRANSLATIONS kelvad_qt_translations)
kelvad_owning_package("${kelvad_qt_translations}/qtbase_de.qm" kelvad_translations_package)
if(kelvad_translations_package)
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS ${kelvad_translations_package})
else()
  message(WARNING "No Debian package holds Qt's translations (${kelvad_qt_translations}); "
                  "the package will not recommend one")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kelvad-printer-tool)
set(CPACK_PACKAGE_VENDOR "Kelvad Printer Tool maintainers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# The install rules then see the prefix /usr, so the udev rule goes where
# udev reads it, and absolute destinations stay inside the package.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure Kelvad thermal receipt printers")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Changes the settings that Kelvad receipt printers store (baud rate, code page,
cutter, buzzer, black mark, heat time, Ethernet and Wi-Fi addresses and more),
updates their firmware and stores logo images in them. The printer is reached
over USB, a serial or parallel port, TCP port 9100 or a CUPS print queue;
network printers are found with a search on the local network.

The package holds the window program kelvad-printer-tool, the command-line
tool kelvad-printer for scripts, and kelvad-printer-sim, a virtual printer
for trying both without a printer.")
# No postrm: with one (or a conffile) dpkg keeps a removed package listed as
# "config-files", and a remove would leave that behind.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${KELVAD_DEB_DIR}/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The Debian-only documents (copyright, changelog.Debian.gz) join the staged
# files here, so a plain "cmake --install" does not get them.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/KelvadDebianDocs.cmake)
set(CPACK_KELVAD_DEB_DIR ${KELVAD_DEB_DIR})
set(CPACK_KELVAD_DOC_DIR share/doc/kelvad-printer-tool)

include(CPack)
