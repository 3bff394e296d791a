/*
 * Reads and writes the 128-byte +3DOS header in front of a .BAS program image, and turns whole
 * files into images and back. ParseBAS lets T3DOS::Read decide whether a header is present; if one
 * is, it checks issue, version, length, data type and file length in a fixed order before cutting
 * the image out. BuildBAS resets a header, fills its fields, calls Finalize to set the checksum,
 * and serializes it with Bytes before the image and any zero padding. Bytes and FromBytes use the
 * same offsets, so ChkSum only matches when Finalize runs after the last field change.
 */
#include "core/plus3dos.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/messages.h"

namespace quorrin {

namespace {

// Compared byte for byte against the file's first eight bytes; the array holds no terminator.
constexpr char kSignature[8] = {'P', 'L', 'U', 'S', '3', 'D', 'O', 'S'};
constexpr std::uint8_t kSoftEOF = 0x1A;
constexpr std::uint8_t kNewIssue = 1;
constexpr std::uint8_t kMaxIssue = 1;
constexpr std::uint8_t kMaxVersion = 0;
constexpr std::uint8_t kBasicProgram = 0;
constexpr std::size_t kSectorSize = 128;
// Checked before any cast to 16 bits, so FileLen and ProgSize never wrap.
constexpr std::size_t kMaxBasImage = 0xFFFF;  // FileLen and ProgSize are 16-bit

// Field offsets within the 128 header bytes.
enum : std::size_t {
  kOffSoftEOF = 8,
  kOffIssue = 9,
  kOffVersion = 10,
  kOffLength = 11,
  kOffDataType = 15,
  kOffFileLen = 16,
  kOffLineNo = 18,
  kOffProgSize = 20,
  kOffWaste = 22,
  kOffReserved = 23,
  kOffChkSum = 127,
};

// Sums bytes 0..126 and keeps the low eight bits, so the stored checksum at 127 never counts
// itself; a sum of 0x1234 gives 0x34.
std::uint8_t CheckSum(const std::uint8_t* bytes) {
  unsigned sum = 0;
  for (std::size_t i = 0; i < kOffChkSum; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum & 0xFF);
}

// Copies every field as stored, without checking anything; Read validates afterwards, and Reserved
// is kept so a header can be written back unchanged.
void FromBytes(T3DOS& h, const std::uint8_t* p) {
  std::memcpy(h.Signature.data(), p, h.Signature.size());
  h.SoftEOF = p[kOffSoftEOF];
  h.Issue = p[kOffIssue];
  h.Version = p[kOffVersion];
  h.Length = GetLE32(p + kOffLength);
  h.Header.DataType = p[kOffDataType];
  h.Header.FileLen = GetLE16(p + kOffFileLen);
  h.Header.LineNo = GetLE16(p + kOffLineNo);
  h.Header.ProgSize = GetLE16(p + kOffProgSize);
  h.Header.Waste = p[kOffWaste];
  std::memcpy(h.Reserved.data(), p + kOffReserved, h.Reserved.size());
  h.ChkSum = p[kOffChkSum];
}

}  // namespace

// The value-initializing assignment clears Length, Header and Reserved first; Finalize runs last
// so ChkSum fits the reset fields.
void T3DOS::Reset() {
  *this = T3DOS{};
  std::memcpy(Signature.data(), kSignature, sizeof kSignature);
  SoftEOF = kSoftEOF;
  Issue = kNewIssue;
  Version = 0;
  Finalize();
}

// Bytes still holds the old ChkSum at 127, but CheckSum stops before it, so the stale value cannot
// affect the result.
void T3DOS::Finalize() { ChkSum = CheckSum(Bytes().data()); }

bool T3DOS::Read(std::span<const std::uint8_t> data, std::size_t& pos) {
  // A header with nothing behind it is never taken as one: such a file is all image.
  if (pos > data.size() || data.size() - pos <= k3DOSHeaderSize) {
    Reset();
    return false;
  }
  const std::uint8_t* p = data.data() + pos;
  FromBytes(*this, p);
  // The checksum is recomputed from the raw bytes at p, so Reserved and any unusual field values
  // count exactly as stored.
  const bool valid = std::memcmp(p, kSignature, sizeof kSignature) == 0 &&
                     SoftEOF == kSoftEOF && ChkSum == CheckSum(p);
  if (!valid) {
    Reset();
    return false;
  }
  // pos only moves on success, so a failed Read leaves the caller at the start of a bare image.
  pos += k3DOSHeaderSize;
  return true;
}

std::array<std::uint8_t, k3DOSHeaderSize> T3DOS::Bytes() const {
  std::array<std::uint8_t, k3DOSHeaderSize> b{};
  std::memcpy(b.data(), Signature.data(), Signature.size());
  b[kOffSoftEOF] = SoftEOF;
  b[kOffIssue] = Issue;
  b[kOffVersion] = Version;
  PutLE32(b.data() + kOffLength, Length);
  b[kOffDataType] = Header.DataType;
  PutLE16(b.data() + kOffFileLen, Header.FileLen);
  PutLE16(b.data() + kOffLineNo, Header.LineNo);
  PutLE16(b.data() + kOffProgSize, Header.ProgSize);
  b[kOffWaste] = Header.Waste;
  std::memcpy(b.data() + kOffReserved, Reserved.data(), Reserved.size());
  b[kOffChkSum] = ChkSum;
  return b;
}

// A file without a valid header is returned whole as the image, with ForImage info and no header
// version.
TBasContent ParseBAS(std::span<const std::uint8_t> file) {
  T3DOS h;
  std::size_t pos = 0;
  if (!h.Read(file, pos)) {
    return {TImage(file.begin(), file.end()), TProgramInfo::ForImage(file.size()), std::nullopt};
  }

  // The checks in this order, each with its own message.
  if (h.Issue > kMaxIssue) throw EFailure(msg::InvalidHeaderIssue(h.Issue));
  if (h.Version > kMaxVersion) throw EFailure(msg::InvalidHeaderVersion(h.Version));
  const std::uint64_t size = file.size();
  // Length counts the header too: FileLen 100 needs Length 228; a 256-byte file is then accepted
  // as padded, while a 250-byte file is rejected.
  if (size != h.Length) {
    if (size < h.Length) throw EFailure(msg::RecordLengthBiggerThanFile());
    // A longer file is fine when it was padded to whole records.
    if (size % kSectorSize != 0) throw EFailure(msg::FileLengthNotSectorMultiple());
  }
  if (h.Header.DataType != kBasicProgram) throw EFailure(msg::NotBasicProgram(h.Header.DataType));
  if (h.Length != static_cast<std::uint32_t>(h.Header.FileLen) + k3DOSHeaderSize) {
    throw EFailure(msg::InvalidHeaderFileLength(h.Header.FileLen));
  }

  // Length <= size and Length = FileLen + 128 hold here, so the image lies inside the file.
  const auto image = file.subspan(k3DOSHeaderSize, h.Header.FileLen);
  // Padding and any bytes beyond Length are left out of the image.
  return {TImage(image.begin(), image.end()),
          TProgramInfo{h.Header.ProgSize, h.Header.LineNo},
          THeaderVersion{h.Issue, h.Version}};
}

std::vector<std::uint8_t> BuildBAS(std::span<const std::uint8_t> image, THeaderVersion version,
                                   TProgramInfo info, bool pad) {
  if (image.size() > kMaxBasImage) throw EFailure(msg::ImageTooLongForBAS(image.size()));
  const auto imageLength = static_cast<std::uint16_t>(image.size());

  T3DOS h;
  h.Reset();
  h.Length = static_cast<std::uint32_t>(image.size() + k3DOSHeaderSize);
  // Issue and Version are taken from the caller as given, so the values of a loaded file are
  // written back.
  h.Issue = version.Iss;
  h.Version = version.Ver;
  h.Header.DataType = kBasicProgram;
  h.Header.FileLen = imageLength;
  h.Header.LineNo = info.AutoStart;
  // The program part cannot be longer than the data; a header saying so would misstate it.
  h.Header.ProgSize = std::min(info.ProgSize, imageLength);
  h.Finalize();

  std::vector<std::uint8_t> out;
  const auto header = h.Bytes();
  // The extra kSectorSize covers the largest possible padding, fewer than 128 bytes.
  out.reserve(header.size() + image.size() + kSectorSize);
  out.insert(out.end(), header.begin(), header.end());
  out.insert(out.end(), image.begin(), image.end());
  // Padding leaves Length alone: the file becomes longer than Length and a multiple of 128,
  // which the reader accepts.
  if (pad && image.size() % kSectorSize != 0) {
    // An image of 300 bytes leaves 44 over and gets 84 zeros: 128 + 300 + 84 = 512 bytes.
    out.resize(out.size() + kSectorSize - image.size() % kSectorSize, 0x00);
  }
  return out;
}

TBasContent LoadBAS(const std::string& path) { return ParseBAS(ReadFileBytes(path)); }

void SaveBAS(const std::string& path, std::span<const std::uint8_t> image, THeaderVersion version,
             TProgramInfo info, bool pad) {
  // The whole content is built first, so a BuildBAS exception means nothing is written.
  const auto bytes = BuildBAS(image, version, info, pad);
  WriteFileAtomic(path, bytes);
}

}  // namespace quorrin
