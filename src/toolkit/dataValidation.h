#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "data/byteReader.h"
#include "data/gameData.h"
#include "toolkit/dataFiles.h"

namespace Sablewind {

class headlessGame;
class level;
struct actorKind;

// One fault in the data: the file as found on disk (or its name when it is missing), the
// offset of the faulty record (in the unpacked bytes for a packed file) and what is wrong.
struct dataProblem {
  std::string file;
  std::size_t offset = 0;
  std::string what;
  bool operator==(const dataProblem&) const = default;
};

// "FILE, offset N: WHAT"
std::string describeProblem(const dataProblem& problem);

// Checks what the engine reads against the files that hold it: every packed file unpacks,
// every table, record and address lies inside its file (the game image without its extra
// room), and every sprite stands inside the 320 x 200 screen. The checks follow the records the
// engine reads; what it never reads is not looked at.
class dataValidator {
 public:
  explicit dataValidator(headlessGame& game);

  // The logos, the panel and the title pictures.
  void checkScreenFiles();
  // The fixed locations of the game image, the text screens, the player bar table and both
  // actors' animation tables.
  void checkImage();
  // The level's record, its two files, its real rooms and the tables of those rooms.
  void checkLevel(const level& shown, std::span<const uint16_t> realRooms);

  std::vector<dataProblem> problems;
  // What the engine reads as the data says but a maker of data may not mean (it does not make
  // the data invalid): overlay records of real rooms past the 100 that a room reads.
  std::vector<dataProblem> notes;

 private:
  void add(const std::string& file, std::size_t offset, std::string what);
  void addImage(std::size_t offset, std::string what);
  // The unpacked bytes (without the extra room) of data that should be a packed file, or none
  // with the problem recorded; subject (when not empty) says what the data is.
  std::optional<std::vector<uint8_t>> unpacked(const std::string& file,
                                               std::span<const uint8_t> bytes, uint32_t extraRoom,
                                               const std::string& subject, std::size_t offset = 0);
  void checkScreenPicture(const storedFile& file, uint32_t extraRoom);
  void checkTitleFile();
  void checkFixedLocations();
  void checkTextScreens();
  void checkPlayerBar();
  void checkActor(const actorKind& kind, bool isPlayer);
  void checkPlayerStart(int32_t levelNumber);
  void checkRoomPictures(const level& shown, std::span<const uint16_t> realRooms);
  void checkRoomData(const level& shown, std::span<const uint16_t> realRooms);
  void checkOverlayRecords(const std::string& file, byteReader roomData, std::size_t end,
                           std::span<const uint16_t> realRooms);
  void checkItems(const level& shown);
  void checkEnemies(const level& shown, std::span<const uint16_t> realRooms);
  // Whether a sprite of width x height at (x, y) stands inside the 320 x 200 screen.
  static bool onScreen(std::size_t x, std::size_t y, std::size_t width, std::size_t height);

  headlessGame& game_;
  gameData& store_;
  std::string imageName_;
  byteReader image_;  // the unpacked game image, without the extra room
};

}  // namespace Sablewind
