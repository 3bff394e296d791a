#pragma once
// quorrin-cli as a function, so that the tests run it in-process with captured streams.

#include <ostream>
#include <string>
#include <vector>

namespace quorrin::cli {

// Exit status: 0 success, 1 the command failed (the message is on `err`), 2 wrong usage.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace quorrin::cli
