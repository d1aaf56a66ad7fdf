#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/engine.h"

namespace Sablewind {

class level;
class room;

// The data directory and the mod folders laid over it, in the order given (the last on top).
struct dataFolders {
  dataFolders(std::filesystem::path dataDirectory,
              std::vector<std::filesystem::path> modFolders = {})
      : directory(std::move(dataDirectory)), mods(std::move(modFolders)) {}
  std::filesystem::path directory;
  std::vector<std::filesystem::path> mods;
};

// What a tool builds of the run's start: everything (the tools that show or change pictures),
// or what the levels read (the report, which checks the logos' files but never shows them):
// then the logos are left out and the player builds only the first frame of each set.
enum class headlessScope { everyPicture, levelsOnly };

// The engine on a data directory without a window, built as a run builds it (data store, back
// buffer, HUD, input, the two logos, the player, as far as its scope asks), for tools that look
// at what the game shows.
// The levels are then built one at a time, each in place of the one before.
class headlessGame {
 public:
  // The most rooms a level is taken to have: a sizes table of zeros would make every number a
  // real room (each starting where the first does). A level of the game's era holds a few
  // dozen; walking a thousand rooms of a broken table took the export seconds.
  static constexpr uint16_t kRoomLimit = 255;
  static constexpr int32_t kLevels = 6;

  // Throws dataError when the game image cannot be read or a mod folder is not a folder.
  explicit headlessGame(const dataFolders& data, headlessScope scope = headlessScope::everyPicture);

  Sablewind::engine& engine() { return *engine_; }
  gameData& store() { return *engine_->store; }
  // Builds level number (1 to 6) in place of the current one, as the run builds it.
  Sablewind::level& enterLevel(int32_t number);
  // The numbers of the current level's real rooms: 1 up to the last before the first that is not
  // real (at most limit); none when room 1 is not real.
  std::vector<uint16_t> realRooms(uint16_t limit = kRoomLimit) const;
  // Draws the room onto the back buffer as the game shows it once the player's health bar has
  // filled: the panel with both bars (the enemy bar emptied, as a room change does), then the
  // room's own tick.
  void composeRoom(room& shown);

 private:
  std::unique_ptr<Sablewind::engine> engine_;
};

}  // namespace Sablewind
