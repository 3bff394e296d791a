#pragma once
// The self-update: once per run the window asks the update server whether a newer version
// exists (CheckUpdate); when the user accepts, Update downloads it and restarts into it, and the
// start-up step of the following runs moves it into place and cleans up (AutoUpdateStartup).
//
// Three runs hand over through the command line:
// 1. Update (the old program) downloads the release into TmpDir and starts it from there with
//    its own arguments plus "/AUTOUPDATE=<old executable>", then ends at once;
// 2. the new program, at start-up in TmpDir, moves the downloaded files over the old folder
//    (through pkexec when that folder is protected) and starts the installed program with the
//    first arguments, then ends at once;
// 3. the installed program, at start-up, deletes the temporary copy.
//
// Nothing here shows anything: questions and notices reach the window through TUpdatePrompts.

#include <string>
#include <string_view>

#include "net/auto_update_decisions.h"

namespace quorrin::velmora {
class TIniFile;
}

namespace quorrin::net {

// What the update needs of an HTTP client.
class TUpdateHttp {
 public:
  virtual ~TUpdateHttp() = default;
  // The body of a successful answer; any failure (no answer, an error status) throws.
  virtual std::string Get(const std::string& url) = 0;
};

// The window's questions and notices; Confirm... answers true for Yes.
class TUpdatePrompts {
 public:
  virtual ~TUpdatePrompts() = default;
  virtual bool ConfirmDefYes(const std::string& text) = 0;
  virtual bool ConfirmDefNo(const std::string& text) = 0;
  virtual void ErrorMsg(const std::string& text) = 0;
};

// Where the update server is when nothing else is set.
inline constexpr std::string_view kDefaultUpdateURL = "http://update.velmora.example";

// The server's address without a trailing "/": $QUORRIN_UPDATE_URL when set, else the value
// "UpdateURL" of section "CONFIG", else kDefaultUpdateURL.
std::string UpdateServerURL(velmora::TIniFile& settings);
// "<server>/Query.asp?ID=<guid>" and "<server>/Download.asp?ID=<guid>", the GUID URL-encoded.
std::string QueryURL(std::string_view server, std::string_view guid);
std::string DownloadURL(std::string_view server, std::string_view guid);

// Everything the check works with besides its arguments.
struct TUpdateContext {
  TUpdateHttp& Http;
  TUpdatePrompts& Prompts;
  velmora::TIniFile& Settings;  // "UpdateURL" in "CONFIG"; "IgnoreVersion" in "AutoUpdate"
  std::string CurrentVersion;   // the running program's version, such as "1.9"
  std::string Executable;       // the running program's file (ExeFile)
};

// The once-per-run check. `force`: an ignored version is offered all the same; `runUpdate`:
// install without asking. Failures of the query and unusable answers end it silently; an error
// raised by the download is not caught here.
void CheckUpdate(std::string_view guid, bool force, bool runUpdate, TUpdateContext& context);

// Phase 1: downloads the release into TmpDir and starts it. Returns false when it cannot (the
// temporary folder, the archive, a download that is not a program, the start); on success the
// process ends and the call does not return. Download errors and a failure to enter the old
// program's folder are raised.
bool Update(std::string_view guid, const std::string& executable, TUpdateHttp& http,
            const std::string& server);

// The start-up step, first thing in main(): phases 2 and 3. Never fails; in phase 2 it ends
// the process once the installed program has been started.
void AutoUpdateStartup();

}  // namespace quorrin::net
