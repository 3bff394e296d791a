#pragma once
// The corpus of real programs by other people, beside the checkout (QUORRIN_CORPUS_DIR): its
// files by folder and extension, and its programs one by one, tapes opened. The tests that read
// it skip when it is not there.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/file_io.h"
#include "core/tape.h"
#include "core/text.h"
#include "test_paths.h"

namespace quorrin::testutil {

inline bool HaveCorpus() {
  return std::filesystem::is_directory(QUORRIN_CORPUS_DIR);
}

// `relative` ("bas/prog.bas") inside the corpus.
inline std::string CorpusPath(const std::string& relative) {
  return (std::filesystem::path(QUORRIN_CORPUS_DIR) / relative).string();
}

// The files of one corpus folder whose extension is `ext` (upper case), sorted; none when the
// folder is missing.
inline std::vector<std::filesystem::path> CorpusFiles(const char* folder, const char* ext) {
  std::vector<std::filesystem::path> files;
  const std::filesystem::path dir = std::filesystem::path(QUORRIN_CORPUS_DIR) / folder;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (ExtensionUpper(entry.path().string()) == ext) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// One program of the corpus: a .bas or .txt file, or the n-th BASIC program of a tape.
struct TCorpusProgram {
  std::string Name;  // file name, with "#n" for the n-th program of a tape
  std::string Path;
  std::size_t Number = 0;  // of the program on its tape
};

// The tokenized programs: every .bas file, then every BASIC program of every tape.
inline std::vector<TCorpusProgram> CorpusImages() {
  std::vector<TCorpusProgram> programs;
  for (const auto& path : CorpusFiles("bas", "BAS")) {
    programs.push_back({path.filename().string(), path.string()});
  }
  for (const auto& path : CorpusFiles("tap", "TAP")) {
    const std::size_t count = ScanTape(ReadFileBytes(path.string())).size();
    for (std::size_t n = 1; n <= count; ++n) {
      programs.push_back({path.filename().string() + "#" + std::to_string(n), path.string(), n});
    }
  }
  return programs;
}

// The tokenized programs, then the .txt listings.
inline std::vector<TCorpusProgram> CorpusPrograms() {
  std::vector<TCorpusProgram> programs = CorpusImages();
  for (const auto& path : CorpusFiles("txt", "TXT")) {
    programs.push_back({path.filename().string(), path.string()});
  }
  return programs;
}

}  // namespace quorrin::testutil

// Ends the test as skipped when there is no corpus.
#define QUORRIN_SKIP_WITHOUT_CORPUS()                      \
  if (!::quorrin::testutil::HaveCorpus()) {                \
    GTEST_SKIP() << "no corpus at " << QUORRIN_CORPUS_DIR; \
  }
