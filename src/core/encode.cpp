#include "core/encode.h"

#include <stdexcept>
#include <utility>

#include "core/byte_order.h"
#include "core/charmap.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/listing_directives.h"
#include "core/messages.h"
#include "core/natural_order.h"
#include "core/number_literal.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::uint8_t kSpace = 0x20;
constexpr std::uint8_t kBIN = 0xC4;
constexpr std::uint8_t kDEFFN = 0xCE;
constexpr std::size_t kMaxBinaryDigits = 16;
constexpr char16_t kDirective = u'#';

// A line number written with at least four digits ("%.4d"), so that the natural order sorts
// the lines by number.
std::u16string FourDigits(std::uint16_t number) {
  std::u16string text = IntToU16(number);
  if (text.size() < 4) text.insert(0, 4 - text.size(), u'0');
  return text;
}

// word == upper, ignoring the case of word's ASCII letters.
bool EqualsUpper(std::u16string_view word, std::u16string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (UpperAscii(word[i]) != upper[i]) return false;
  }
  return true;
}

// A number starts with a digit, or with a point and a digit: ".5" is a half, and its hidden
// value must say so, not 5.
bool StartsNumber(std::u16string_view text) {
  return !text.empty() &&
         (IsDigit(text[0]) || (text[0] == u'.' && text.size() > 1 && IsDigit(text[1])));
}

// The digits after BIN are binary: "BIN 00000011" is 3. Up to 16 significant digits, as the
// machine takes them; digits other than 0 and 1 are read as a decimal number as usual.
std::optional<TNumberBytes> EncodeBinary(std::u16string_view digits) {
  if (digits.find_first_not_of(u"01") != std::u16string_view::npos) return EncodeNumber(digits);
  while (digits.size() > 1 && digits.front() == u'0') digits.remove_prefix(1);
  if (digits.size() > kMaxBinaryDigits) return std::nullopt;
  unsigned value = 0;
  for (const char16_t d : digits) value = value * 2 + (d - u'0');
  return SmallIntegerForm(static_cast<std::uint16_t>(value));
}

bool IsWordChar(char16_t c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c == u'$';
}

// One run of the internal tokenizer: the output image and the flags that the routines of one
// line share. Public entry: Run.
class TTokenizeRun {
 public:
  TImage Run(const TListing& prepared);

 private:
  std::size_t SaveByte(std::uint8_t b);
  std::size_t NewLine(std::uint16_t lineNo);
  std::u16string_view GetToken();
  void SaveChars(std::u16string_view token);
  void SaveString(std::u16string_view token);
  bool SaveNumber(std::u16string_view token, bool binary);
  void SaveKeyword(std::uint8_t keyword);
  void SaveVerbatim(std::u16string_view text);
  void SaveDotCommand();
  void NewStatement();
  std::optional<std::uint8_t> KeywordOf(std::u16string_view word);
  void TokenizeLine(std::u16string_view line);

  TImage Out;
  std::u16string_view Text;  // the rest of the statement text of the current line
  std::u16string Percent;    // the "%" token, spaces dropped
  std::uint16_t LineNo = 0;
  std::size_t LenOfs = 0;
  std::size_t KeepFrom = 0;  // spaces before a keyword are taken back down to here, no further
  bool SkipSpace = false;
  bool IntegerExpr = false;
  bool TokenLET = false;
  bool StatementStart = false;  // nothing but blanks written since the statement began
  bool AfterBIN = false;        // the last token was the keyword BIN
  // Where a DEF FN statement stands: its name, then its parameter list, each parameter of
  // which is followed by a hidden slot (0x0E and five bytes) that takes the argument's value
  // when the function is called.
  enum class TDefFn { None, Name, Params } DefFn = TDefFn::None;
};

std::size_t TTokenizeRun::SaveByte(std::uint8_t b) {
  Out.push_back(b);
  return Out.size() - 1;
}

std::size_t TTokenizeRun::NewLine(std::uint16_t lineNo) {
  AppendBE16(Out, lineNo);
  const std::size_t lenOfs = SaveByte(0);
  SaveByte(0);
  return lenOfs;
}

void TTokenizeRun::NewStatement() {
  StatementStart = true;
  DefFn = TDefFn::None;
  SkipSpace = true;
  IntegerExpr = false;
  TokenLET = false;
}

