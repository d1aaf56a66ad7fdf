/*
 * Creates a directory with a random name for a test and deletes it with its owner, and offers
 * helpers that write, read and list files. The paths given to write and read are taken relative to
 * that directory.
 */
#include "support/temporaryDirectory.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace Sablewind::testing {

temporaryDirectory::temporaryDirectory() {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    auto candidate =
        std::filesystem::temp_directory_path() / ("sablewind-test-" + std::to_string(random()));
    // create_directory returns false for a directory that exists already, so a taken name leads to
    // another try and is not shared.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot create a temporary directory");
}

temporaryDirectory::~temporaryDirectory() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path temporaryDirectory::write(const std::string& relativePath,
                                                std::span<const uint8_t> bytes) const {
  auto full = path_ / relativePath;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return full;
}

std::vector<uint8_t> temporaryDirectory::read(const std::string& relativePath) const {
  return fileBytes(path_ / relativePath);
}

std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> namesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  // directory_iterator promises no order, so the names are sorted to make lists comparable.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Sablewind::testing
