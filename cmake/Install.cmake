# `cmake --install`: the programs into bin, the network module of quorrin-cli below lib; on Linux
# also the user guide, the desktop entry with the file types it opens, the icon, the manual page
# of quorrin-cli and its bash completion, in the places the freedesktop.org and Debian
# conventions give them under the prefix.
include(GNUInstallDirs)

install(TARGETS quorrin-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(NOT QUORRIN_CORE_ONLY)
  install(TARGETS Quorrin RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# The network half of quorrin-cli (src/cli/network_module.h): a private module in a folder of
# the program's own, where quorrin-cli looks for it relative to itself; no library for others
# (no SONAME, not on the linker's path), and not executable.
if(QUORRIN_WITH_NETWORK)
  install(TARGETS quorrin_cli_network LIBRARY DESTINATION ${QUORRIN_NETWORK_MODULE_DIR}
          PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

if(WIN32)
  return()
endif()

set(QUORRIN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The user guide: every file of docs/guide, where the window looks for it
# (<executable folder>/../share/quorrin). A missing or empty folder stops the installation:
# a program whose Help finds no guide must not be installed quietly.
set(QUORRIN_GUIDE_DIR ${PROJECT_SOURCE_DIR}/docs/guide)
install(CODE "
  file(GLOB guide \"${QUORRIN_GUIDE_DIR}/*\")
  if(NOT guide)
    message(FATAL_ERROR \"The user guide is missing: ${QUORRIN_GUIDE_DIR} has no files to install\")
  endif()")
install(DIRECTORY ${QUORRIN_GUIDE_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/quorrin)

install(FILES ${QUORRIN_PACKAGING_DIR}/quorrin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QUORRIN_PACKAGING_DIR}/quorrin.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QUORRIN_PACKAGING_DIR}/quorrin-mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME quorrin.xml)
install(FILES ${QUORRIN_PACKAGING_DIR}/quorrin-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quorrin-cli)

# The manual pages carry the version and are installed compressed, as man(1) reads them.
find_program(QUORRIN_GZIP gzip REQUIRED)
set(QUORRIN_MANUAL_PAGES quorrin-cli)
if(NOT QUORRIN_NETWORK_MODULE_DIR)  # a build without the network: where the module would be
  set(QUORRIN_NETWORK_MODULE_DIR ${CMAKE_INSTALL_LIBDIR}/quorrin)
endif()
if(NOT QUORRIN_CORE_ONLY)
  list(APPEND QUORRIN_MANUAL_PAGES Quorrin)
endif()
foreach(page ${QUORRIN_MANUAL_PAGES})
  set(source ${CMAKE_BINARY_DIR}/packaging/${page}.1)
  configure_file(${QUORRIN_PACKAGING_DIR}/${page}.1 ${source} @ONLY)
  add_custom_command(OUTPUT ${source}.gz COMMAND ${QUORRIN_GZIP} -9nc ${source} > ${source}.gz
                     DEPENDS ${source} COMMENT "Compressing the manual page ${page}(1)")
  add_custom_target(quorrin_manual_${page} ALL DEPENDS ${source}.gz)
  install(FILES ${source}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

# What a Debian package must carry besides: the copyright file and the change log.
set(QUORRIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/quorrin)
install(FILES ${QUORRIN_PACKAGING_DIR}/copyright DESTINATION ${QUORRIN_DOC_DIR})
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${QUORRIN_GZIP} -9nc ${QUORRIN_PACKAGING_DIR}/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${QUORRIN_PACKAGING_DIR}/changelog
  COMMENT "Compressing the change log")
add_custom_target(quorrin_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/packaging/changelog.gz DESTINATION ${QUORRIN_DOC_DIR})
