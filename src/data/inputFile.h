#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Sablewind {

// The bytes of a file, or why there are none.
struct fileRead {
  std::optional<std::vector<uint8_t>> bytes;
  std::string problem;  // "missing", "not a regular file", "... bytes, more than ...", ...
  bool ok() const { return bytes.has_value(); }
};

// Reads the whole file at path when it is a regular file of at most limit bytes. Its size is
// looked at before anything is read, so a file larger than the limit costs nothing; a FIFO or a
// device is refused as "not a regular file" without waiting for a writer. The problem says what
// is wrong without naming the file.
fileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t limit);

}  // namespace Sablewind
