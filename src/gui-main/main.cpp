// The window program: start the in-house units, create the windows, run the message loop.

#include <QApplication>
#include <QTimer>

#include "app/command_line_file.h"
#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"
#include "app/window_update.h"
#include "net/auto_update.h"

int main(int argc, char* argv[]) {
  // The self-update start-up step comes first, before anything needs a display: the run that
  // installs an update (possibly elevated through pkexec, without the user's display) moves
  // the new files into place, starts the installed program and ends here.
  quorrin::net::AutoUpdateStartup();
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorrin"));
  // Reads the pointer-snap setting and installs the keypad-Enter filter.
  quorrin::InitPrompts(app);

  quorrin::TMainForm mainForm;
  quorrin::TSelectForm selectForm(&mainForm);
  mainForm.SetSelectForm(&selectForm);
  mainForm.SetUpdateCheck([] { quorrin::CheckUpdateFromWindow(); });
  mainForm.show();
  // A file named on the command line (the desktop's "Open With") is loaded once the window is up.
  QTimer::singleShot(0, &mainForm, [&mainForm] {
    quorrin::OpenCommandLineFile(mainForm, QApplication::arguments());
  });
  return QApplication::exec();
}
