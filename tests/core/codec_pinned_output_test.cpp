// DECODE and ENCODE are tuned for speed from time to time; none of that may change a single
// output byte. This test pins, for every program of the corpus, a digest of
//
//   listing   what DECODE lists for an image (.bas files, tape programs), or what the .TXT
//             reader loads from a listing file;
//   image     what ENCODE makes of that listing (its bytes, or its message when it refuses),
//             and the lines prepared for the external tokenizer (spaced spellings);
//   variants  the same for copies damaged in a fixed, repeatable way: image bytes overwritten,
//             text snippets and lines put into the listing, so that the rarer paths of both
//             directions (keywords in lower case, spaced spellings, odd numbers, control codes,
//             directives, lines out of order, refusals) are pinned too.
//
// The digests were taken from the code before any speed work. When an output change is meant
// (a fixed fault), the failure prints the new rows to paste, and the change must be explained
// in the commit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iomanip>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "core/decode.h"
#include "core/encode.h"
#include "core/errors.h"
#include "core/file_io.h"
#include "core/plus3dos.h"
#include "core/tape.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "support/corpus.h"

namespace quorrin {
namespace {

namespace fs = std::filesystem;

// One program's three digests, compared as a unit by the test. Each is computed separately, so one
// can change while the others stay the same, and the failure message reports them member by
// member.
struct TDigests {
  std::uint64_t Listing = 0;
  std::uint64_t Image = 0;
  std::uint64_t Variants = 0;
  // Compares all three members. The test uses it to decide whether a key needs a new row at all,
  // then compares the members one by one for its message.
  bool operator==(const TDigests&) const = default;
};

// 64-bit FNV-1a: small, fixed and the same on every platform.
class TDigest {
 public:
  // Feeds raw bytes with no length prefix. Seed uses it directly on a key, while everything
  // digested for a program goes through Item.
  void Bytes(const void* data, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) {
      // XOR the byte in, then multiply. The product wraps modulo 2^64 because the arithmetic is
      // unsigned, so the result depends only on the input bytes and their order.
      Value_ = (Value_ ^ static_cast<const std::uint8_t*>(data)[i]) * 0x100000001B3ULL;
    }
  }
  // Each item carries its length, so that no two different sequences feed the same bytes.
  void Item(std::span<const std::uint8_t> bytes) {
    // For example, items "ab" then "c" feed 2, a, b, 1, c, while "a" then "bc" feed 1, a, 2, b, c,
    // so the two splits give different digests.
    Size(bytes.size());
    Bytes(bytes.data(), bytes.size());
  }
  void Item(std::u16string_view text) {
    // The length counts UTF-16 units, not bytes, so a line of 3 characters feeds 3 and then 6
    // bytes.
    Size(text.size());
    for (const char16_t c : text) {
      // Low byte first, then high byte, whatever the host byte order: 0x2592 feeds 0x92 then 0x25,
      // and 'A' feeds 0x41 then 0x00.
      const std::uint8_t pair[2] = {static_cast<std::uint8_t>(c & 0xFF),
                                    static_cast<std::uint8_t>(c >> 8)};
      Bytes(pair, 2);
    }
  }
  void Item(const TListing& lines) {
    // The line count comes first and each line then carries its own length, so an empty listing
    // feeds the count 0 while a listing of one empty line feeds 1 and then 0.
    Size(lines.size());
    for (const auto& line : lines) Item(line);
  }
  // Messages are converted to UTF-16, so a message feeds the same bytes as a listing line with the
  // same text.
  void Item(const std::string& message) { Item(Utf8ToUtf16(message)); }
  std::uint64_t Value() const { return Value_; }

