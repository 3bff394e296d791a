// Checking a listing: every line ENCODE would refuse, in listing order, and no fault where ENCODE
// takes the listing.

#include "core/listing_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "core/encode.h"
#include "core/errors.h"
#include "core/messages.h"
#include "core/program_files.h"
#include "core/text.h"
#include "support/corpus.h"

namespace quorrin {
namespace {


std::vector<std::pair<std::size_t, std::string>> Faults(const TListing& lines) {
  std::vector<std::pair<std::size_t, std::string>> faults;
  for (const auto& fault : CheckListing(lines)) faults.emplace_back(fault.Line, fault.Message);
  return faults;
}

// The check agrees with ENCODE: no fault when it takes the listing, and its message among the
// faults when it does not.
void ExpectAgreesWithEncode(const TListing& lines, const std::string& name) {
  SCOPED_TRACE(name);
  const auto faults = CheckListing(lines);
  try {
    ENCODE(lines);
    EXPECT_TRUE(faults.empty()) << faults.front().Line << ": " << faults.front().Message;
  } catch (const EFailure& e) {
    EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                            [&](const TListingFault& f) { return f.Message == e.what(); }))
        << "ENCODE: " << e.what();
  }
}

TEST(ListingCheck, GoesOnPastEveryKindOfRefusedLine) {
  const TListing lines = {
      u"#autostart x",    // 1: not a line number
      u"#autostart 10",   //    the first good one
      u"#autoline 10,0",  // 3: no step; the lines below are numbered on from the line before
      u"PRINT 1",         //    10
      u"PRINT 1.2.3",     // 5: 20, a number the tokenizer cannot read
      u"#autoline 5",     //
      u"CLS",             // 7: 5 is not after 20
      u"#autoline",       //
      u"  30 PRINT 3",    //
      u"oops",            // 10: no number
      u"  70000 CLS",     // 11: above 9999
      u"  40 GO TO 30",   //
  };
  const std::vector<std::pair<std::size_t, std::string>> expected = {
      {1, msg::InvalidAutoStart(u"x", 1)},         {3, msg::InvalidAutoLine(u"10,0", 3)},
      {5, msg::InvalidNumberInLine(20, u"1.2.3")}, {7, msg::AutoLineNotAfter(7, 5, 20)},
      {10, msg::NoLineNumberInSource(10)},         {11, msg::InvalidLineNumberEncountered(70000)},
  };
  EXPECT_EQ(Faults(lines), expected);
  ExpectAgreesWithEncode(lines, "all kinds");

  // Each refused line alone, and a listing with none.
  const std::vector<TListing> listings = {
      {u"  10 PRINT 1", u"#autostart 1", u"#autostart 2"},
      {u"#autoline 9990,5", u"PRINT 1", u"PRINT 2", u"PRINT 3", u"PRINT 4"},  // 9990 ... 10005
      {u"  10 PRINT 1", u"  20 PRINT 1e999"},
      {u"  10 PRINT 1", u"20x PRINT 2"},
      // The program as a whole decides, also beside a refused line (found by the fuzz target).
      {u"  10 PRINT BIN", u"  20 11111111111111111"},
      {u"  10 PRINT BIN", u"  20 11111111111111111", u"  70000 CLS"},
      {u"#program fine", u"  10 PRINT 1", u"", u"# a note", u"20PRINT 2"},
  };
  for (std::size_t i = 0; i < listings.size(); ++i) {
    ExpectAgreesWithEncode(listings[i], "listing " + std::to_string(i));
  }
  EXPECT_EQ(Faults(listings[1]),
            (std::vector<std::pair<std::size_t, std::string>>{
                {4, msg::AutoLineAbove9999(4, 10000)}, {5, msg::AutoLineAbove9999(5, 10005)}}));
  EXPECT_TRUE(Faults(listings.back()).empty());
}

TEST(ListingCheck, AgreesWithEncodeOnEveryCorpusProgram) {
  if (!testutil::HaveCorpus()) GTEST_SKIP() << "no corpus at " << QUORRIN_CORPUS_DIR;
  int checked = 0;
  for (const auto& [folder, ext] : {std::pair{"txt", "TXT"}, std::pair{"bas", "BAS"}}) {
    for (const auto& file : testutil::CorpusFiles(folder, ext)) {
      const std::string path = file.string();
      TListing lines;
      try {
        lines = LoadProgram(path, {}).Lines;
      } catch (const EFailure&) {
        continue;  // a damaged file has no listing to check
      }
      ExpectAgreesWithEncode(lines, path);
      ++checked;
    }
  }
  EXPECT_GT(checked, 50);
}

}  // namespace
}  // namespace quorrin
