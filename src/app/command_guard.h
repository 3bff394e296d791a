#pragma once
// The window's general error handler. Every command handler runs its body through RunCommand,
// so no exception reaches Qt's event loop: a failure shows its message in an error box, a silent
// abort shows nothing, and the window keeps the state it had reached. The working commands (Load,
// Renumber, Save) run through RunBusyCommand, which shows the wait cursor while they work.

#include <QApplication>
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
    ErrorMsg(QString::fromUtf8(error.what()));
  }
}

// The wait cursor for the life of the object. Boxes and dialogs opened meanwhile show the arrow
// (TArrowCursor).
class TBusyCursor {
 public:
  TBusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~TBusyCursor() { QApplication::restoreOverrideCursor(); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// RunCommand with the wait cursor while the body runs; it is gone before an error box shows.
template <typename Body>
void RunBusyCommand(Body&& body) {
  RunCommand([&body] {
    const TBusyCursor busy;
    body();
  });
}

}  // namespace quorrin
