// The tape scan over a generated 1 MB tape: BASIC programs between code and headerless blocks,
// as real tapes mix them.

#include <benchmark/benchmark.h>

#include "core/tape.h"

namespace quorrin {
namespace {

// The loop below stops only once the tape has reached this size, so the tape ends somewhat past 1
// MB.
constexpr std::size_t kTapeSize = 1 << 20;

std::vector<std::uint8_t> MakeTape() {
  std::vector<std::uint8_t> tape;
  std::uint32_t seed = 1;
  // Each call takes one linear congruential step per byte, from a seed shared by all calls and
  // started at 1. The tape is therefore the same on every run.
  auto payload = [&seed](std::size_t length) {
    std::vector<std::uint8_t> bytes(length);
    for (auto& b : bytes) b = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    return bytes;
  };
  for (std::size_t n = 0; tape.size() < kTapeSize; ++n) {
    // Program bodies are 200 + (n × 997) mod 8000 bytes long, from 200 to 8199. For example, n = 0
    // gives 200 and n = 1 gives 1197.
    const auto program = BuildTapeProgram(payload(200 + (n * 997) % 8000), u"PROG", {});
    tape.insert(tape.end(), program.begin(), program.end());
    TProgHdr code;
    code.BlockType = 3;
    SaveBlock(tape, kHeaderFlag, code);
    SaveBlock(tape, kDataFlag, payload(6912));
    // Rounds 0, 3, 6 and so on add a third data block that has no header of its own.
    if (n % 3 == 0) SaveBlock(tape, kDataFlag, payload(1000));
  }
  return tape;
}

void BM_ScanTape(benchmark::State& state) {
  const auto tape = MakeTape();
  std::size_t found = 0;
  for (auto _ : state) {
    const auto programs = ScanTape(tape);
    // The count from the last scan is reported as the "programs" counter.
    found = programs.size();
    benchmark::DoNotOptimize(programs.data());
  }
  state.counters["programs"] = static_cast<double>(found);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tape.size()));
}
BENCHMARK(BM_ScanTape);

}  // namespace
}  // namespace quorrin
