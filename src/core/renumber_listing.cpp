#include "core/renumber_listing.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/errors.h"
#include "core/listing_directives.h"
#include "core/messages.h"
#include "core/natural_order.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr char16_t kBlank = u' ';
constexpr std::u16string_view kDirectivePrefix = u"REM LINE ";
constexpr std::u16string_view kReferenceKeywords[] = {u"GOTO", u"GOSUB", u"LINE", u"RESTORE"};

// Which of the reference keywords occur in the text at all, as bits in the order of
// kReferenceKeywords. One sweep instead of a search per keyword: most lines hold none.
unsigned KeywordsIn(std::u16string_view text) {
  unsigned found = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::u16string_view rest = text.substr(i);
    switch (text[i]) {
      case u'G':
        if (StartsWith(rest, kReferenceKeywords[0])) found |= 1u;
        if (StartsWith(rest, kReferenceKeywords[1])) found |= 2u;
        break;
      case u'L':
        if (StartsWith(rest, kReferenceKeywords[2])) found |= 4u;
        break;
      case u'R':
        if (StartsWith(rest, kReferenceKeywords[3])) found |= 8u;
        break;
      default:
        break;
    }
  }
  return found;
}

std::u16string_view TrimLeftBlanks(std::u16string_view text) {
  const std::size_t start = text.find_first_not_of(kBlank);
  return start == std::u16string_view::npos ? std::u16string_view() : text.substr(start);
}

// Whether the text carries an expression on: it starts with an arithmetic, bitwise or
// comparison operator, as a character or as a word.
bool StartsWithOperator(std::u16string_view text) {
  if (text.empty()) return false;
  if (std::u16string_view(u"+-*/^&|=<>").find(text.front()) != std::u16string_view::npos) {
    return true;
  }
  for (const std::u16string_view op : {u"MOD", u"OR", u"AND"}) {
    if (StartsWith(text, op) && (text.size() == op.size() || text[op.size()] == kBlank)) {
      return true;
    }
  }
  return false;
}

bool IsOrdinaryLine(std::u16string_view trimmed) {
  return !trimmed.empty() && trimmed.front() != kDirectiveMark;
}

bool IsDirectiveLine(std::u16string_view line) {
  const std::u16string_view trimmed = TrimView(line);
  return !trimmed.empty() && trimmed.front() == kDirectiveMark;
}

bool AllBlanks(std::u16string_view word) {
  return word.find_first_not_of(kBlank) == std::u16string_view::npos;
}

// Appends the decimal digits of n.
void AppendNumber(std::u16string& text, unsigned n) {
  char16_t digits[8];
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char16_t>(u'0' + n % 10);
    n /= 10;
  } while (n != 0);
  while (count > 0) text.push_back(digits[--count]);
}

// Removes the next word from the front of `text`: a run of blanks, a string literal with its
// quotes (to the end when it is not closed), a single ":", or a run of anything else up to the
// next blank, quote or colon.
std::u16string_view GetToken(std::u16string_view& text) {
  if (text.empty()) return {};
  std::size_t end;
  switch (text.front()) {
    case u' ':
      end = text.find_first_not_of(kBlank);
      break;
    case u'"': {
      const std::size_t close = text.find(u'"', 1);
      end = close == std::u16string_view::npos ? close : close + 1;
      break;
    }
    case u':':
      end = 1;
      break;
    default:
      end = 1;
      while (end < text.size() && text[end] != u' ' && text[end] != u'"' && text[end] != u':') {
        ++end;
      }
      break;
  }
  if (end == std::u16string_view::npos) end = text.size();
  const std::u16string_view word = text.substr(0, end);
  text.remove_prefix(end);
  return word;
}

// One run over one listing.
class TListingRenumberer {
 public:
  explicit TListingRenumberer(const TRenumberOptions& options)
      : useIntExpr_(options.UseIntExpr), numbering_(options.DefaultStep, /*checkOverflow=*/false) {}

  TListingRenumbering Run(TListing& lines);

 private:
  void NumberLines(const TListing& lines);
  TListing RewriteLines(const TListing& lines);
  void Renumber(std::u16string& line, std::u16string_view keyword);
  std::optional<std::uint16_t> Target(std::u16string_view keyword, std::u16string_view word,
                                      std::u16string_view rest);
  void NoteComputedReference();
  std::u16string AutoStartLine(const std::u16string& line) const;

  bool useIntExpr_;
  TListingDirectives directives_;
  // Per input line: an #autoline line, or a blank line of an #autoline source. Empty otherwise.
  std::vector<bool> dropped_;
  TNumbering numbering_;
  std::optional<TTargetResolver> resolver_;
  std::vector<std::uint16_t> oldNumbers_;  // per input line; 0 for a line carried as it is
  std::size_t headerLines_ = 0;  // the "#" lines that open the output, kept on top as they are
  bool inOrder_ = true;          // the output after those is numbered lines in ascending order
  std::uint16_t newNo_ = 0;      // of the line being rewritten
  std::vector<std::uint16_t> computed_;  // new numbers of lines with a computed reference
};

