#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/headlessGame.h"

namespace Sablewind {

// Why an export may not write into its folder: one line naming what is in the way.
class exportRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder an export writes into. Export writes only into a new or empty folder, or into one
// that it exported before and whose files are all as it wrote them: its mark (kMarkName) lists
// each file it wrote with the file's size and a hash of its bytes. A stamp of the content, not
// of the modification time: a copy of the folder (cp, an archive, a sync) gives every file a
// new time but keeps it as written, and a program may keep a file's time while changing it.
// Hashing the files costs a few milliseconds. The temporary files a stopped write leaves do not
// count as anything in the way.
class assetExportFolder {
 public:
  static constexpr const char* kMarkName = ".sablewind-export";

  // Checks the folder, changing nothing. replace: the files of an earlier export may
  // have changed (the user gives the changes up); the folder must still be one export wrote, and
  // hold nothing else. The folder may not be, or lie in, the data folder or a mod folder, by any
  // spelling or link. Throws exportRefused.
  assetExportFolder(const dataFolders& data, std::filesystem::path folder, bool replace);

  const std::filesystem::path& path() const { return folder_; }
  // Makes the folder when it is new, removes what stopped writes left and writes the mark.
  // Throws std::runtime_error.
  void begin() const;
  // Writes one of the export's files under its name, its stamp added to the mark first, so that
  // an export stopped at any point leaves a folder it may write into again. Throws
  // std::runtime_error with one line when it cannot.
  void write(const std::string& name, std::span<const uint8_t> bytes);
  // Writes the mark again with one stamp a file.
  void finish();

  // A file's stamp: its size and the 64-bit FNV-1a hash of its bytes.
  struct stamp {
    std::uintmax_t size = 0;
    uint64_t hash = 0;
    bool operator==(const stamp&) const = default;
  };
  static stamp stampOf(std::span<const uint8_t> bytes);

 private:
  void checkPlace(const dataFolders& data) const;
  void checkContents(bool replace);
  void writeMark() const;
  void appendToMark(const std::string& line) const;

  std::filesystem::path folder_;
  // Each file's stamps, the latest last: a file is as written when it has one of them.
  std::map<std::string, std::vector<stamp>> stamps_;
  // Temporary files of writes that were stopped, removed when the export begins.
  std::vector<std::string> leftovers_;
};

}  // namespace Sablewind
