#pragma once

#include <filesystem>
#include <vector>

#include "toolkit/headlessGame.h"

namespace Sablewind {

// A file of a data folder as the engine sees it with the mod folders laid over it: where it
// lies relative to the folder, and where its bytes come from.
struct layeredFile {
  std::filesystem::path relative;
  std::filesystem::path source;
};

// Every regular file below the data directory and the mod folders that the engine can reach
// with the mods laid over it: a file of a higher folder hides those of lower folders that the
// lookup would find in its place, the files of the same path in any letter case and, for a
// numbered file ("$" and hexadecimal digits) at the top or in a disk folder, the files of that
// name at the top or in any disk folder. Sorted by relative path.
std::vector<layeredFile> layeredFiles(const dataFolders& data);

}  // namespace Sablewind
