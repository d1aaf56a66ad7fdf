#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace Sablewind::testing {

// A fresh directory below the system's temporary folder, removed with everything in it
// when the object goes away.
class temporaryDirectory {
 public:
  temporaryDirectory();
  ~temporaryDirectory();
  temporaryDirectory(const temporaryDirectory&) = delete;
  temporaryDirectory& operator=(const temporaryDirectory&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes bytes to the relative path (parent folders are created) and returns its full path.
  std::filesystem::path write(const std::string& relativePath,
                              std::span<const uint8_t> bytes) const;
  std::vector<uint8_t> read(const std::string& relativePath) const;

 private:
  std::filesystem::path path_;
};

// The bytes of the file at path (none where it cannot be read).
std::vector<uint8_t> fileBytes(const std::filesystem::path& path);

// The names of the entries of a folder, sorted.
std::vector<std::string> namesIn(const std::filesystem::path& folder);

}  // namespace Sablewind::testing
