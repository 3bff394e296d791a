// The tape scan on arbitrary bytes: every program it finds lies inside the tape and can be
// listed; a program written to a tape is found there again with the same bytes.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/decode.h"
#include "core/errors.h"
#include "core/tape_selection.h"

using namespace quorrin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> tape(data, size);
  const auto programs = ScanTape(tape);
  std::size_t number = 0;
  for (const TTapeProgram& program : programs) {
    if (std::size_t{program.OFS} + program.Length > size) __builtin_trap();
    const auto image = tape.subspan(program.OFS, program.Length);
    DECODE(image, program.Name);
    SelectionText(++number, program, u',');
  }

  // Written as one program, the data must be found again as it was (a data block without payload
  // is not taken as a program).
  if (size == 0 || size > 65533) return 0;
  const TProgramInfo info{static_cast<std::uint16_t>(size / 2), static_cast<std::uint16_t>(size)};
  const auto written = BuildTapeProgram(tape, u"fuzz\u00e9name-long", info);
  const auto found = ScanTape(written);
  if (found.size() != 1 || found[0].Length != size || found[0].Info != info) __builtin_trap();
  const auto image = std::span<const std::uint8_t>(written).subspan(found[0].OFS, size);
  if (!std::equal(image.begin(), image.end(), tape.begin())) __builtin_trap();
  return 0;
}
