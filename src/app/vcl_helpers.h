#pragma once
// The caption rule of the program's windows: "X.YY" becomes the program version, "YYYY" the
// year of the executable, and a process with administrator rights says so in front.

#include <QString>

namespace quorrin {

// The version as shown: trailing "0" components dropped one by one, then at most the first
// two kept ("1.9.0.0" -> "1.9", "2.10.3" -> "2.10", "1.0.0.0" -> "1"). A version of zeros only
// shows as "0".
QString ProgramVersion(const QString& productVersion);

// The version compiled into the program.
QString CompiledVersion();

QString ExpandCaption(QString caption, const QString& version, int year, bool administrator);

// The year the executable was last modified, and whether the process runs as administrator
// (root).
int ExecutableYear();
bool RunsAsAdministrator();

}  // namespace quorrin
