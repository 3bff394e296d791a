/*
 * Checks the tape reader and writer. Hand-built header and data blocks test how ScanTape pairs a
 * program header with the data block after it, and how it survives bad checksums, cut blocks and
 * random damage. The writer tests check the exact block bytes, the 16-bit block length limit and
 * the ten-character Latin-1 name. They also check what happens when the target file exists.
 * LoadTAP is checked for when it asks the caller to choose a program and how it reports a
 * cancelled choice or an empty tape.
 */
#include "core/tape.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "core/byte_order.h"
#include "core/errors.h"
#include "core/messages.h"
#include "support/scratch_folder.h"
#include "core/text.h"

namespace quorrin {
namespace {

using testutil::ReadBytes;
using testutil::TScratchFolder;
using testutil::WriteBytes;
using Bytes = std::vector<std::uint8_t>;

Bytes Image(std::size_t length, std::uint8_t seed = 1) {
  Bytes image(length);
  // The seed shifts the pattern, so two programs of equal length still have different payloads.
  for (std::size_t i = 0; i < length; ++i) image[i] = static_cast<std::uint8_t>(i * 13 + seed);
  return image;
}

Bytes Header(std::uint8_t kind, const char* name, std::uint16_t length,
             std::uint16_t p1 = kNoAutoStart, std::uint16_t p2 = 0) {
  TProgHdr h;
  h.BlockType = kind;
  // Ten spaces are appended so that copying exactly ten characters pads short names and cuts long
  // ones.
  std::string padded = std::string(name) + "          ";
  std::copy_n(padded.begin(), 10, h.Name.begin());
  h.Length = length;
  h.P1 = p1;
  h.P2 = p2;
  Bytes out;
  SaveBlock(out, kHeaderFlag, h);
  return out;
}

Bytes Data(const Bytes& payload, std::uint8_t flag = kDataFlag) {
  Bytes out;
  SaveBlock(out, flag, payload);
  return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// Programs as "name@offset:length", for compact expectations.
std::vector<std::string> Found(const Bytes& tape) {
  std::vector<std::string> found;
  for (const auto& p : ScanTape(tape)) {
    found.push_back(Utf16ToUtf8(TrimView(p.Name)) + "@" + std::to_string(p.OFS) + ":" +
                    std::to_string(p.Length));
  }
  return found;
}

// A program written by these helpers is a 21-byte header block plus a 44-byte data block (2 length
// bytes, flag, 40 bytes, checksum), with its payload at offset 24. So a preceding 65-byte pair
// puts the next payload at 89, a lone 44-byte data block at 68, and the 5 bytes of empty blocks at
// 29.
TEST(Tape, ScanFindsOnlyWholeProgramHeaderAndDataPairs) {
  const Bytes prog = Concat({Header(0, "PROG", 40, 10, 30), Data(Image(40))});
  Bytes badData = Data(Image(40));
  // Flipping the last byte spoils the data block's checksum.
  badData.back() ^= 0xFF;
  Bytes badHeader = Header(0, "BAD", 40);
  badHeader.back() ^= 0x01;
  const struct {
    const char* name;
    Bytes tape;
    std::vector<std::string> found;
  } cases[] = {
      {"code block stepped over",
       Concat({Header(3, "CODE", 5), Data(Image(5)), prog}),
       {"PROG@54:40"}},
      {"data with a wrong checksum", Concat({Header(0, "BAD", 40), badData, prog}), {"PROG@89:40"}},
      {"header with a wrong checksum", Concat({badHeader, Data(Image(40)), prog}), {"PROG@89:40"}},
      {"two headers in a row",
       Concat({Header(0, "A", 40), Header(0, "B", 40), Data(Image(40))}),
       {}},
      {"header behind a header is not examined", Concat({Header(0, "A", 40), prog}), {}},
      {"headerless data", Concat({Data(Image(40)), prog}), {"PROG@68:40"}},
      {"data block with another flag", Concat({Header(0, "A", 40), Data(Image(40), 0x01)}), {}},
      {"data block without payload", Concat({Header(0, "A", 0), Data({}), prog}), {"PROG@49:40"}},
      {"empty blocks", Concat({Bytes{0, 0}, Bytes{1, 0, 0xFF}, prog}), {"PROG@29:40"}},
      {"two programs", Concat({prog, prog}), {"PROG@24:40", "PROG@89:40"}},
      {"data cut off",
       Concat({prog, Header(0, "CUT", 40), Bytes{42, 0, 0xFF, 1, 2}}),
       {"PROG@24:40"}},
      {"length field cut off", Concat({prog, Bytes{19}}), {"PROG@24:40"}},
      {"no data block behind the header", Header(0, "LONE", 40), {}},
      {"empty tape", {}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Found(c.tape), c.found) << c.name;
  }
}

TEST(Tape, ScanKeepsAutostartAndProgramLengthOfTheHeader) {
  const auto programs = ScanTape(Concat({Header(0, "P", 40, 10, 30), Data(Image(40))}));
  ASSERT_EQ(programs.size(), 1u);
  EXPECT_EQ(programs[0].Info, (TProgramInfo{30, 10}));
}

TEST(Tape, DamagedTapesNeverReadPastTheData) {
  const Bytes tape = Concat({Header(0, "ONE", 40), Data(Image(40)), Header(3, "C", 3),
                             Data(Image(3)), Header(0, "TWO", 70), Data(Image(70))});
  const auto all = Found(tape);
  ASSERT_EQ(all.size(), 2u);
  // Every prefix of the tape is scanned. A cut block may only drop programs from the end of the
  // full list, never produce a different one.
  for (std::size_t size = 0; size < tape.size(); ++size) {
    const Bytes cut(tape.begin(), tape.begin() + static_cast<std::ptrdiff_t>(size));
    const auto found = Found(cut);
    // A cut block ends the scan: what is found is the part of the list before the cut.
    EXPECT_EQ(found, std::vector<std::string>(
                         all.begin(), all.begin() + static_cast<std::ptrdiff_t>(found.size())))
        << size;
    EXPECT_LT(found.size(), 2u) << size;
  }
  // A fixed seed keeps the 300 single-byte damages the same on every run.
  std::mt19937 random(11);
  for (int round = 0; round < 300; ++round) {
    Bytes garbage = tape;
    garbage[random() % garbage.size()] = static_cast<std::uint8_t>(random());
    // The +1 covers the checksum byte behind the payload, so each program found must lie wholly
    // inside the tape.
    for (const auto& p : ScanTape(garbage)) EXPECT_LE(p.OFS + p.Length + 1u, garbage.size());
  }
}

TEST(Tape, WriterRefusesImagesTheBlockLengthCannotHold) {
  // The block length field counts flag, payload and checksum: 65533 + 2 = 65535 still fits in 16
  // bits, while 65534 + 2 = 65536 does not.
  EXPECT_EQ(BuildTapeProgram(Image(65533), u"BIG", {}).size(), 21u + 2 + 1 + 65533 + 1);
  try {
    BuildTapeProgram(Image(65534), u"BIG", {});
    FAIL() << "built";
  } catch (const EFailure& e) {
    EXPECT_EQ(e.what(), msg::ImageTooLongForTAP(65534));
  }
}

TEST(Tape, SaveToANewFileWritesTheHeaderAndDataBlocks) {
  TScratchFolder dir;
  const Bytes image = Image(5);
  // TProgramInfo{3, 20} is the program length 3 and autostart 20; the tape name comes from the
  // file name without its extension.
  ASSERT_TRUE(SaveTAP(dir / "GAME.TAP", image, TProgramInfo{3, 20}, nullptr));
  const Bytes file = ReadBytes(dir / "GAME.TAP");
  // Block length 19, flag 0x00, type 0, the padded name, then payload length 5, autostart 20 and
  // program length 3, each little-endian.
  Bytes expected = {19,  0,   0x00, 0,   'G', 'A', 'M', 'E', ' ', ' ',
                    ' ', ' ', ' ',  ' ', 5,   0,   20,  0,   3,   0};
  std::uint8_t check = 0;
  // The header checksum XORs everything from the flag on, so it starts at index 2, after the
  // length bytes.
  for (std::size_t i = 2; i < expected.size(); ++i) check ^= expected[i];
  expected.push_back(check);
  // The length 7 is the 5 payload bytes plus the flag and the checksum.
  expected.insert(expected.end(), {7, 0, 0xFF});
  expected.insert(expected.end(), image.begin(), image.end());
  // Starting from 0xFF folds the data flag into the checksum.
  check = 0xFF;
  for (auto b : image) check ^= b;
  expected.push_back(check);
  EXPECT_EQ(file, expected);
}

TEST(Tape, TapeNameIsTheFileNameCutToTenLatin1Characters) {
  const struct {
    std::u16string name;
    std::string stored;
  } cases[] = {{u"averylongname", "averylongn"},
               {u"", "          "},
               {u"\u00e9t\u00e9\u4e2d", "\xe9t\xe9?      "}};
  for (const auto& c : cases) {
    const auto tape = BuildTapeProgram(Image(1), c.name, {});
    // Bytes 4 to 13 hold the name, after the two length bytes, the flag and the block type.
    EXPECT_EQ(std::string(tape.begin() + 4, tape.begin() + 14), c.stored);
  }
  // Utf16 name back from the scan keeps every byte as its Latin-1 character.
  EXPECT_EQ(ScanTape(BuildTapeProgram(Image(1), u"\u00e9", {}))[0].Name, u"\u00e9         ");
}

TEST(Tape, ExistingTapeIsOverwrittenAppendedToOrLeftAlone) {
  const Bytes old = Concat({Header(3, "CODE", 3), Data(Image(3))});
  const Bytes blocks = BuildTapeProgram(Image(9), u"t", TProgramInfo::ForImage(9));
  const struct {
    TTapeExists answer;
    bool saved;
    Bytes result;
  } cases[] = {
      {TTapeExists::Overwrite, true, blocks},
      {TTapeExists::Append, true, Concat({old, blocks})},
      {TTapeExists::Cancel, false, old},
  };
  for (const auto& c : cases) {
    TScratchFolder dir;
    WriteBytes(dir / "t.tap", old);
    int asked = 0;
    EXPECT_EQ(SaveTAP(dir / "t.tap", Image(9), TProgramInfo::ForImage(9),
                      [&] {
                        ++asked;
                        return c.answer;
                      }),
              c.saved);
    // An existing file is always asked about exactly once, whatever the answer; Cancel leaves the
    // old bytes and makes SaveTAP return false.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ReadBytes(dir / "t.tap"), c.result);
  }
  TScratchFolder dir;
  int asked = 0;
  // The callback would answer Cancel, yet the save succeeds, because nothing is asked when the
  // file does not exist.
  ASSERT_TRUE(SaveTAP(dir / "t.tap", Image(9), TProgramInfo::ForImage(9), [&] {
    ++asked;
    return TTapeExists::Cancel;
  }));
  EXPECT_EQ(asked, 0);  // a new file needs no question
}

TEST(Tape, LoadAsksOnlyWhenThereIsAChoice) {
  TScratchFolder dir;
  const Bytes one = Concat({Header(0, "ONE", 40, 10, 30), Data(Image(40, 1))});
  const Bytes two = Concat({Header(0, "TWO", 70), Data(Image(70, 2))});
  WriteBytes(dir / "one.tap", one);
  WriteBytes(dir / "two.tap", Concat({one, two}));
  WriteBytes(dir / "none.tap", Concat({Header(3, "CODE", 3), Data(Image(3))}));

  std::size_t offered = 0;
  auto choose = [&](std::size_t pick) {
    // Captures offered by reference, so the test can see whether the chooser was called and with
    // how many programs.
    return [&offered, pick](const std::vector<TTapeProgram>& programs) {
      offered = programs.size();
      return pick;
    };
  };
  // With only one program the chooser is never called, so the pick of 2 is ignored.
  const TTapeImage single = LoadTAP(dir / "one.tap", choose(2));
  EXPECT_EQ(offered, 0u);
  EXPECT_EQ(single.Image, Image(40, 1));
  EXPECT_EQ(single.Name, u"ONE       ");
  EXPECT_EQ(single.Info, (TProgramInfo{30, 10}));

  // The pick is 1-based: 2 selects the second program on the tape.
  const TTapeImage second = LoadTAP(dir / "two.tap", choose(2));
  EXPECT_EQ(offered, 2u);
  EXPECT_EQ(second.Image, Image(70, 2));
  // A pick of 0 cancels the load and throws EAbort.
  EXPECT_THROW(LoadTAP(dir / "two.tap", choose(0)), EAbort);
  try {
    // A tape holding only a code block has no BASIC program to offer and fails with its own
    // message.
    LoadTAP(dir / "none.tap", choose(1));
    FAIL() << "loaded";
  } catch (const EFailure& e) {
    EXPECT_EQ(e.what(), msg::NoBasicProgramsOnTape());
  }
}

}  // namespace
}  // namespace quorrin
