# Header-only libraries for a cross build, taken from the build machine's Debian packages.
# Their headers are copied into the build tree, so that the build machine's /usr/include (whose
# C library headers would shadow the target's) never enters the target's include path.

# CLI11 (libcli11-dev), for quorrin-cli.
find_path(QUORRIN_HOST_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
if(NOT QUORRIN_HOST_CLI11_INCLUDE)
  message(FATAL_ERROR "CLI11 headers not found on the build machine (Debian package libcli11-dev)")
endif()
file(COPY ${QUORRIN_HOST_CLI11_INCLUDE}/CLI DESTINATION ${CMAKE_BINARY_DIR}/host-headers)
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${CMAKE_BINARY_DIR}/host-headers)
