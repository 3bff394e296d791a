#include "core/tape.h"

#include <algorithm>
#include <limits>

#include "core/byte_order.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/text.h"

namespace quorrin {

namespace {

constexpr std::uint8_t kBasicProgram = 0;
constexpr std::size_t kLengthField = 2;
constexpr std::size_t kNameSize = 10;
// The block length counts the flag and the checksum beside the payload.
constexpr std::size_t kBlockOverhead = 2;
constexpr std::uint16_t kHeaderBlockLength = kTapeHeaderPayload + kBlockOverhead;  // 19
constexpr std::size_t kMaxTapeImage = 0xFFFF - kBlockOverhead;                     // 65533

// Header payload offsets.
enum : std::size_t { kOffType = 0, kOffName = 1, kOffLength = 11, kOffP1 = 13, kOffP2 = 15 };

std::uint8_t XorSum(std::uint8_t flag, std::span<const std::uint8_t> payload) {
  std::uint8_t sum = flag;
  for (const std::uint8_t b : payload) sum ^= b;
  return sum;
}

// One block of the tape as it stands in the file. Valid only when the whole block lies inside
// the data; then Flag and the checksum can be read when Length allows.
struct TBlockView {
  std::size_t Start = 0;  // offset of the length field
  std::uint16_t Length = 0;

