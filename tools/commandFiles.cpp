#include "commandFiles.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "toolCommand.h"

namespace Sablewind::tool {

std::optional<std::vector<uint8_t>> readInputFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    std::fprintf(stderr, "sablewind-tool: %s: no such file\n", path.c_str());
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  std::vector<uint8_t> bytes(length > 0 ? static_cast<std::size_t>(length) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (length < 0 || !in) {
    std::fprintf(stderr, "sablewind-tool: %s: cannot be read\n", path.c_str());
    return std::nullopt;
  }
  return bytes;
}

bool writeOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  const std::string temporary = path + ".partial-" + std::to_string(getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(temporary, ignored);
      std::fprintf(stderr, "sablewind-tool: %s: cannot be written\n", path.c_str());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) {
    std::filesystem::remove(temporary, error);
    std::fprintf(stderr, "sablewind-tool: %s: cannot be written\n", path.c_str());
    return false;
  }
  return true;
}

int usageError(const char* usage, const std::string& problem) {
  std::fprintf(stderr, "sablewind-tool: %s\nusage: sablewind-tool %s\n", problem.c_str(), usage);
  return kExitUsage;
}

}  // namespace Sablewind::tool
