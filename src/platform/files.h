#pragma once
// The file operations whose system calls differ between Linux and Windows, as the core's file
// layer (core/file_io.h) needs them. Paths are UTF-8 on every system. Failures return an error
// number of <cerrno> (ENOENT, EACCES, EISDIR, ENOSPC, ...) rather than throwing: the same numbers
// on every system, so the core builds the same messages from them everywhere.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace quorrin::platform {

// One open file; closed when the object goes. Each operation returns 0 or an error number.
class TFile {
 public:
  TFile() = default;
  ~TFile();
  TFile(TFile&& other) noexcept;
  TFile& operator=(TFile&& other) noexcept;
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  // An existing file for reading; a folder gives EISDIR.
  int OpenToRead(const std::string& path);
  // A new, empty file for writing; EEXIST when the name is taken.
  int CreateNew(const std::string& path);

  bool IsOpen() const;
  // The size of the open file; 0 when it cannot be told.
  std::uint64_t Size() const;
  // Reads up to buffer.size() bytes; `done` is 0 at the end of the file.
  int Read(std::span<std::uint8_t> buffer, std::size_t& done);
  // Writes every byte, resuming after short writes.
  int WriteAll(std::span<const std::uint8_t> content);
  // Puts what was written on the disk.
  int Flush();
  // Closes the file; a delayed write error shows here. Closing a closed file returns 0.
  int Close();

  // The replaced file's permissions (mode bits on Linux) given to this file, when `path` is an
  // existing regular file. Best effort: nothing is reported.
  void TakePermissionsOf(const std::string& path);

 private:
  std::intptr_t handle_ = -1;
};

// Puts `from` in place of `to` in one step: a reader sees either the old or the new file, never
// a mix or none. Both must be in the same folder. A folder at `to` gives EISDIR.
int RenameOver(const std::string& from, const std::string& to);

// Removes a file; nothing is reported.
void RemoveFile(const std::string& path);

// Makes the folder's latest renames durable (Linux); best effort, nothing on Windows, where
// the rename is written through.
void SyncFolder(const std::string& folder);

// Creates the folder and its missing parents; 0 when it exists afterwards.
int CreateFolders(const std::string& folder);

// Something other than a folder exists at `path` (a file, or a link to one, or a device).
bool IsFile(const std::string& path);

// A path from UTF-8 text and back, the same on every system (a std::filesystem::path made
// from a plain std::string reads it in the system's 8-bit code page on Windows).
std::filesystem::path PathOf(const std::string& utf8);
std::string Utf8Of(const std::filesystem::path& path);

// Where the file's own name begins in `path`: after the last folder separator ("/"; on
// Windows also "\\" and the ":" of a drive); 0 when there is none.
std::size_t FileNameStart(std::string_view path);

// The text of an error number, as the messages show it ("No such file or directory").
std::string ErrorText(int error);

}  // namespace quorrin::platform
