#pragma once
// The text of a branch file: UTF-8, one line per section header or value.
//
//   ; comment lines start with ";"
//   [CONFIG\TapeFiles\games]      a section by its "\"-separated path below the branch;
//   ItemIndex=2                   "[]" is the branch itself. An integer value is bare,
//   LoadDir="%PERSONAL%/Spectrum"  a text value is quoted,
//   @="/home/u/prog.bas"          and "@" names the section's unnamed value.
//   ; end                         the last line: without it the file is incomplete.
//
// Escapes, so that any text survives the trip through the file:
// - in names (path components and value names) "%" and two hex digits stand for a byte: used
//   for control characters, "%", "\", "=", "[", "]", "\"", ";", for blanks at either end, and for
//   a value really named "@";
// - in quoted text "\\", "\n", "\r", "\t" and "\xHH" (other control characters).
// Other bytes, UTF-8 included, are written as they are.
//
// A file that breaks any of these rules, or lacks the end line (a write cut short), is damaged:
// the parser gives nothing and the store treats the branch as empty.

#include <optional>
#include <string>
#include <string_view>

#include "velmora/ini_tree.h"

namespace quorrin::velmora {

std::string FormatIni(const TIniSection& root);
std::optional<TIniSection> ParseIni(std::string_view text);

std::string EscapeIniName(std::string_view name);
std::optional<std::string> UnescapeIniName(std::string_view escaped);
std::string EscapeIniText(std::string_view text);
std::optional<std::string> UnescapeIniText(std::string_view escaped);

}  // namespace quorrin::velmora
