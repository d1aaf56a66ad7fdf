#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/gameData.h"

namespace Sablewind {

// A data file as the store finds it: name is the name the engine asks for ("Game",
// "$00000016"), path where it was found relative to the folder it was found in (a disk folder
// and the name on disk, whose letter case may differ), or none when it is nowhere. The folder is
// the data directory or, for a file a mod folder supplies, that mod folder.
struct storedFile {
  std::string name;
  std::optional<std::filesystem::path> path;
  std::string
      problem;  // without a path: "missing", or "not a regular file" when it is another kind
  std::filesystem::path folder;
  bool fromMod = false;

  // How reports name the file: where it was found (with its mod folder when a mod supplies it),
  // else the name asked for.
  std::string shownName() const {
    if (!path) return name;
    return (fromMod ? folder / *path : *path).generic_string();
  }
  std::optional<std::filesystem::path> fullPath() const {
    if (!path) return std::nullopt;
    return folder / *path;
  }
};

storedFile findNamedFile(const gameData& store, const std::string& name);
// The mod folders first, each searched in the disk folders in their order; the first that
// holds it wins.
storedFile findNumberedFile(const gameData& store, uint32_t number);
// The file's bytes, or why there are none.
fileRead readStoredFile(const gameData& store, const storedFile& file);

}  // namespace Sablewind