// Takes the next token off the front of Text. Empty only when Text is empty.
std::u16string_view TTokenizeRun::GetToken() {
  if (Text.empty()) return {};
  const char16_t c = Text.front();
  std::size_t n = 1;
  if (c == u' ') {
    while (n < Text.size() && Text[n] == u' ') ++n;
  } else if (c == u'"') {
    while (n < Text.size() && Text[n] != u'"') ++n;
    if (n < Text.size()) ++n;  // the closing quote
  } else if (c == u'%') {
    // After LET "%" takes the integer variable's name, up to its "=" or its subscript (so that
    // the keywords of "%c[INT {i}]=7" stay keywords); elsewhere the digits that follow, with a
    // "$" allowed only straight after the "%". Spaces are dropped in both.
    Percent.assign(1, u'%');
    if (TokenLET) {
      while (n < Text.size() && (Text[n] == u' ' || IsWordChar(Text[n]))) {
        if (Text[n] != u' ') Percent.push_back(Text[n]);
        ++n;
      }
    } else {
      bool first = true;
      while (n < Text.size()) {
        const char16_t d = Text[n];
        if (d == u' ') {
          ++n;
          continue;
        }
        if (!(IsDigit(d) || (d == u'$' && first))) break;
        Percent.push_back(d);
        first = false;
        ++n;
      }
    }
    TokenLET = false;
    Text.remove_prefix(n);
    return Percent;
  } else if (StartsNumber(Text)) {
    while (n < Text.size() && (IsDigit(Text[n]) || Text[n] == u'.')) ++n;
  } else if (c == u':' || c == u'=') {
    // a token of its own
  } else if (IsAsciiLetter(c)) {
    while (n < Text.size() && IsWordChar(Text[n])) ++n;
  } else if (c == u'<' || c == u'>') {
    // A comparison or shift operator: "<>", "<=", ">=", "<<", ">>", or the sign alone.
    if (Text.size() > 1 && TryTokenize(Text.substr(0, 2))) n = 2;
  } else {
    // A run of other characters, such as "),". It stops where a token of its own starts: a
    // ":" (the next statement starts with fresh flags), an operator (")<>" keeps its keyword)
    // and a number (").5" keeps its value).
    while (n < Text.size()) {
      const char16_t d = Text[n];
      if (d == u' ' || d == u'"' || d == u':' || d == u'<' || d == u'>' || IsAsciiLetter(d) ||
          StartsNumber(Text.substr(n))) {
        break;
      }
      ++n;
    }
  }
  const std::u16string_view token = Text.substr(0, n);
  Text.remove_prefix(n);
  return token;
}

// Outside string literals a character is stored as the low 8 bits of its code unit.
void TTokenizeRun::SaveChars(std::u16string_view token) {
  for (const char16_t c : token) Out.push_back(static_cast<std::uint8_t>(c & 0xFF));
  SkipSpace = false;
}

// Inside string literals the graphics characters map back to their machine codes first.
void TTokenizeRun::SaveString(std::u16string_view token) {
  for (const char16_t c : token) Out.push_back(static_cast<std::uint8_t>(FromUniCode(c) & 0xFF));
  SkipSpace = false;
}

bool TTokenizeRun::SaveNumber(std::u16string_view token, bool binary) {
  SaveChars(token);
  if (IntegerExpr) return true;  // integer expressions carry no hidden value
  const auto value = binary ? EncodeBinary(token) : EncodeNumber(token);
  if (!value) return false;
  SaveByte(kNumberMarker);
  Out.insert(Out.end(), value->begin(), value->end());
  KeepFrom = Out.size();  // a value byte 0x20 is not a space to take back
  return true;
}

void TTokenizeRun::SaveKeyword(std::uint8_t keyword) {
  // The listing puts the spaces around keywords back from their spellings.
  while (Out.size() > KeepFrom && Out.back() == kSpace) Out.pop_back();
  SaveByte(keyword);
  SkipSpace = true;
  TokenLET = keyword == tok::LET;
  if (keyword == tok::THEN) IntegerExpr = false;
  AfterBIN = keyword == kBIN;
  DefFn = keyword == kDEFFN ? TDefFn::Name : TDefFn::None;
}

// Text the machine keeps as typed: comments and dot commands. No keywords, no hidden number
// values; string literals still map their graphics characters back.
void TTokenizeRun::SaveVerbatim(std::u16string_view text) {
  bool inString = false;
  for (const char16_t c : text) {
    if (c == u'"') inString = !inString;
    const char16_t stored = (inString || c == u'"') ? FromUniCode(c) : c;
    Out.push_back(static_cast<std::uint8_t>(stored & 0xFF));
  }
  if (!text.empty()) SkipSpace = false;
}

// A statement that starts with "." runs a dot command, whose arguments are plain text up to the
// next ":" outside a string literal.
void TTokenizeRun::SaveDotCommand() {
  bool inString = false;
  std::size_t end = 0;
  for (; end < Text.size(); ++end) {
    if (Text[end] == u'"') inString = !inString;
    if (Text[end] == u':' && !inString) break;
  }
  SaveVerbatim(Text.substr(0, end));
  Text.remove_prefix(end);
}

// The keyword a word stands for. OPEN # and CLOSE # are spelled with a "#", which never belongs
// to a word: the word takes it, and any blanks before it, along.
std::optional<std::uint8_t> TTokenizeRun::KeywordOf(std::u16string_view word) {
  for (const std::uint8_t keyword : {tok::OPEN, tok::CLOSE}) {
    const std::u16string_view spelling = TrimmedToken(keyword);  // "OPEN #"
    if (!EqualsUpper(word, spelling.substr(0, spelling.find(u' ')))) continue;
    std::size_t n = 0;
    while (n < Text.size() && IsBlank(Text[n])) ++n;
    if (n == Text.size() || Text[n] != u'#') return std::nullopt;
    Text.remove_prefix(n + 1);
    return keyword;
  }
  return TryTokenize(word);
}

