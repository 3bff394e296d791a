#pragma once
// How the three runs of an update hand over on this platform: each run starts the next as a
// new, detached process (its own session) with an argument vector, never through a shell, and
// then ends at once.
//
// - "start through the shell's open action": StartDetached;
// - "runas" (start with administrator rights): pkexec, when it is installed; without it the
//   elevation counts as refused. pkexec gives the program a minimal environment (no display),
//   so the elevated run only moves files; the user's own run starts the installed program;
// - "running with administrator rights": an effective user id of 0.
// A failed start returns false with the reason in errno.

#include <string>
#include <vector>

namespace quorrin::net {

// The program's arguments without the program itself, read from /proc/self/cmdline.
std::vector<std::string> ProcessArguments();

bool StartDetached(const std::string& program, const std::vector<std::string>& arguments);
// Runs `program` as administrator through pkexec and waits for it: true when it ran and ended
// with status 0 (the elevated run ends with 0 once it has moved every file).
bool StartElevated(const std::string& program, const std::vector<std::string>& arguments);

bool IsAdministrator();
bool IsDebuggerPresent();

// Phase 2 must not replace files while the process of phase 1 is still ending: when this
// process's parent runs `oldExecutable`, waits (at most `seconds`) until the parent has ended.
void WaitForParentToEnd(const std::string& oldExecutable, int seconds);

// Ends the process at once with `status`; nothing of the program's shutdown runs.
[[noreturn]] void EndProcessNow(int status = 0);

}  // namespace quorrin::net
