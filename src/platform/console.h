#pragma once
// The command line and the standard streams of a console program.

#include <cstdint>
#include <string>
#include <vector>

namespace quorrin::platform {

// The program's arguments without the program itself, in UTF-8. On Linux these are `argv`
// as given; on Windows they are read again from the UTF-16 command line, since `argv` holds
// them in the 8-bit code page and loses every character that page lacks.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// Makes standard output and standard error carry the program's UTF-8 bytes unchanged: on
// Windows the console shows UTF-8 and LF is not turned into CR LF, so the output is the same
// bytes on every system. Nothing to do on Linux.
void UseUtf8Output();

// Reads standard input to its end into `bytes`, the bytes as sent (no line-break or
// end-of-file translation on any system). 0, or an error number of <cerrno> when reading failed.
int ReadStandardInput(std::vector<std::uint8_t>& bytes);

}  // namespace quorrin::platform
