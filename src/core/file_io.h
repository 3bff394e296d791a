#pragma once
// The only place the core touches files. Readers take the whole file; writers build the whole
// content first and put it in place atomically: a temporary file in the target's folder, then a
// rename over the target. A failure at any point leaves the target as it was and removes the
// temporary file. Errors are EFileError naming the file and the reason.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorrin {

std::vector<std::uint8_t> ReadFileBytes(const std::string& path);

// Creates missing folders of the path, then replaces (or creates) the file with `content`.
void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> content);

bool FileExists(const std::string& path);

}  // namespace quorrin
