#pragma once
// Starting processes and administrator rights, as the three runs of an update hand over: each
// run starts the next as a new, detached process with an argument vector, never through a
// command interpreter, and then ends at once.
//
//                            Linux                              Windows
// start (the shell's "open") a new session (setsid)             CreateProcess, no console
// "runas" (as administrator) pkexec when installed, else refused the shell's "runas" verb
// running as administrator   effective user id 0                an elevated token
// A failed start returns false with the reason in errno.

#include <string>
#include <vector>

namespace quorrin::platform {

// The program's arguments without the program itself, in UTF-8, read from the system (Linux:
// /proc/self/cmdline; Windows: the UTF-16 command line).
std::vector<std::string> ProcessArguments();

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);
// Runs `program` as administrator (pkexec; the "runas" verb) and waits for it: true when it ran and
// ended with status 0 (the elevated run ends with 0 once it has moved every file). pkexec gives
// the program a minimal environment (no display), so the elevated run only moves files and the
// user's own run starts the installed program.
bool StartElevated(const std::string& program, const std::vector<std::string>& arguments);

bool IsAdministrator();
bool IsDebuggerPresent();

// Phase 2 must not replace files while the process of phase 1 is still ending: when this
// process's parent runs `oldExecutable`, waits (at most `seconds`) until the parent has ended.
void WaitForParentToEnd(const std::string& oldExecutable, int seconds);

// Ends the process at once with `status`; nothing of the program's shutdown runs.
[[noreturn]] void EndProcessNow(int status = 0);

}  // namespace quorrin::platform
