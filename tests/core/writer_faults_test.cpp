// Every writer under the faults a disk can throw at it: a folder it may not write in, a target
// that is a folder, a full file system, and a write that stops midway. In each case the writer
// reports a file error, the previous target is still there byte for byte, and no temporary file
// is left in the folder.

#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/errors.h"
#include "core/file_io.h"
#include "core/plus3dos.h"
#include "core/program_files.h"
#include "core/tape.h"
#include "core/text.h"
#include "core/txt_file.h"
#include "support/scratch_folder.h"

namespace quorrin {
namespace {

namespace fs = std::filesystem;
using testutil::ReadBytes;
using testutil::TScratchFolder;
using testutil::WriteBytes;

// What the writers write: a program both as an image and as a listing.
struct TPayload {
  TImage Image;
  TListing Lines;
};

// lineCount lines "n REM ..." as a listing and as their image.
TPayload Program(int lineCount) {
  TPayload payload;
  const std::string remark = " REM the quick brown fox jumps over the lazy dog";
  for (int i = 1; i <= lineCount; ++i) {
    const auto number = static_cast<std::uint16_t>(i * 2);
    payload.Lines.push_back(Ascii(std::to_string(number) + remark));
    // The REM token, the text after it and the closing 0x0D.
    const auto length = static_cast<std::uint16_t>(remark.size() - 2);
    payload.Image.insert(payload.Image.end(),
                         {static_cast<std::uint8_t>(number >> 8),
                          static_cast<std::uint8_t>(number & 0xFF),
                          static_cast<std::uint8_t>(length & 0xFF),
                          static_cast<std::uint8_t>(length >> 8), 0xEA});
    payload.Image.insert(payload.Image.end(), remark.begin() + 4, remark.end());
    payload.Image.push_back(0x0D);
  }
  return payload;
}

struct TWriter {
  const char* Name;
  const char* File;  // the target's name, whose extension chooses the format
  std::function<void(const std::string& path, const TPayload& payload)> Write;
};

TSaveOptions AnswerTape(TTapeExists answer) {
  TSaveOptions options;
  options.AskTapeExists = [answer] { return answer; };
  return options;
}

const std::vector<TWriter>& Writers() {
  static const std::vector<TWriter> writers = {
      {"SaveBAS", "prog.bas",
       [](const std::string& path, const TPayload& p) {
         SaveBAS(path, p.Image, {1, 0}, TProgramInfo::ForImage(p.Image.size()), true);
       }},
      {"SaveTAP overwrite", "prog.tap",
       [](const std::string& path, const TPayload& p) {
         SaveTAP(path, p.Image, TProgramInfo::ForImage(p.Image.size()),
                 [] { return TTapeExists::Overwrite; });
       }},
      {"SaveTAP append", "prog.tap",
       [](const std::string& path, const TPayload& p) {
         SaveTAP(path, p.Image, TProgramInfo::ForImage(p.Image.size()),
                 [] { return TTapeExists::Append; });
       }},
      {"SaveTXT", "prog.txt",
       [](const std::string& path, const TPayload& p) { SaveTXT(path, p.Lines); }},
      {"SaveProgram listing to .bas", "prog.bas",
       [](const std::string& path, const TPayload& p) {
         SaveProgram(path, {{}, {}, {1, 0}, p.Lines}, {});
       }},
      {"SaveProgram append to .tap", "prog.tap",
       [](const std::string& path, const TPayload& p) {
         SaveProgram(path, {p.Image, TProgramInfo::ForImage(p.Image.size()), {1, 0}, p.Lines},
                     AnswerTape(TTapeExists::Append));
       }},
      {"WriteFileAtomic", "prog.bin",
       [](const std::string& path, const TPayload& p) { WriteFileAtomic(path, p.Image); }},
  };
  return writers;
}

// A previous file for the target: a real tape for .TAP targets, so that appending has something
// to keep.
std::vector<std::uint8_t> OldContent() {
  return BuildTapeProgram(Program(2).Image, u"old", TProgramInfo::ForImage(0));
}

enum TChildResult { kFileError = 0, kNoError = 1, kOtherError = 2, kSetupFailed = 3 };

// Runs `body` in a child process (so that user ids and limits stay there) and returns its result.
int RunInChild(const std::function<int()>& body) {
  const pid_t pid = ::fork();
  if (pid < 0) return kSetupFailed;
  if (pid == 0) ::_exit(body());
  int status = 0;
  if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return kSetupFailed;
  return WEXITSTATUS(status);
}

// The writer's outcome as a child result.
int Outcome(const TWriter& writer, const std::string& path, const TPayload& payload) {
  try {
    writer.Write(path, payload);
    return kNoError;
  } catch (const EFileError&) {
    return kFileError;
  } catch (...) {
    return kOtherError;
  }
}

std::vector<std::string> EntriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriterFaults, AFolderTheWriterMayNotWriteInKeepsTheTarget) {
  const TPayload payload = Program(5);
  for (const TWriter& writer : Writers()) {
    SCOPED_TRACE(writer.Name);
    TScratchFolder scratch;
    const fs::path folder = scratch.Path() / "locked";
    fs::create_directories(folder);
    const std::string target = (folder / writer.File).string();
    WriteBytes(target, OldContent());
    fs::permissions(scratch.Path(), fs::perms::owner_all | fs::perms::others_read |
                                        fs::perms::others_exec);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec |
                                fs::perms::others_read | fs::perms::others_exec);

    // Root writes wherever it likes, so the writer runs as the unprivileged "nobody" then.
    const int result = RunInChild([&]() -> int {
      if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return kSetupFailed;
      return Outcome(writer, target, payload);
    });
    EXPECT_EQ(result, kFileError);
    EXPECT_EQ(ReadBytes(target), OldContent());
    EXPECT_EQ(EntriesOf(folder), std::vector<std::string>{writer.File});
  }
}

