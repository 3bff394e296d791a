# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix):
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
#         -DQUORRIN_CORE_ONLY=ON -DQUORRIN_WITH_NETWORK=OFF
# The "posix" compilers have the C++ thread library. Programs are linked statically, so a .exe
# needs no DLL beside it; CTest runs the tests under Wine when it is installed.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QUORRIN_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${QUORRIN_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUORRIN_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUORRIN_MINGW_TRIPLET}-windres)

# Libraries and packages only from the MinGW tree, never the build machine's /usr.
set(CMAKE_FIND_ROOT_PATH /usr/${QUORRIN_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(QUORRIN_WINE wine)
if(QUORRIN_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORRIN_WINE})
endif()
