#pragma once
// +3DOS program files (.BAS): a 128-byte header, then the program image.
//
//   0   8  Signature "PLUS3DOS"        15  1  DataType (0 = BASIC)       } T3HDR, 8 bytes
//   8   1  SoftEOF 0x1A                16  2  FileLen: data behind header }
//   9   1  Issue (1 new; 0, 1 loaded)  18  2  LineNo: autostart, 0x8000 none
//   10  1  Version (0)                 20  2  ProgSize: program part of the data
//   11  4  Length: whole file          22  1  Waste
//   23 104 Reserved, zero             127  1  ChkSum: sum of bytes 0..126 mod 256
//
// All fields little-endian.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "core/program_image.h"

namespace quorrin {

constexpr std::size_t k3DOSHeaderSize = 128;

struct T3HDR {
  std::uint8_t DataType = 0;
  std::uint16_t FileLen = 0;
  std::uint16_t LineNo = 0;
  std::uint16_t ProgSize = 0;
  std::uint8_t Waste = 0;
};

struct T3DOS {
  std::array<char, 8> Signature{};
  std::uint8_t SoftEOF = 0;
  std::uint8_t Issue = 0;
  std::uint8_t Version = 0;
  std::uint32_t Length = 0;
  T3HDR Header;
  std::array<std::uint8_t, 104> Reserved{};
  std::uint8_t ChkSum = 0;

  // All zero, then the signature, SoftEOF, Issue 1, Version 0, and Finalize.
  void Reset();
  // ChkSum = sum of bytes 0..126 mod 256.
  void Finalize();
  // Reads a header at `pos` of `data`. True when a valid header was read (signature, SoftEOF,
  // checksum) and at least one byte follows it; `pos` then stands after it. On false `pos` is
  // unchanged and the record has been Reset.
  bool Read(std::span<const std::uint8_t> data, std::size_t& pos);

  std::array<std::uint8_t, k3DOSHeaderSize> Bytes() const;
};

// Iss and Ver of the last accepted header; the window keeps them between loads.
struct THeaderVersion {
  std::uint8_t Iss = 0;
  std::uint8_t Ver = 0;
};

struct TBasContent {
  TImage Image;
  TProgramInfo Info;                     // from the header; for a bare image: ForImage(size)
  std::optional<THeaderVersion> Header;  // set when a valid header was accepted
};

// Parses a whole .BAS file. A file that does not begin with a valid header is a bare image.
// Throws EFailure with the header messages.
TBasContent ParseBAS(std::span<const std::uint8_t> file);

// The bytes of a .BAS file for an image. Throws EFailure when the image is longer than 65535.
// With pad, zeros fill the file to a multiple of 128 (Length is not changed by the padding).
std::vector<std::uint8_t> BuildBAS(std::span<const std::uint8_t> image, THeaderVersion version,
                                   TProgramInfo info, bool pad);

// File-level forms.
TBasContent LoadBAS(const std::string& path);
void SaveBAS(const std::string& path, std::span<const std::uint8_t> image, THeaderVersion version,
             TProgramInfo info, bool pad);

}  // namespace quorrin
