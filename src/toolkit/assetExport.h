#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "graphics/pngFile.h"
#include "toolkit/headlessGame.h"

namespace Sablewind {

// A part of the export: the screens (the logos, the panel, the glyphs, the text pages), the
// player's or the enemy's sheets, or the pictures of one level (its title, strip and rooms).
enum class exportPart : uint8_t {
  screens,
  playerSheets,
  enemySheets,
  level1,
  level2,
  level3,
  level4,
  level5,
  level6
};
inline constexpr std::size_t kExportParts = 9;

struct exportOptions {
  // Pictures at their stored size instead of magnified as the engine shows them. The composed
  // rooms and the text screens are drawn screens, not stored pictures: they keep the engine's
  // size either way.
  bool native = false;
  // Every pixel as the engine's surfaces hold it. Otherwise what a blit leaves out is written
  // transparent: in every stored picture the fill value (pure blue, where no data reached), in
  // the sprites (overlays, items, actor frames) also light grey, their key colour. The composed
  // rooms are what the window shows and stay opaque either way.
  bool opaque = false;
  // Only this part, for a caller that needs less than everything; otherwise all of them.
  std::optional<exportPart> only{};
  // Of a level's real rooms, the first this many.
  uint16_t roomLimit = headlessGame::kRoomLimit;
  // exportAssets only. With native, pictures with a palette go into palette PNGs (see
  // pictureCataloguePalettes.h) and each palette into a GIMP palette file; every export writes
  // index.html, a page that shows every picture. The folder may hold an earlier export whose files
  // have changed since; the changes are given up.
  bool replace = false;
};

// What the exporter hands over: each picture with its file name, and each text page as the
// text of its file.
struct assetSink {
  std::function<void(const std::string& name, const rgbPicture& picture)> picture;
  std::function<void(const std::string& name, const std::string& text)> text;
};

// Builds the engine headless on the data and hands every picture export writes to the sink, in
// the order written, with the names of exportAssets. Throws dataError when the game image
// cannot be read.
void renderAssets(const dataFolders& data, const exportOptions& options, const assetSink& sink);

// Told after each file with the number of files written so far and the file's name.
using exportProgress = std::function<void(std::size_t written, const std::string& name)>;

// Builds the engine headless on the data directory and writes every picture it shows as a PNG
// into outDirectory: the logos, the panel, the glyphs, the text screens (and their text as a
// text file each, see textPageFile.h), every actor frame in sheets per group and set, and for
// every level its title picture and strip and, for each real room, its background, overlays and
// item and the room composed as the game shows it. The file names are those of assetNames.h
// ("level-2-room-3.png"); nothing is written outside outDirectory, which must be new, empty or an
// earlier export (see assetExportFolder.h; exportRefused says why not, before anything is
// written). Returns the names in the order written. Throws dataError when the game image cannot
// be read and std::runtime_error when a file cannot be written.
std::vector<std::string> exportAssets(const dataFolders& data,
                                      const std::filesystem::path& outDirectory,
                                      const exportOptions& options,
                                      const exportProgress& progress = {});

}  // namespace Sablewind
