// Real programs by other people: listing a program, tokenizing that listing and listing the
// result gives the same listing, line for line, apart from the differences explained below.
// (machine_images_test.cpp compares the tokenized bytes with the machine's own.)

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>

#include "core/decode.h"
#include "core/encode.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/plus3dos.h"
#include "core/tape.h"
#include "core/text.h"
#include "support/corpus.h"

namespace quorrin {
namespace {

namespace fs = std::filesystem;
using testutil::CorpusFiles;

// Programs whose listing cannot come back exactly, and why.
enum class TKnown {
  // The listing holds lower-case letters where the tokenizer, which matches keywords in any
  // case, finds a keyword: the line re-lists with the keyword's upper-case spelling.
  Letters,
  // Two lines carry the same number; the tokenizer orders them by their text.
  Order,
  // A line 0, which the machine never lets a user type (poked in to stop editing); the
  // tokenizer refuses it. The other lines are checked.
  LineZero,
};
const std::map<std::string, std::vector<TKnown>> kKnown = {
    {"b2b_EZCode.tap #1", {TKnown::Letters}},       // 48K program: variables named on, tw ...
    {"tpj_Didaktik.tap #5", {TKnown::Letters}},     // a variable named in
    {"vsn_autoexec.bas", {TKnown::Letters}},        // "20 cls", stored as letters
    {"egr_tmsim_ad99534.tap #1", {TKnown::Order}},  // two lines 1530
    {"nx_CHRDESIG.TAP #1", {TKnown::LineZero}},
    {"nx_Dizzy_VII_-_Crystal_Kindom_Dizzy__2017__v1.0.5.tap #1", {TKnown::LineZero}},
    {"tpj_Didaktik.tap #1", {TKnown::LineZero}},
    {"tpj_Didaktik.tap #4", {TKnown::LineZero}},
    {"tpj_Didaktik.tap #6", {TKnown::LineZero}},
    {"tpj_Didaktik.tap #7", {TKnown::LineZero}},
    {"tpj_Zlatokop.tap #1", {TKnown::LineZero, TKnown::Letters}},  // and a variable named beep
};

bool Is(std::map<std::string, std::vector<TKnown>>::const_iterator known, TKnown kind) {
  return known != kKnown.end() && std::ranges::count(known->second, kind) > 0;
}

// The tokenizer's blank rules change blanks only: it trims each line's outer blanks and control
// characters, drops spaces next to keywords and after LET's "=", and DECODE trims control
// characters before a space (machine code kept in REM lines). Strings keep theirs.
std::u16string WithoutBlanks(std::u16string_view line, bool upper) {
  std::u16string out;
  bool inString = false;
  for (const char16_t c : TrimRight(line)) {
    if (c == u'"') inString = !inString;
    if (!inString && IsBlank(c)) continue;
    out.push_back(inString || !upper ? c : UpperAscii(c));
  }
  return out;
}

std::string Printable(std::u16string_view line) {
  std::u16string out;
  for (const char16_t c : line) {
    if (c < 32) {
      out += u"\\x" + Ascii(std::string(1, "0123456789ABCDEF"[c >> 4])) +
             Ascii(std::string(1, "0123456789ABCDEF"[c & 15]));
    } else {
      out.push_back(c);
    }
  }
  return Utf16ToUtf8(out);
}

struct TTally {
  int Programs = 0;
  int Lines = 0;
  int BlankOnly = 0;
  int Known = 0;
};

void ExpectRoundTrip(std::span<const std::uint8_t> image, const std::string& what, TTally& tally) {
  ++tally.Programs;
  const auto known = kKnown.find(what);
  TListing listing = DECODE(image, u"P");
  if (Is(known, TKnown::LineZero)) {
    EXPECT_THROW(ENCODE(listing), EFailure) << what;
    std::erase_if(listing, [](const std::u16string& line) { return StartsWith(line, u"   0 "); });
  }
  TImage tokenized;
  TListing again;
  try {
    tokenized = ENCODE(listing);
    again = DECODE(tokenized, u"P");
    // One pass settles everything: tokenizing the new listing gives the very same bytes, also
    // for machine code kept in a REM line (control codes keep their parameters).
    EXPECT_EQ(ENCODE(again), tokenized) << what;
  } catch (const EFailure& e) {
    ADD_FAILURE() << what << ": " << e.what();
    return;
  }
  ASSERT_EQ(listing.size(), again.size()) << what;

  if (Is(known, TKnown::Order)) {
    std::sort(listing.begin(), listing.end());
    std::sort(again.begin(), again.end());
  }
  const bool letters = Is(known, TKnown::Letters);
  for (std::size_t i = 0; i < listing.size(); ++i) {
    ++tally.Lines;
    if (listing[i] == again[i]) continue;
    if (WithoutBlanks(listing[i], false) == WithoutBlanks(again[i], false)) {
      ++tally.BlankOnly;
      continue;
    }
    if (letters && WithoutBlanks(listing[i], true) == WithoutBlanks(again[i], true)) {
      ++tally.Known;
      continue;
    }
    ADD_FAILURE() << what << ", line " << i << ":\n  listed:    " << Printable(listing[i])
                  << "\n  re-listed: " << Printable(again[i]);
  }
}

void Report(const char* kind, const TTally& tally) {
  std::cout << kind << ": " << tally.Programs << " programs, " << tally.Lines << " lines; "
            << tally.BlankOnly << " differ in blanks only, " << tally.Known
            << " in known letter case\n";
}

class RoundTripCorpus : public testing::Test {
 protected:
  void SetUp() override { QUORRIN_SKIP_WITHOUT_CORPUS(); }
};

TEST_F(RoundTripCorpus, BasFiles) {
  const auto files = CorpusFiles("bas", "BAS");
  EXPECT_FALSE(files.empty());
  TTally tally;
  for (const auto& path : files) {
    const auto bytes = ReadFileBytes(path.string());
    TImage image;
    try {
      image = ParseBAS(bytes).Image;
    } catch (const EFailure&) {
      // A header the reader refuses: the codec still gets the bytes behind it.
      if (bytes.size() > k3DOSHeaderSize)
        image.assign(bytes.begin() + k3DOSHeaderSize, bytes.end());
    }
    ExpectRoundTrip(image, path.filename().string(), tally);
  }
  Report("bas", tally);
}

TEST_F(RoundTripCorpus, TapePrograms) {
  const auto files = CorpusFiles("tap", "TAP");
  EXPECT_FALSE(files.empty());
  TTally tally;
  for (const auto& path : files) {
    const auto bytes = ReadFileBytes(path.string());
    const auto programs = ScanTape(bytes);
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const std::span<const std::uint8_t> image(bytes.data() + programs[i].OFS, programs[i].Length);
      ExpectRoundTrip(image, path.filename().string() + " #" + std::to_string(i + 1), tally);
    }
  }
  Report("tap", tally);
}

}  // namespace
}  // namespace quorrin
