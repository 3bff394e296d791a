/*
 * Answers the system.h questions on Windows through the wide-character API and returns UTF-8;
 * buffers that prove too small are grown and the call repeated.
 */
#include "platform/system.h"

#include "platform/windows/windows_api.h"

namespace quorrin::platform {

using windows::Narrow;
using windows::Wide;

std::string ExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD size = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (size == 0) return {};
    // A result as long as the buffer means it was cut off: 260, then 520, 1040 and so on until it
    // fits.
    if (size < path.size()) {
      path.resize(size);
      return Narrow(path);
    }
    path.resize(path.size() * 2);  // cut off: try again with more room
  }
}

std::optional<std::string> GetEnv(const std::string& name) {
  const std::wstring key = Wide(name);
  // Clearing the last error tells an unset variable (nothing) from an empty one (""). For a
  // 300-character value the 256-character call returns 301, the buffer grows to 301, and the
  // second call returns 300.
  std::wstring value(256, L'\0');
  for (;;) {
    ::SetLastError(ERROR_SUCCESS);
    const DWORD size =
        ::GetEnvironmentVariableW(key.c_str(), value.data(), static_cast<DWORD>(value.size()));
    if (size == 0) {
      if (::GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    if (size < value.size()) {
      value.resize(size);
      return Narrow(value);
    }
    value.resize(size);  // the size needed, with the closing zero
  }
}

std::vector<std::pair<std::string, std::string>> Environment() {
  std::vector<std::pair<std::string, std::string>> environment;
  wchar_t* block = ::GetEnvironmentStringsW();
  if (block == nullptr) return environment;
  // The block is zero-terminated strings ending with an empty one, freed once walked.
  for (const wchar_t* entry = block; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    const std::wstring_view text(entry);
    // Names start after the first character: "=C:=C:\\work" is the current folder of drive C.
    const std::size_t equals = text.find(L'=', 1);
    if (equals == std::wstring_view::npos || text.front() == L'=') continue;
    environment.emplace_back(Narrow(text.substr(0, equals)), Narrow(text.substr(equals + 1)));
  }
  ::FreeEnvironmentStringsW(block);
  return environment;
}

std::string AccountHome() {
  wchar_t path[MAX_PATH] = {};
  if (FAILED(::SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, SHGFP_TYPE_CURRENT, path))) {
    return {};
  }
  return Narrow(path);
}

}  // namespace quorrin::platform
