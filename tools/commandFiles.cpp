#include "commandFiles.h"

#include <cstdio>
#include <filesystem>

#include "data/inputFile.h"
#include "data/interruption.h"
#include "toolCommand.h"

namespace Sablewind::tool {

std::optional<std::vector<uint8_t>> readInputFile(const std::string& path, std::uintmax_t limit) {
  fileRead read = readRegularFile(path, limit);
  if (!read.ok()) {
    fileError(path, read.problem);
    return std::nullopt;
  }
  return std::move(read.bytes);
}

bool writeCommandOutput(const std::string& path, std::span<const uint8_t> bytes,
                        outputLinks links) {
  interruption::checkpoint();
  const writeResult written = writeOutputFile(path, bytes, links);
  if (!written.ok()) std::fprintf(stderr, "sablewind-tool: %s\n", written.error.c_str());
  return written.ok();
}

bool makeOwnFolders(const std::filesystem::path& top, const std::filesystem::path& relative) {
  std::filesystem::path folder = top;
  for (const auto& part : relative) {
    folder /= part;
    std::error_code error;
    const auto status = std::filesystem::symlink_status(folder, error);
    if (std::filesystem::is_directory(status)) continue;
    error.clear();
    if (std::filesystem::exists(status)) std::filesystem::remove(folder, error);
    if (!error) std::filesystem::create_directory(folder, error);
    if (error) {
      fileError(folder.string(), "cannot be made: " + error.message());
      return false;
    }
  }
  return true;
}

bool isSameFile(const std::string& input, const std::string& output) {
  std::error_code error;
  if (!std::filesystem::equivalent(input, output, error) || error) return false;
  fileError(output, "is the input file itself; name another output");
  return true;
}

int usageError(const char* usage, const std::string& problem) {
  std::fprintf(stderr, "sablewind-tool: %s\nusage: sablewind-tool %s\n", problem.c_str(), usage);
  return kExitUsage;
}

int fileError(const std::string& path, const std::string& what) {
  std::fprintf(stderr, "sablewind-tool: %s: %s\n", path.c_str(), what.c_str());
  return kExitDataError;
}

}  // namespace Sablewind::tool
