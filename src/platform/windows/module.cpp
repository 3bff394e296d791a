/*
 * Loads a DLL on Windows and looks up one exported function by name, giving nullptr and the
 * system's message in `error` when either step fails.
 */
#include "platform/module.h"

#include <system_error>

#include "platform/windows/windows_api.h"

namespace quorrin::platform {

std::string_view ModuleSuffix() {
  return ".dll";
}

TModuleFunction LoadModuleFunction(const std::string& path, const char* name, std::string& error) {
  // The libraries the module needs are looked for in its own folder first.
  HMODULE module =
      ::LoadLibraryExW(windows::Wide(path).c_str(), nullptr,
                       LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
  if (module == nullptr) {
    error = std::system_category().message(static_cast<int>(::GetLastError()));
    return nullptr;
  }
  // The module is not freed here, so it stays loaded and a returned pointer stays callable.
  const FARPROC symbol = ::GetProcAddress(module, name);
  if (symbol == nullptr) {
    error = std::system_category().message(static_cast<int>(::GetLastError()));
    return nullptr;
  }
  return reinterpret_cast<TModuleFunction>(symbol);
}

}  // namespace quorrin::platform