 private:
  // Writes the length as all eight bytes of a 64-bit value, so the digest does not depend on the
  // width of size_t.
  void Size(std::size_t size) {
    const std::uint64_t n = size;
    Bytes(&n, sizeof n);  // little-endian on every platform this builds for
  }
  // Fixed starting value; every TDigest, including the temporary one in Seed, begins from it.
  std::uint64_t Value_ = 0xCBF29CE484222325ULL;
};

// ENCODE's image or message, then the external preparation's lines or message.
void DigestEncode(TDigest& digest, const TListing& listing, TImage* image = nullptr) {
  // A refusal is digested as text in place of the image, so a change in which listings are
  // refused, or in the wording of the message, also changes the digest.
  try {
    TImage tokenized = ENCODE(listing);
    digest.Item(tokenized);
    // Moved out only after it was digested. Callers that pass image get ENCODE's bytes, and on a
    // refusal their image is left untouched.
    if (image) *image = std::move(tokenized);
  } catch (const EFailure& e) {
    digest.Item(std::string("refused: ") + e.what());
  }
  // PrepareListing rewrites its argument and the result is read back from spaced, so it works on a
  // copy and the caller's listing stays the one ENCODE received.
  TListing spaced = listing;
  try {
    // Both paths are digested one after the other, so a program whose ENCODE refuses still pins
    // the external preparation's result.
    PrepareListing(spaced, TTokenizer::External);
    digest.Item(spaced);
  } catch (const EFailure& e) {
    // If the preparation throws, the partly rewritten copy is dropped and only the message is
    // digested.
    digest.Item(std::string("refused: ") + e.what());
  }
}

// Snippets put into listing lines: each steers the tokenizer or the preparation into a rule of
// its own.
constexpr std::u16string_view kSnippets[] = {
    u" GO TO ", u"go sub 10", u"\"",        u":",      u"%",      u"%a=",
    u"1e5",     u".5",        u" DEF FN ",  u"OPEN #", u"close#", u"BIN 101",
    u"RND9",    u"\x10\x20",  u"\x16 \x01", u" THEN ", u"rem ",   u";",
    u"  ",      u"<>",        u"<=",        u"=",      u"(",      u")",
    u"\u2592",  u"\u24B6",    u"IF ",       u"e",      u"0",      u"123456789012345678901234",
    u"a$",      u"print",     u" TO ",      u",",
};

// Whole lines put into a listing: directives, notes, blank and odd line numbers.
constexpr std::u16string_view kLines[] = {
    u"#autoline 5000,5", u"#autoline",  u"#autostart",   u"#autostart 20",
    u"# a note",         u"",           u"  15 PRINT 1", u"110PRINT #6",
    u"0 STOP",           u"10000 STOP", u"PRINT \"x\"",  u"   5 GO TO 10",
    u"9999 REM end",     u"  10",       u"x10 LET a=1",
};

// Returns a value in 0..count-1, and count must be nonzero. For example, Pick(random, 3) + 1 gives
// one to three. Each call draws exactly one number from the engine, so adding or removing a call
// shifts every later draw and changes the Variants digests.
std::uint32_t Pick(std::mt19937& random, std::size_t count) {
  return static_cast<std::uint32_t>(random() % count);
}

// The number of damaged copies per program in each direction. Changing it changes every Variants
// digest.
constexpr int kVariants = 12;

// Copies of the image with one to three bytes overwritten: DECODE of each, and ENCODE of that.
void DigestImageVariants(TDigest& digest, std::span<const std::uint8_t> image,
                         std::mt19937& random) {
  // There is nothing to damage, and returning here also keeps Pick from being given a count of
  // zero for a byte position.
  if (image.empty()) return;
  // A fresh copy each time, so damage never builds up from one variant to the next.
  for (int v = 0; v < kVariants; ++v) {
    TImage copy(image.begin(), image.end());
    for (std::uint32_t n = Pick(random, 3) + 1; n > 0; --n) {
      // In an assignment the right side is evaluated first, so the new byte is drawn before its
      // position. The same position may be hit twice, and a byte may be overwritten with its own
      // value.
      copy[Pick(random, copy.size())] = static_cast<std::uint8_t>(random());
    }
    // Each damaged copy is decoded under the fixed name u"V" with no auto-start argument, so
    // neither the program's name nor its start line affects these digests.
    const TListing listing = DECODE(copy, u"V");
    digest.Item(listing);
    // The decoded text of damaged bytes is fed back to ENCODE, which pins how it handles listings
    // DECODE produced from broken images. The resulting image is not kept.
    DigestEncode(digest, listing);
  }
}

// Copies of the listing with a snippet put into a line, or a line put in, or two lines swapped:
// ENCODE of each, and DECODE of what it made.
void DigestListingVariants(TDigest& digest, const TListing& listing, std::mt19937& random) {
  // An empty listing has no line to edit and would give Pick a count of zero for a line index.
  if (listing.empty()) return;
  for (int v = 0; v < kVariants; ++v) {
    TListing copy = listing;
    // Values 0 and 1 both insert a snippet, so about half the variants are snippet edits, and a
    // quarter each are inserted lines and swaps.
    switch (Pick(random, 4)) {
      case 0:
      case 1: {
        // A reference into the copy, so the insertion edits the copy's line in place.
        std::u16string& line = copy[Pick(random, copy.size())];
        // The position ranges over 0..size, so a snippet can go after the last character, and an
        // empty line takes it at 0.
        line.insert(Pick(random, line.size() + 1), kSnippets[Pick(random, std::size(kSnippets))]);
        break;
      }
      case 2:
        // There are copy.size() + 1 positions, so the new line may also go after the last one.
        copy.insert(copy.begin() + Pick(random, copy.size() + 1),
                    std::u16string(kLines[Pick(random, std::size(kLines))]));
        break;
      default:
        // Both indices can be equal. The copy is then unchanged, and this variant pins the
        // unaltered listing once more.
        std::swap(copy[Pick(random, copy.size())], copy[Pick(random, copy.size())]);
        break;
    }
    // Stays empty if ENCODE refuses, so the DECODE below then works on an empty image.
    TImage image;
    DigestEncode(digest, copy, &image);
    // Decoding ENCODE's output pins the round trip from text to bytes and back for each edited
    // listing.
    digest.Item(DECODE(image, u"V"));
  }
}

// Turns a key into an engine seed by keeping the low 32 bits of its digest. Each program gets its
// own random sequence, the same on every run, and adding a program to the corpus leaves the
// variants of the others unchanged.
std::uint32_t Seed(const std::string& key) {
  TDigest digest;
  digest.Bytes(key.data(), key.size());
  return static_cast<std::uint32_t>(digest.Value());
}

TDigests FromImage(const std::string& key, std::span<const std::uint8_t> image,
                   std::u16string_view name, std::uint16_t autoStart) {
  // One engine serves both kinds of variant, and image variants draw first. Reordering the two
  // calls below, or changing how many draws the first makes, changes the listing variants too.
  std::mt19937 random(Seed(key));
  // DECODE gets the program's own name and auto-start line, unlike the variants, so both can show
  // up in the Listing digest.
  const TListing listing = DECODE(image, name, autoStart);
  // Three separate digests, so a changed row tells which direction moved.
  TDigest listed, tokenized, variants;
  listed.Item(listing);
  DigestEncode(tokenized, listing);
  // Both kinds of variant feed the same digest, so Variants changes when either one does.
  DigestImageVariants(variants, image, random);
  DigestListingVariants(variants, listing, random);
  return {listed.Value(), tokenized.Value(), variants.Value()};
}

// A listing from a text file has no image of its own, so only listing variants are made. The
// engine is seeded from the key in the same way.
TDigests FromListing(const std::string& key, const TListing& listing) {
  std::mt19937 random(Seed(key));
  TDigest listed, tokenized, variants;
  listed.Item(listing);
  DigestEncode(tokenized, listing);
  DigestListingVariants(variants, listing, random);
  return {listed.Value(), tokenized.Value(), variants.Value()};
}

// Every input of the corpus and its digests, computed now.
std::map<std::string, TDigests> ComputeAll() {
  // Keys are folder/file as in kPinned. std::map keeps them sorted, and the test later prints rows
  // in that order.
  std::map<std::string, TDigests> all;
  for (const auto& path : testutil::CorpusFiles("bas", "BAS")) {
    const std::string key = "bas/" + path.filename().string();
    const auto bytes = ReadFileBytes(path.string());
    TBasContent content;
    try {
      // ParseBAS reports a header it cannot accept by throwing EFailure.
      content = ParseBAS(bytes);
    } catch (const EFailure&) {
      // A header the reader refuses: the codec still gets the bytes behind it.
      if (bytes.size() > k3DOSHeaderSize) {
        content.Image.assign(bytes.begin() + k3DOSHeaderSize, bytes.end());
      }
    }
    // The file stem names the program: "nx_pi.bas" gives u"nx_pi". After a refused header,
    // content.Info keeps its default-constructed AutoStart.
    all[key] =
        FromImage(key, content.Image, Utf8ToUtf16(path.stem().string()), content.Info.AutoStart);
  }
  for (const auto& path : testutil::CorpusFiles("tap", "TAP")) {
    const auto bytes = ReadFileBytes(path.string());
    // Each program found on the tape gets its own row, numbered from 1 in the order ScanTape
    // returns them, as in "tpj_Didaktik.tap #2".
    const auto programs = ScanTape(bytes);
    for (std::size_t i = 0; i < programs.size(); ++i) {
      const std::string key = "tap/" + path.filename().string() + " #" + std::to_string(i + 1);
      // A view into the file's bytes at the program's offset, not a copy. bytes lives until the
      // end of this file's iteration, which covers the call to FromImage.
      const std::span<const std::uint8_t> image(bytes.data() + programs[i].OFS, programs[i].Length);
      all[key] = FromImage(key, image, programs[i].Name, programs[i].Info.AutoStart);
    }
  }
  for (const auto& path : testutil::CorpusFiles("txt", "TXT")) {
    const std::string key = "txt/" + path.filename().string();
    // Text files go straight to FromListing. No image is decoded, so Listing pins what ParseTXT
    // loaded.
    all[key] = FromListing(key, ParseTXT(ReadFileBytes(path.string())));
  }
  return all;
}

// Formats one row exactly as it appears in kPinned, ready to paste. std::hex and setfill stay set
// for the whole stream, but setw applies only to the next output, so it is repeated for each
// digest: 0x5 prints as 0x0000000000000005.
std::string Row(const std::string& key, const TDigests& d) {
  std::ostringstream row;
  row << std::hex << std::setfill('0') << "    {\"" << key << "\", {0x" << std::setw(16)
      << d.Listing << ", 0x" << std::setw(16) << d.Image << ", 0x" << std::setw(16) << d.Variants
      << "}},";
  return row.str();
}

// Taken from the code before the speed work (see above). Key: folder/file, " #n" for the n-th
// program of a tape.
const std::map<std::string, TDigests> kPinned = {
    {"bas/em_menuedit.bas", {0x13429c4310f70762, 0x833f5c8b3f14ff25, 0x3f8f3e68793ba009}},
    {"bas/em_menuedit_dccf2a2.bas", {0xf07996dd7083147f, 0xc654aca4b49bef7f, 0x88daac5f0ede9107}},
    {"bas/jcz_detectenvironnement.bas",
     {0x52cc184b439cdf1c, 0xbd5220ccdc6929dd, 0xb0597526bef01a26}},
    {"bas/jcz_httpput.bas", {0xaafce6593ea198ea, 0xd0687871c2fdaee9, 0xe2f9c4d32194b88d}},
    {"bas/kn_autoexec.bas", {0x49c21064d7ab9405, 0xe6937e643080dfcd, 0x5a4cb579d55fd304}},
    {"bas/nx_BAS-scr.bas", {0x5a944038bebd1f99, 0xacef87f47e487588, 0x54a65c6f8aa50d71}},
    {"bas/nx_BREAKTST.BAS", {0x4071fdafb6a21528, 0xc3c00ef677b25d2c, 0x384d4b1e79e888ee}},
    {"bas/nx_ECHO.BAS", {0x09ded494d2386382, 0xc388f738c6c6ee66, 0x19557037e5ecda74}},
    {"bas/nx_ESPAThttp.BAS", {0xed00d929da487354, 0x76378f45424e2dd7, 0x7bd982a706c1aee1}},
    {"bas/nx_ESPDEMO16.BAS", {0x11e7c2017b380af8, 0xbd55b3d1ccabe7f9, 0x1c1853648aa9aebd}},
    {"bas/nx_ESPINS.BAS", {0xf02e2a8fcb79c6ba, 0x403325ee1092698e, 0xa417ca89b50d4f43}},
    {"bas/nx_ESPINSMM.BAS", {0x663533a0bd76645d, 0x6911109e31665289, 0xf902385faefe91c1}},
    {"bas/nx_ESPTERM26.BAS", {0x22562a99f6e97127, 0x0c142dbe848e65c6, 0x35181b1568166a33}},
    {"bas/nx_HIB1_RUN.bas", {0x74eea1f8da966214, 0x4a463e1eac239f49, 0xd0aa98219f0e5036}},
    {"bas/nx_INDEMO104.BAS", {0x6ea3610696f24abd, 0xfe187bf68d223ca3, 0x66bb95ea9858c184}},
    {"bas/nx_INDEMO115.BAS", {0xbbf6988e9f53291e, 0x9ed30d53ec4bbfe3, 0x0d8319dabe90a6c0}},
    {"bas/nx_INSMM.BAS", {0x958e2ab373affe46, 0x6911109e31665289, 0x74f837a5ebc0cd85}},
    {"bas/nx_IUDEMO.BAS", {0x12d52f1f8f369b53, 0x53507e5c31a5356a, 0x5f8973743ab7ea71}},
    {"bas/nx_Loader.bas", {0x5081d87e29589695, 0xa01fdf2a3b6bb7c6, 0xc6dba66829bc2a78}},
    {"bas/nx_LoaderMusic.bas", {0x845d9140c95e2a05, 0x012168597cbb8ce5, 0x8d9a73be0204823e}},
    {"bas/nx_NXMOUSE.BAS", {0xd9075454e1b1b29b, 0xf9ef0f31eda07f0f, 0x0b6026bff46d7445}},
    {"bas/nx_NXMOUSET.BAS", {0xde9ad1005e6a22ce, 0x8d3cd7aa6466673e, 0x80ae4a44c8bfca74}},
    {"bas/nx_Nextramon.bas", {0x0f140504b04317f8, 0x4c08a499c0c8de12, 0x66fff62ad8887978}},
    {"bas/nx_OUTDEMO.BAS", {0xf59a021ad23d3499, 0x857ce7c0b402d0b2, 0x7f8ab052f98dd3fb}},
    {"bas/nx_OUTDEMO8.BAS", {0x895b015257333624, 0xd80da48d0552e5c5, 0x390bbc73cd5b1d87}},
    {"bas/nx_SPED52_032b7e3.BAS", {0x4273a883367e4eb4, 0xe0c5af305c534423, 0xae1ed044abbe0893}},
    {"bas/nx_SPED52_d2bcc59.BAS", {0x0cd5451532201bd0, 0x4e404efc916f9ad0, 0x7f060f58e9298513}},
    {"bas/nx_SPED53.BAS", {0x5d1eadd09a73ba42, 0x67ec7a9154b30e73, 0x8c4420d47755fc6f}},
    {"bas/nx_TERMINAL.BAS", {0xbda9c2143bd4ed40, 0x89490bc1c1cbd978, 0xe284f4f8a1498d0f}},
    {"bas/nx_TWINSCREEN.BAS", {0x10aa96f49eac3334, 0x1fd225d24356947a, 0xb2365bd4e7071c18}},
    {"bas/nx_WIFI.BAS", {0xc22e114db3fb6471, 0x8f556fe66e31be4b, 0xc056f2e946dd132a}},
    {"bas/nx_WIFI2.BAS", {0xe23dd4b9ed671357, 0xadae2f517617653a, 0xf89a48496b33ac83}},
    {"bas/nx_ZEUS.bas", {0xf18d784840b04f80, 0x32987f365ec6bb75, 0x5bc38535e65ea15c}},
    {"bas/nx_autoexec-pluspack.bas", {0xdf1a36a4ad6ce8d5, 0x856041d424280ac8, 0xa411193cbb2c2b91}},
    {"bas/nx_autoexec_149f8c0.bas", {0xf7131218b7772b0c, 0x3abcb995680c7d89, 0x8ca4fb493b006079}},
    {"bas/nx_autoexec_3fe5632.bas", {0x5c1401178a756ffb, 0xd24e38e0f00f3af7, 0x7e81ae6526a6b0ac}},
    {"bas/nx_bas-fnt.bas", {0x782b7e3787cb9c71, 0xdd4cd233ab84dada, 0xf88e132090852c37}},
    {"bas/nx_basicInvaders.bas", {0x7d194a9b2cd70ef9, 0xa22d2240bab54024, 0xe12bfad0f62af634}},
    {"bas/nx_basnake.bas", {0x4c3d6c514a497eae, 0x5958c906ea755f9b, 0x87b458e0cc73b444}},
    {"bas/nx_booter.bas", {0xd1d226fc8c85f833, 0x78e11b28596c72d7, 0xf3c122291ea324ae}},
    {"bas/nx_casload.bas", {0x558bdabbbbd6b383, 0x8a32e8f95dd2120f, 0x4fc633673f61b844}},
    {"bas/nx_casload_d980769.bas", {0xb632ea2d5d675226, 0x0474c41b00909f33, 0x5adc8769323ca3b7}},
    {"bas/nx_code-inkey.bas", {0xd26d5fb777cdd726, 0x3515ac25eb643d83, 0x2ec7ed0584a1d40c}},
    {"bas/nx_espupdate_autoexec.bas", {0x5f75013feb37e82f, 0xf3e1b89934da4e91, 0xc7a096785ea72e14}},
    {"bas/nx_fontgen.bas", {0x5146c3f6ab0e4d4d, 0x197efeb2bfd89aba, 0x0b9cbf740ae17a7a}},
    {"bas/nx_modplay.bas", {0x4a0273eafac78437, 0xb74de59b6d26ee24, 0x835a94045b650eba}},
    {"bas/nx_mounter.bas", {0xb5db45169c86a1af, 0x7490386c94599b38, 0x62116fcae0794a48}},
    {"bas/nx_nxmouse2.bas", {0x959bf178f55d4e00, 0xf24911f5d8b6e143, 0xb7ed685db69f345c}},
    {"bas/nx_nxtp_autoexec.bas", {0xe490206e0d37757a, 0x910952db4dfa0897, 0x6e8dc95d2706a79e}},
    {"bas/nx_nxzxzvm.bas", {0x3bbdc519ea460829, 0x9ced7ee44642642e, 0x5c482517c58b93a0}},
    {"bas/nx_orb.bas", {0x283a8b10a342bd8c, 0xe6436e554cabffcb, 0x1117911afeeed04d}},
    {"bas/nx_pi.bas", {0x5710e6cba2f7d59d, 0x1e1451fbd59ff41c, 0xd8b9fe27334f155e}},
    {"bas/nx_pisid.bas", {0x3da956378e9bf857, 0xa62b4a4ca83ed355, 0x6bfb7dbe5587ba75}},
    {"bas/nx_run.bas", {0x92b627bb0fefafbc, 0x2fef11b0132bf750, 0x1000ef627b232627}},
    {"bas/nx_sdhplay.bas", {0x6e5cb9c030878baa, 0x03a4136c7191e9d9, 0x9ba3037f9ac1e511}},
    {"bas/nx_sidplay.bas", {0xca2169be0affee4e, 0x2a50f39dba9b9f23, 0x1bd165f713243ef9}},
    {"bas/nx_smoothTileScroll.bas", {0xbe5b3780cbd73e4c, 0x7a0d1410769a170e, 0x93ae1e30cfe936da}},
    {"bas/nx_snapload.bas", {0xaf50fb06c218c678, 0x82790898c9338db8, 0x104e65692ad61e61}},
    {"bas/nx_sndplay.bas", {0x305f754e440898ca, 0x52ab6c59da537fae, 0x618742850f26e00e}},
    {"bas/nx_spriteAnim.bas", {0x8a59e85571bfe12c, 0xc39d22f4cae23d9c, 0x1bca0867b7270ef6}},
    {"bas/nx_spriteAutomove.bas", {0x3c4ab5822e77292f, 0xbe15ddb1c8e4baf0, 0x268e57398ea5a601}},
    {"bas/nx_spriteFeatures.bas", {0x88fe8b937ba75832, 0x058ba46a71ef11c3, 0x7be9cb5c6d8b8e0a}},
    {"bas/nx_spriteTest.bas", {0xe0b3e7bf3152f44e, 0x9bc1167d6b1c84d7, 0x23b9e2fcaacfa5da}},
    {"bas/nx_tapetest.bas", {0x0e6df149f6ad2916, 0x3cd531130397fca4, 0x771013516e828154}},
    {"bas/nx_tapload.bas", {0x4cccbb86b2178d63, 0xb86754432e1672c0, 0xad4b0e481091057a}},
    {"bas/nx_tapload_5149e44.bas", {0x7f5594f3ee292619, 0xc339996c203a53e0, 0x218fe9597299d205}},
    {"bas/nx_tapload_d82b6d6.bas", {0x0280978443980aa6, 0xdf254b9c34e43fe1, 0xbf930329c69675aa}},
    {"bas/nx_togattr.bas", {0xe634c0c91865dd7a, 0x6b22f764f42e8e53, 0xcf5843a8a2e03ad5}},
    {"bas/nx_tzxload.bas", {0x7d6d46487a2fb047, 0xc1fda8da3cb78713, 0x915d0b7f4015e1a8}},
    {"bas/nx_u3.bas", {0x61dca0ff8647958f, 0xfe775e6c1d57bf8d, 0x904176b9967252e7}},
    {"bas/nx_windowChannels.bas", {0xcece9e0d0a586473, 0x31af2e00af9be6c5, 0xa528987d97fb1176}},
    {"bas/nx_zxdb-loader.bas", {0xb54e962ec9e3bc73, 0x0d77587bb143823f, 0x45d808a1bab4baac}},
    {"bas/nx_zxzvm-next.bas", {0xad48d25f11da5b0b, 0x456eb55567d4bcb3, 0xc6f49f2803ba40d8}},
    {"bas/nxc_space.bas", {0xf32cf6f4eef30605, 0x7c86195cd618a3ef, 0xa92f61c752af8f2b}},
    {"bas/nxc_space_fbd1a6d.bas", {0xefc57963750e6207, 0x7a72b11b2fc22626, 0xac0163b84f2d4ea9}},
    {"bas/nxtel_HelloWorld.bas", {0xc466eeb7ed757522, 0x957f839e90761a87, 0x72a208c6825b708e}},
    {"bas/nxtel_autoexec.bas", {0x5870bede65c8f441, 0x603bbed9da2442ac, 0x8518e096f4ffd62a}},
    {"bas/nxtel_tapload.bas", {0xbba823b6554519de, 0x3d6fbc1d365c8b21, 0xde50f5deea231579}},
    {"bas/p7g_test.bas", {0xa17599e061e7a144, 0x7b1ebe4d80d24f54, 0x52a64c397a3fb803}},
    {"bas/qb_minesweeper.bas", {0x77e8ef0d804a35c9, 0xee38ae923ff18b11, 0xbcacbb2bee358ede}},
    {"bas/t2b_2.bas", {0x5835d5ce61f262c7, 0xee6a0b9336d11169, 0xcc6c7feae31531cf}},
    {"bas/t2b_def-fn-bytes.bas", {0x1cd53bf77ce591ce, 0xb445a23a2aec2953, 0xd642291a16beb337}},
    {"bas/t2b_ifelse208.bas", {0xbdd5676f59f09979, 0xb96d09d1902288be, 0x4895091659d14762}},
    {"bas/t2b_shapes.bas", {0xe5016823d8e9fede, 0x84e46e3deed66142, 0x1fdc1c1b69dde86a}},
    {"bas/t2b_simple208.bas", {0xd4e9e4af0d4f3dae, 0x4ce59bf0ac33619a, 0x4adb4570fcb779c1}},
    {"bas/t2b_simpler208.bas", {0xc3f82a95cce5c4c6, 0x4fac64a21ec235af, 0xaa31dec7c44e5936}},
    {"bas/t2b_tyvarian.bas", {0x7b50726fc8b64050, 0x397aa078359cd38d, 0xcb947b28bf352405}},
    {"bas/t2b_udg-test.bas", {0x60e3c1838b66516e, 0x13593cbac3390e78, 0x2f4b5d00faa62a1e}},
    {"bas/t2b_udg.bas", {0x02beec3cbeaec517, 0x967a9e8cc80d53ed, 0x3016080f60a02e4b}},
    {"bas/vfs_test.bas", {0x52a692758cb4392a, 0x75840a24eda814d7, 0x361422527ffc2418}},
    {"bas/vsn_autoexec-compile.bas", {0x38b9b47b646e3d92, 0xbbb6b67e91ce9773, 0x141fd57d062389b0}},
    {"bas/vsn_autoexec-post-compiled.bas",
     {0x1b9ee2a7b58dd8c6, 0xb7e403b07a22b2a4, 0xd225043b245e2f7c}},
    {"bas/vsn_autoexec-pre-compiled.bas",
     {0xbf93239029d3a1be, 0x11310e64b686a21a, 0xcb64daeeb8d2740a}},
    {"bas/vsn_autoexec.bas", {0xea8615ce263c6107, 0xcf0764cff2dc5b65, 0x019ebd02e2e58b66}},
    {"tap/b2b_EZCode.tap #1", {0xf14b98aa38bedeb6, 0xeca8914d153d4f46, 0xb370b86598b144ca}},
    {"tap/egr_connect4.tap #1", {0x4ef1866799f3be9a, 0x80d3f4837b3f8b1e, 0xca00235c8c7d17a7}},
    {"tap/egr_tmsim.tap #1", {0xd58c3d73b0f729d8, 0x6196e59a5b0cabeb, 0x8f3e941f1e59ef02}},
    {"tap/egr_tmsim_ad99534.tap #1", {0x6049124c89188418, 0x3f93f9702bee106f, 0xbc2f7f7f26418917}},
    {"tap/mzl_aliens.tap #1", {0x34e3920300fe9814, 0x699b3e70e05990c7, 0xba049a5a147b40c4}},
    {"tap/mzl_bomb-jack.tap #1", {0x34e3920300fe9814, 0x699b3e70e05990c7, 0x5ba4b6ed28c926c2}},
    {"tap/nx_Aeon.tap #1", {0x1727e3ff4404bb19, 0xad283a6a818c53dd, 0xf25e5a56634249df}},
    {"tap/nx_BRDGMAN.TAP #1", {0x9f9a03a54e75179c, 0xec7874a1b988f5d6, 0xb05899a127b1b5a4}},
    {"tap/nx_CHRDESIG.TAP #1", {0x0178e0a04eeed115, 0x279573480715811d, 0x75c46a1bec244ea8}},
    {"tap/nx_Castlevania.tap #1", {0x225bc1876a143e4b, 0xcd80248755be8c9c, 0xaf0f76170a416123}},
    {"tap/nx_DECOMPRE.TAP #1", {0xb312a4c701be87d3, 0x5d12bcf5acd6be14, 0x76256deb76df984b}},
    {"tap/nx_DUNDLEY1.TAP #1", {0x2c7caa8cd38ceb60, 0x10ca2a1a898279e3, 0xc46e18150e89ec55}},
    {"tap/nx_Dizzy_VII_-_Crystal_Kindom_Dizzy__2017__v1.0.5.tap #1",
     {0xbdfef2dfd88c37e0, 0xf2400ffd59dedd1c, 0x401802c57a49180a}},
    {"tap/nx_DoYouLove.tap #1", {0xc7bd02d841e67d00, 0x5b8c97bbb994a78c, 0xd6f3cf8a6d0d8c08}},
    {"tap/nx_EADEF2.TAP #1", {0x3f3c3dc1e154c47a, 0x20cf8c454d008c39, 0xfcfdffd4ff11d3af}},
    {"tap/nx_Hib1_POND_R10.tap #1", {0x9bd639e5d465a869, 0xd664cba00eec1fdf, 0x31a4bda9bb03c198}},
    {"tap/nx_LOADCOMP.TAP #1", {0xf4c6fa54dcb11f9d, 0xed8c3aa264f55ced, 0xc45030bac8970ea0}},
    {"tap/nx_Nextipede.tap #1", {0x6261fe4af21ca56b, 0xb086e2ca8a6b1b56, 0x6b042317c5c31b88}},
    {"tap/nx_SCRINVER.TAP #1", {0x255e6db39cd16e06, 0xf47b4827bb06a87f, 0xd8c3268942fef314}},
    {"tap/nx_SPED52EN.TAP #1", {0x8a18092b50e66c48, 0x2415683c2322b3e8, 0x4fa5173f50cfff24}},
    {"tap/nx_TRASHMAN.TAP #1", {0x2fc5df379e8ca894, 0x68d3fa263dd1f4fe, 0xc254f043a6f053a5}},
    {"tap/nx_gplotter.tap #1", {0xb0a2dc4c2664c32a, 0xb4dcde5847c69acf, 0x54500f569abf9266}},
    {"tap/nx_newwave.tap #1", {0x475e61c5acba0ecb, 0xbe6de5a7d663f0c6, 0x2ed253c2c1c4def3}},
    {"tap/nx_p3bas.tap #1", {0x7e519b9417385e44, 0x5a8921aa2c1db513, 0xefd78952ac39eb9b}},
    {"tap/nx_resibas.tap #1", {0xd8bb6c005133ac27, 0xceeb61c5e9ef175d, 0xc9712c2540308681}},
    {"tap/nx_sanxion48v3.tap #1", {0x91c5c1a638e9615d, 0x176d4bcdaeb45db2, 0x2f01fe3764280d2b}},
    {"tap/nx_utility3.tap #1", {0x55d8a88409ae7ae1, 0x455646029613c18b, 0xe0a5dfdd97e72f9f}},
    {"tap/nxtel_SPECTACO.TAP #1", {0x977546ad608b4dd7, 0x5f74f8b4bdfa7b8e, 0xfbdde9bc69cb9893}},
    {"tap/nxtel_typew.tap #1", {0xcd46bbbefc4ab916, 0x445500eb36e2b26e, 0xcdca67bd1f00095a}},
    {"tap/para_parachute.tap #1", {0xbad25b90cac8fd1d, 0xc436a602874e375e, 0x928ee62a70e71c07}},
    {"tap/slam_loader.tap #1", {0x5ed4f88c44a94e7c, 0x8f7ca781d78bc864, 0xdfd1f2c37ecf86d1}},
    {"tap/sld_test.tap #1", {0x28ee7fc67fd91a99, 0xc322932e6b20bfae, 0x82df08364e4b2f0e}},
    {"tap/t2b_loader.tap #1", {0xf71a4bbc4a928860, 0x5dadc8bad5d90842, 0x06c97a3974ad4916}},
    {"tap/tpj_Didaktik.tap #1", {0x1d00280a9c6eaf98, 0xad92074dcedceceb, 0x001d3c0b37675cdd}},
    {"tap/tpj_Didaktik.tap #2", {0x20fdb6f93ae3b89a, 0x77d413451c909c61, 0xa3f7cb68aae21f7e}},
    {"tap/tpj_Didaktik.tap #3", {0xce31c3461ef6e11f, 0x853624f25aa822ad, 0xe6571335ae9344dd}},
    {"tap/tpj_Didaktik.tap #4", {0xcf78028f292396d4, 0x364984c7e853bcf2, 0x315f3a94c451c8fd}},
    {"tap/tpj_Didaktik.tap #5", {0xe86b9917ca0d4df4, 0xb28c0b6cfc1a0702, 0x500a5364296db71b}},
    {"tap/tpj_Didaktik.tap #6", {0xd066c55c58f065b5, 0x7b70ca6d66421fd9, 0x920771c1e939ff92}},
    {"tap/tpj_Didaktik.tap #7", {0x8b45296f0ab61e12, 0x157b608ea4b31823, 0x1d40d8a2a1698f2d}},
    {"tap/tpj_PacMan.tap #1", {0xe9191e4d12f1df95, 0x9f3db21a2d318485, 0x11418ad44dae37d3}},
    {"tap/tpj_Poklad.tap #1", {0x28578710d3057ab4, 0x748b37deee008642, 0x02ecd4884a429fe6}},
    {"tap/tpj_Poklad.tap #2", {0xeeca49fe2e6e8256, 0x686022cb0b7ffb6a, 0x9727cdd25c2909da}},
    {"tap/tpj_XmasEve.tap #1", {0x33954ac383b9a603, 0xfd4b2e899e5f6005, 0x0d5761773e17fc37}},
    {"tap/tpj_Zlatokop.tap #1", {0x24dc41aacd9c467d, 0xd32c449306d85d92, 0x7ddb11881a88086c}},
    {"tap/tpj_merged.tap #1", {0x3f38f34fd690aa3c, 0x780d0981ebf8e670, 0x6cff722c02d1c5cd}},
    {"tap/tpj_merged.tap #2", {0x36286063e302c533, 0xe75ee7e2daaa5e8f, 0xbd1a59297399d8f3}},
    {"tap/tpj_real_num.tap #1", {0x3f38f34fd690aa3c, 0x780d0981ebf8e670, 0x66cf4765ca1df939}},
    {"tap/tpj_usr_char.tap #1", {0x36286063e302c533, 0xe75ee7e2daaa5e8f, 0xc6486d4163a64c5b}},
    {"tap/ufo_ufo_zx.tap #1", {0x89764f6426001bf2, 0x39c447d63b4ae9c8, 0x80a63dff5ee2aa58}},
    {"tap/vfs_zxnftp.tap #1", {0xb3ee785ee766434f, 0xbcc485a5575fb52c, 0xa7d578675ec296fb}},
    {"txt/b2b_moneymanager.txt", {0x7d8a759c4a2ed718, 0x2082a3323b8c16bc, 0xa70bf7307d010759}},
    {"txt/egr_tmsim.bas.txt", {0x72ce7dcec39423ce, 0xf541f2b5a097a64c, 0x5340912fb172edd8}},
    {"txt/jg_testNote.bas.txt", {0x7b61d3b12e643da0, 0xed4847d73808f146, 0x120ef6b478ba531d}},
    {"txt/kn_Blocks.bas.txt", {0x23e3a99922dc5654, 0x82fec2dd0277b10e, 0x000ea66137ce40b9}},
    {"txt/kn_Ellipses.bas.txt", {0x588754abf7acabfe, 0x6cbfdcbb93f64c9e, 0x81f2a1a59f27dd8f}},
    {"txt/kn_NextLayer2Scroll_v1.bas.txt",
     {0x3703ec15420cd7ad, 0x9e54337cb0e34e09, 0x2319c1141faf6549}},
    {"txt/kn_NextLayer2Scroll_v2.bas.txt",
     {0xe9a00fecf1b95053, 0x82995ce991b0a6a2, 0xaf06033ce36a67f7}},
    {"txt/kn_NextSprite_v1.bas.txt", {0xdb62781c5c4bf3ab, 0x7d1b1104348f8bc5, 0xbff625efa12602a8}},
    {"txt/kn_NextSprite_v2.bas.txt", {0x4c3faa5f0440e205, 0x7c675d91e68ebedd, 0x8367eb542f35095b}},
    {"txt/kn_autoexec.txt", {0xe808deb7e64bc78c, 0xe6937e643080dfcd, 0xa3ec55b648be7999}},
    {"txt/knl_knlauncher.bas.txt", {0x19b23f4ddf35ae24, 0x002d4f72442d9172, 0x1da0fee326c060b5}},
    {"txt/knl_knloader.bas.txt", {0x9c0178d17f0bd43f, 0xebea3d905478272e, 0x3f9d62e6d621c38f}},
    {"txt/knl_pzxinstall.bas.txt", {0x5673e179be6c7b54, 0x5bb775e16b275f28, 0x2411413da4e7abb8}},
    {"txt/mzl_boot.bas.txt", {0x67b4774dfbe26058, 0x87d5caeef35eff9e, 0xe3008210d25624bd}},
    {"txt/nx_bas-fnt.txt", {0x91332da55157a013, 0x7d58ec962ec1f7b9, 0xb7305be8ca0d462e}},
    {"txt/nx_bas-scr.txt", {0x1a9b2d652eb4274d, 0xe612f3a8039bbb95, 0x19981b59aad1aa9d}},
    {"txt/nx_basnake.txt", {0xa562c76343511035, 0xdeaea57c3caf433a, 0x01cae2efa78933ed}},
    {"txt/nxc_space_8e40397.bas.txt", {0xeadb1b1b8bfdadf4, 0x3456ad678465f340, 0x50c22c3b6ada86cb}},
    {"txt/para_parachute.bas.txt", {0x1e0d046f2328769f, 0x61dee5550c2dc60e, 0x68ddbd677f29936d}},
    {"txt/qb_minesweeper.bas.txt", {0xb8154787d8b5be59, 0x2d8b71053c0bf69a, 0x5870bf3f7876b50d}},
    {"txt/qb_src_minesweeper.bas.txt",
     {0xe736f48fa6629890, 0x3cca2bded03d8a0e, 0x142dd6f9a462d3aa}},
    {"txt/sf_main.bas.txt", {0xdd7a1836fd07b26a, 0x6a97f8ea6e69400a, 0x0f30a5efa7c975df}},
    {"txt/sfb_main_973f6ea.bas.txt", {0x4d9c1e1988ccb5a1, 0xa191d08f05dc2c65, 0x25e4c318fc2dc1a5}},
    {"txt/shmup_shmup.bas.txt", {0xdc439a45ad6b5d0d, 0xe040ba975031db41, 0xb00aa9f27061e4dd}},
    {"txt/sld_test.bas.txt", {0xef571005b9c83156, 0x56c9c237c67d0b95, 0x51a15f69a90a6425}},
    {"txt/t2b_autoline.txt", {0xd799e9679478b7b3, 0x92624195953c2fe8, 0x4ef125e2642b41e2}},
    {"txt/t2b_bank-split-numbers.txt",
     {0x5b6180828778f863, 0x2774d66dbce524df, 0xb6f927b865a9e525}},
    {"txt/t2b_def-fn-bytes.txt", {0x15cd68685f9e62a8, 0xb445a23a2aec2953, 0x05b10a7e4a9d08a7}},
    {"txt/t2b_from-next-bas2txt.txt", {0x3a0974b177386f6e, 0x6f1723d06c932217, 0x8b73ee3857fc4fee}},
    {"txt/t2b_loader.txt", {0x35514254d7c04ccd, 0x103cb872e35529a9, 0xae2762ab97939699}},
    {"txt/t2b_map-bank.txt", {0x268fa419066cbc9f, 0x35ef5467e07a4ff6, 0xcb7990c2b1d963e1}},
    {"txt/t2b_test.bas.txt", {0x408426ad1ae23096, 0xaf2a9b618884ff57, 0xb706444ecf741799}},
    {"txt/t2b_udg.txt", {0x014be1dfe4b0968c, 0xe012e093980a888d, 0xde5bcab58b876626}},
    {"txt/ufo_loader.bas.txt", {0xbc638dcae58cb3ff, 0x6fcec50165c7bbad, 0x1b560a40a564954e}},
    {"txt/vsn_autoexec.txt", {0xa5ccddfe09921a49, 0x35091e6cf9ababa9, 0xb2467de4c480c3bd}},
};

TEST(CodecPinnedOutput, EveryCorpusProgramGivesThePinnedBytes) {
  // Without the corpus there is nothing to compare, so the test is skipped rather than passed.
  if (!testutil::HaveCorpus()) GTEST_SKIP() << "no corpus at " << QUORRIN_CORPUS_DIR;
  const auto all = ComputeAll();
  // Stops the test before any comparison, so a corpus that was only partly read cannot pass by
  // matching a few rows.
  ASSERT_GT(all.size(), 150u);  // the corpus was found and read

  // Collects new rows for keys that are unpinned or changed, to be printed together at the end.
  std::string changed;
  for (const auto& [key, digests] : all) {
    // A missing key and changed digests both fall through to adding a row. Only an exact match
    // moves on.
    const auto pinned = kPinned.find(key);
    if (pinned == kPinned.end()) {
      ADD_FAILURE() << key << ": not pinned";
    } else if (!(pinned->second == digests)) {
      // Reports which digests moved. A change in ENCODE usually shows as image CHANGED together
      // with variants CHANGED, since the variants also run ENCODE.
      const auto state = [](bool same) { return same ? "same" : "CHANGED"; };
      ADD_FAILURE() << key << ": listing " << state(pinned->second.Listing == digests.Listing)
                    << ", image " << state(pinned->second.Image == digests.Image) << ", variants "
                    << state(pinned->second.Variants == digests.Variants);
    } else {
      // Only an exact match skips the row below.
      continue;
    }
    changed += Row(key, digests) + "\n";
  }
  // The reverse check: a pinned key the corpus no longer produces fails here. No row is printed
  // for it, so its line has to be removed from kPinned.
  for (const auto& [key, digests] : kPinned) {
    EXPECT_TRUE(all.contains(key)) << key << ": pinned, but no longer in the corpus";
  }
  // One message holds every new row in key order, so a whole block can replace the matching rows
  // of kPinned.
  if (!changed.empty()) ADD_FAILURE() << "New rows:\n" << changed;
}

}  // namespace
}  // namespace quorrin