void TTokenizeRun::TokenizeLine(std::u16string_view line) {
  const std::size_t space = line.find(u' ');
  // A number alone is an empty line, which the listing shows as its number and one space.
  const bool numberAlone = space == std::u16string_view::npos && TryStrToInt(line);
  const std::u16string_view numberText = space == std::u16string_view::npos
                                             ? (numberAlone ? line : std::u16string_view{})
                                             : line.substr(0, space);
  const auto number = TryStrToInt(numberText);
  if (!number) throw EFailure(msg::NotValidInteger(numberText));
  LineNo = static_cast<std::uint16_t>(*number);
  LenOfs = NewLine(LineNo);
  KeepFrom = Out.size();
  Text = numberAlone ? std::u16string_view{} : TrimView(line.substr(space));
  if (*number < 1 || *number > kMaxLineNumber) {
    throw EFailure(msg::InvalidLineNumberEncountered(*number));
  }

  NewStatement();
  while (!Text.empty()) {
    if (StatementStart && Text.front() != u' ') {
      StatementStart = false;
      // A statement that starts with ";" is a comment to the end of the line.
      if (Text.front() == u';') {
        SaveVerbatim(std::exchange(Text, {}));
        break;
      }
      if (Text.front() == u'.') {
        SaveDotCommand();
        continue;
      }
    }
    const std::u16string_view token = GetToken();
    const char16_t c = token.front();
    const bool afterBIN = std::exchange(AfterBIN, false);
    if (c == u' ') {
      AfterBIN = afterBIN;  // BIN and its digits may stand apart
      if (!SkipSpace) SaveChars(token);
    } else if (c == u'"') {
      SaveString(token);
    } else if (c == u'%') {
      SaveChars(token);
      IntegerExpr = true;
    } else if (StartsNumber(token)) {
      if (!SaveNumber(token, afterBIN)) throw EFailure(msg::InvalidNumberInLine(LineNo, token));
    } else if (c == u':') {
      SaveChars(token);
      NewStatement();
    } else if (c == u'=') {
      SaveChars(token);
      if (TokenLET) {
        TokenLET = false;
        SkipSpace = true;
        IntegerExpr = false;
      }
    } else if (c == u'<' || c == u'>' || IsAsciiLetter(c)) {
      if (const auto keyword = KeywordOf(token)) {
        SaveKeyword(*keyword);
        // The rest of a REM line is stored as typed; only the blank after REM goes.
        if (*keyword == tok::REM) {
          while (!Text.empty() && Text.front() == u' ') Text.remove_prefix(1);
          SaveVerbatim(std::exchange(Text, {}));
        }
      } else {
        SaveChars(token);
        if (DefFn == TDefFn::Params) {
          SaveByte(kNumberMarker);
          Out.insert(Out.end(), kNumberValueBytes, 0);
          KeepFrom = Out.size();
        }
      }
    } else {
      SaveChars(token);
      if (DefFn == TDefFn::Name && c == u'(') DefFn = TDefFn::Params;
      if (token.find(u')') != std::u16string_view::npos) DefFn = TDefFn::None;
    }
  }

  const std::size_t endPos = SaveByte(kLineEnd);
  PutLE16(&Out[LenOfs], static_cast<std::uint16_t>(endPos - LenOfs - 1));
}

TImage TTokenizeRun::Run(const TListing& prepared) {
  std::size_t chars = 0;
  for (const auto& line : prepared) chars += line.size();
  Out.reserve(chars + chars / 4 + 16);
  for (const auto& line : prepared) {
    const std::u16string_view trimmed = TrimView(line);
    if (trimmed.empty() || trimmed.front() != kDirective) TokenizeLine(trimmed);
  }
  return std::move(Out);
}

}  // namespace

void PrepareListing(TListing& lines, TTokenizer tokenizer) {
  PrepareDirectives(lines);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::u16string s = Trim(lines[i]);
    if (!s.empty() && s.front() == kDirective) continue;
    const std::size_t space = s.find(u' ');
    if (space != std::u16string::npos) {
      if (const auto number = TryStrToWord(std::u16string_view(s).substr(0, space))) {
        s.replace(0, space, FourDigits(*number));
      }
    }
    if (tokenizer == TTokenizer::Internal) {
      PackTokens(s);
    } else {
      UnpackTokens(s);
    }
    lines[kept++] = std::move(s);
  }
  lines.resize(kept);
  NaturalSort(lines);
}

TImage TokenizeInternal(const TListing& prepared) {
  return TTokenizeRun().Run(prepared);
}

TImage ENCODE(TListing lines, TTokenizer tokenizer, const TExternalTokenizer& external) {
  PrepareListing(lines, tokenizer);
  if (tokenizer == TTokenizer::Internal) return TokenizeInternal(lines);
  if (!external) throw std::invalid_argument("ENCODE: the external tokenizer is not connected");
  return external(lines);
}

}  // namespace quorrin
