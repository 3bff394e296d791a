#include "core/renumber_image.h"

#include <algorithm>
#include <string>

#include "core/byte_order.h"
#include "core/errors.h"
#include "core/keywords.h"
#include "core/messages.h"
#include "core/number_literal.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::uint8_t kBlank = 0x20;
constexpr std::uint8_t kColon = 0x3A;
constexpr std::uint8_t kPercent = 0x25;
constexpr std::uint8_t kDot = 0x2E;
constexpr std::uint8_t kDollar = 0x24;
constexpr std::uint8_t kHash = 0x23;
constexpr std::size_t kMaxLineLength = 0xFFFF;
constexpr std::size_t kDirectiveLead = 3;  // enough to tell "-$1" from a word

bool IsDigitByte(std::uint8_t b) {
  return b >= '0' && b <= '9';
}
bool IsLetterByte(std::uint8_t b) {
  return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
}
// A byte that carries an expression on after a number: an arithmetic, bitwise or comparison
// operator, as a character or as a keyword token.
bool IsOperator(std::uint8_t b) {
  if (b < kFirstToken)
    return std::u16string_view(u"+-*/^&|=<>").find(b) != std::u16string_view::npos;
  const std::u16string_view spelling = TrimmedToken(b);
  for (const std::u16string_view op : {u"MOD", u"<<", u">>", u"OR", u"AND", u"<=", u">=", u"<>"}) {
    if (spelling == op) return true;
  }
  return false;
}

// Where one renumbered line lies in the output buffer.
struct TSlot {
  std::size_t Offset = 0;
  std::size_t Length = 0;  // 0: no line has this new number
};

// One run. The cursor `pos_` moves through the image; every read stops at `limit_`, the end of
// the part of the current line being read, and reads as 0x0D there, so no routine can leave the
// line. Renumbered lines are built one after another in `out_`.
class TImageRenumberer {
 public:
  TImageRenumberer(std::span<const std::uint8_t> image, const TRenumberOptions& options,
                   std::size_t programEnd)
      : image_(image),
        programEnd_(programEnd),
        useIntExpr_(options.UseIntExpr),
        numbering_(options.DefaultStep, /*checkOverflow=*/true) {}

  TImageRenumbering Run(std::uint16_t autoStart);

 private:
  void NumberLines();
  void RewriteLines();
  void RewriteLine(std::uint16_t oldNo, std::uint16_t length);

  std::uint8_t PeekByte(std::size_t offset) const {
    return pos_ + offset < limit_ ? image_[pos_ + offset] : kLineEnd;
  }
  std::uint8_t GetByte() { return pos_ < limit_ ? image_[pos_++] : kLineEnd; }
  std::uint16_t GetBigEndianWord() {
    const std::uint16_t w = GetBE16(&image_[pos_]);
    pos_ += 2;
    return w;
  }
  std::uint16_t GetWord() {
    const std::uint16_t w = GetLE16(&image_[pos_]);
    pos_ += 2;
    return w;
  }
  std::uint8_t GetToken() {
    std::uint8_t b = GetByte();
    while (b == kBlank) b = GetByte();
    return b;
  }
  std::u16string GetTextWord(std::u16string_view extra);
  // Up to n bytes from the cursor, within the limit, as characters; the cursor does not move.
  std::u16string PeekText(std::size_t n) const {
    std::u16string text;
    for (std::size_t i = pos_; i < limit_ && text.size() < n; ++i) text.push_back(image_[i]);
    return text;
  }
  void SkipBlanks() {
    while (pos_ < limit_ && image_[pos_] == kBlank) ++pos_;
  }
  // Copies the bytes from the cursor up to `end` (clipped to the limit) unchanged.
  void CopyTo(std::size_t end) {
    end = std::min(end, limit_);
    if (end > pos_) out_.insert(out_.end(), image_.begin() + pos_, image_.begin() + end);
    pos_ = std::max(pos_, end);
  }

