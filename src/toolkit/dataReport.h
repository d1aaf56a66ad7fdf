#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/graphicTextScreen.h"
#include "toolkit/dataFiles.h"
#include "toolkit/dataValidation.h"
#include "toolkit/headlessGame.h"
#include "toolkit/textPageFile.h"
#include "world/levelRecord.h"

namespace Sablewind {

// A file the engine reads, where it was found and how long it is there.
struct reportedFile {
  std::string role;  // "game image", "status panel", ...
  storedFile file;
  std::uintmax_t size = 0;
};

struct roomSummary {
  uint16_t number = 0;
  std::size_t overlays = 0;
  bool hasItem = false;
  uint16_t itemX = 0, itemY = 0;
  bool hasEnemy = false;
  uint16_t enemyX = 0, enemyY = 0;
  uint8_t enemyTag = 0;
  bool operator==(const roomSummary&) const = default;
};

struct levelSummary {
  int32_t number = 0;
  bool recordLoaded = false;
  levelRecord record;  // without the room data
  reportedFile picturesFile;
  reportedFile roomDataFile;
  uint16_t playerX = 0, playerY = 0, playerGroup = 0;
  std::vector<roomSummary> rooms;  // the real rooms, room 1 first
};

// A text screen as the report shows it. A page without its end mark runs on to the end of the
// game image (up to 16 MiB of codes): the report keeps the first lines, each cut short, and
// says how much it left out.
struct shownTextScreen {
  static constexpr std::size_t kLines = 100;
  static constexpr std::size_t kCodes = 200;
  std::vector<textRecord> lines;  // at most kLines, each of at most kCodes codes
  std::size_t linesLeftOut = 0;
  std::size_t codesLeftOut = 0;  // of the lines kept
};

// What the engine finds in a data directory, and what is wrong with it.
struct dataReport {
  std::filesystem::path directory;
  std::vector<std::filesystem::path> mods;  // the mod folders laid over it, in the order given
  std::vector<reportedFile> files;  // the game image, the logos, the panel, the title pictures
  std::optional<std::size_t> imageLength;  // the unpacked game image; none when it cannot be read
  std::vector<levelSummary> levels;
  std::vector<shownTextScreen> textScreens;  // index 0 to 7
  std::vector<dataProblem> problems;
  std::vector<dataProblem> notes;  // worth knowing, but the data is valid with them

  bool valid() const { return problems.empty(); }
};

// Builds the engine headless on the directory (with the mod folders laid over it), every level
// in turn with its real rooms, and checks the data as it goes. A game image that cannot be read
// is itself the report's problem.
// With onlyLevel, of the levels only that one is built, checked and reported; of a level's real
// rooms, at most roomLimit (a note says when a level reaches it).
dataReport inspectData(const dataFolders& data, std::optional<int32_t> onlyLevel = std::nullopt,
                       uint16_t roomLimit = headlessGame::kRoomLimit);

// The report as lines of text: the folders, the files and where each was found, the image, the
// levels, the text screens, then the notes and the problems, one a line.
std::string formatReport(const dataReport& report);

}  // namespace Sablewind
