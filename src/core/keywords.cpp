#include "core/keywords.h"

#include <algorithm>

#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::size_t kTokenCount = 0x100 - kFirstToken;  // 127

// Spellings as the listing shows them, spaces included: most keywords carry a trailing space,
// the operators written as words a leading one too, and a few (ENDPROC, ENDIF, RND, INKEY$, PI,
// STOP, the symbol operators) none at all.
constexpr std::u16string_view kSpellings[kTokenCount] = {
    u"TIME ",    u"PRIVATE ",   u"IF ",      u"ENDIF",    u"EXIT ",   u"REF ",      u"PEEK$ ",
    u"REG ",     u"DPOKE ",     u"DPEEK ",   u" MOD ",    u"<<",      u">>",        u"UNTIL ",
    u"ERROR ",   u"ON ",        u"DEFPROC ", u"ENDPROC",  u"PROC ",   u"LOCAL ",    u"DRIVER ",
    u"WHILE ",   u"REPEAT ",    u"ELSE ",    u"REMOUNT ", u"BANK ",   u"TILE ",     u"LAYER ",
    u"PALETTE ", u"SPRITE ",    u"PWD ",     u"CD ",      u"MKDIR ",  u"RMDIR ",    u"SPECTRUM ",
    u"PLAY ",    u"RND",        u"INKEY$",   u"PI",       u"FN ",     u"POINT ",    u"SCREEN$ ",
    u"ATTR ",    u"AT ",        u"TAB ",     u"VAL$ ",    u"CODE ",   u"VAL ",      u"LEN ",
    u"SIN ",     u"COS ",       u"TAN ",     u"ASN ",     u"ACS ",    u"ATN ",      u"LN ",
    u"EXP ",     u"INT ",       u"SQR ",     u"SGN ",     u"ABS ",    u"PEEK ",     u"IN ",
    u"USR ",     u"STR$ ",      u"CHR$ ",    u"NOT ",     u"BIN ",    u" OR ",      u" AND ",
    u"<=",       u">=",         u"<>",       u"LINE ",    u" THEN ",  u" TO ",      u" STEP ",
    u"DEFFN ",   u"CAT ",       u"FORMAT ",  u"MOVE ",    u"ERASE ",  u"OPEN # ",   u"CLOSE # ",
    u"MERGE ",   u"VERIFY ",    u"BEEP ",    u"CIRCLE ",  u"INK ",    u"PAPER ",    u"FLASH ",
    u"BRIGHT ",  u"INVERSE ",   u"OVER ",    u"OUT ",     u"LPRINT ", u"LLIST ",    u"STOP",
    u"READ ",    u"DATA ",      u"RESTORE ", u"NEW ",     u"BORDER ", u"CONTINUE ", u"DIM ",
    u"REM ",     u"FOR ",       u"GOTO ",    u"GOSUB ",   u"INPUT ",  u"LOAD ",     u"LIST ",
    u"LET ",     u"PAUSE ",     u"NEXT ",    u"POKE ",    u"PRINT ",  u"PLOT ",     u"RUN ",
    u"SAVE ",    u"RANDOMIZE ", u"IF ",      u"CLS ",     u"DRAW ",   u"CLEAR ",    u"RETURN ",
    u"COPY ",
};

constexpr std::array<TTokenSwapPair, 5> kTokenSwap = {{
    {u"GO TO", u"GOTO"},
    {u"GO SUB", u"GOSUB"},
    {u"OPEN #", u"OPEN#"},
    {u"CLOSE #", u"CLOSE#"},
    {u"DEF FN", u"DEFFN"},
}};

// The longest trimmed spelling ("RANDOMIZE") has 9 characters; longer words are never keywords.
constexpr std::size_t kLongestKeyword = 9;
// Trimmed spellings start with an ASCII character.
constexpr std::size_t kAsciiCount = 128;