  void AddByte(std::uint8_t b) { out_.push_back(b); }
  std::size_t AddWord(std::uint16_t w) {
    const std::size_t at = out_.size();
    AppendLE16(out_, w);
    return at;
  }
  void SetWord(std::size_t at, std::uint16_t w) { PutLE16(&out_[at], w); }

  // What an operand after GOTO, GOSUB, LINE or RESTORE asks for.
  struct TOperand {
    enum TKind {
      Target,    // a line number of 1 to 9999 to rewrite
      Kept,      // keeps its meaning as it stands: a number above 9999, LINE 0, GO TO #stream
      Computed,  // an expression: left as it stands and reported
    } Kind;
    std::uint16_t Value;
  };
  TOperand GetNumber(std::uint8_t keyword);
  void MakeRenum(std::uint8_t keyword);
  void LineRenum();
  void RestoreRenum();
  void NoteComputedReference();

  std::span<const std::uint8_t> image_;
  std::size_t programEnd_;
  bool useIntExpr_;
  TNumbering numbering_;
  std::optional<TTargetResolver> resolver_;

  std::size_t pos_ = 0;
  std::size_t limit_ = 0;
  std::uint16_t oldNo_ = 0;  // the line being rewritten, for messages
  std::uint16_t newNo_ = 0;
  std::vector<std::uint8_t> out_;
  std::vector<TSlot> slots_ = std::vector<TSlot>(kMaxLineNumber + 1);
  std::vector<std::uint16_t> computed_;
};

std::u16string TImageRenumberer::GetTextWord(std::u16string_view extra) {
  std::uint8_t b = GetToken();
  if (const auto spelling = Tokens(b)) return std::u16string(*spelling);
  std::u16string word;
  while (IsDigitByte(b) || IsLetterByte(b) || extra.find(b) != std::u16string_view::npos) {
    word.push_back(UpperAscii(static_cast<char16_t>(b)));
    b = GetByte();
  }
  return word;
}

// First pass: the numbering, and the directives 'REM LINE n[,s]' it needs.
void TImageRenumberer::NumberLines() {
  unsigned ordinal = 0;
  pos_ = 0;
  while (pos_ < programEnd_) {
    if (programEnd_ - pos_ < kLineHeaderSize) {
      programEnd_ = pos_;  // a cut-off line header ends the program, as when listing it
      break;
    }
    ++ordinal;
    const std::uint16_t oldNo = GetBigEndianWord();
    if (oldNo == 0 || oldNo > kMaxLineNumber) {
      throw EFailure(msg::InvalidLineNumberInSource(IntToU16(oldNo), ordinal));
    }
    const std::uint16_t length = GetWord();
    if (length > programEnd_ - pos_) throw EFailure(msg::InvalidLineLength(oldNo));
    const std::size_t lineEnd = pos_ + length;
    limit_ = lineEnd;

    std::optional<TDirective> directive;
    // Whether the line is a directive is decided on the bytes as they stand: the directive's
    // text ends at the first byte that is no letter, digit or comma, so 'REM LINE $100' would
    // read as an empty text and pass for a comment.
    if (GetToken() == tok::REM && GetTextWord(u"") == u"LINE") {
      SkipBlanks();
      if (IsDirectiveText(PeekText(kDirectiveLead))) {
        directive = TDirective::Split(GetTextWord(u","));
      }
    }
    numbering_.NumberLine(oldNo, directive ? &*directive : nullptr);
    pos_ = lineEnd;
  }
}

// Second pass: each line rebuilt under its new number with its references rewritten.
void TImageRenumberer::RewriteLines() {
  resolver_.emplace(numbering_.Lines());
  std::uint16_t previous = 0;
  pos_ = 0;
  while (pos_ < programEnd_) {
    const std::uint16_t oldNo = GetBigEndianWord();
    const std::uint16_t length = GetWord();
    if (oldNo <= previous) throw EFailure(msg::ParseErrorOrder(oldNo, previous));
    previous = oldNo;
    if (length == 0 || image_[pos_ + length - 1] != kLineEnd) {
      throw EFailure(msg::NoCRAtEndOfLine(oldNo));
    }
    RewriteLine(oldNo, length);
  }
}