void TListingRenumberer::NumberLines(const TListing& lines) {
  unsigned ordinal = 0;
  oldNumbers_.assign(lines.size(), 0);
  for (const std::u16string& line : lines) {
    ++ordinal;
    const std::u16string_view text = TrimKeepingControls(line);
    if (!IsOrdinaryLine(text)) continue;
    // A line that holds only its number is an empty line, as the machine lists one.
    const std::size_t blank = text.find(kBlank);
    if (blank == std::u16string_view::npos && !IsDigit(text.front())) {
      throw EFailure(msg::NoLineNumberInSource(ordinal));
    }
    const std::u16string_view numberWord = text.substr(0, blank);
    const std::uint16_t oldNo = IntegerValue(numberWord);
    if (oldNo == 0 || oldNo > kMaxLineNumber) {
      throw EFailure(msg::InvalidLineNumberInSource(numberWord, ordinal));
    }
    const std::u16string_view statement = TrimKeepingControls(text.substr(numberWord.size()));
    const std::u16string_view directiveText = StartsWith(statement, kDirectivePrefix)
                                                  ? statement.substr(kDirectivePrefix.size())
                                                  : std::u16string_view();
    if (IsDirectiveText(directiveText)) {
      const TDirective directive = TDirective::Split(directiveText);
      numbering_.NumberLine(oldNo, &directive);
    } else {
      numbering_.NumberLine(oldNo);
    }
    oldNumbers_[ordinal - 1] = oldNo;
  }
}

TListing TListingRenumberer::RewriteLines(const TListing& lines) {
  resolver_.emplace(numbering_.Lines());
  TListing output;
  output.reserve(lines.size());
  std::uint16_t previous = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::u16string& line = lines[i];
    if (!dropped_.empty() && dropped_[i]) continue;
    // "#" lines hold the program's name, its autostart line and notes, not statements: they stay
    // as they are, but for the number of the autostart line. Those above the first program line
    // stay on top.
    if (oldNumbers_[i] == 0) {
      const bool isHeader = output.size() == headerLines_ && IsDirectiveLine(line);
      if (isHeader) {
        ++headerLines_;
      } else if (!output.empty()) {
        inOrder_ = false;
      }
      output.push_back(i == directives_.AutoStartIndex ? AutoStartLine(line) : line);
      continue;
    }
    const std::u16string_view text = TrimKeepingControls(line);
    const std::u16string_view numberWord = text.substr(0, text.find(kBlank));
    const std::uint16_t newNo = numbering_.Lines().Find(oldNumbers_[i]);
    if (newNo == 0) throw EFailure(msg::NewLineNoNotFound(numberWord));
    if (newNo <= previous) inOrder_ = false;
    previous = newNo;
    newNo_ = newNo;

    const std::u16string_view statement = TrimKeepingControls(text.substr(numberWord.size()));
    std::u16string renumbered;
    renumbered.reserve(kNumberFieldSize + statement.size());
    AppendNumberField(renumbered, newNo);
    renumbered.append(statement);
    // Each keyword in turn, each time on the result of the one before.
    const unsigned present = KeywordsIn(statement);
    for (unsigned k = 0; k < std::size(kReferenceKeywords); ++k) {
      if (present & (1u << k)) Renumber(renumbered, kReferenceKeywords[k]);
    }
    output.push_back(std::move(renumbered));
  }
  return output;
}

// Rewrites the references after one keyword. Only whole words in the keyword's exact spelling
// count, never inside a string literal or after REM.
void TListingRenumberer::Renumber(std::u16string& line, std::u16string_view keyword) {
  const std::size_t head = std::min(kNumberFieldSize, line.size());
  std::u16string result(line, 0, head);
  std::u16string_view text = std::u16string_view(line).substr(head);
  do {
    std::u16string_view word = GetToken(text);
    result.append(word);
    if (word == u"REM") {
      result.append(text);
      break;
    }
    if (word != keyword) continue;

    word = GetToken(text);
    while (!word.empty() && AllBlanks(word)) {
      result.append(word);
      word = GetToken(text);
    }
    const std::size_t percents = word.find_first_not_of(u'%');
    const bool isStringVariable = word.size() >= 2 && IsAsciiLetter(word[0]) && word[1] == u'$';
    if (percents == std::u16string_view::npos ||  // no operand, or "%" alone
        (keyword == u"LINE" && isStringVariable) || (keyword == u"GOTO" && word.front() == u'#') ||
        (keyword == u"RESTORE" && word == u":")) {
      result.append(word);
      continue;
    }

    const std::optional<std::uint16_t> target = Target(keyword, word, text);
    if (!target) {
      result.append(word);
      continue;
    }
    while (!result.empty() && IsBlank(result.back())) result.pop_back();
    result.push_back(kBlank);
    if (useIntExpr_) result.push_back(u'%');
    AppendNumber(result, resolver_->Resolve(*target));
  } while (!text.empty());
  line = std::move(result);
}

