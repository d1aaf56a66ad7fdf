#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "toolkit/headlessGame.h"

namespace Sablewind {

// A file of a data folder as the engine sees it with the mod folders laid over it: where it
// lies relative to the folder, and where its bytes come from. A symbolic link (to a file or a
// folder) is listed as itself, never followed: link is then set.
struct layeredFile {
  std::filesystem::path relative;
  std::filesystem::path source;
  bool link = false;
};

// The files of the data directory and the mod folders laid over it.
struct layeredListing {
  std::vector<layeredFile> files;
  // One line a folder below them that could not be read ("PATH: cannot be read (REASON)"):
  // its files are then not in the list.
  std::vector<std::string> unreadable;
};

// Every regular file and link below the data directory and the mod folders that the engine can
// reach with the mods laid over it: a file of a higher folder hides those of lower folders that
// the lookup would find in its place, the files of the same path in any letter case and, for a
// numbered file ("$" and hexadecimal digits) at the top or in a disk folder, the files of that
// name at the top or in any disk folder. Sorted by relative path.
layeredListing layeredFiles(const dataFolders& data);

}  // namespace Sablewind