  std::size_t End() const { return Start + kLengthField + Length; }
  // Flag, payload and checksum are all there only when Length >= 2.
  bool HasChecksum() const { return Length >= kBlockOverhead; }
  // The flag byte follows the length field; the payload follows the flag.
  std::size_t PayloadStart() const { return Start + kLengthField + 1; }
  std::uint8_t Flag(std::span<const std::uint8_t> tape) const { return tape[Start + kLengthField]; }
  std::span<const std::uint8_t> Payload(std::span<const std::uint8_t> tape) const {
    return tape.subspan(PayloadStart(), Length - kBlockOverhead);
  }
  bool ChecksumOk(std::span<const std::uint8_t> tape) const {
    return tape[End() - 1] == XorSum(Flag(tape), Payload(tape));
  }
};

// The block at `offset`, or false when its length field or its body runs past the end.
bool BlockAt(std::span<const std::uint8_t> tape, std::size_t offset, TBlockView& block) {
  if (offset > tape.size() || tape.size() - offset < kLengthField) return false;
  block.Start = offset;
  block.Length = GetLE16(tape.data() + offset);
  return block.End() <= tape.size();
}

bool IsProgramHeader(std::span<const std::uint8_t> tape, const TBlockView& block) {
  if (block.Length != kHeaderBlockLength || block.Flag(tape) != kHeaderFlag) return false;
  return block.Payload(tape)[kOffType] == kBasicProgram && block.ChecksumOk(tape);
}

}  // namespace

std::array<std::uint8_t, kTapeHeaderPayload> TProgHdr::Bytes() const {
  std::array<std::uint8_t, kTapeHeaderPayload> b{};
  b[kOffType] = BlockType;
  std::copy(Name.begin(), Name.end(), b.begin() + kOffName);
  PutLE16(b.data() + kOffLength, Length);
  PutLE16(b.data() + kOffP1, P1);
  PutLE16(b.data() + kOffP2, P2);
  return b;
}

TTapeProgram TTapeProgram::Create(std::uint32_t ofs, std::uint16_t length, std::u16string name) {
  TTapeProgram p;
  p.OFS = ofs;
  p.Length = length;
  p.Name = std::move(name);
  p.Info = TProgramInfo::ForImage(length);
  return p;
}

std::vector<TTapeProgram> ScanTape(std::span<const std::uint8_t> tape) {
  std::vector<TTapeProgram> programs;
  std::size_t offset = 0;
  TBlockView block;
  // OFS is 32 bits wide; a program beyond that could not be found again.
  while (offset < tape.size() && offset <= std::numeric_limits<std::uint32_t>::max()) {
    if (!BlockAt(tape, offset, block)) break;  // a block running past the end ends the scan
    if (IsProgramHeader(tape, block)) {
      const auto header = block.Payload(tape);
      // Whatever follows a program header is taken as its data block, even another header.
      if (!BlockAt(tape, block.End(), block)) break;
      // A data block needs at least one payload byte besides its flag and checksum.
      if (block.Length > kBlockOverhead && block.Flag(tape) == kDataFlag &&
          block.ChecksumOk(tape)) {
        const std::size_t ofs = block.PayloadStart();
        if (ofs > std::numeric_limits<std::uint32_t>::max()) break;
        TTapeProgram program =
            TTapeProgram::Create(static_cast<std::uint32_t>(ofs),
                                 static_cast<std::uint16_t>(block.Length - kBlockOverhead),
                                 AnsiToUtf16(header.subspan(kOffName, kNameSize)));
        program.Info = {GetLE16(header.data() + kOffP2), GetLE16(header.data() + kOffP1)};
        programs.push_back(std::move(program));
      }
    }
    offset = block.End();
  }
  return programs;
}

void SaveBlock(std::vector<std::uint8_t>& out, std::uint8_t flag,
               std::span<const std::uint8_t> payload) {
  AppendLE16(out, static_cast<std::uint16_t>(payload.size() + kBlockOverhead));
  out.push_back(flag);
  out.insert(out.end(), payload.begin(), payload.end());
  out.push_back(XorSum(flag, payload));
}

void SaveBlock(std::vector<std::uint8_t>& out, std::uint8_t flag, const TProgHdr& header) {
  const auto bytes = header.Bytes();
  SaveBlock(out, flag, bytes);
}

std::vector<std::uint8_t> BuildTapeProgram(std::span<const std::uint8_t> image,
                                           std::u16string_view tapeName, TProgramInfo info) {
  if (image.size() > kMaxTapeImage) throw EFailure(msg::ImageTooLongForTAP(image.size()));
  const auto imageLength = static_cast<std::uint16_t>(image.size());

  TProgHdr header;
  header.BlockType = kBasicProgram;
  const std::string name = Utf16ToAnsi(std::u16string(tapeName) + u"          ");
  std::copy_n(name.begin(), kNameSize, header.Name.begin());
  header.Length = imageLength;
  header.P1 = info.AutoStart;
  // The program part cannot be longer than the data; a header saying so would misstate it.
  header.P2 = std::min(info.ProgSize, imageLength);

  std::vector<std::uint8_t> out;
  out.reserve(2 * (kLengthField + kBlockOverhead) + kTapeHeaderPayload + image.size());
  SaveBlock(out, kHeaderFlag, header);
  SaveBlock(out, kDataFlag, image);
  return out;
}

TTapeImage LoadTAP(const std::string& path, const TChooseProgram& choose) {
  return ParseTAP(ReadFileBytes(path), choose);
}

TTapeImage ParseTAP(std::span<const std::uint8_t> tape, const TChooseProgram& choose) {
  const auto programs = ScanTape(tape);
  if (programs.empty()) throw EFailure(msg::NoBasicProgramsOnTape());

  std::size_t chosen = 1;
  if (programs.size() > 1) {
    chosen = choose ? choose(programs) : 0;
    if (chosen == 0) throw EAbort();
    if (chosen > programs.size())
      throw EFailure(msg::ListIndexOutOfBounds(static_cast<long long>(chosen - 1)));
  }
  const TTapeProgram& program = programs[chosen - 1];
  // The scan checked that the payload lies inside the file.
  const auto first = tape.begin() + program.OFS;
  return {TImage(first, first + program.Length), program.Name, program.Info};
}

bool SaveTAP(const std::string& path, std::span<const std::uint8_t> image, TProgramInfo info,
             const TAskTapeExists& askExists) {
  const auto blocks = BuildTapeProgram(image, Utf8ToUtf16(BaseNameWithoutExtension(path)), info);
  std::vector<std::uint8_t> content;
  if (FileExists(path)) {
    switch (askExists ? askExists() : TTapeExists::Cancel) {
      case TTapeExists::Overwrite:
        break;
      case TTapeExists::Append:
        // The old blocks and the new ones go out together, so a failure loses neither.
        content = ReadFileBytes(path);
        break;
      case TTapeExists::Cancel:
        return false;
    }
  }
  content.insert(content.end(), blocks.begin(), blocks.end());
  WriteFileAtomic(path, content);
  return true;
}

}  // namespace quorrin
