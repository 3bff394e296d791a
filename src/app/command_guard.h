#pragma once
// The window's general error handler. Every command handler runs its body through RunCommand,
// so no exception reaches Qt's event loop: a failure shows its message in an error box, a silent
// abort shows nothing, and the window keeps the state it had reached.

#include <QString>
#include <exception>

#include "app/prompts.h"
#include "core/errors.h"

namespace quorrin {

template <typename Body>
void RunCommand(Body&& body) {
  try {
    body();
  } catch (const EAbort&) {
  } catch (const std::exception& error) {
    ErrorMsg(QString::fromUtf8(error.what()), TMsgDlgBtn::Abort);
  }
}

}  // namespace quorrin
