#include "platform/module.h"

#include <dlfcn.h>

#include <cstring>

namespace quorrin::platform {

std::string_view ModuleSuffix() {
  return ".so";
}

TModuleFunction LoadModuleFunction(const std::string& path, const char* name, std::string& error) {
  // RTLD_LOCAL: the module's symbols serve the module alone, never the program or another module.
  void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    const char* reason = ::dlerror();
    error = reason ? reason : "cannot be loaded";
    return nullptr;
  }
  ::dlerror();
  void* symbol = ::dlsym(module, name);
  if (symbol == nullptr) {
    const char* reason = ::dlerror();
    error = reason ? reason : std::string("no function ") + name;
    return nullptr;
  }
  // POSIX guarantees that a function's address survives the round trip through void*.
  TModuleFunction function = nullptr;
  static_assert(sizeof(function) == sizeof(symbol));
  std::memcpy(&function, &symbol, sizeof(function));
  return function;
}

}  // namespace quorrin::platform
