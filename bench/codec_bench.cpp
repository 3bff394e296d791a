// DECODE and ENCODE of a generated program of 9999 lines, in bytes of image per second.

#include <benchmark/benchmark.h>

#include <string>

#include "core/decode.h"
#include "core/encode.h"
#include "core/text.h"

namespace quorrin {
namespace {

// Statements of the kinds real programs hold: keywords, variables, strings, numbers with their
// hidden values, integer expressions, comments.
constexpr const char* kStatements[] = {
    "PRINT AT 10,5;\"SCORE: \";score;\"   \"",
    "LET x=x+dx:LET y=y+dy",
    "IF x<0 OR x>255 THEN LET dx=-dx",
    "FOR i=1 TO 100 STEP 2:NEXT i",
    "GOSUB 1000:GOTO 20",
    "POKE 23692,255:RANDOMIZE USR 32768",
    "REM main loop starts here",
    "LET a$=CHR$ (65+INT (RND*26))",
    "BEEP 0.05,12:PAUSE 1",
    "LET %a=%a+1:IF %a>10 THEN %a=0",
    "SPRITE 1,x,y,0,1",
    "DIM b(20,2):RESTORE 9000:READ n",
    "PLOT 128,88:DRAW 50,-20",
    "INK 6:PAPER 1:BORDER 0:CLS",
};

TListing GeneratedListing() {
  TListing lines = {u"#program BENCH"};
  constexpr std::size_t kCount = std::size(kStatements);
  for (int n = 1; n <= 9999; ++n) {
    std::string line = std::to_string(n);
    // A one-digit number gets three spaces in front and a four-digit number gets none. The min
    // keeps the count from wrapping below zero for any number longer than four digits.
    line.insert(0, 4 - std::min<std::size_t>(4, line.size()), ' ');
    line += ' ';
    line += kStatements[static_cast<std::size_t>(n) % kCount];
    lines.push_back(Ascii(line));
  }
  return lines;
}

void BM_DECODE(benchmark::State& state) {
  // The image is built once, outside the timed loop, so each iteration measures DECODE alone.
  const TImage image = ENCODE(GeneratedListing());
  for (auto _ : state) {
    TListing listing = DECODE(image, u"BENCH");
    benchmark::DoNotOptimize(listing.data());
  }
  // Throughput is counted in image bytes for both benchmarks, so the two figures can be compared.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(image.size()));
  state.counters["image_bytes"] = static_cast<double>(image.size());
}
BENCHMARK(BM_DECODE)->Unit(benchmark::kMicrosecond);

void BM_ENCODE(benchmark::State& state) {
  const TListing listing = GeneratedListing();
  std::size_t imageSize = 0;
  for (auto _ : state) {
    TImage image = ENCODE(listing);
    // The size is kept from the last iteration because the image goes out of scope inside the
    // loop. It stays 0 if the loop never runs.
    imageSize = image.size();
    benchmark::DoNotOptimize(image.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(imageSize));
  state.counters["image_bytes"] = static_cast<double>(imageSize);
}
BENCHMARK(BM_ENCODE)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quorrin
