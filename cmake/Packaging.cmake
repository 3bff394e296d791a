# CPack: the Debian package "quorrin" (cpack -G DEB in the build folder, or scripts/package).
# What is installed comes from cmake/Install.cmake; the package's dependencies are worked out
# from the programs' shared libraries by dpkg-shlibdeps.

# The package's version is the project's, and the change log must say what it brings.
file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/changelog QUORRIN_CHANGELOG_HEAD LIMIT_COUNT 1)
if(NOT QUORRIN_CHANGELOG_HEAD MATCHES "^quorrin \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog does not start with version ${PROJECT_VERSION} "
                      "of the project: add an entry for it")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorrin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Quorrin developers")
set(CPACK_PACKAGE_CONTACT "Quorrin developers <quorrin@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "renumber and convert ZX Spectrum Next BASIC programs")
set(CPACK_PACKAGE_DESCRIPTION
    "Quorrin shows a ZX Spectrum Next BASIC program as a hex dump and as a listing,\n"
    "renumbers its lines (every GOTO, GOSUB, RESTORE and LINE reference rewritten,\n"
    "REM LINE blocks honoured) and writes it as a tokenized .BAS file with a +3DOS\n"
    "header, into a .TAP tape image, or as a .TXT listing.\n"
    "\n"
    "The package holds the window program Quorrin with its user guide and the\n"
    "command-line tool quorrin-cli.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The desktop's file types and icon caches are brought up to date by the triggers of
# shared-mime-info, desktop-file-utils and hicolor-icon-theme; no maintainer scripts needed.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme")

include(CPack)
