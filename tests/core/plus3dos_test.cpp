/*
 * Tests the reading and writing of PLUS3DOS files: a 128-byte header followed by a BASIC image,
 * with the file's body padded or not to whole 128-byte records. Image makes a recognizable body,
 * FileWith builds a header through T3DOS with a test's edit applied before the checksum is set,
 * and ParseError turns a thrown EFailure into its message. The tests trace the header layout,
 * padding, round trips of the issue and program facts, the order of the header checks, the
 * fallback to a bare image, the position kept by T3DOS::Read, cut or altered files, and the size
 * limit on saving.
 */
#include "core/plus3dos.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/byte_order.h"
#include "core/errors.h"
#include "core/messages.h"
#include "support/scratch_folder.h"

namespace quorrin {
namespace {

std::vector<std::uint8_t> Image(std::size_t length) {
  std::vector<std::uint8_t> image(length);
  // Byte i is the low byte of i*7+3, so byte 0 is 3, byte 1 is 10 and byte 37 is 262 mod 256 = 6;
  // a body moved or cut by any offset no longer compares equal.
  for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return image;
}

// A header as the tests want it, with a correct checksum, followed by `body` bytes.
std::vector<std::uint8_t> FileWith(const std::function<void(T3DOS&)>& edit, std::size_t body) {
  T3DOS h;
  h.Reset();
  // Length counts the whole file, header included, while FileLen and ProgSize count only the body.
  h.Length = static_cast<std::uint32_t>(body + k3DOSHeaderSize);
  h.Header.FileLen = static_cast<std::uint16_t>(body);
  h.Header.ProgSize = static_cast<std::uint16_t>(body);
  h.Header.LineNo = kNoAutoStart;
  // The edit runs after the defaults, so a case can overwrite any of them, and before Finalize, so
  // the checksum covers the edited bytes.
  edit(h);
  h.Finalize();
  const auto header = h.Bytes();
  std::vector<std::uint8_t> file(header.begin(), header.end());
  const auto image = Image(body);
  file.insert(file.end(), image.begin(), image.end());
  return file;
}

std::string ParseError(std::span<const std::uint8_t> file) {
  try {
    ParseBAS(file);
  } catch (const EFailure& e) {
    return e.what();
  }
  // An empty message means ParseBAS accepted the file; the check table relies on this.
  return "";
}

TEST(Plus3Dos, SavedHeaderDescribesTheImage) {
  const auto file = BuildBAS(Image(300), {}, TProgramInfo::ForImage(300), false);
  // 128 header bytes plus the 300-byte image, with no padding.
  ASSERT_EQ(file.size(), 428u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "PLUS3DOS");
  EXPECT_EQ(file[8], 0x1A);
  EXPECT_EQ(file[9], 0);   // Issue: none accepted yet
  EXPECT_EQ(file[10], 0);  // Version
  EXPECT_EQ(GetLE32(&file[11]), 428u);
  EXPECT_EQ(file[15], 0);  // DataType
  EXPECT_EQ(GetLE16(&file[16]), 300);
  // ForImage gives no autostart line, and this field then reads 0x8000; the program part at offset
  // 20 is the whole image.
  EXPECT_EQ(GetLE16(&file[18]), 0x8000);
  EXPECT_EQ(GetLE16(&file[20]), 300);
  // The checksum is the sum of bytes 0..126 kept modulo 256 in byte 127.
  unsigned sum = 0;
  for (int i = 0; i < 127; ++i) sum += file[static_cast<std::size_t>(i)];
  EXPECT_EQ(file[127], sum % 256);
  EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 128, file.end()), Image(300));
}

TEST(Plus3Dos, PaddingFillsTheLastRecordButLeavesLength) {
  const struct {
    std::size_t image;
    bool pad;
    std::size_t fileSize;
  } cases[] = {{300, true, 512}, {300, false, 428}, {256, true, 384}, {1, true, 256}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.image << (c.pad ? " padded" : ""));
    const auto file = BuildBAS(Image(c.image), {}, TProgramInfo::ForImage(c.image), c.pad);
    ASSERT_EQ(file.size(), c.fileSize);
    // Padding never changes the Length field, so the reader takes back exactly the image and
    // ignores the zero bytes behind it.
    EXPECT_EQ(GetLE32(&file[11]), c.image + 128);
    for (std::size_t i = 128 + c.image; i < file.size(); ++i) EXPECT_EQ(file[i], 0) << i;
    EXPECT_EQ(ParseBAS(file).Image, Image(c.image));  // the reader takes the padded file back
  }
}