// The table's spellings hold no blank but the space.
constexpr std::u16string_view TrimSpaces(std::u16string_view s) {
  while (!s.empty() && s.front() == u' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == u' ') s.remove_suffix(1);
  return s;
}

// The tokenizer looks up every word it reads. Hashing each word cost more than the rest of the
// look-up: instead the token bytes are grouped by the first character and the length of their
// trimmed spellings, so that a word is compared with the few spellings (five at most) it could be.
// Group g = first * kGroupsPerChar + length holds Bytes[Start[g] .. Start[g + 1]), ascending
// (of two equal spellings the lower byte would win; the block IF is left out, the word IF stands
// for 0xFA).
constexpr std::size_t kGroupsPerChar = kLongestKeyword + 1;
constexpr std::size_t kGroups = kAsciiCount * kGroupsPerChar;

struct TWordIndex {
  std::array<std::u16string_view, kTokenCount> Trimmed{};
  std::array<std::uint8_t, kTokenCount> Bytes{};
  std::array<std::uint8_t, kGroups + 1> Start{};
};

constexpr std::size_t GroupOf(std::u16string_view trimmed) {
  return trimmed.front() * kGroupsPerChar + trimmed.size();
}

constexpr TWordIndex BuildWordIndex() {
  TWordIndex index;
  std::array<std::uint8_t, kGroups + 1> next{};
  for (std::size_t i = 0; i < kTokenCount; ++i) {
    index.Trimmed[i] = TrimSpaces(kSpellings[i]);
    if (kFirstToken + i != tok::BLOCK_IF) ++next[GroupOf(index.Trimmed[i]) + 1];
  }
  for (std::size_t g = 1; g <= kGroups; ++g) {
    next[g] = static_cast<std::uint8_t>(next[g] + next[g - 1]);
  }
  index.Start = next;
  for (std::size_t i = 0; i < kTokenCount; ++i) {
    if (kFirstToken + i == tok::BLOCK_IF) continue;
    index.Bytes[next[GroupOf(index.Trimmed[i])]++] = static_cast<std::uint8_t>(kFirstToken + i);
  }
  return index;
}

constexpr TWordIndex kWordIndex = BuildWordIndex();

constexpr bool NoSpellingLongerThan(std::size_t longest) {
  for (const auto trimmed : kWordIndex.Trimmed) {
    if (trimmed.size() > longest) return false;
  }
  return true;
}
static_assert(NoSpellingLongerThan(kLongestKeyword), "a longer keyword needs more groups");

// word == upper, ignoring the case of word's ASCII letters.
bool EqualsUpper(std::u16string_view word, std::u16string_view upper) {
  if (word.size() != upper.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (UpperAscii(word[i]) != upper[i]) return false;
  }
  return true;
}

// Characters after which a keyword without a leading space gets one, so that 'PRINT a' and
// AT do not run together into 'PRINT aAT'.
bool NeedsSpaceBeforeKeyword(char16_t c) {
  return c == u'"' || c == u'$' || IsDigit(c) || IsAsciiLetter(c);
}

constexpr bool SwapSpellingsStartWithInitials() {
  for (const auto& pair : kTokenSwap) {
    if (!IsSwapInitial(pair.Key.front()) || !IsSwapInitial(pair.Value.front())) return false;
  }
  return true;
}
static_assert(SwapSpellingsStartWithInitials());

// Whether one of the swap table's spellings (the `side` of each pair) stands right after a space
// or ":" anywhere in s, strings included. Only there can ReplaceToken replace one; nearly every
// line holds none and is then spared the five passes, which would leave it as it is. DECODE asks
// this of every line it lists: the scan looks for the rarer initial first, then at the character
// before it.
bool MayReplace(std::u16string_view s, std::u16string_view TTokenSwapPair::*side) {
  for (std::size_t i = 1; i < s.size(); ++i) {
    if (!IsSwapInitial(s[i]) || (s[i - 1] != u' ' && s[i - 1] != u':')) continue;
    const std::u16string_view rest = s.substr(i);
    for (const auto& pair : kTokenSwap) {
      if (rest.starts_with(pair.*side)) return true;
    }
  }
  return false;
}

// Tokens whose spelling may hold the start of a spaced swap spelling (see MayStartSwapSpelling),
// by byte - kFirstToken: a swap initial at the start of the spelling or after a blank, from which
// on the spelling agrees with a spaced spelling as far as both go.
constexpr std::array<bool, kTokenCount> kMayStartSwap = [] {
  std::array<bool, kTokenCount> starts{};
  for (std::size_t i = 0; i < kTokenCount; ++i) {
    const std::u16string_view spelling = kSpellings[i];
    for (std::size_t p = 0; p < spelling.size(); ++p) {
      if (!IsSwapInitial(spelling[p])) continue;
      if (p > 0 && spelling[p - 1] != u' ' && spelling[p - 1] != u':') continue;
      const std::u16string_view rest = spelling.substr(p);
      for (const auto& pair : kTokenSwap) {
        const std::size_t n = std::min(rest.size(), pair.Key.size());
        if (rest.substr(0, n) == pair.Key.substr(0, n)) starts[i] = true;
      }
    }
  }
  return starts;
}();
static_assert(kMayStartSwap[tok::OPEN - kFirstToken] && kMayStartSwap[tok::CLOSE - kFirstToken]);

// Keywords whose spelling ends in a letter or "$" (see RunsIntoNext), by byte - kFirstToken.
constexpr std::array<bool, kTokenCount> kRunsIntoNext = [] {
  std::array<bool, kTokenCount> runs{};
  for (std::size_t i = 0; i < kTokenCount; ++i) {
    const char16_t last = kSpellings[i].back();
    runs[i] = IsAsciiLetter(last) || last == u'$';
  }
  return runs;
}();

}  // namespace

