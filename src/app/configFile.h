#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Sablewind {

// The user's settings file: "key = value" lines with the names of the long options (data,
// scale, fullscreen, aspect, pacing, fire, screenshots), in UTF-8 with or without a byte order
// mark. A '#' at the start of a line or after a space starts a comment; blank lines are skipped. A
// folder (data, screenshots) may start with "~/" for the home folder.
struct configResult {
  // The settings as command-line arguments ("--scale", "3", ...), so that the command line,
  // parsed after them, wins.
  std::vector<std::string> arguments;
  // One line per malformed line or unknown key: "FILE:LINE: what is wrong", with bytes that
  // would not print escaped.
  std::vector<std::string> warnings;
  // Where each setting that names a folder was last given ("data", "screenshots"): "FILE:LINE",
  // for the messages of the checks that come later, when the folder is used.
  std::map<std::string, std::string> origins;
};

// A settings file is a few lines; anything larger is not one (a link to a device, a log file).
inline constexpr std::uintmax_t kLargestSettingsFile = 256 * 1024;

configResult parseConfig(const std::string& text, const std::string& fileName);

// $XDG_CONFIG_HOME/sablewind/sablewind.cfg, else ~/.config/sablewind/sablewind.cfg.
std::optional<std::filesystem::path> configFilePath();

// Reads a settings file. None there gives no arguments and no warnings; anything in its place
// that is not a regular file of at most kLargestSettingsFile bytes (a folder, a FIFO, a device,
// a huge or sparse file), or a file that cannot be read, gives one warning and no settings. It
// is opened without waiting, so a FIFO never blocks the start.
configResult readConfigFile(const std::filesystem::path& path);
// The settings file of the user, at configFilePath().
configResult readUserConfig();

}  // namespace Sablewind