// The line an operand names, or nothing when it is to stay as it is: a number above 9999 or
// LINE 0, which keep their meaning unchanged, or an expression, which is reported. `rest` is
// the text after the operand. Throws for a target the machine would refuse.
std::optional<std::uint16_t> TListingRenumberer::Target(std::u16string_view keyword,
                                                        std::u16string_view word,
                                                        std::u16string_view rest) {
  const std::u16string_view number = word.front() == u'%' ? word.substr(1) : word;
  const std::u16string_view after = TrimLeftBlanks(rest);
  if (const std::optional<std::int64_t> value = IntegerLiteral(number)) {
    if (StartsWithOperator(after)) {  // GO TO 100 + n
      NoteComputedReference();
      return std::nullopt;
    }
    if (*value > kMaxLineNumber) return std::nullopt;  // past every line, whatever the numbering
    if (*value == 0 && keyword == u"LINE") return std::nullopt;  // SAVE ... LINE 0: first line
    if (*value < 1) throw EFailure(msg::IllegalTarget(keyword, word));
    return static_cast<std::uint16_t>(*value);
  }
  // A number that runs on into an expression (GO SUB 5000+100*page), or an operand that is no
  // number at all (a variable, a function, a bracket): the target is computed.
  const std::size_t digits = number.find_first_not_of(u"0123456789");
  if (digits == 0 ||
      (digits != std::u16string_view::npos && StartsWithOperator(number.substr(digits)))) {
    NoteComputedReference();
    return std::nullopt;
  }
  throw EFailure(msg::IllegalTarget(keyword, word));  // 1.5, 100x
}

// "#autostart N" names the new number of its line, found as a GOTO target is; 0, the first line,
// keeps its meaning under any numbers. The bare form names the line after it, which the sort may
// take elsewhere: it comes out with that line's new number.
std::u16string TListingRenumberer::AutoStartLine(const std::u16string& line) const {
  if (const std::optional<std::uint16_t> autoStart = directives_.AutoStart) {
    if (*autoStart == 0) return line;
    return *AutoStartDirective(resolver_->Resolve(*autoStart));
  }
  if (!directives_.FollowingIndex) return line;
  const std::uint16_t newNo = numbering_.Lines().Find(oldNumbers_[*directives_.FollowingIndex]);
  const auto directive = AutoStartDirective(newNo);
  return directive ? *directive : line;
}

void TListingRenumberer::NoteComputedReference() {
  if (computed_.empty() || computed_.back() != newNo_) computed_.push_back(newNo_);
}

TListingRenumbering TListingRenumberer::Run(TListing& lines) {
  if (lines.empty()) throw EFailure(msg::ListIndexOutOfBounds(0));
  // A listing is renumbered as the numbered program it stands for: the lines of an #autoline
  // source get their numbers first, and its #autoline lines and blank lines, their work done,
  // are left out of the result. (When #autoline numbered no line, they stay, so that the result
  // still holds what the listing did.)
  directives_ = ReadDirectives(lines);
  TListing numbered;
  const TListing* source = &lines;
  if (directives_.ChangesLines()) {
    numbered = lines;
    ApplyDirectives(numbered, directives_);
    source = &numbered;
  }
  if (!directives_.Numbered.empty()) {
    dropped_.assign(lines.size(), false);
    for (std::size_t i = 0; i < lines.size(); ++i) dropped_[i] = TrimView(lines[i]).empty();
    for (const std::size_t i : directives_.AutoLineIndexes) dropped_[i] = true;
  }
  NumberLines(*source);
  TListing output = RewriteLines(*source);

  // Numbered lines already in ascending order of new number are in natural order: each key
  // starts with the line's number.
  if (!inOrder_) {
    TListing body(std::make_move_iterator(output.begin() + headerLines_),
                  std::make_move_iterator(output.end()));
    output.resize(headerLines_);
    NaturalSort(body);
    output.insert(output.end(), std::make_move_iterator(body.begin()),
                  std::make_move_iterator(body.end()));
  }

  lines = std::move(output);
  std::sort(computed_.begin(), computed_.end());
  computed_.erase(std::unique(computed_.begin(), computed_.end()), computed_.end());
  return {numbering_.Blocks(), std::move(computed_)};
}

}  // namespace

TListingRenumbering Renumber(TListing& lines, const TRenumberOptions& options) {
  return TListingRenumberer(options).Run(lines);
}

}  // namespace quorrin
