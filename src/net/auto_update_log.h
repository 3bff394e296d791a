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
// The private folder "AutoUpdate/" of this user (private_folder.h), with a trailing "/"; "" when
// there is none. Not created here.
std::string BaseDir();
// BaseDir + "AutoUpdate.LOG"; "" when there is no private folder.
std::string LogFile();
// The private folder "AutoUpdate/" + ProgName + "/", created with its missing levels each time it
// is asked for. Empty when no private folder can be had: a download must never land where
// another user can swap the files before they are run.
std::string TmpDir();

bool IsDeveloperMachine();
// Appends "<dd Mon yyyy hh:nn:ss> <message>" and CR LF to LogFile on the development machine.
// Never fails; folders are not created for it.
void LOG(std::string_view message);

// The log's text for a system error: its code as 8 hex digits, `separator`, the system's text.
std::string LastErrorText(int error, std::string_view separator = ": ");

}  // namespace quorrin::net
