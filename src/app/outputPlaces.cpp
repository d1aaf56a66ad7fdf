/*
 * Checks output places by looking at the file system without opening any file for writing. A
 * dump's place is judged first by what already stands at the path, then by its folder, and a
 * screenshot folder is created before it is judged. Both end in the same folder test, whose
 * finding is thrown for a dump but returned for screenshots.
 */
#include "app/outputPlaces.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

#include "data/printableText.h"

namespace Sablewind {

namespace {

std::string shown(const std::filesystem::path& path) {
  return quotedText(path.string());
}

std::optional<std::string> writableFolderProblem(const std::filesystem::path& folder,
                                                 const std::string& what) {
  std::error_code error;
  const auto status = std::filesystem::status(folder, error);
  if (!std::filesystem::exists(status))
    return what + ": the folder " + shown(folder) + " does not exist";
  if (!std::filesystem::is_directory(status))
    return what + ": " + shown(folder) + " is not a folder";
  // Creating a file in a folder takes search permission as well as write permission.
  if (access(folder.c_str(), W_OK | X_OK) != 0)
    return what + ": cannot write into " + shown(folder) + " (" + std::strerror(errno) + ")";
  return std::nullopt;
}

}  // namespace

void checkDumpPlace(const std::filesystem::path& path, const std::string& option) {
  if (path == "-") return;
  const std::string what = option + " " + shown(path);
  std::error_code error;
  // Links are followed, so a link to a device counts as the device.
  const auto status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status))
    throw std::runtime_error(what + ": that is a folder; give a file name");
  // A device or a pipe (/dev/stdout, a FIFO) is written through, as every output is.
  if (std::filesystem::is_character_file(status) || std::filesystem::is_fifo(status)) return;
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw std::runtime_error(what + ": that is not a file, a character device or a FIFO");
  // A bare file name has an empty parent path, which means the current folder.
  const auto folder = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
  if (auto problem = writableFolderProblem(folder, what)) throw std::runtime_error(*problem);
}

std::optional<std::string> screenshotFolderProblem(const std::filesystem::path& folder,
                                                   const std::string& what) {
  std::error_code error;
  // A dangling link counts as present here, so nothing is created and the folder test reports it.
  // create_directories also returns false when the folder already exists, hence the extra look at
  // error.
  if (!std::filesystem::exists(std::filesystem::symlink_status(folder, error)) &&
      !std::filesystem::create_directories(folder, error) && error)
    return what + ": cannot create the folder (" + error.message() + ")";
  return writableFolderProblem(folder, what);
}

}  // namespace Sablewind
