#include "app/command_line_file.h"

#include <QComboBox>
#include <QFileInfo>

#include "app/command_guard.h"
#include "app/main_form.h"

namespace quorrin {

void OpenCommandLineFile(TMainForm& form, const QStringList& arguments) {
  if (arguments.size() < 2) return;
  // The name in the box is the one the recent list and the remembered target are kept under.
  const QString file = QFileInfo(arguments.at(1)).absoluteFilePath();
  form.SourceFile->setEditText(file);
  RunCommand([&form] { form.LoadBtnClick(); });
}

}  // namespace quorrin
