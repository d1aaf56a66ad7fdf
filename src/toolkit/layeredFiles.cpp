#include "toolkit/layeredFiles.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string>

namespace Sablewind {

namespace {

std::string lowerCase(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool isNumberedName(const std::string& name) {
  return name.size() > 1 && name[0] == '$' &&
         name.find_first_not_of("0123456789abcdef", 1) == std::string::npos;
}

bool isDiskFolder(const std::string& folder) {
  return folder == "disk1" || folder == "disk2" || folder == "disk3";
}

// What the engine's lookup finds a file as: a numbered file by its number wherever the disk
// folders hold it, anything else by its path without letter case.
std::string lookupKey(const std::filesystem::path& relative) {
  const std::string path = lowerCase(relative.generic_string());
  const std::string name = lowerCase(relative.filename().string());
  const std::string folder = lowerCase(relative.parent_path().generic_string());
  if (isNumberedName(name) && (folder.empty() || isDiskFolder(folder))) return "numbered " + name;
  return "path " + path;
}

}  // namespace

std::vector<layeredFile> layeredFiles(const dataFolders& data) {
  // The top folder first: each hides what the engine would find in its place below it.
  std::vector<std::filesystem::path> folders(data.mods.rbegin(), data.mods.rend());
  folders.push_back(data.directory);
  std::set<std::string> claimed;
  std::vector<layeredFile> files;
  for (const auto& folder : folders) {
    std::set<std::string> claimedHere;
    std::error_code error;
    std::filesystem::recursive_directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::recursive_directory_iterator();
         entries.increment(error)) {
      if (!entries->is_regular_file(error)) continue;
      const auto relative = entries->path().lexically_relative(folder);
      const std::string key = lookupKey(relative);
      if (claimed.contains(key)) continue;
      claimedHere.insert(key);
      files.push_back({relative, entries->path()});
    }
    claimed.insert(claimedHere.begin(), claimedHere.end());
  }
  std::sort(files.begin(), files.end(),
            [](const layeredFile& a, const layeredFile& b) { return a.relative < b.relative; });
  return files;
}

}  // namespace Sablewind
