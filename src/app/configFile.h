#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Sablewind {

// The user's settings file: "key = value" lines with the names of the long options (data,
// scale, fullscreen, fire, screenshots); blank lines and lines starting with '#' are skipped.
struct configResult {
  // The settings as command-line arguments ("--scale", "3", ...), so that the command line,
  // parsed after them, wins.
  std::vector<std::string> arguments;
  // One line per malformed line or unknown key: "FILE:LINE: what is wrong".
  std::vector<std::string> warnings;
};

configResult parseConfig(const std::string& text, const std::string& fileName);

// $XDG_CONFIG_HOME/sablewind/sablewind.cfg, else ~/.config/sablewind/sablewind.cfg.
std::optional<std::filesystem::path> configFilePath();

// Reads the user's settings file; none there gives no arguments and no warnings.
configResult readUserConfig();

}  // namespace Sablewind
