// The window program: start the in-house units, create the windows, run the message loop.

#include <QApplication>

#include "app/main_form.h"
#include "app/prompts.h"
#include "app/select_form.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorrin"));
  // Reads the pointer-snap setting and installs the keypad-Enter filter. The self-update
  // start-up step runs after this.
  quorrin::InitPrompts(app);

  quorrin::TMainForm mainForm;
  quorrin::TSelectForm selectForm(&mainForm);
  mainForm.SetSelectForm(&selectForm);
  mainForm.show();
  return QApplication::exec();
}
