#pragma once
// The user guide and the links of the main window. The guide is a document beside the
// executable, "<program name>.gdz", shown by the separate guide viewer Leafmire, which the program
// only starts; it neither waits for the viewer nor watches it.

#include <QString>

namespace quorrin {

// The program folder + ProgramName() + ".gdz"; worked out afresh at every call.
QString HelpFile();
// The guide viewer: the full path stored as the unnamed value of "CONFIG" in the viewer's own
// settings branch when that file exists; else "Leafmire" in the program folder when it exists;
// else the viewer's build folder beside the program's project, unchecked.
QString Leafmire();
// Both the guide and the viewer exist.
bool HelpAvailable();

// The argument text for a file name: in double quotes when the name holds a blank or one of
// & ( ) + [ ].
QString ShellArgument(const QString& fileName);
// Starts `program` with the argument text `arguments` (split as a command line splits it), its
// own folder as the working folder, and returns at once. False when it could not be started.
bool ShellExec(const QString& program, const QString& arguments);

// Starts the viewer with the guide; with either missing, only a beep.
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
