/*
 * Turns a branch's section tree into file text and back. FormatIni writes the header comment,
 * every section depth first with its values, then the end line. TIniParser reads the text line by
 * line: each header moves current_ to the section it names, and each assignment stores its value
 * there. One bad line or a missing end line rejects the whole text. Names and quoted text use
 * separate escapes, so stored content cannot break a line or shift the split at the first "=".
 */
#include "velmora/ini_format.h"

#include <charconv>
#include <limits>
#include <vector>

namespace quorrin::velmora {

namespace {

// Every line starts with ";", so the parser skips it like any comment.
constexpr std::string_view kHeaderComment =
    "; Velmora settings. Sections are \"\\\"-separated paths, \"@\" is the unnamed value,\n"
    "; text is quoted, integers are bare. The last line marks a complete file.\n";
// This must be the last non-blank line; a write cut short lacks it, and Run then gives nothing.
constexpr std::string_view kEndLine = "; end";
constexpr std::string_view kUnnamed = "@";
// Digits are written in upper case; HexValue reads either case.
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

// Only bytes below 0x20 and DEL count; bytes from 0x80 up pass, so UTF-8 is written as it is.
bool IsControl(unsigned char c) { return c < 0x20 || c == 0x7F; }
bool IsLineBlank(char c) { return c == ' ' || c == '\t'; }

// Trims only spaces and tabs; Run has already removed a trailing "\r".
std::string_view TrimLine(std::string_view line) {
  while (!line.empty() && IsLineBlank(line.front())) line.remove_prefix(1);
  while (!line.empty() && IsLineBlank(line.back())) line.remove_suffix(1);
  return line;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Two hex digits at `pos`, or -1.
int HexByte(std::string_view text, std::size_t pos) {
  // Two characters must follow, so a "%4" at the end of a name gives -1 and the name is rejected.
  if (pos + 2 > text.size()) return -1;
  const int high = HexValue(text[pos]);
  const int low = HexValue(text[pos + 1]);
  // For example, "4A" gives 4 * 16 + 10 = 74.
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

void AppendHex(std::string& out, unsigned char c) {
  out.push_back(kHexDigits[c >> 4]);
  out.push_back(kHexDigits[c & 0x0F]);
}

// Each listed character would otherwise be read as structure: "%" escape, "\" path separator, "="
// end of name, "[" "]" header, quote, ";" comment.
bool NeedsNameEscape(unsigned char c) {
  return IsControl(c) || std::string_view("%\\=[]\";").find(static_cast<char>(c)) !=
                             std::string_view::npos;
}

void AppendSectionHeader(std::string& out, const std::string& path) {
  out += '[';
  out += path;
  out += "]\n";
}

void AppendValueLine(std::string& out, const TIniNamedValue& value) {
  // A value really named "@" is escaped to "%40" by EscapeIniName, so it cannot collide with the
  // unnamed marker.
  out += value.Name.empty() ? std::string(kUnnamed) : EscapeIniName(value.Name);
  out += '=';
  if (const auto* text = std::get_if<std::string>(&value.Value)) {
    out += '"';
    out += EscapeIniText(*text);
    out += '"';
  } else {
    // Integers are bare decimals, for example -5 gives "-5", which from_chars reads back.
    out += std::to_string(std::get<std::int32_t>(value.Value));
  }
  out += '\n';
}

// Depth first, parents before children, so a reader meets every section in path order.
void AppendSection(std::string& out, const TIniSection& section, const std::string& path,
                   bool isRoot) {
  // The root's "[]" header is written only when it has values, while every other section gets a
  // header even when empty; ParseHeader creates it, so empty sections survive a round trip.
  if (!isRoot || !section.Values.empty()) {
    AppendSectionHeader(out, path);
    for (const auto& [key, value] : section.Values) AppendValueLine(out, value);
  }
  for (const auto& [key, child] : section.Children) {
    // A child of the root has just its escaped name as its path, and deeper ones get
    // "parent\child". Escaping turns a "\" inside a name into "%5C", so it cannot split the path.
    std::string childPath = path.empty() ? "" : path + "\\";
    childPath += EscapeIniName(child->Name);
    AppendSection(out, *child, childPath, false);
  }
}

std::optional<TIniValue> ParseValue(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
    auto unescaped = UnescapeIniText(text.substr(1, text.size() - 2));
    if (!unescaped) return std::nullopt;
    return TIniValue(std::move(*unescaped));
  }
  std::int32_t number = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, number);
  // An empty, partial or out-of-range number rejects the line, for example "12a" or "3000000000".
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return TIniValue(number);
}

class TIniParser {
 public:
  std::optional<TIniSection> Run(std::string_view text) {
    // A UTF-8 byte order mark at the start is skipped.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string_view last;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      // CRLF line ends are accepted as well as LF.
      if (line.ends_with('\r')) line.remove_suffix(1);
      line = TrimLine(line);
      if (!line.empty()) {
        if (!ParseLine(line)) return std::nullopt;
        last = line;
      }
      start = end + 1;
    }
    // A file with nothing in it has lost nothing; one with lines must end with the end line.
    if (!last.empty() && last != kEndLine) return std::nullopt;
    return std::move(root_);
  }

