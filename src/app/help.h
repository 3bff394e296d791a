#pragma once
// The user guide and the links of the main window. The guide is the document "<program
// name>.gdz" beside the executable, or for an installed program in "../share/quorrin/" from the
// executable's folder. The separate guide viewer Leafmire shows it when it is installed; the
// program only starts the viewer and neither waits for it nor watches it. Without the viewer the
// guide opens with the desktop's default handler. The guide is HTML: its text is in
// "<program name>.html" beside it, a name every browser opens, and the ".gdz" leads there.

#include <QString>

namespace quorrin {

// The program folder + ProgramName() + ".gdz" when that file exists, else the same name in the
// folder of installed guides (program folder + "../share/quorrin/") when it exists there, else
// the name beside the program; worked out afresh at every call.
QString HelpFile();
// The guide viewer: the full path stored as the unnamed value of "CONFIG" in the viewer's own
// settings branch when that file exists; else "Leafmire" in the program folder when it exists;
// else the viewer's build folder beside the program's project, unchecked.
QString Leafmire();
// The guide exists (with or without the viewer).
bool HelpAvailable();

// The argument text for a file name: in double quotes when the name holds a blank or one of
// & ( ) + [ ].
QString ShellArgument(const QString& fileName);
// Starts `program` with the argument text `arguments` (split as a command line splits it), its
// own folder as the working folder, and returns at once. False when it could not be started.
bool ShellExec(const QString& program, const QString& arguments);

// Starts the viewer with the guide; without the viewer opens the guide's ".html" beside it (or,
// without one, the guide) with the desktop's default handler; without the guide, only a beep.
void ShowHelp();

// Where HelpFile and Leafmire look instead of the program folder (with a trailing "/"); empty
// for the program folder. The tests' guides and viewers live in their own folders.
void SetHelpFolder(const QString& folder);

// The system beep; the tests count it.
void Beep();
int BeepCount();

// Opens an address with the desktop's default handler when it holds "://" or "mailto:"; other
// addresses do nothing (false).
bool OpenLink(const QString& address);

}  // namespace quorrin
