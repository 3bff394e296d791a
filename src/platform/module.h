#pragma once
// Shared modules loaded while the program runs (a .so on Linux, a .dll on Windows), so that a
// part the program seldom needs, with the libraries it brings, costs nothing at start.
//
// A loaded module stays loaded until the process ends: its code may still be referenced after
// the call that needed it (functions it handed out, handlers it registered with its libraries).

#include <string>
#include <string_view>

namespace quorrin::platform {

// The ending of a module's file name: ".so", ".dll".
std::string_view ModuleSuffix();

// A function of a module, to be cast to its real type by the caller.
using TModuleFunction = void (*)();

// Loads the module at `path` (UTF-8) with the libraries it needs, resolving all its symbols at
// once, and returns its function `name`. Nothing is returned when the file is missing, cannot be
// loaded or has no such function; `error` then holds the system's reason.
TModuleFunction LoadModuleFunction(const std::string& path, const char* name, std::string& error);

}  // namespace quorrin::platform
