/*
 * Runs the engine headless over a data directory and its mod folders, gathers what it finds into a
 * dataReport, and turns that report into text. The engine must be built first, since the store,
 * the text pages and the levels come from it; if that fails, a bare store lists the files alone. A
 * validator works on the same engine during the walk over the levels, and its problems and notes
 * move into the report at the end. Formatting reads the finished report only, so it needs no
 * engine.
 */
#include "toolkit/dataReport.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "data/dataError.h"
#include "screens/hud.h"
#include "toolkit/headlessGame.h"
#include "world/actor.h"
#include "world/level.h"
#include "world/room.h"

namespace Sablewind {

namespace {

// The size stays 0 for a file that was not found. The error_code overload reports a failure
// through error instead of throwing, and its return value is then no length, so 0 replaces it too.
reportedFile reported(std::string role, storedFile file) {
  std::error_code error;
  const auto path = file.fullPath();
  std::uintmax_t size = path ? std::filesystem::file_size(*path, error) : 0;
  return {std::move(role), std::move(file), error ? 0 : size};
}

std::vector<reportedFile> screenFiles(const gameData& store) {
  return {reported("game image", findNamedFile(store, "Game")),
          reported("first logo", findNamedFile(store, "Tessary")),
          reported("second logo", findNamedFile(store, "Corvane")),
          reported("status panel", findNumberedFile(store, hud::kPanelFile)),
          reported("title pictures", findNumberedFile(store, level::kTitleFile))};
}

// Only the files can be listed when the game image cannot be read: a store over no image
// finds them, and the global store pointer is given back afterwards.
void reportWithoutImage(dataReport& report, const dataError& error) {
  // The inner block ends the locator's life before the pointer is put back, so nothing its
  // construction or destruction does to the global store outlasts this function.
  gameData* previous = dataStore;
  {
    gameData locator(report.directory.string(), byteBuffer{});
    // The folders as given: one that is no folder (the error, maybe) holds nothing.
    locator.mods = report.mods;
    report.files = screenFiles(locator);
    // This entry also makes valid() false, so a report without an image cannot pass as one with no
    // problems.
    report.problems.push_back({findNamedFile(locator, "Game").shownName(), 0, error.reason()});
  }
  dataStore = previous;
}

roomSummary summariseRoom(const room& built) {
  roomSummary summary;
  summary.number = built.number;
  summary.overlays = built.overlays.size();
  if (built.item) {
    summary.hasItem = true;
    summary.itemX = built.item->x;
    summary.itemY = built.item->y;
  }
  if (built.enemy) {
    summary.hasEnemy = true;
    summary.enemyX = built.enemy->x;
    summary.enemyY = built.enemy->y;
    summary.enemyTag = built.enemy->tag;
  }
  return summary;
}

levelSummary summariseLevel(headlessGame& game, level& built,
                            const std::vector<uint16_t>& realRooms) {
  levelSummary summary;
  summary.number = built.levelNumber;
  summary.recordLoaded = built.record.loaded;
  summary.record = built.record;
  // Only the summary's copy lets go of the room data; the level's own record keeps it for entering
  // the rooms below.
  summary.record.roomData.reset();
  const gameData& store = game.store();
  summary.picturesFile =
      reported("room pictures", findNumberedFile(store, built.record.picturesFile));
  // The room data lies in the file numbered one above the pictures file: pictures in file 20 means
  // room data in file 21.
  summary.roomDataFile =
      reported("room data", findNumberedFile(store, built.record.picturesFile + 1u));
  const actorPlayer& player = *game.engine().player;
  summary.playerX = player.x;
  summary.playerY = player.y;
  summary.playerGroup = player.groupNumber;
  // The values of each room are copied out before the next room is entered, so the summary holds
  // no references into the engine.
  for (uint16_t number : realRooms) summary.rooms.push_back(summariseRoom(built.enterRoom(number)));
  return summary;
}

// The longest result, "0xffffffff", takes 10 characters and its end mark, which fits the buffer.
std::string hexNumber(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", value);
  return text;
}

// The place is added only when it differs from the name asked for. "Game" found as "disk1/GAME"
// with 900 bytes gives "game image: Game at disk1/GAME (900 bytes)", while a file not found ends
// after its problem, with no size.
std::string fileLine(const reportedFile& entry) {
  std::string line = entry.role + ": " + entry.file.name;
  if (!entry.file.path) return line + ": " + entry.file.problem;
  const std::string where = entry.file.path->generic_string();
  if (where != entry.file.name) line += " at " + where;
  if (entry.file.fromMod) line += " from the mod " + entry.file.folder.string();
  return line + " (" + std::to_string(entry.size) + " bytes)";
}

// Only a count of exactly 1 drops the "s", so 0 gives "0 overlays". The word must be one whose
// plural takes a plain "s".
std::string plural(std::size_t count, const std::string& word) {
  return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

std::string roomLine(const roomSummary& summary) {
  std::string line =
      "room " + std::to_string(summary.number) + ": " + plural(summary.overlays, "overlay") + ", ";
  line += summary.hasItem ? "item at (" + std::to_string(summary.itemX) + ", " +
                                std::to_string(summary.itemY) + ")"
                          : std::string("no item");
  line += ", ";
  line += summary.hasEnemy
              ? "enemy at (" + std::to_string(summary.enemyX) + ", " +
                    std::to_string(summary.enemyY) + ") tag " + std::to_string(summary.enemyTag)
              : std::string("no enemy");
  return line;
}

void formatLevel(std::ostringstream& out, const levelSummary& summary) {
  out << "level " << summary.number << ":\n";
  // Without a loaded record the addresses and file numbers mean nothing, so the level ends here
  // with a single line.
  if (!summary.recordLoaded) {
    out << "  no record: it lies past the game image\n";
    return;
  }
  const levelRecord& record = summary.record;
  out << "  record: pictures file " << record.picturesFile << ", picture sizes at "
      << hexNumber(record.pictureSizesAddress) << ", items at " << hexNumber(record.itemsAddress)
      << ", room data at " << hexNumber(record.roomDataAddress) << ", overlays end at "
      << hexNumber(record.overlaysEndAddress) << ", palette at " << hexNumber(record.paletteAddress)
      << "\n";
  out << "  " << fileLine(summary.picturesFile) << "\n";
  out << "  " << fileLine(summary.roomDataFile) << "\n";
  out << "  player starts at (" << summary.playerX << ", " << summary.playerY << ") in group "
      << summary.playerGroup << "\n";
  out << "  " << plural(summary.rooms.size(), "real room") << "\n";
  for (const roomSummary& room : summary.rooms) out << "    " << roomLine(room) << "\n";
}

void formatTextScreens(std::ostringstream& out, const dataReport& report) {
  out << "text screens:\n";
  for (std::size_t index = 0; index < report.textScreens.size(); ++index) {
    const shownTextScreen& screen = report.textScreens[index];
    out << "  screen " << index << ":";
    if (screen.lines.empty()) out << " no lines";
    out << "\n";
    for (const textRecord& line : screen.lines)
      out << "    row " << line.top << ", column " << line.column << ": \""
          << textOfCodes(line.text) << "\"\n";
    // Either count alone brings out this line, and the other is then shown as 0.
    if (screen.linesLeftOut != 0 || screen.codesLeftOut != 0)
      out << "    (not shown: " << plural(screen.linesLeftOut, "more line") << " and "
          << plural(screen.codesLeftOut, "more code") << " of the lines above)\n";
  }
}

// Cuts a page down to the limits of shownTextScreen and counts what is lost. A page of 103 lines
// whose first line has 250 codes keeps 100 lines, with 3 lines and 50 codes left out. Codes in the
// dropped lines are not counted.
shownTextScreen shownText(const std::vector<textRecord>& lines) {
  shownTextScreen shown;
  const std::size_t kept = std::min(lines.size(), shownTextScreen::kLines);
  shown.linesLeftOut = lines.size() - kept;
  for (std::size_t index = 0; index < kept; ++index) {
    // The line is a copy, so cutting it leaves the engine's own page whole.
    textRecord line = lines[index];
    if (line.text.size() > shownTextScreen::kCodes) {
      shown.codesLeftOut += line.text.size() - shownTextScreen::kCodes;
      line.text.resize(shownTextScreen::kCodes);
    }
    shown.lines.push_back(std::move(line));
  }
  return shown;
}

}  // namespace

dataReport inspectData(const dataFolders& data, std::optional<int32_t> onlyLevel,
                       uint16_t roomLimit) {
  dataReport report;
  report.directory = data.directory;
  report.mods = data.mods;
  std::unique_ptr<headlessGame> game;
  // Only a dataError thrown while the engine is being built becomes a report; one thrown later,
  // during the level walk, goes on to the caller.
  try {
    game = std::make_unique<headlessGame>(data, headlessScope::levelsOnly);
  } catch (const dataError& error) {
    reportWithoutImage(report, error);
    return report;
  }
  gameData& store = game->store();
  report.files = screenFiles(store);
  report.imageLength = store.unpackedLength;
  for (const auto& screen : store.textScreens)
    report.textScreens.push_back(shownText(screen->lines));

  dataValidator validator(*game);
  validator.checkScreenFiles();
  validator.checkImage();
  for (int32_t number = 1; number <= headlessGame::kLevels; ++number) {
    // A number outside 1 to kLevels matches nothing, so the report then has no levels, though the
    // image and the screen files are still checked.
    if (onlyLevel && number != *onlyLevel) continue;
    level& built = game->enterLevel(number);
    // The call takes no level, only the limit, so it has to follow enterLevel.
    const std::vector<uint16_t> realRooms = game->realRooms(roomLimit);
    validator.checkLevel(built, realRooms);
    // The count stops at the limit, so reaching it may mean there are more rooms. A level with
    // exactly that many gets the note as well.
    if (realRooms.size() == roomLimit)
      validator.notes.push_back({findNumberedFile(store, built.record.picturesFile).shownName(), 0,
                                 "level " + std::to_string(number) +
                                     ": the rooms are counted up to " + std::to_string(roomLimit) +
                                     " only"});
    report.levels.push_back(summariseLevel(*game, built, realRooms));
  }
  // The validator collects across all the checks above, so its lists are taken only after the last
  // level.
  report.problems = std::move(validator.problems);
  report.notes = std::move(validator.notes);
  return report;
}

// Sections with nothing to show are left out: after a failed image there is no length, no level
// and no text screen, only the folders, the files and the problems. Notes are printed but do not
// stop the "no problems found" line.
std::string formatReport(const dataReport& report) {
  std::ostringstream out;
  out << "data directory: " << report.directory.string() << "\n";
  // Searched first to last: the last mod given lies on top.
  for (auto mod = report.mods.rbegin(); mod != report.mods.rend(); ++mod)
    out << "mod folder, searched before it: " << mod->string() << "\n";
  for (const reportedFile& entry : report.files) out << fileLine(entry) << "\n";
  if (report.imageLength) out << "unpacked game image: " << *report.imageLength << " bytes\n";
  for (const levelSummary& summary : report.levels) formatLevel(out, summary);
  if (!report.textScreens.empty()) formatTextScreens(out, report);
  for (const dataProblem& note : report.notes) out << "note: " << describeProblem(note) << "\n";
  if (report.valid()) {
    out << "no problems found\n";
  } else {
    out << plural(report.problems.size(), "problem") << ":\n";
    for (const dataProblem& problem : report.problems)
      out << "  " << describeProblem(problem) << "\n";
  }
  return out.str();
}

}  // namespace Sablewind
