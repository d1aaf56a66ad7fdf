#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Sablewind {

struct exportOptions {
  // Pictures at their stored size instead of magnified as the engine shows them. The composed
  // rooms and the text screens are drawn screens, not stored pictures: they keep the engine's
  // size either way.
  bool native = false;
};

// Told after each file with the number of files written so far and the file's name.
using exportProgress = std::function<void(std::size_t written, const std::string& name)>;

// Builds the engine headless on the data directory and writes every picture it shows as a PNG
// into outDirectory (created when missing; files already there under other names are left
// alone): the logos, the panel, the glyphs, the text screens, every actor frame in sheets per
// group and set, and for every level its title picture and strip and, for each real room, its
// background, overlays and item and the room composed as the game shows it. The file names are
// the exporter's own ("level-2-room-3.png"); nothing is written outside outDirectory. Returns
// the names in the order written. Throws dataError when the game image cannot be read and
// std::runtime_error when a file cannot be written.
std::vector<std::string> exportAssets(const std::filesystem::path& dataDirectory,
                                      const std::filesystem::path& outDirectory,
                                      const exportOptions& options,
                                      const exportProgress& progress = {});

}  // namespace Sablewind
