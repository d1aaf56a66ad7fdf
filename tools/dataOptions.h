#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/headlessGame.h"

namespace Sablewind::tool {

// The options that say where the data is: --data DIR (else the engine's own search) and
// --mod DIR, repeatable, folders laid over it (the last given on top).
struct dataOptions {
  std::optional<std::string> directory;
  std::vector<std::string> mods;
};

// When arguments[i] is --data or --mod, takes it and its value (i then names the value) and
// returns true; a missing value is the problem.
bool takeDataOption(const std::vector<std::string>& arguments, std::size_t& i, dataOptions& options,
                    std::optional<std::string>& problem);

// The data folders the options name, each mod checked to be a folder; or none after one line
// on standard error. A directory given by name is taken as it is when withoutGameImage is set
// (info reports a folder without a game image); otherwise it must hold one.
std::optional<dataFolders> locateData(const dataOptions& options, bool withoutGameImage = false);

}  // namespace Sablewind::tool
