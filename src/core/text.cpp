/*
 * Converts text between UTF-8, UTF-16 and the 8-bit page, and supplies trimming, case and
 * path-name helpers. The UTF converters go through whole code points: Utf8ToUtf16 builds one from
 * a lead byte and its continuation bytes and hands it to AppendUtf16, while Utf16ToUtf8 joins
 * surrogate pairs and hands the result to AppendUtf8. Trimming treats every code unit up to 32 as
 * blank; TrimKeepingControls also asks IsControlCode and ControlParameters so that a control code
 * keeps its parameter units. The path helpers look only at the name part that
 * platform::FileNameStart marks.
 */
#include "core/text.h"

#include <algorithm>

#include "core/charmap.h"
#include "platform/files.h"

namespace quorrin {

namespace {
constexpr char32_t kReplacement = 0xFFFD;

// Code points from 0x10000 become a surrogate pair: U+1F600 less 0x10000 is 0xF600, giving 0xD800
// + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
  if (cp >= 0x10000) {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// Utf16ToUtf8 passes at most 0x10FFFF, so the four-byte branch covers every value it can receive.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}
}  // namespace

std::u16string Utf8ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t cp = 0;
    // The smallest code point this sequence length may carry; a smaller one is an overlong form
    // and is rejected below.
    char32_t min = 0;
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
      out.push_back(static_cast<char16_t>(kReplacement));
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // Encoded surrogates and values above 0x10FFFF are refused like broken sequences.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(static_cast<char16_t>(kReplacement));
      // When a continuation byte is bad, j points at it and decoding resumes there, so that byte
      // is read again as a possible lead: "\xC3A" gives U+FFFD then "A".
      i = ok ? j : std::max(j, i + 1);
      continue;
    }
    AppendUtf16(out, cp);
    i = j;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t cp = text[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(out, cp);
  }
  return out;
}

// Each byte becomes the code unit of the same value, which is exactly ISO-8859-1.
std::u16string AnsiToUtf16(std::span<const std::uint8_t> bytes) {
  return std::u16string(bytes.begin(), bytes.end());
}

std::u16string AnsiToUtf16(std::string_view bytes) {
  std::u16string out(bytes.size(), u'\0');
  std::transform(bytes.begin(), bytes.end(), out.begin(),
                 [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
  return out;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A unit above 0xFF becomes "?"; the low half of a valid pair is skipped so that the pair
    // yields a single "?".
    if (c <= 0xFF) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('?');
      const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() &&
                        text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
      if (pair) ++i;
    }
  }
  return out;
}

std::u16string Ascii(std::string_view text) {
  return AnsiToUtf16(text);
}

std::u16string IntToU16(long long value) {
  return Ascii(std::to_string(value));
}

std::u16string_view TrimView(std::u16string_view text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && IsBlank(text[first])) ++first;
  while (last > first && IsBlank(text[last - 1])) --last;
  // The result views the caller's text, which must outlive it.
  return text.substr(first, last - first);
}

std::u16string_view TrimKeepingControls(std::u16string_view text) {
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first]) && !IsControlCode(text[first])) ++first;
  text.remove_prefix(first);
  std::size_t end = text.size();
  while (end > 0 && IsBlank(text[end - 1])) --end;
  // Only a control code among the blanks cut off, or just before them with its parameters
  // reaching into them, needs a closer look; lines rarely hold one.
  const std::size_t near = end < 2 ? 0 : end - 2;
  // When neither of the last two kept units nor any trailing blank is a control code, plain
  // trimming gives the answer.
  if (std::none_of(text.begin() + static_cast<std::ptrdiff_t>(near), text.end(), IsControlCode)) {
    return text.substr(0, end);
  }
  // Slow path: end moves past every non-blank unit and past each control code outside a string
  // together with its parameters, clamped at the end of the text.
  end = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size();) {
    const char16_t c = text[i++];
    if (c == u'"') inString = !inString;
    if (!inString && IsControlCode(c)) {
      i = std::min(text.size(), i + ControlParameters(c));
      end = i;
    } else if (!IsBlank(c)) {
      end = i;
    }
  }
  return text.substr(0, end);
}

std::u16string Trim(std::u16string_view text) {
  return std::u16string(TrimView(text));
}

std::u16string TrimLeft(std::u16string_view text) {
  size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  return std::u16string(text.substr(first));
}

std::u16string TrimRight(std::u16string_view text) {
  size_t last = text.size();
  while (last > 0 && IsBlank(text[last - 1])) --last;
  return std::u16string(text.substr(0, last));
}

std::u16string UpperAscii(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = UpperAscii(c);
  return out;
}

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
  // substr clamps, so a prefix longer than the text compares against a shorter piece and fails.
  return text.substr(0, prefix.size()) == prefix;
}

namespace {
std::string_view FileNamePart(std::string_view path) {
  return path.substr(platform::FileNameStart(path));
}
}  // namespace

std::string ExtensionUpper(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  // Only the last dot of the name counts: "a.tar.gz" gives "GZ" here and "a.tar" below, and a name
  // ending in a dot gives an empty extension.
  const size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return {};
  std::string ext(name.substr(dot + 1));
  // Only ASCII a..z are upper-cased; other bytes, including UTF-8 ones, pass unchanged.
  for (auto& c : ext) c = static_cast<char>((c >= 'a' && c <= 'z') ? c - 32 : c);
  return ext;
}

std::string BaseNameWithoutExtension(std::string_view path) {
  const std::string_view name = FileNamePart(path);
  const size_t dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

}  // namespace quorrin
