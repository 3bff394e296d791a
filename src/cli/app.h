#pragma once
// quorrin-cli as a function, so that the tests run it in-process with captured streams.

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace quorrin::cli {

// Standard input whole, read when a command's SOURCE is "-"; throws EFailure when it cannot be.
using TReadInput = std::function<std::vector<std::uint8_t>()>;

// Exit status: 0 success, 1 the command failed (the message is on `err`) or `check` found a
// fault, 2 wrong usage. Without `readInput` standard input is empty.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const TReadInput& readInput = {});

// The process's own standard input (the platform layer), for main().
std::vector<std::uint8_t> ReadStandardInput();

}  // namespace quorrin::cli
