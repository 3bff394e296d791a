// Both renumbering engines on large generated programs, in bytes of program image per second
// (the listing engine is measured against the image its listing came from, so the two figures
// compare directly).

#include <benchmark/benchmark.h>

#include <string>

#include "core/decode.h"
#include "core/number_literal.h"
#include "core/renumber_image.h"
#include "core/renumber_listing.h"

namespace quorrin {
namespace {

constexpr std::uint8_t kPrint = 0xF5, kGoto = 0xEC, kGosub = 0xED, kRem = 0xEA, kLet = 0xF1;

void AddText(TImage& body, std::string_view text) {
  body.insert(body.end(), text.begin(), text.end());
}

void AddLiteral(TImage& body, unsigned value) {
  AddText(body, std::to_string(value));
  body.push_back(kNumberMarker);
  const TNumberBytes bytes = SmallIntegerForm(static_cast<std::uint16_t>(value));
  body.insert(body.end(), bytes.begin(), bytes.end());
}

void AddLine(TImage& image, std::uint16_t number, const TImage& body) {
  const auto length = static_cast<std::uint16_t>(body.size() + 1);
  image.push_back(static_cast<std::uint8_t>(number >> 8));
  image.push_back(static_cast<std::uint8_t>(number & 0xFF));
  image.push_back(static_cast<std::uint8_t>(length & 0xFF));
  image.push_back(static_cast<std::uint8_t>(length >> 8));
  image.insert(image.end(), body.begin(), body.end());
  image.push_back(kLineEnd);
}

// Lines 1 to 9999 of ordinary statements: assignments, strings, comments, and a reference to
// another line in every fourth line. The first line keeps the numbers within 1 to 9999.
TImage FullProgram() {
  TImage image;
  TImage directive{kRem};
  AddText(directive, "LINE 1,1");
  AddLine(image, 1, directive);
  for (unsigned n = 2; n <= 9999; ++n) {
    TImage body;
    switch (n % 4) {
      case 0:
        body.push_back(kGoto);
        AddLiteral(body, (n * 7) % 9999 + 1);
        break;
      case 1:
        body.push_back(kLet);
        AddText(body, "a=a+");
        AddLiteral(body, n);
        break;
      case 2:
        body.push_back(kPrint);
        AddText(body, "\"line\";a");
        break;
      default:
        body.push_back(kRem);
        AddText(body, " step");
        break;
    }
    AddLine(image, static_cast<std::uint16_t>(n), body);
  }
  return image;
}

// 1000 lines holding 5000 references beyond the last line, each of which resolves to 9999
// (renumbered with step 5, so the last line becomes 5005).
TImage FarReferences() {
  TImage image;
  for (unsigned n = 1; n <= 1000; ++n) {
    TImage body;
    for (unsigned i = 0; i < 5; ++i) {
      if (i) body.push_back(':');
      body.push_back(i % 2 ? kGosub : kGoto);
      AddLiteral(body, 9000 + i);
    }
    AddLine(image, static_cast<std::uint16_t>(n), body);
  }
  return image;
}

void ImageEngine(benchmark::State& state, const TImage& image) {
  for (auto _ : state) benchmark::DoNotOptimize(Renumber(image, {5, false}));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

void ListingEngine(benchmark::State& state, const TImage& image) {
  const TListing listing = DECODE(image, u"BENCH");
  for (auto _ : state) {
    TListing lines = listing;
    benchmark::DoNotOptimize(Renumber(lines, {5, false}));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * image.size()));
}

void BM_ImageEngine9999Lines(benchmark::State& state) {
  ImageEngine(state, FullProgram());
}
void BM_ListingEngine9999Lines(benchmark::State& state) {
  ListingEngine(state, FullProgram());
}
void BM_ImageEngineFarReferences(benchmark::State& state) {
  ImageEngine(state, FarReferences());
}
void BM_ListingEngineFarReferences(benchmark::State& state) {
  ListingEngine(state, FarReferences());
}

BENCHMARK(BM_ImageEngine9999Lines);
BENCHMARK(BM_ListingEngine9999Lines);
BENCHMARK(BM_ImageEngineFarReferences);
BENCHMARK(BM_ListingEngineFarReferences);

}  // namespace
}  // namespace quorrin
