#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/temporaryDirectory.h"

namespace Sablewind::testing {

// The project's demo data set, written once per test run into a temporary folder.
const std::filesystem::path& demoDataDirectory();

// A copy of the demo data set in a folder of its own, for tests that break it.
class demoCopy {
 public:
  demoCopy();
  std::filesystem::path data() const { return directory_.path() / "data"; }
  std::filesystem::path file(const std::string& relativePath) const {
    return data() / relativePath;
  }
  void truncate(const std::string& relativePath, std::uintmax_t length) const;
  void remove(const std::string& relativePath) const;
  void write(const std::string& relativePath, const std::vector<uint8_t>& bytes) const;
  // The game image unpacked (without extra room), and writing it back packed.
  std::vector<uint8_t> gameImage() const;
  void writeGameImage(const std::vector<uint8_t>& image) const;

 private:
  temporaryDirectory directory_;
};

// Sets the big-endian number of width bytes at offset.
void putNumber(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value, int width);

}  // namespace Sablewind::testing
