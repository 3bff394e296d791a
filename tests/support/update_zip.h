#pragma once
// Builds ZIP archives for the self-update tests with libzip: entries by name, with content and
// Unix permission bits.

#include <sys/stat.h>
#include <zip.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/scratch_folder.h"

namespace quorrin::testutil {

struct TZipEntry {
  std::string Name;
  std::string Content;
  unsigned Mode = 0644;
};

// The bytes of an archive holding `entries`, built in `scratch` (a file path that is removed).
inline std::string MakeZip(const std::vector<TZipEntry>& entries, const std::string& scratch) {
  int error = 0;
  zip_t* zip = zip_open(scratch.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!zip) throw std::runtime_error("zip_open failed");
  for (const TZipEntry& entry : entries) {
    zip_source_t* source = zip_source_buffer(zip, entry.Content.data(), entry.Content.size(), 0);
    const zip_int64_t index = zip_file_add(zip, entry.Name.c_str(), source, ZIP_FL_OVERWRITE);
    if (index < 0) throw std::runtime_error("zip_file_add failed: " + entry.Name);
    zip_file_set_external_attributes(zip, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                     static_cast<zip_uint32_t>((S_IFREG | entry.Mode) << 16));
  }
  if (zip_close(zip) != 0) throw std::runtime_error("zip_close failed");
  std::string bytes = ReadText(scratch);
  std::remove(scratch.c_str());
  return bytes;
}

}  // namespace quorrin::testutil