 private:
  bool ParseLine(std::string_view line) {
    if (line.front() == ';') return true;
    if (line.front() == '[') return ParseHeader(line);
    return ParseAssignment(line);
  }

  bool ParseHeader(std::string_view line) {
    // "[" must be matched by a closing "]"; "[]" gives an empty path, which is the root itself.
    if (line.back() != ']') return false;
    std::vector<std::string> path;
    // The split on raw "\" comes before unescaping, so an escaped "%5C" stays inside its
    // component.
    for (const std::string& part : SplitSectionPath(line.substr(1, line.size() - 2))) {
      auto name = UnescapeIniName(part);
      if (!name || name->empty()) return false;
      path.push_back(std::move(*name));
    }
    // Headers that name the same section again, in any letter case, reuse it through Ensure. The
    // pointer stays valid because children are held by unique_ptr.
    current_ = &root_.Ensure(path);
    return true;
  }

  bool ParseAssignment(std::string_view line) {
    const std::size_t equals = line.find('=');
    // The first "=" ends the name, since names escape "=" but text may contain it; a line starting
    // with "=" has no name and fails.
    if (equals == std::string_view::npos || equals == 0) return false;
    const std::string_view rawName = line.substr(0, equals);
    std::string name;
    // Only a raw "@" means the unnamed value; "%40" unescapes to a value named "@".
    if (rawName != kUnnamed) {
      auto unescaped = UnescapeIniName(rawName);
      if (!unescaped || unescaped->empty()) return false;
      name = std::move(*unescaped);
    }
    auto value = ParseValue(line.substr(equals + 1));
    if (!value) return false;
    // A later assignment to the same name in the same section overwrites the earlier one.
    current_->SetValue(name, std::move(*value));
    return true;
  }

  TIniSection root_;
  // Values before any header go to the branch itself.
  TIniSection* current_ = &root_;
};

}  // namespace

// first and last bound the part of the name between leading and trailing spaces; spaces outside it
// are escaped, for example " a " gives "%20a%20".
std::string EscapeIniName(std::string_view name) {
  std::size_t first = 0;
  std::size_t last = name.size();
  while (first < last && name[first] == ' ') ++first;
  while (last > first && name[last - 1] == ' ') --last;
  std::string out;
  out.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (NeedsNameEscape(c) || i < first || i >= last) {
      out.push_back('%');
      AppendHex(out, c);
    } else {
      out.push_back(name[i]);
    }
  }
  if (out == kUnnamed) return "%40";
  return out;
}

// Only a broken "%" escape fails; other bytes are copied as they are, for example "a%3Db" gives
// "a=b".
std::optional<std::string> UnescapeIniName(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '%') {
      out.push_back(escaped[i]);
      continue;
    }
    const int byte = HexByte(escaped, i + 1);
    if (byte < 0) return std::nullopt;
    out.push_back(static_cast<char>(byte));
    i += 2;
  }
  return out;
}

// The double quote is not escaped, because ParseValue takes the enclosing quotes from the ends of
// the value; for example, a tab gives "\t" and byte 0x01 gives "\x01".
std::string EscapeIniText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (ch) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (IsControl(c)) {
          out += "\\x";
          AppendHex(out, c);
        } else {
          out.push_back(ch);
        }
    }
  }
  return out;
}

std::optional<std::string> UnescapeIniText(std::string_view escaped) {
  std::string out;
  out.reserve(escaped.size());
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    if (escaped[i] != '\\') {
      out.push_back(escaped[i]);
      continue;
    }
    // A lone backslash at the end is rejected.
    if (++i == escaped.size()) return std::nullopt;
    switch (escaped[i]) {
      case '\\': out.push_back('\\'); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      // Accepted on read, though EscapeIniText never writes it.
      case '"': out.push_back('"'); break;
      case 'x': {
        const int byte = HexByte(escaped, i + 1);
        if (byte < 0) return std::nullopt;
        out.push_back(static_cast<char>(byte));
        i += 2;
        break;
      }
      default: return std::nullopt;
    }
  }
  return out;
}

// Even an empty tree gives the header comment and "; end", which ParseIni accepts.
std::string FormatIni(const TIniSection& root) {
  std::string out(kHeaderComment);
  AppendSection(out, root, "", true);
  out += kEndLine;
  out += '\n';
  return out;
}

// A fresh parser is made for each call, because Run moves root_ out.
std::optional<TIniSection> ParseIni(std::string_view text) { return TIniParser().Run(text); }

}  // namespace quorrin::velmora