void TImageRenumberer::RewriteLine(std::uint16_t oldNo, std::uint16_t length) {
  oldNo_ = oldNo;
  newNo_ = numbering_.Lines().Find(oldNo);
  if (newNo_ == 0) throw EFailure(msg::NewLineNoNotFound(IntToU16(oldNo)));

  const std::size_t lineStart = out_.size();
  AppendBE16(out_, newNo_);
  const std::size_t lengthField = AddWord(0);

  // The line's extent is its length field: everything before its final 0x0D is body, 0x0D
  // bytes of machine code kept in a REM included.
  const std::size_t bodyStart = pos_;
  limit_ = pos_ + length - 1;
  while (pos_ < limit_) {
    const std::uint8_t b = GetByte();
    // A body that starts with "." gets a blank in front of it.
    if (b == kDot && pos_ - 1 == bodyStart) AddByte(kBlank);
    AddByte(b);
    switch (b) {
      case kNumberMarker:
        CopyTo(pos_ + kNumberValueBytes);
        break;
      case kQuote: {
        const auto close = std::find(image_.begin() + pos_, image_.begin() + limit_, kQuote);
        CopyTo(static_cast<std::size_t>(close - image_.begin()) + 1);
        break;
      }
      case tok::REM:
        CopyTo(limit_);
        break;
      case tok::GOTO:
      case tok::GOSUB:
        MakeRenum(b);
        break;
      case tok::LINE:
        LineRenum();
        break;
      case tok::RESTORE:
        RestoreRenum();
        break;
      default:
        break;
    }
  }
  AddByte(kLineEnd);
  pos_ = limit_ + 1;

  const std::size_t bodyLength = out_.size() - lineStart - kLineHeaderSize;
  if (bodyLength > kMaxLineLength) throw EFailure(msg::InvalidLineLength(oldNo));
  SetWord(lengthField, static_cast<std::uint16_t>(bodyLength));

  TSlot& slot = slots_[newNo_];
  if (slot.Length != 0) throw EFailure(msg::DuplicatesNotAllowed());
  slot = {lineStart, out_.size() - lineStart};
}

// Reads the operand after GOTO, GOSUB, LINE or RESTORE: "%" and digits, or digits and points
// followed by the hidden value bytes; the blanks around it are dropped. What comes back says what
// to do with it. For anything but a target to rewrite, the cursor is back where it was, so that
// the operand is copied byte for byte.
TImageRenumberer::TOperand TImageRenumberer::GetNumber(std::uint8_t keyword) {
  const std::size_t operandStart = pos_;
  const auto keep = [&](TOperand::TKind kind) {
    pos_ = operandStart;
    return TOperand{kind, 0};
  };
  SkipBlanks();
  const std::uint8_t first = PeekByte(0);
  // GO TO #stream: a position in a file, no line.
  if (keyword == tok::GOTO && first == kHash) return keep(TOperand::Kept);
  // A variable, a function or a bracket, also in an integer expression (GO TO %n): the target
  // is computed.
  const bool intExpr = first == kPercent;
  if (!(intExpr ? IsDigitByte(PeekByte(1)) : IsDigitByte(first))) return keep(TOperand::Computed);
  ++pos_;
  std::u16string numberText;
  std::u16string targetText(1, first);
  if (!intExpr) numberText.push_back(first);
  for (std::uint8_t b = PeekByte(0); IsDigitByte(b) || (!intExpr && b == kDot); b = PeekByte(0)) {
    numberText.push_back(b);
    targetText.push_back(b);
    ++pos_;
  }
  // The machine keeps blanks typed after a number in front of its marker ("80 " 0x0E ...):
  // the hidden value still belongs to this number and must go with it, or the line would keep
  // the old value behind the new digits.
  SkipBlanks();
  if (PeekByte(0) == kNumberMarker) {
    pos_ = std::min(pos_ + 1 + kNumberValueBytes, limit_);
    SkipBlanks();
  }
  // GO SUB 5000+100*page: the number is only the start of the target.
  if (IsOperator(PeekByte(0))) return keep(TOperand::Computed);

  const std::optional<std::int32_t> value = TryStrToInt(numberText);
  const bool digitsOnly = !numberText.empty() && numberText.find(kDot) == std::u16string::npos;
  // Past every line whatever the numbering, so it keeps its meaning as it stands.
  if ((!value && digitsOnly) || (value && *value > kMaxLineNumber)) {
    return keep(TOperand::Kept);
  }
  if (!value) throw EFailure(msg::NotValidInteger(numberText));
  // SAVE ... LINE 0 starts the program at its first line, whatever its number.
  if (*value == 0 && keyword == tok::LINE) return keep(TOperand::Kept);
  if (*value == 0) {
    throw EFailure(msg::IllegalTargetInLine(TrimmedToken(keyword), oldNo_, targetText));
  }
  return {TOperand::Target, static_cast<std::uint16_t>(*value)};
}

