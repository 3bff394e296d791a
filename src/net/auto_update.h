#pragma once
// The self-update: once per run the window asks the update server whether a newer version
// exists (CheckUpdate); when the user accepts, Update downloads it and restarts into it, and the
// start-up step of the following runs moves it into place and cleans up (AutoUpdateStartup).
//
// Three runs hand over through the command line:
// 1. Update (the old program) downloads the release into TmpDir and starts it from there with
//    its own arguments plus "/AUTOUPDATE=<old executable>", then ends at once;
// 2. the new program, at start-up in TmpDir, moves the downloaded files over the old folder and
//    starts the installed program with the first arguments, then ends at once. When that folder
//    is protected, it runs itself through pkexec with "/ELEVATED" added: that run only moves the
//    files (handing them to the folder's owner) and ends; the user's own run, which still has
//    its display and environment, then starts the installed program;
// 3. the installed program, at start-up, deletes the temporary copy.
//
// The release travels only over HTTPS with the server's certificate checked (plain http is
// refused except on the loopback interface, for tests), and only into this user's private
// folder (private_folder.h).
//
// Nothing here shows anything: questions and notices reach the window through TUpdatePrompts.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "net/auto_update_decisions.h"

namespace quorrin::velmora {
class TIniFile;
}

namespace quorrin::net {

// Receives the download piece by piece; false when it cannot take a piece.
using TDownloadSink = std::function<bool(std::string_view piece)>;

// What the update needs of an HTTP client. Any failure (no answer, an error status, a refused
// address, an answer over its limit) throws.
class TUpdateHttp {
 public:
  virtual ~TUpdateHttp() = default;
  // The body of the query's answer, a small document.
  virtual std::string Get(const std::string& url) = 0;
  // The release, handed to `sink` as it arrives. `announcedSize` is the size the query gave
  // (0: unknown); a download larger than that (or than the client's cap) is refused.
  virtual void Download(const std::string& url, const TDownloadSink& sink,
                        std::uint64_t announcedSize) = 0;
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
inline constexpr std::string_view kDefaultUpdateURL = "https://update.velmora.example";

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

// Phase 1: downloads the release into TmpDir and starts it. Returns false when it cannot (no
// private folder, the download file, the archive, a download that is not a program, the start);
// on success the process ends and the call does not return. Download errors (after the
// temporary folder has been removed again) and a failure to enter the old program's folder are
// raised. `announcedSize` as for TUpdateHttp::Download.
bool Update(std::string_view guid, const std::string& executable, TUpdateHttp& http,
            const std::string& server, std::uint64_t announcedSize = 0);

// The start-up step, first thing in main(): phases 2 and 3. Never fails; in phase 2 it ends
// the process once the installed program has been started.
void AutoUpdateStartup();

}  // namespace quorrin::net
