# The project version, installation and the Debian package, for the korvane
# and korvane-tools programs:
#   cmake --install build --prefix P    programs in P/games when P is /usr (where
#                                       Debian keeps its chess engines), else P/bin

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

install(FILES README.md LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR})
