#pragma once
// Inside the Windows half of the platform layer: the Windows headers (windows.h must come
// before the others), UTF-8 <-> UTF-16 for the "W" functions, and Windows error codes as the
// error numbers of <cerrno> that the rest of the program knows.

// clang-format off
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>
// clang-format on

#include <string>
#include <string_view>

namespace quorrin::platform::windows {

std::wstring Wide(std::string_view utf8);
std::string Narrow(std::wstring_view utf16);

// ERROR_FILE_NOT_FOUND -> ENOENT, ERROR_ACCESS_DENIED -> EACCES, ...; EIO for the rest.
int ErrnoOf(DWORD error);
// ErrnoOf(GetLastError()).
int LastErrno();

}  // namespace quorrin::platform::windows