void TImageRenumberer::MakeRenum(std::uint8_t keyword) {
  const TOperand operand = GetNumber(keyword);
  if (operand.Kind == TOperand::Computed) NoteComputedReference();
  if (operand.Kind != TOperand::Target) return;
  const std::uint16_t newTarget = resolver_->Resolve(operand.Value);
  const std::string digits = std::to_string(newTarget);
  if (useIntExpr_) {
    AddByte(kPercent);
    out_.insert(out_.end(), digits.begin(), digits.end());
  } else {
    out_.insert(out_.end(), digits.begin(), digits.end());
    AddByte(kNumberMarker);
    const TNumberBytes value = SmallIntegerForm(newTarget);
    out_.insert(out_.end(), value.begin(), value.end());
  }
}

// After LINE: a letter followed by "$" is a string variable (INPUT LINE a$), not a line.
void TImageRenumberer::LineRenum() {
  const std::size_t start = pos_;
  SkipBlanks();
  const bool stringVariable = IsLetterByte(PeekByte(0)) && PeekByte(1) == kDollar;
  pos_ = start;
  if (!stringVariable) MakeRenum(tok::LINE);
}

// After RESTORE: the end of the line or of the statement means no line number.
void TImageRenumberer::RestoreRenum() {
  const std::size_t start = pos_;
  SkipBlanks();
  const std::uint8_t next = PeekByte(0);
  pos_ = start;
  if (next != kLineEnd && next != kColon) MakeRenum(tok::RESTORE);
}

void TImageRenumberer::NoteComputedReference() {
  if (computed_.empty() || computed_.back() != newNo_) computed_.push_back(newNo_);
}

TImageRenumbering TImageRenumberer::Run(std::uint16_t autoStart) {
  NumberLines();
  RewriteLines();

  TImageRenumbering result;
  std::size_t total = 0;
  for (const TSlot& slot : slots_) total += slot.Length;
  result.Image.reserve(total + (image_.size() - programEnd_));
  for (const TSlot& slot : slots_) {
    if (slot.Length == 0) continue;
    result.Image.insert(result.Image.end(), out_.begin() + slot.Offset,
                        out_.begin() + slot.Offset + slot.Length);
  }
  result.ProgramLength = result.Image.size();
  result.Image.insert(result.Image.end(), image_.begin() + programEnd_, image_.end());

  result.AutoStart =
      autoStart >= 1 && autoStart <= kMaxLineNumber ? resolver_->Resolve(autoStart) : autoStart;
  result.Blocks = numbering_.Blocks();
  std::sort(computed_.begin(), computed_.end());
  computed_.erase(std::unique(computed_.begin(), computed_.end()), computed_.end());
  result.ComputedReferenceLines = std::move(computed_);
  return result;
}

}  // namespace

TImageRenumbering Renumber(std::span<const std::uint8_t> image, const TRenumberOptions& options,
                           std::optional<std::size_t> programLength, std::uint16_t autoStart) {
  const std::size_t programEnd =
      programLength ? std::min(*programLength, image.size()) : ProgramEnd(image);
  return TImageRenumberer(image, options, programEnd).Run(autoStart);
}

}  // namespace quorrin
