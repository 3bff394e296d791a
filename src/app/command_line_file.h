#pragma once
// A program file named on the window program's command line, as the desktop passes it when the
// user opens a .bas, .tap or .txt file with Quorrin: it is loaded as if the user had typed its
// name in the source box and pressed Load.

#include <QStringList>

namespace quorrin {

class TMainForm;

// `arguments` as QCoreApplication::arguments() gives them, the program first; with no file
// named, nothing happens. A file that cannot be loaded shows its message as Load does.
void OpenCommandLineFile(TMainForm& form, const QStringList& arguments);

}  // namespace quorrin
