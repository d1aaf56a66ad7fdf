/*
 * Writes whole files through the C file functions and turns a failed open, write or close into an
 * exception; text goes out as its bytes, unchanged.
 */
#include "toolkit/outputFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace Sablewind {

namespace {

struct fileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

[[noreturn]] void failWrite(const std::filesystem::path& path) {
  throw std::runtime_error(path.string() + ": cannot be written (" + std::strerror(errno) + ")");
}

}  // namespace

void writeBytesTo(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::unique_ptr<std::FILE, fileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) failWrite(path);
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size())
    failWrite(path);
  // Buffered bytes may reach the disk only at the close, so its result counts too; release() keeps
  // the deleter from closing the file twice.
  if (std::fclose(file.release()) != 0) failWrite(path);
}

void writeTextTo(const std::filesystem::path& path, std::string_view text) {
  writeBytesTo(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

}  // namespace Sablewind
