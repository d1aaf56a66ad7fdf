/*
 * Finds the folder with the game's data and words the messages for when it is missing.
 * findDataDirectory tries the given folder, or else the standard places, and records for each
 * failed one what is wrong with it; only without a given folder does it go on to the demo folders.
 * The two describe functions turn that record into text, and the last two functions work out where
 * demo data may lie relative to the program.
 */
#include "app/dataLocation.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "data/printableText.h"

namespace Sablewind {

namespace {

constexpr const char* kDiskFolders[] = {"Disk1", "Disk2", "Disk3"};

bool equalIgnoringCase(const std::string& a, const std::string& b) {
  // Passing both ends makes names of different length unequal. The casts matter because
  // std::tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::optional<std::string> userDataDirectory() {
  if (const char* base = std::getenv("XDG_DATA_HOME"); base != nullptr && *base != '\0')
    return (std::filesystem::path(base) / "sablewind" / "data").string();
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    return (std::filesystem::path(home) / ".local" / "share" / "sablewind" / "data").string();
  return std::nullopt;
}

// The disk folder (in any letter case) below the directory that holds a game image.
std::optional<std::string> diskFolderWithGameImage(const std::filesystem::path& directory) {
  std::error_code error;
  // When the folder cannot be opened, the error code keeps this from throwing and the iterator
  // equals the end, so the loop is skipped.
  for (const auto& entry : std::filesystem::directory_iterator(directory, error)) {
    const std::string name = entry.path().filename().string();
    for (const char* disk : kDiskFolders)
      if (equalIgnoringCase(name, disk) && entry.is_directory(error) &&
          holdsGameImage(entry.path()))
        return name;
  }
  return std::nullopt;
}

std::string shown(const std::string& path) {
  return printableText(path);
}

std::string gameImageIn(const std::string& directory) {
  return shown((std::filesystem::path(directory) / "Game").string());
}

}  // namespace

// Any entry that is not a folder and is called Game in some letter case is enough; its contents
// are not looked at.
bool holdsGameImage(const std::filesystem::path& directory) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(directory, error))
    if (equalIgnoringCase(entry.path().filename().string(), "Game") && !entry.is_directory(error))
      return true;
  return false;
}

std::optional<std::string> dataFolderProblem(const std::filesystem::path& directory) {
  std::error_code error;
  const auto status = std::filesystem::status(directory, error);
  // The checks go from general to particular, and each relies on the ones before it, so the first
  // that fails gives the most exact reason.
  if (!std::filesystem::exists(status)) return "the folder does not exist";
  if (!std::filesystem::is_directory(status)) return "it is a file, not a folder";
  // Opened here as well, although holdsGameImage opens the folder again, because that function
  // answers a plain false for a folder it cannot read and the reason would be lost.
  std::filesystem::directory_iterator entries(directory, error);
  if (error) return "the folder cannot be read: " + error.message();
  if (entries == std::filesystem::directory_iterator()) return "the folder is empty";
  if (holdsGameImage(directory)) return std::nullopt;
  // Looked for only after the folder itself has failed; it changes the message, not the outcome.
  if (auto disk = diskFolderWithGameImage(directory))
    return "the folder holds Game only in " + shown(*disk) +
           "; the game image and the logo pictures must be in the folder itself";
  return "the folder holds no file named Game";
}

dataLocation findDataDirectory(const std::optional<std::string>& given,
                               const std::vector<std::filesystem::path>& demoFolders) {
  dataLocation location;
  if (given) {
    location.tried.push_back(*given);
  } else {
    location.tried.push_back("data");
    if (auto user = userDataDirectory()) location.tried.push_back(*user);
  }
  for (const auto& candidate : location.tried) {
    auto problem = dataFolderProblem(candidate);
    if (!problem) {
      location.directory = candidate;
      return location;
    }
    // One problem is added for each failed candidate, so problems[i] belongs to tried[i];
    // describeMissingData relies on that pairing.
    location.problems.push_back(*problem);
  }
  // A folder the user named is not replaced by the demo data; the caller gets no directory and can
  // report the problems.
  if (given) return location;
  for (const auto& demo : demoFolders) {
    location.demoTried.push_back(demo.string());
    // Failed demo folders leave no reason behind, only their place in demoTried.
    if (!holdsGameImage(demo)) continue;
    location.directory = demo.string();
    location.demo = true;
    break;
  }
  return location;
}

std::string describeMissingData(const dataLocation& location, const std::string& source) {
  std::string places;
  for (std::size_t i = 0; i < location.tried.size(); ++i) {
    places += (places.empty() ? "" : ", ") + gameImageIn(location.tried[i]);
    // The test guards the index, since a search that succeeded has one problem fewer than places
    // tried.
    if (i < location.problems.size()) places += " (" + location.problems[i] + ")";
  }
  std::string demos;
  for (const auto& demo : location.demoTried) demos += (demos.empty() ? "" : " or ") + shown(demo);
  // A source that starts with dashes is an option; otherwise it is a place in the settings file,
  // and the advice is to change that setting.
  const bool fromOption = source.rfind("--", 0) == 0;
  return "no game image found: " + places +
         (demos.empty() ? "" : "; no demo data set in " + demos) + "; copy the game's data files " +
         (location.tried.size() > 1 ? "into one of these folders" : "into that folder") +
         (fromOption ? " or name another with --data DIR" : " or change that setting");
}

std::string describeDemoFallback(const dataLocation& location) {
  std::string places;
  for (const auto& candidate : location.tried)
    places += (places.empty() ? "" : " or ") + gameImageIn(candidate);
  return "no game image in " + places + "; showing the demo data set in " +
         shown(location.directory.value_or(""));
}

std::filesystem::path programFolder(const char* argv0) {
  std::error_code error;
  // On Linux this link names the running program whatever the working folder is. Where it cannot
  // be read, argv0 is resolved against the current folder, and without argv0 the result is an
  // empty path.
  auto program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error && argv0 != nullptr) program = std::filesystem::absolute(argv0, error);
  return program.parent_path();
}

std::vector<std::filesystem::path> demoDataFolders(const std::filesystem::path& programFolder,
                                                   const std::filesystem::path& installedDemo) {
  // The installed place comes first because findDataDirectory stops at the first match.
  // Normalising works on the text alone: "/usr/bin" with "../share/demo" gives "/usr/share/demo".
  // An absolute installedDemo replaces programFolder altogether.
  return {(programFolder / installedDemo).lexically_normal(),
          (programFolder / "demo-data").lexically_normal()};
}

}  // namespace Sablewind
