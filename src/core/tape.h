#pragma once
// Tape images (.TAP): blocks one after another, no file header.
//
//   block:  2 bytes length L (LE, counts flag + payload + checksum), flag (0x00 header,
//           0xFF data), L - 2 payload bytes, checksum = XOR of flag and payload
//   program header payload (17 bytes, TProgHdr): BlockType (0 = BASIC), Name (10 chars, space
//           padded), Length (data payload), P1 (autostart, 0x8000 none), P2 (program part)

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/program_image.h"

namespace quorrin {

constexpr std::uint8_t kHeaderFlag = 0x00;
constexpr std::uint8_t kDataFlag = 0xFF;
constexpr std::size_t kTapeHeaderPayload = 17;

struct TProgHdr {
  std::uint8_t BlockType = 0;
  std::array<std::uint8_t, 10> Name{};
  std::uint16_t Length = 0;
  std::uint16_t P1 = kNoAutoStart;
  std::uint16_t P2 = 0;

  std::array<std::uint8_t, kTapeHeaderPayload> Bytes() const;
};

// One BASIC program found on a tape.
struct TTapeProgram {
  std::uint32_t OFS = 0;     // offset of the data block's first payload byte
  std::uint16_t Length = 0;  // payload bytes = image length
  std::u16string Name;       // the ten name characters as stored
  TProgramInfo Info;         // P2 and P1 of the header

  static TTapeProgram Create(std::uint32_t ofs, std::uint16_t length, std::u16string name);
  // "%s - %s - %s": OFS as 8 upper-case hex digits, Name, SizeText(Length); with the other
  // texts of the selection list in tape_selection.cpp.
  std::u16string ToString(char16_t decimalSeparator = u'.') const;
};

// All BASIC programs of a tape, in file order. Never reads past the data; a block that runs past
// the end ends the scan.
std::vector<TTapeProgram> ScanTape(std::span<const std::uint8_t> tape);

// Appends one block to `out`.
void SaveBlock(std::vector<std::uint8_t>& out, std::uint8_t flag,
               std::span<const std::uint8_t> payload);
void SaveBlock(std::vector<std::uint8_t>& out, std::uint8_t flag, const TProgHdr& header);

// The header block and data block of one program. `tapeName` is the file name without folder
// and extension; its first ten 8-bit characters (space padded) name the program. Throws
// EFailure when the image is longer than 65533.
std::vector<std::uint8_t> BuildTapeProgram(std::span<const std::uint8_t> image,
                                           std::u16string_view tapeName, TProgramInfo info);

struct TTapeImage {
  TImage Image;
  std::u16string Name;
  TProgramInfo Info;
};

// Loads one program of a tape file. `choose` is asked only when the tape holds two or more
// programs; it returns the 1-based number of the program, or 0 to cancel (EAbort). A tape with
// no program fails with the "No BASIC programs" message.
using TChooseProgram = std::function<std::size_t(const std::vector<TTapeProgram>&)>;
TTapeImage LoadTAP(const std::string& path, const TChooseProgram& choose);
// The same for a whole tape in memory.
TTapeImage ParseTAP(std::span<const std::uint8_t> tape, const TChooseProgram& choose);

// What to do with an existing tape file.
enum class TTapeExists { Overwrite, Append, Cancel };
using TAskTapeExists = std::function<TTapeExists()>;

// Writes the program to the tape file; `askExists` is asked only when the file exists. Returns
// false, writing nothing, on Cancel. Append keeps every earlier byte and adds the two blocks.
bool SaveTAP(const std::string& path, std::span<const std::uint8_t> image, TProgramInfo info,
             const TAskTapeExists& askExists);

}  // namespace quorrin
