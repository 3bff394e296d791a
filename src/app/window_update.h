#pragma once
// The window's side of the self-update: the once-per-run check that the main window starts on
// its first activation, with the update's questions and notices as the window's prompts.

namespace quorrin {

// Asks the update server for a newer version (our UpdateGUID, not forced, asking before
// installing) and, when the user accepts, installs it and restarts. Does nothing while prompts
// are scripted: an automated answer must never download and restart the program. An error of
// the download is raised for the window's error handler.
void CheckUpdateFromWindow();

}  // namespace quorrin
