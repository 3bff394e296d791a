#include "core/encode.h"

#include <algorithm>
#include <array>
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
constexpr std::size_t kMaxBinaryDigits = 16;

// A line number written with at least four digits ("%.4d"), so that the natural order sorts
// the lines by number. The digits are written into `buffer`, which the result views.
using TNumberDigits = std::array<char16_t, 5>;  // 65535 at most
std::u16string_view FourDigits(std::uint16_t number, TNumberDigits& buffer) {
  std::size_t first = buffer.size();
  do {
    buffer[--first] = static_cast<char16_t>(u'0' + number % 10);
    number = static_cast<std::uint16_t>(number / 10);
  } while (number != 0);
  while (buffer.size() - first < 4) buffer[--first] = u'0';
  return std::u16string_view(buffer.data() + first, buffer.size() - first);
}

// The line without its outer blanks, as TrimKeepingControls has them, cut in place: the line
// keeps its buffer.
void TrimInPlace(std::u16string& line) {
  const std::u16string_view kept = TrimKeepingControls(line);
  const auto start = static_cast<std::size_t>(kept.data() - line.data());
  line.erase(start + kept.size());
  line.erase(0, start);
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

// The text up to its first space ("OPEN" of "OPEN #").
std::u16string_view FirstWord(std::u16string_view text) {
  return text.substr(0, text.find(u' '));
}

bool IsWordChar(char16_t c) {
  return IsAsciiLetter(c) || IsDigit(c) || c == u'_' || c == u'$';
}

// The end of a number's exponent ("e", an optional sign and digits) that starts at `at`, or `at`
// when none does: "8e37" is one number, "2each" a number and a word.
std::size_t ExponentEnd(std::u16string_view text, std::size_t at) {
  if (at >= text.size() || (text[at] != u'e' && text[at] != u'E')) return at;
  std::size_t n = at + 1;
  if (n < text.size() && (text[n] == u'+' || text[n] == u'-')) ++n;
  if (n >= text.size() || !IsDigit(text[n])) return at;
  while (n < text.size() && IsDigit(text[n])) ++n;
  return n;
}

// Integer expressions. A "%" starts one; numbers inside it carry no hidden value. The machine
// ends it where its integer evaluator stops, which its own images show:
//   - the "=" of an assignment whose target is the "%" variable (LET %a=, FOR %i=, %a(1)=),
//     while a "=" anywhere else is a comparison and keeps it;
//   - a ",", ";" or "'" and the keywords TO, STEP and OR outside the brackets opened inside it
//     (inside "(...)", "[...]" and "{...}" they belong to the expression: SPRITE AT (s,1));
//   - a ")", "]" or "}" that closes a bracket opened before the "%";
//   - THEN, ELSE, ":" and every keyword that is no integer operator or function; INT switches
//     to a floating-point operand (INT {x}) for the rest of the expression.
// These keywords keep it: the operators, and the functions of integer expressions.
bool KeepsIntegerExpr(std::uint8_t keyword) {
  switch (keyword) {
    case tok::MOD:
    case tok::SHL:
    case tok::SHR:
    case tok::LE:
    case tok::GE:
    case tok::NE:
    case tok::AND:
    case tok::NOT:
    case tok::BIN:
    case tok::PEEK:
    case tok::DPEEK:
    case tok::REG:
    case tok::RND:
    case tok::USR:
    case tok::IN:
    case tok::BANK:
    case tok::SPRITE:
    case tok::AT:
    case tok::OVER:
    case tok::SGN:
    case tok::FORMAT:
      return true;
    default:
      return false;
  }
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
  void IntegerSymbols(std::u16string_view token);
  void IntegerKeyword(std::uint8_t keyword);
  bool StatementHasThen() const;
  std::optional<std::uint8_t> KeywordOf(std::u16string_view word);
  void TokenizeLine(std::u16string_view line);

  TImage Out;
  // The words that OPEN # and CLOSE # are spelled with ("OPEN"), looked up once per run: every
  // word that is no keyword is compared with them.
  const std::array<std::pair<std::uint8_t, std::u16string_view>, 2> ChannelWords = {
      {{tok::OPEN, FirstWord(TrimmedToken(tok::OPEN))},
       {tok::CLOSE, FirstWord(TrimmedToken(tok::CLOSE))}}};
  std::u16string_view Text;  // the rest of the statement text of the current line
  std::u16string Percent;    // the "%" token, spaces dropped
  std::uint16_t LineNo = 0;
  std::size_t LenOfs = 0;
  std::size_t KeepFrom = 0;  // spaces before a keyword are taken back down to here, no further
  bool SkipSpace = false;
  bool IntegerExpr = false;
  int IntDepth = 0;        // brackets opened inside the integer expression
  bool IntTarget = false;  // the integer expression is an assignment's target
  bool TargetPos = false;  // the next token stands where an assignment's target may
  bool TokenLET = false;
  bool StatementStart = false;              // nothing but blanks written since the statement began
  bool AfterBIN = false;                    // the last token was the keyword BIN
  std::optional<std::uint8_t> WordKeyword;  // the keyword of the last word GetToken took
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
  IntDepth = 0;
  IntTarget = false;
  TargetPos = true;
  TokenLET = false;
}

// The brackets and separators of a run of symbols, for the integer expression's scope.
void TTokenizeRun::IntegerSymbols(std::u16string_view token) {
  for (const char16_t c : token) {
    if (!IntegerExpr) return;
    switch (c) {
      case u'(':
      case u'[':
      case u'{':
        ++IntDepth;
        break;
      case u')':
      case u']':
      case u'}':
        if (IntDepth == 0) IntegerExpr = false;
        --IntDepth;
        break;
      case u',':
      case u';':
      case u'\'':
        if (IntDepth == 0) IntegerExpr = false;
        break;
      default:
        break;
    }
  }
}

void TTokenizeRun::IntegerKeyword(std::uint8_t keyword) {
  if (keyword == tok::THEN || keyword == tok::ELSE) {
    // What follows is a statement of its own: an assignment may start it.
    IntegerExpr = false;
    IntDepth = 0;
    IntTarget = false;
    TargetPos = true;
    return;
  }
  if (keyword == tok::LET || keyword == tok::FOR) TargetPos = true;
  if (!IntegerExpr || KeepsIntegerExpr(keyword)) return;
  const bool separator = keyword == tok::TO || keyword == tok::STEP || keyword == tok::OR;
  if (!separator || IntDepth == 0) IntegerExpr = false;
}

// Whether the rest of the statement holds the keyword THEN: an IF without one opens a block.
bool TTokenizeRun::StatementHasThen() const {
  std::size_t i = 0;
  while (i < Text.size()) {
    const char16_t c = Text[i];
    if (c == u':') return false;
    if (c == u'"') {
      const std::size_t close = Text.find(u'"', i + 1);
      if (close == std::u16string_view::npos) return false;
      i = close + 1;
    } else if (IsAsciiLetter(c)) {
      std::size_t n = i + 1;
      while (n < Text.size() && IsWordChar(Text[n])) ++n;
      if (EqualsUpper(Text.substr(i, n - i), u"THEN")) return true;
      i = n;
    } else if (IsDigit(c)) {
      while (i < Text.size() && (IsDigit(Text[i]) || Text[i] == u'.')) ++i;
    } else {
      ++i;
    }
  }
  return false;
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
  } else if (IsControlCode(c)) {
    n = std::min(Text.size(), 1 + ControlParameters(c));  // the control and its parameters
  } else if (StartsNumber(Text)) {
    while (n < Text.size() && (IsDigit(Text[n]) || Text[n] == u'.')) ++n;
    n = ExponentEnd(Text, n);
  } else if (c == u':' || c == u'=') {
    // a token of its own
  } else if (IsAsciiLetter(c)) {
    while (n < Text.size() && IsWordChar(Text[n])) ++n;
    WordKeyword = TryTokenize(Text.substr(0, n));
    if (!WordKeyword) {
      // A keyword that the listing runs into the digits after it ("RND9", as the machine lists
      // RND and 9) stands apart from them. Others need their space: "GOTO10" is a name.
      std::size_t letters = 1;
      while (letters < n && (IsAsciiLetter(Text[letters]) || Text[letters] == u'$')) ++letters;
      if (letters < n && IsDigit(Text[letters])) {
        const auto keyword = TryTokenize(Text.substr(0, letters));
        if (keyword && RunsIntoNext(*keyword)) {
          WordKeyword = keyword;
          n = letters;
        }
      }
    }
  } else if (c == u'<' || c == u'>') {
    // A comparison or shift operator: "<>", "<=", ">=", "<<", ">>", or the sign alone.
    if (Text.size() > 1 && TryTokenize(Text.substr(0, 2))) n = 2;
  } else {
    // A run of other characters, such as "),". It stops where a token of its own starts: a
    // ":" (the next statement starts with fresh flags), a "=" (an assignment may end an integer
    // expression), a "%" (which starts one), an operator (")<>" keeps its keyword) and a number
    // (").5" keeps its value).
    while (n < Text.size()) {
      const char16_t d = Text[n];
      if (d == u' ' || d == u'"' || d == u':' || d == u'=' || d == u'%' || d == u'<' || d == u'>' ||
          IsAsciiLetter(d) || StartsNumber(Text.substr(n))) {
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
  IntegerKeyword(keyword);
  AfterBIN = keyword == tok::BIN;
  DefFn = keyword == tok::DEFFN ? TDefFn::Name : TDefFn::None;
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
  if (!IsAsciiLetter(word.front())) return TryTokenize(word);  // "<>", "<=", ...
  if (WordKeyword) return WordKeyword;
  for (const auto& [keyword, spelledWord] : ChannelWords) {
    if (!EqualsUpper(word, spelledWord)) continue;
    std::size_t n = 0;
    while (n < Text.size() && IsBlank(Text[n])) ++n;
    if (n == Text.size() || Text[n] != u'#') return std::nullopt;
    Text.remove_prefix(n + 1);
    return keyword;
  }
  return std::nullopt;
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
  Text = numberAlone ? std::u16string_view{} : TrimKeepingControls(line.substr(space));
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
      continue;
    }
    const bool atTarget = std::exchange(TargetPos, false);
    if (c == u'"') {
      SaveString(token);
    } else if (IsControlCode(c)) {
      SaveChars(token);
      KeepFrom = Out.size();  // a parameter 0x20 is no space to take back
    } else if (c == u'%') {
      SaveChars(token);
      if (!IntegerExpr) {
        IntegerExpr = true;
        IntDepth = 0;
        IntTarget = atTarget;
      }
    } else if (c == u':') {
      SaveChars(token);
      NewStatement();
    } else if (c == u'=') {
      SaveChars(token);
      if (TokenLET) {
        TokenLET = false;
        SkipSpace = true;
      }
      // The assignment's "=" after an integer target starts a floating-point value.
      if (IntegerExpr && IntTarget && IntDepth == 0) IntegerExpr = false;
      IntTarget = IntTarget && IntegerExpr;
    } else if (c == u'<' || c == u'>' || IsAsciiLetter(c)) {
      if (auto keyword = KeywordOf(token)) {
        if (*keyword == tok::IF && !StatementHasThen()) keyword = tok::BLOCK_IF;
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
    } else if (StartsNumber(token)) {  // tested after the words, which are far more common
      if (!SaveNumber(token, afterBIN)) throw EFailure(msg::InvalidNumberInLine(LineNo, token));
    } else {
      SaveChars(token);
      IntegerSymbols(token);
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
    const std::u16string_view trimmed = TrimKeepingControls(line);
    if (trimmed.empty() || trimmed.front() != kDirectiveMark) TokenizeLine(trimmed);
  }
  return std::move(Out);
}

}  // namespace

std::uint16_t PrepareListing(TListing& lines, TTokenizer tokenizer) {
  const std::uint16_t autoStart = PrepareDirectives(lines);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::u16string& s = lines[i];
    TrimInPlace(s);
    if (!s.empty() && s.front() == kDirectiveMark) continue;
    const std::size_t space = s.find(u' ');
    if (space != std::u16string::npos) {
      if (const auto number = TryStrToWord(std::u16string_view(s).substr(0, space))) {
        TNumberDigits buffer;
        const std::u16string_view digits = FourDigits(*number, buffer);
        // Most lines carry their number in this form already.
        if (std::u16string_view(s).substr(0, space) != digits) s.replace(0, space, digits);
      }
    }
    if (tokenizer == TTokenizer::Internal) {
      PackTokens(s);
    } else {
      UnpackTokens(s);
    }
    if (kept != i) lines[kept] = std::move(s);
    ++kept;
  }
  lines.resize(kept);
  NaturalSort(lines);
  return autoStart;
}

TImage TokenizeInternal(const TListing& prepared) {
  return TTokenizeRun().Run(prepared);
}

TEncodedProgram EncodeProgram(TListing lines, TTokenizer tokenizer,
                              const TExternalTokenizer& external) {
  const std::uint16_t autoStart = PrepareListing(lines, tokenizer);
  if (tokenizer == TTokenizer::Internal) return {TokenizeInternal(lines), autoStart};
  if (!external) throw std::invalid_argument("ENCODE: the external tokenizer is not connected");
  return {external(lines), autoStart};
}

TImage ENCODE(TListing lines, TTokenizer tokenizer, const TExternalTokenizer& external) {
  return EncodeProgram(std::move(lines), tokenizer, external).Image;
}

}  // namespace quorrin
