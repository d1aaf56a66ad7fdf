/*
 * Gives the commands their shared file access and error lines. Failures in reading, making folders
 * or comparing files pass through fileError to printError, which escapes the text and puts the
 * tool's name in front. The helpers report failure as an empty or boolean result after printing,
 * so a caller only has to choose its exit code; usageError and fileError return one directly.
 */
#include "commandFiles.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "data/inputFile.h"
#include "data/printableText.h"
#include "toolCommand.h"

namespace Sablewind::tool {

std::optional<std::vector<uint8_t>> readInputFile(const std::string& path, std::uintmax_t limit) {
  fileRead read = readRegularFile(path, limit);
  if (!read.ok()) {
    fileError(path, read.problem);
    return std::nullopt;
  }
  // bytes is a member of read, so a plain return would copy the whole file.
  return std::move(read.bytes);
}

bool writeCommandOutput(const std::string& path, std::span<const uint8_t> bytes,
                        outputLinks links) {
  const writeResult written = writeOutputFile(path, bytes, links);
  if (!written.ok()) printError(written.error);
  return written.ok();
}

bool makeOwnFolders(const std::filesystem::path& top, const std::filesystem::path& relative) {
  std::filesystem::path folder = top;
  for (const auto& part : relative) {
    folder /= part;
    std::error_code error;
    // symlink_status looks at the link itself, so a link to a folder does not count as a folder
    // and is replaced below.
    const auto status = std::filesystem::symlink_status(folder, error);
    if (std::filesystem::is_directory(status)) continue;
    // A name that does not exist yet can leave error set, though it is the normal case; uncleared,
    // it would stop the folder from being made.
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
  // equivalent reports an error when the output does not exist yet, which means it cannot be the
  // input.
  if (!std::filesystem::equivalent(input, output, error) || error) return false;
  fileError(output, "is the input file itself; name another output");
  return true;
}

std::string shownText(const std::string& text) {
  std::string shown;
  for (std::size_t start = 0; start < text.size();) {
    // Without a further newline find gives npos, which min turns into the end of the text.
    // "ab\ncd" is escaped as "ab" and "cd" with the newline kept between them.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    shown += printableText(text.substr(start, end - start));
    if (end < text.size()) shown += '\n';
    start = end + 1;
  }
  return shown;
}

void printError(const std::string& line) {
  std::fprintf(stderr, "sablewind-tool: %s\n", printableText(line).c_str());
}

int usageError(const char* usage, const std::string& problem) {
  printError(problem);
  std::fprintf(stderr, "usage: sablewind-tool %s\n", usage);
  return kExitUsage;
}

int fileError(const std::string& path, const std::string& what) {
  printError(path + ": " + what);
  return kExitDataError;
}

}  // namespace Sablewind::tool
