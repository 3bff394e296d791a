#pragma once
// The window's side of the self-update: the once-per-run check that the main window starts on
// its first activation, with the update's questions and notices as the window's prompts.

#include "net/auto_update.h"
#include "net/auto_update_http.h"

namespace quorrin {

// The HTTP client of the first-activation check. The check runs on the GUI thread, so a server
// that does not answer may hold the window for a few seconds at most: 3 s to connect, 4 s for
// the whole query; the window repaints meanwhile. The download keeps its low-speed rule.
net::THttpUpdateClient FirstActivationHttp();

// Asks the update server for a newer version (our UpdateGUID, not forced, asking before
// installing) and, when the user accepts, installs it and restarts. The program hands it to the
// main window as its first-activation check (TMainForm::SetUpdateCheck). An error of the
// download is raised for the window's error handler.
void CheckUpdateFromWindow();

// The same check with the given prompts and client.
void CheckUpdateFromWindow(net::TUpdatePrompts& prompts, net::THttpUpdateClient& http);

}  // namespace quorrin