TEST(Plus3Dos, RoundTripKeepsHeaderFactsAndIssue) {
  const TProgramInfo info{200, 10};  // variables behind the program, autostart at line 10
  const auto file = BuildBAS(Image(300), {0, 0}, info, false);
  const TBasContent loaded = ParseBAS(file);
  EXPECT_EQ(loaded.Image, Image(300));
  EXPECT_EQ(loaded.Info, info);
  ASSERT_TRUE(loaded.Header.has_value());
  EXPECT_EQ(loaded.Header->Iss, 0);
  // Building again from what was read gives the same bytes, so header, issue and facts all
  // survive.
  EXPECT_EQ(BuildBAS(loaded.Image, *loaded.Header, loaded.Info, false), file);
  // The first value of the header pair lands in byte 9, the issue.
  EXPECT_EQ(BuildBAS(Image(10), {1, 0}, TProgramInfo::ForImage(10), false)[9], 1);
}

TEST(Plus3Dos, ProgramPartNeverClaimsMoreThanTheData) {
  const auto file = BuildBAS(Image(50), {}, TProgramInfo{400, 1}, false);
  // A claimed program part of 400 is cut down to the 50 bytes the image holds.
  EXPECT_EQ(GetLE16(&file[20]), 50);
}

TEST(Plus3Dos, HeaderChecksGiveTheirMessagesInOrder) {
  const struct {
    const char* name;
    std::function<void(T3DOS&)> edit;
    std::size_t body;
    std::size_t fileSize;  // the file is cut or zero-extended to this size
    std::string message;   // empty: accepted
  } cases[] = {
      {"issue 2", [](T3DOS& h) { h.Issue = 2; }, 172, 300, msg::InvalidHeaderIssue(2)},
      {"issue 0", [](T3DOS& h) { h.Issue = 0; }, 172, 300, ""},
      {"version 1", [](T3DOS& h) { h.Version = 1; }, 172, 300, msg::InvalidHeaderVersion(1)},
      {"issue before version", [](T3DOS& h) { h.Issue = 5, h.Version = 3; }, 172, 300,
       msg::InvalidHeaderIssue(5)},
      {"length past the file", [](T3DOS& h) { h.Length = 400; }, 172, 300,
       msg::RecordLengthBiggerThanFile()},
      {"longer file, not whole records", [](T3DOS&) {}, 172, 320,
       msg::FileLengthNotSectorMultiple()},
      {"longer file of whole records", [](T3DOS&) {}, 172, 384, ""},
      {"data type 3", [](T3DOS& h) { h.Header.DataType = 3; }, 172, 300, msg::NotBasicProgram(3)},
      {"file length 100", [](T3DOS& h) { h.Header.FileLen = 100; }, 172, 300,
       msg::InvalidHeaderFileLength(100)},
      {"length below a header", [](T3DOS& h) { h.Length = 100; }, 172, 384,
       msg::InvalidHeaderFileLength(172)},
      {"type checked before file length", [](T3DOS& h) { h.Header.DataType = 3, h.Header.FileLen = 1; },
       172, 300, msg::NotBasicProgram(3)},
  };
  // Issues 0 and 1 are accepted, version 0 only; issue is checked before version and data type
  // before file length. A file of 300 bytes is exactly header plus 172-byte body.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto file = FileWith(c.edit, c.body);
    // Growing the file with zeros to 384 gives three whole records and is accepted; 320 is not a
    // multiple of 128 and is refused.
    file.resize(c.fileSize, 0);
    EXPECT_EQ(ParseError(file), c.message);
    if (c.message.empty()) {
      // An accepted file still yields only the body, however far it was extended.
      EXPECT_EQ(ParseBAS(file).Image, Image(c.body));
    }
  }
}

