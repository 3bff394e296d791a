#pragma once
// What the self-update routines share: the running executable, the unit's folders and its log.
//
// The log is written only on the development machine: the folder "Velmora/DeveloperMachine"
// inside the settings folder (ConfigHome of the settings store, so $QUORRIN_CONFIG_HOME reaches
// it) marks that machine. Everywhere else LOG does nothing.

#include <string>
#include <string_view>

namespace quorrin::net {

// Full path of the running executable.
std::string ExeFile();
// File name of ExeFile without folder and extension.
std::string ProgName();
// "AutoUpdate/" inside the user's temporary folder ($TMPDIR, else /tmp), with a trailing "/".
// Not created here.
std::string BaseDir();
// BaseDir + "AutoUpdate.LOG".
std::string LogFile();
// BaseDir + ProgName + "/", created with its missing parents each time it is asked for. Empty
// when it cannot be made, or when it or BaseDir is not a private folder of this user (a
// symbolic link, another owner, or writable by others): a download must not land where another
// user can swap the files before they are run.
std::string TmpDir();

bool IsDeveloperMachine();
// Appends "<dd Mon yyyy hh:nn:ss> <message>" and CR LF to LogFile on the development machine.
// Never fails; folders are not created for it.
void LOG(std::string_view message);

// The log's text for a system error: its code as 8 hex digits, `separator`, the system's text.
std::string LastErrorText(int error, std::string_view separator = ": ");

}  // namespace quorrin::net
