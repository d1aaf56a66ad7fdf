#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/gameData.h"

namespace Sablewind {

// A data file as the store finds it: name is the name the engine asks for ("Game",
// "$00000016"), path where it was found relative to the data directory (a disk folder and the
// name on disk, whose letter case may differ), or none when it is nowhere.
struct storedFile {
  std::string name;
  std::optional<std::filesystem::path> path;
  std::string
      problem;  // without a path: "missing", or "not a regular file" when it is another kind

  // How reports name the file: where it was found, else the name asked for.
  std::string shownName() const { return path ? path->generic_string() : name; }
};

storedFile findNamedFile(const gameData& store, const std::string& name);
// Searched in the disk folders in their order; the first that holds it wins.
storedFile findNumberedFile(const gameData& store, uint32_t number);
// The file's bytes, or why there are none.
fileRead readStoredFile(const gameData& store, const storedFile& file);

}  // namespace Sablewind
