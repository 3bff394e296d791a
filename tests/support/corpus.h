#pragma once
// The corpus of real programs by other people, beside the checkout (QUORRIN_CORPUS_DIR): its
// files by folder and extension. The tests that read it skip when it is not there.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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

}  // namespace quorrin::testutil

// Ends the test as skipped when there is no corpus.
#define QUORRIN_SKIP_WITHOUT_CORPUS()                      \
  if (!::quorrin::testutil::HaveCorpus()) {                \
    GTEST_SKIP() << "no corpus at " << QUORRIN_CORPUS_DIR; \
  }
