# SPDX-License-Identifier: GPL-3.0-or-later
# The project version, installation and the Debian package, for the korvane
# and korvane-tools programs:
#   cmake --install build --prefix P    programs in P/games when P is /usr (where
#                                       Debian keeps its chess engines), else P/bin
#   cpack --config build/CPackConfig.cmake -B OUT
#                                       OUT/korvane_<version>_<architecture>.deb

target_compile_definitions(korvane-tools PRIVATE KORVANE_VERSION="${PROJECT_VERSION}")

# The release files and packages are static: one file runs on every Linux of
# its processor, whatever the age of its C and C++ libraries.
option(KORVANE_STATIC "Link the programs statically: they then run on any Linux of their processor" OFF)
if(KORVANE_STATIC)
  target_link_options(korvane PRIVATE -static)
  target_link_options(korvane-tools PRIVATE -static)
endif()

include(GNUInstallDirs)

# Chosen when installing, not when configuring: the prefix may be given only
# then (cmake --install --prefix, or the package's /usr).
install(CODE [[
  string(REGEX REPLACE "(.)/+$" "\\1" korvane_prefix "${CMAKE_INSTALL_PREFIX}")
  if(korvane_prefix STREQUAL "/usr")
    set(KORVANE_PROGRAM_DIR games)
  else()
    set(KORVANE_PROGRAM_DIR bin)
  endif()
]])
install(TARGETS korvane korvane-tools DESTINATION "\${KORVANE_PROGRAM_DIR}")

# Compressed without a name or time stamp, as Debian ships its manual pages,
# so that the same source gives the same package.
if(NOT WIN32)
  foreach(page korvane.6 korvane-tools.6)
    configure_file(${CMAKE_SOURCE_DIR}/doc/${page}.in ${CMAKE_BINARY_DIR}/man/${page} @ONLY)
    execute_process(COMMAND gzip -9 -n -c ${CMAKE_BINARY_DIR}/man/${page}
                    OUTPUT_FILE ${CMAKE_BINARY_DIR}/man/${page}.gz COMMAND_ERROR_IS_FATAL ANY)
    install(FILES ${CMAKE_BINARY_DIR}/man/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  endforeach()
endif()

# Debian's copyright file beside the licence: every file's licence in the form
# that Debian's tools read. The changelog's newest entry is the release being
# built, or the package would carry a wrong history.
file(STRINGS ${CMAKE_SOURCE_DIR}/doc/changelog newest_release LIMIT_COUNT 1)
if(NOT newest_release MATCHES "^korvane \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "doc/changelog does not begin with the entry of version ${PROJECT_VERSION}")
endif()
execute_process(COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/doc/changelog
                OUTPUT_FILE ${CMAKE_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/doc/changelog)
install(FILES README.md LICENSE doc/copyright ${CMAKE_BINARY_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# Static on purpose (see KORVANE_STATIC): Debian's package checker is told so.
if(KORVANE_STATIC)
  file(WRITE ${CMAKE_BINARY_DIR}/lintian-overrides "korvane: statically-linked-binary\n")
  install(FILES ${CMAKE_BINARY_DIR}/lintian-overrides
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME korvane)
endif()

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME korvane)
  set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
  set(CPACK_PACKAGE_CONTACT "Korvane developers <maintainers@korvane.example>")
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "chess engine for the UCI protocol")
  # Lines of at most 80 columns with their leading space, as Debian's tools
  # show them.
  set(CPACK_PACKAGE_DESCRIPTION
      "Korvane is a chess engine: a console program that a chess interface, a
match runner or an online bot starts and drives over the Universal Chess
Interface protocol. It searches with single-threaded alpha-beta over
bitboards and judges positions with a hand-written tapered evaluation; it
has no opening book and no endgame tables.

It is not a complete chess program: play against it or analyse with it from
an interface that speaks UCI (xboard through polyglot, scid, or any other).
The package also holds korvane-tools, which counts move trees, shows the
legal moves and the static evaluation of a position, and runs the search
benchmark.")
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION games)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://korvane.example/")
  set(CPACK_DEBIAN_PACKAGE_SUGGESTS "polyglot, xboard | scid")
  # The build's processor, not the building machine's: the ARM package is cross-built.
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
  endif()
  # The dependencies are read from the programs themselves: the shared
  # libraries a dynamic build needs, none for a static one.
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_STRIP_FILES ON)
  # Installed into a staging directory under the prefix /usr itself, so that
  # the programs go to /usr/games as above.
  set(CPACK_SET_DESTDIR ON)
  set(CPACK_INSTALL_PREFIX /usr)
  include(CPack)
endif()
