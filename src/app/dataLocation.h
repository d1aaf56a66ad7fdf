#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Sablewind {

// Where the game's data is: the folder given with --data; without it "data" in the current
// folder, then $XDG_DATA_HOME/sablewind/data (~/.local/share/sablewind/data).
struct dataLocation {
  std::optional<std::string> directory;  // the first candidate that holds a game image
  std::vector<std::string> tried;        // every candidate, in order
};

dataLocation findDataDirectory(const std::optional<std::string>& given);

// True when the folder holds a file named "Game" in any letter case.
bool holdsGameImage(const std::filesystem::path& directory);

// "no game image found; tried: A, B. Point the engine at ... with --data DIR"
std::string describeMissingData(const dataLocation& location);

}  // namespace Sablewind
