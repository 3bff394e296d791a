// The search for the lines the tokenizer service cannot take: which texts are sent, in which
// order, and what is put together; and where the caret goes for a failed line.

#include "net/tokenizer_search.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <set>

#include "core/text.h"

namespace quorrin::net {
namespace {

using ::testing::ElementsAre;

// "0001 PRINT 1" ... with four-digit numbers, as the preparation writes them.
TListing Prepared(std::size_t count) {
  TListing lines;
  for (std::size_t i = 1; i <= count; ++i) {
    std::u16string number = IntToU16(static_cast<long long>(i));
    number.insert(0, 4 - number.size(), u'0');
    lines.push_back(number + u" PRINT " + IntToU16(static_cast<long long>(i)));
  }
  return lines;
}

// A service that fails on every text holding one of the bad lines, and otherwise answers one
// byte per line, the line's index, so that the assembled image shows the order.
struct TFakeService {
  TListing Lines;
  std::set<std::size_t> Bad;  // 0-based
  std::vector<std::u16string> Sent;

  TImage operator()(std::u16string_view text) {
    Sent.emplace_back(text);
    TImage image;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
      if (text.find(Lines[i]) == std::u16string_view::npos) continue;
      if (Bad.count(i)) return {};
      image.push_back(static_cast<std::uint8_t>(i));
    }
    return image;
  }
};

TImage Indexes(std::initializer_list<std::pair<int, int>> ranges) {
  TImage image;
  for (const auto& [from, to] : ranges) {
    for (int i = from; i <= to; ++i) image.push_back(static_cast<std::uint8_t>(i));
  }
  return image;
}

TEST(TokenizerSearch, FailedBlockIsSentLineByLine) {
  TFakeService service{Prepared(25), {16}, {}};  // the 17th line
  const TSearchResult result =
      LocateOffendingLines(service.Lines, [&](std::u16string_view t) { return service(t); });

  ASSERT_EQ(service.Sent.size(), 3u + 10u);
  EXPECT_EQ(service.Sent[0], BlockText(service.Lines, 0, 9));
  EXPECT_EQ(service.Sent[1], BlockText(service.Lines, 10, 19));
  for (std::size_t i = 0; i < 10; ++i) EXPECT_EQ(service.Sent[2 + i], service.Lines[10 + i]);
  EXPECT_EQ(service.Sent[12], BlockText(service.Lines, 20, 24));
  EXPECT_THAT(result.Failed, ElementsAre(u"0017 PRINT 17"));
  EXPECT_EQ(result.Image, Indexes({{0, 15}, {17, 24}}));
}

TEST(TokenizerSearch, CountsOfRequestsAndFailedLines) {
  const struct {
    std::size_t lines;
    std::set<std::size_t> bad;
    std::size_t requests;
    std::size_t failed;
  } cases[] = {
      {25, {}, 3, 0},
      {25, {22}, 3 + 5, 1},  // in the short last block: only its five
                             // lines alone
      {10, {0, 9}, 1 + 10, 2},
      {11, {10}, 2 + 1, 1},
      {0, {}, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.lines << " lines");
    TFakeService service{Prepared(c.lines), c.bad, {}};
    const TSearchResult result =
        LocateOffendingLines(service.Lines, [&](std::u16string_view t) { return service(t); });
    EXPECT_EQ(service.Sent.size(), c.requests);
    EXPECT_EQ(result.Failed.size(), c.failed);
  }
}

TEST(TokenizerSearch, ServiceThatNeverAnswersFailsEveryLine) {
  const TListing lines = Prepared(12);
  std::size_t requests = 0;
  const TSearchResult result = LocateOffendingLines(lines, [&](std::u16string_view) {
    ++requests;
    return TImage{};
  });
  EXPECT_EQ(requests, 2u + 12u);
  EXPECT_EQ(result.Failed, lines);
  EXPECT_TRUE(result.Image.empty());
}

// The search stops before a request once its bound in requests or in time is reached; what was
// found so far is kept, and the first line it did not check is named.
TEST(TokenizerSearch, BoundsEndTheSearch) {
  using namespace std::chrono_literals;
  const struct {
    const char* Name;
    std::size_t Lines;
    std::set<std::size_t> Bad;
    TSearchLimits Limits;
    std::size_t Requests;
    std::size_t Failed;
    std::optional<std::size_t> StoppedAt;
  } cases[] = {
      // Block 1 to 10 fails, its ten lines alone: the eleventh request would be block 11 to 20.
      {"requests, between blocks", 50, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {11, 1h}, 11, 10, 10},
      {"requests, inside a block", 50, {3}, {5, 1h}, 5, 1, 4},
      {"requests, all done just in time", 25, {}, {3, 1h}, 3, 0, std::nullopt},
      // The clock moves 1 s at every request: a 2.5 s bound allows three.
      {"time", 50, {}, {100, 2500ms}, 3, 0, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFakeService service{Prepared(c.Lines), c.Bad, {}};
    auto clock = std::chrono::steady_clock::time_point{};
    const TSearchResult result = LocateOffendingLines(
        service.Lines,
        [&](std::u16string_view t) {
          clock += 1s;
          return service(t);
        },
        c.Limits, [&clock] { return clock; });
    EXPECT_EQ(service.Sent.size(), c.Requests);
    EXPECT_EQ(result.Requests, c.Requests);
    EXPECT_EQ(result.Failed.size(), c.Failed);
    EXPECT_EQ(result.StoppedAt, c.StoppedAt);
  }
}

TEST(TokenizerSearch, CaretPlaceOfAFailedLine) {
  const TListing editor = {u"#program x", u"  10 PRINT 1", u"  17   GO TO 10",
                           u"0017 CLS",   u"1234 STOP",    u"  20"};
  const struct {
    std::u16string failed;
    std::optional<TCaretPlace> place;
  } cases[] = {
      {u"0017 GO TO 0010", TCaretPlace{2, 7}},  // the first line numbered 17, past its spaces
      {u"0010 PRINT 1", TCaretPlace{1, 5}},
      {u"1234 STOP", TCaretPlace{4, 5}},
      {u"0020", TCaretPlace{5, 4}},  // a line without statement text
      {u"0099 REM gone", std::nullopt},
      {u"0000 REM zero", std::nullopt},
      {u"x0 PRINT", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.failed));
    EXPECT_EQ(FindOffendingLine(editor, c.failed), c.place);
  }
}

}  // namespace
}  // namespace quorrin::net