TEST(WriterFaults, ATargetThatIsAFolderStaysAsItWas) {
  const TPayload payload = Program(5);
  for (const TWriter& writer : Writers()) {
    SCOPED_TRACE(writer.Name);
    TScratchFolder scratch;
    const std::string target = scratch / writer.File;
    fs::create_directories(target);
    WriteBytes(target + "/inside", OldContent());

    EXPECT_THROW(writer.Write(target, payload), EFileError);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_EQ(ReadBytes(target + "/inside"), OldContent());
    EXPECT_EQ(scratch.Entries(), std::vector<std::string>{writer.File});
  }
}

// A tiny tmpfs mounted on a scratch folder for one test; unmounted when the test ends.
class TTinyFileSystem {
 public:
  TTinyFileSystem() {
    mounted_ = ::mount("tmpfs", scratch_.Path().c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~TTinyFileSystem() {
    if (mounted_ && ::umount(scratch_.Path().c_str()) != 0) {
      ::umount2(scratch_.Path().c_str(), MNT_DETACH);
    }
  }
  TTinyFileSystem(const TTinyFileSystem&) = delete;
  TTinyFileSystem& operator=(const TTinyFileSystem&) = delete;

  bool Mounted() const { return mounted_; }
  const fs::path& Path() const { return scratch_.Path(); }

  // Takes up every free byte with one file.
  void Fill() const {
    const std::vector<std::uint8_t> block(4096, 0xAA);
    FILE* filler = std::fopen((Path() / "filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }

 private:
  TScratchFolder scratch_;
  bool mounted_ = false;
};

TEST(WriterFaults, AFullFileSystemKeepsTheTarget) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a tiny tmpfs needs root";
  const TPayload payload = Program(5);
  for (const TWriter& writer : Writers()) {
    SCOPED_TRACE(writer.Name);
    TTinyFileSystem disk;
    if (!disk.Mounted()) GTEST_SKIP() << "this system does not let the test mount a tmpfs";
    const std::string target = (disk.Path() / writer.File).string();
    WriteBytes(target, OldContent());
    disk.Fill();

    EXPECT_THROW(writer.Write(target, payload), EFileError);
    EXPECT_EQ(ReadBytes(target), OldContent());
    EXPECT_EQ(EntriesOf(disk.Path()), (std::vector<std::string>{"filler", writer.File}));
  }
}

TEST(WriterFaults, AWriteThatStopsMidwayKeepsTheTarget) {
  // A file size limit lets the first bytes through and refuses the rest, in a child process.
  const TPayload payload = Program(300);
  const std::size_t limit = OldContent().size() + 1000;
  ASSERT_GT(payload.Image.size(), 4 * limit);
  for (const TWriter& writer : Writers()) {
    SCOPED_TRACE(writer.Name);
    TScratchFolder scratch;
    const std::string target = scratch / writer.File;
    WriteBytes(target, OldContent());

    const int result = RunInChild([&]() -> int {
      const rlimit size{limit, limit};
      if (::signal(SIGXFSZ, SIG_IGN) == SIG_ERR || ::setrlimit(RLIMIT_FSIZE, &size) != 0) {
        return kSetupFailed;
      }
      return Outcome(writer, target, payload);
    });
    EXPECT_EQ(result, kFileError);
    EXPECT_EQ(ReadBytes(target), OldContent());
    EXPECT_EQ(scratch.Entries(), std::vector<std::string>{writer.File});
  }
}

}  // namespace
}  // namespace quorrin