std::optional<std::u16string_view> Tokens(std::uint8_t byte) {
  if (byte < kFirstToken) return std::nullopt;
  return kSpellings[byte - kFirstToken];
}

std::u16string_view TrimmedToken(std::uint8_t byte) {
  if (byte < kFirstToken) return {};
  return kWordIndex.Trimmed[byte - kFirstToken];
}

std::optional<std::uint8_t> TryTokenize(std::u16string_view word) {
  if (word.empty() || word.size() > kLongestKeyword) return std::nullopt;
  const char16_t first = UpperAscii(word.front());
  if (first >= kAsciiCount) return std::nullopt;
  const std::size_t group = first * kGroupsPerChar + word.size();
  for (std::size_t i = kWordIndex.Start[group]; i < kWordIndex.Start[group + 1]; ++i) {
    const std::uint8_t b = kWordIndex.Bytes[i];
    if (EqualsUpper(word, kWordIndex.Trimmed[b - kFirstToken])) return b;
  }
  return std::nullopt;
}

bool MayStartSwapSpelling(std::uint8_t byte) {
  return byte >= kFirstToken && kMayStartSwap[byte - kFirstToken];
}

bool RunsIntoNext(std::uint8_t byte) {
  return byte >= kFirstToken && kRunsIntoNext[byte - kFirstToken];
}

const std::array<TTokenSwapPair, 5>& TokenSwap() {
  return kTokenSwap;
}

std::uint8_t AddChar(std::u16string& s, std::uint8_t b) {
  const bool isToken = b >= kFirstToken;
  const char16_t single = b;
  std::u16string_view t = isToken ? kSpellings[b - kFirstToken] : std::u16string_view(&single, 1);

  const bool leadingSpace = !t.empty() && t.front() == u' ';
  if (leadingSpace && (s.empty() || s.back() == u' ' || s.back() == u':')) t.remove_prefix(1);

  const bool comparison = b == tok::LE || b == tok::GE || b == tok::NE;
  if (isToken && !leadingSpace && !s.empty() && !comparison && NeedsSpaceBeforeKeyword(s.back())) {
    s.push_back(u' ');
  }
  s.append(t);
  return isToken ? b : 0;
}

void ReplaceToken(std::u16string& s, std::u16string_view source, std::u16string_view target) {
  // Most lines hold no occurrence at all: leave them without copying.
  if (source.empty() || s.find(source) == std::u16string::npos) return;

  // Done and the pending piece W share one buffer: W is out[pendingStart..].
  std::u16string out;
  out.reserve(s.size() + 8);
  std::size_t pendingStart = 0;
  bool inString = false;
  const std::size_t matchLength = source.size() + 2;  // delimiter, source, space

  for (const char16_t c : s) {
    out.push_back(c);
    if (c == u'"') {
      inString = !inString;
      if (!inString) pendingStart = out.size();
      continue;
    }
    if (inString || c != u' ' || out.size() - pendingStart < matchLength) continue;
    const std::size_t sourceAt = out.size() - 1 - source.size();
    const char16_t before = out[sourceAt - 1];
    if ((before != u' ' && before != u':') ||
        std::u16string_view(out).substr(sourceAt, source.size()) != source) {
      continue;
    }
    out.resize(sourceAt);
    out.append(target);
    out.push_back(u' ');
    pendingStart = out.size();
  }
  s = std::move(out);
}

void PackToken(std::u16string& s, const TTokenSwapPair& pair) {
  ReplaceToken(s, pair.Key, pair.Value);
}

void UnpackToken(std::u16string& s, const TTokenSwapPair& pair) {
  ReplaceToken(s, pair.Value, pair.Key);
}

void PackTokens(std::u16string& s) {
  if (!MayReplace(s, &TTokenSwapPair::Key)) return;
  for (const auto& pair : kTokenSwap) PackToken(s, pair);
}

void UnpackTokens(std::u16string& s) {
  if (!MayReplace(s, &TTokenSwapPair::Value)) return;
  for (const auto& pair : kTokenSwap) UnpackToken(s, pair);
}

}  // namespace quorrin
