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

// The regular files and links below top, folder by folder without following a link; each
// folder that cannot be read is named in unreadable and the walk goes on with the others.
std::vector<layeredFile> filesBelow(const std::filesystem::path& top,
                                    std::vector<std::string>& unreadable) {
  std::vector<layeredFile> files;
  std::vector<std::filesystem::path> pending{top};
  while (!pending.empty()) {
    const std::filesystem::path folder = std::move(pending.back());
    pending.pop_back();
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
      const std::filesystem::file_status status = entries->symlink_status(error);
      if (error) break;
      if (std::filesystem::is_directory(status)) {
        pending.push_back(entries->path());
      } else if (std::filesystem::is_regular_file(status) || std::filesystem::is_symlink(status)) {
        files.push_back({entries->path().lexically_relative(top), entries->path(),
                         std::filesystem::is_symlink(status)});
      }
    }
    if (error) unreadable.push_back(folder.string() + ": cannot be read (" + error.message() + ")");
  }
  return files;
}

}  // namespace

layeredListing layeredFiles(const dataFolders& data) {
  // The top folder first: each hides what the engine would find in its place below it.
  std::vector<std::filesystem::path> folders(data.mods.rbegin(), data.mods.rend());
  folders.push_back(data.directory);
  std::set<std::string> claimed;
  layeredListing listing;
  for (const auto& folder : folders) {
    std::set<std::string> claimedHere;
    for (layeredFile& file : filesBelow(folder, listing.unreadable)) {
      const std::string key = lookupKey(file.relative);
      if (claimed.contains(key)) continue;
      claimedHere.insert(key);
      listing.files.push_back(std::move(file));
    }
    claimed.insert(claimedHere.begin(), claimedHere.end());
  }
  std::sort(listing.files.begin(), listing.files.end(),
            [](const layeredFile& a, const layeredFile& b) { return a.relative < b.relative; });
  return listing;
}

}  // namespace Sablewind