TEST(Plus3Dos, FilesWithoutAValidHeaderAreBareImages) {
  auto damaged = FileWith([](T3DOS&) {}, 50);
  damaged[127] ^= 1;
  auto badSignature = FileWith([](T3DOS&) {}, 50);
  badSignature[0] = 'p';
  auto badEof = FileWith([](T3DOS&) {}, 50);
  badEof[8] = 0;
  auto headerOnly = FileWith([](T3DOS&) {}, 0);  // valid, but nothing follows it
  std::vector<std::uint8_t> empty;
  // A wrong checksum, signature or 0x1A byte, a header with nothing behind it, or an empty file
  // all load as a bare image of the whole file, with no header and facts for its full size.
  for (const auto* file : {&damaged, &badSignature, &badEof, &headerOnly, &empty}) {
    SCOPED_TRACE(file->size());
    const TBasContent loaded = ParseBAS(*file);
    EXPECT_EQ(loaded.Image, *file);
    EXPECT_FALSE(loaded.Header.has_value());
    EXPECT_EQ(loaded.Info, TProgramInfo::ForImage(file->size()));
  }
}

TEST(Plus3Dos, ReadLeavesThePositionOnFailureAndResetsTheRecord) {
  auto file = FileWith([](T3DOS& h) { h.Issue = 0; }, 10);
  std::vector<std::uint8_t> shifted(5, 0xAA);
  shifted.insert(shifted.end(), file.begin(), file.end());
  T3DOS h;
  std::size_t pos = 5;
  ASSERT_TRUE(h.Read(shifted, pos));
  // Starting at offset 5, a successful read moves the position past the 128 header bytes.
  EXPECT_EQ(pos, 133u);
  EXPECT_EQ(h.Issue, 0);
  pos = 4;
  // At offset 4 the signature is misaligned: the read fails, the position stays and the record
  // returns to its Reset values, issue 1.
  EXPECT_FALSE(h.Read(shifted, pos));
  EXPECT_EQ(pos, 4u);
  EXPECT_EQ(h.Issue, 1);  // Reset
  pos = shifted.size() + 10;
  EXPECT_FALSE(h.Read(shifted, pos));
}

TEST(Plus3Dos, DamagedFilesNeverReadPastTheData) {
  const auto file = BuildBAS(Image(300), {1, 0}, TProgramInfo{250, 10}, true);
  // Every prefix of the padded file, from 0 to 512 bytes, either fails with EFailure or gives an
  // image no longer than the prefix.
  for (std::size_t size = 0; size <= file.size(); ++size) {
    const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
    try {
      const TBasContent loaded = ParseBAS(cut);
      EXPECT_LE(loaded.Image.size(), size);
    } catch (const EFailure&) {
    }
  }
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    auto garbage = file;
    // Offsets 11..22 cover the header's length and size fields; the checksum is then recomputed so
    // that the header is still recognized and the altered values reach the checks.
    garbage[11 + random() % 12] = static_cast<std::uint8_t>(random());  // Length .. ProgSize
    unsigned sum = 0;
    for (std::size_t i = 0; i < 127; ++i) sum += garbage[i];
    garbage[127] = static_cast<std::uint8_t>(sum);  // keep the header valid
    try {
      const TBasContent loaded = ParseBAS(garbage);
      EXPECT_LE(loaded.Image.size() + 128, garbage.size());
    } catch (const EFailure&) {
    }
  }
}

TEST(Plus3Dos, TooLongImagesAreRefusedBeforeWriting) {
  // 65535 bytes is the largest image accepted, giving a file of 65663 bytes.
  EXPECT_EQ(BuildBAS(Image(65535), {}, TProgramInfo::ForImage(65535), false).size(), 65535u + 128);
  testutil::TScratchFolder dir;
  try {
    SaveBAS(dir / "big.bas", Image(65536), {}, TProgramInfo{}, false);
    FAIL() << "saved";
  } catch (const EFailure& e) {
    EXPECT_EQ(e.what(), msg::ImageTooLongForBAS(65536));
  }
  // The oversized image is refused before any file is created.
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(Plus3Dos, SaveAndLoadThroughAFile) {
  testutil::TScratchFolder dir;
  SaveBAS(dir / "sub/prog.bas", Image(77), {0, 0}, TProgramInfo{70, 5}, true);
  // 77+128 = 205 bytes, padded to two records of 128.
  EXPECT_EQ(testutil::ReadBytes(dir / "sub/prog.bas").size(), 256u);
  const TBasContent loaded = LoadBAS(dir / "sub/prog.bas");
  EXPECT_EQ(loaded.Image, Image(77));
  EXPECT_EQ(loaded.Info, (TProgramInfo{70, 5}));
}

}  // namespace
}  // namespace quorrin
