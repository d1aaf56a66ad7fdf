/*
 * Runs inspectData over the demo data set and over copies of it that are damaged on purpose, then
 * compares the reports with the demo's own definitions or with the fault that was put in. A test
 * that changes data makes its own demoCopy, breaks it first and inspects it afterwards, so
 * demoDataDirectory itself is only read. The patch helpers unpack or load a file, hand its bytes
 * to a callback and write them back, which gives files that still load but hold one bad value.
 * Several tests also pass a report through formatReport, so the wording of the text is part of
 * what they fix.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "authoring/demo/demoDataSet.h"
#include "authoring/demo/demoLevels.h"
#include "authoring/demo/demoTexts.h"
#include "authoring/packer.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "toolkit/dataReport.h"
#include "toolkit/demoCopy.h"

namespace Sablewind {
namespace {

using testing::demoCopy;
using testing::demoDataDirectory;
using testing::putNumber;

// One described problem to a line, and an empty string if there are none. Used for failure
// messages and, in the test of single levels, searched for a file name.
std::string problemLines(const dataReport& report) {
  std::string lines;
  for (const auto& problem : report.problems) lines += describeProblem(problem) + "\n";
  return lines;
}

// Two levels share a disk, by integer division: levels 1 and 2 give (1 + 1) / 2 = 1 and (2 + 1) /
// 2 = 1, levels 3 and 4 give Disk2. The slash is included, so a file name can be appended
// directly.
std::string diskOf(int levelNumber) {
  return "Disk" + std::to_string((levelNumber + 1) / 2) + "/";
}

TEST(dataReport, theDemoIsValidAndReportedAsItsLevelsDescribeIt) {
  const dataReport report = inspectData(demoDataDirectory());
  EXPECT_TRUE(report.valid()) << problemLines(report);
  EXPECT_TRUE(report.notes.empty());

  struct expectedFile {
    const char* role;
    const char* path;
  };
  // The order counts: entries are compared by index with report.files, and the test without a game
  // image relies on the game image being first and the title pictures last.
  const expectedFile files[] = {{"game image", "Game"},
                                {"first logo", "Tessary"},
                                {"second logo", "Corvane"},
                                {"status panel", "$00000016"},
                                {"title pictures", "Disk1/$00000017"}};
  // An ASSERT, since the loop indexes report.files by this count and would read past its end if
  // the report were shorter.
  ASSERT_EQ(report.files.size(), std::size(files));
  for (std::size_t i = 0; i < std::size(files); ++i) {
    EXPECT_EQ(report.files[i].role, files[i].role);
    ASSERT_TRUE(report.files[i].file.path) << files[i].role;
    EXPECT_EQ(report.files[i].file.path->generic_string(), files[i].path);
    // The size reported is that of the file on disk, not of its unpacked contents.
    EXPECT_EQ(report.files[i].size,
              std::filesystem::file_size(demoDataDirectory() / files[i].path));
  }

  const auto& levels = demo::demoLevels();
  ASSERT_EQ(report.levels.size(), levels.size());
  for (std::size_t index = 0; index < levels.size(); ++index) {
    const levelSummary& summary = report.levels[index];
    const demo::demoLevel& expected = levels[index];
    SCOPED_TRACE(summary.number);
    EXPECT_EQ(summary.record.picturesFile, demo::demoPicturesFile(summary.number));
    EXPECT_EQ(summary.picturesFile.file.shownName(),
              diskOf(summary.number) + numberedFileName(summary.record.picturesFile));
    // A level's room data file has the number after its pictures file, on the same disk: level 2
    // has pictures in $00000004 and room data in $00000005.
    EXPECT_EQ(summary.roomDataFile.file.shownName(),
              diskOf(summary.number) + numberedFileName(summary.record.picturesFile + 1u));
    EXPECT_EQ(summary.playerX, expected.start.x);
    EXPECT_EQ(summary.playerY, expected.start.y);
    EXPECT_EQ(summary.playerGroup, expected.start.group);
    ASSERT_EQ(summary.rooms.size(), expected.rooms.size());
    for (std::size_t room = 0; room < expected.rooms.size(); ++room) {
      const roomSummary& found = summary.rooms[room];
      const demo::demoRoom& made = expected.rooms[room];
      SCOPED_TRACE(found.number);
      // Rooms are numbered from 1, while both vectors are indexed from 0.
      EXPECT_EQ(found.number, room + 1);
      EXPECT_EQ(found.overlays, made.overlays.size());
      ASSERT_EQ(found.hasItem, made.item.has_value());
      if (made.item) {
        EXPECT_EQ(found.itemX, made.item->x);
        EXPECT_EQ(found.itemY, made.item->y);
      }
      ASSERT_EQ(found.hasEnemy, made.enemy.has_value());
      if (made.enemy) {
        EXPECT_EQ(found.enemyX, made.enemy->x);
        EXPECT_EQ(found.enemyY, made.enemy->y);
        EXPECT_EQ(found.enemyTag, made.enemy->tag);
      }
    }
  }
  const auto made = demo::demoTextScreens();
  ASSERT_EQ(report.textScreens.size(), made.size());
  for (std::size_t screen = 0; screen < made.size(); ++screen) {
    EXPECT_EQ(report.textScreens[screen].lines, made[screen]) << screen;
    // Nothing was dropped, so the equal lines above are the whole screen and not just its start.
    EXPECT_EQ(report.textScreens[screen].linesLeftOut, 0u);
  }
}

TEST(dataReport, theTextShowsEachLineOfTheTextScreens) {
  const std::string text = formatReport(inspectData(demoDataDirectory()));
  for (const auto& screen : demo::demoTextScreens()) {
    for (const auto& line : screen) {
      // The exact wording formatReport gives a line, quotation marks included; changing the format
      // there means changing it here.
      const std::string shown = "row " + std::to_string(line.top) + ", column " +
                                std::to_string(line.column) + ": \"" + line.text + "\"";
      EXPECT_NE(text.find(shown), std::string::npos) << shown;
    }
  }
  EXPECT_NE(text.find("no problems found"), std::string::npos);
}

TEST(dataReport, codesShowTheCharacterOfTheirGlyph) {
  struct codeCase {
    std::string codes;
    std::string shown;
  };
  // The low six bits of a code choose the glyph: 0x41, 0x01, 0x81 and 0xC1 all leave 1, shown as
  // A, and 0x60 and 0xE0 leave 32. Glyphs below 32 show as the character 64 higher, so 0x1C (28)
  // is the backslash, and the others as their own number, so 0x7F leaves 63, the question mark.
  const codeCase cases[] = {
      {"HELLO, 42!", "HELLO, 42!"},
      {std::string{'\x41', '\x01', '\x81', '\xC1'}, "AAAA"},  // one glyph, four codes
      {std::string{'\x60', '\xE0', '\x20'}, "   "},           // glyph 32 is the space
      {std::string{'\x00', '\x1C', '\x3F', '\x7F'}, "@\\??"},
      {"", ""},
  };
  for (const auto& [codes, shown] : cases) EXPECT_EQ(textOfCodes(codes), shown) << shown;
}

// Unpacks a one-layer file, changes it and packs it again.
void patchPackedFile(const demoCopy& copy, const std::string& name,
                     const std::function<void(std::vector<uint8_t>&)>& change) {
  std::ifstream in(copy.file(name), std::ios::binary);
  std::vector<uint8_t> packed((std::istreambuf_iterator<char>(in)), {});
  unpackResult unpacked = unpackFile(packed, 0);
  // A failed ASSERT returns from this helper only: the file stays as it was and the calling test
  // runs on, already marked as failed.
  ASSERT_TRUE(unpacked.ok()) << unpacked.error;
  // Brings the buffer to the stated unpacked length before the change, so that exactly the file's
  // contents are edited and packed again.
  unpacked.bytes.resize(unpacked.unpackedLength);
  change(unpacked.bytes);
  const std::array layers{packLayer::lz};
  copy.write(name, writePackedFile(unpacked.bytes, layers, packTail::mayPad));
}

// The image is changed as a whole and written back, so a callback may also resize it, as the case
// with the cut text screen does.
void patchGame(const demoCopy& copy, const std::function<void(std::vector<uint8_t>&)>& change) {
  auto image = copy.gameImage();
  change(image);
  copy.writeGameImage(image);
}

// Where the last room's picture starts in the level's pictures file: 512 bytes times the
// sizes of the rooms before it, read from the table that the level record names.
std::size_t lastRoomStart(const demoCopy& copy, int levelNumber) {
  const auto image = copy.gameImage();
  const std::size_t record = gameImage::kLevelRecords + static_cast<std::size_t>(levelNumber - 1) *
                                                            gameImage::kLevelRecordSize;
  // Reads big-endian: the bytes 0x01 0x02 give 0x0102, 258. The at() call throws if a patched
  // address leads outside the image, instead of reading past it.
  auto number = [&](std::size_t at, int width) {
    uint32_t value = 0;
    for (int byte = 0; byte < width; ++byte) value = value << 8 | image.at(at + byte);
    return value;
  };
  // The record holds an address, not an offset, so the base address is taken off; the sizes begin
  // 8 bytes after that place, two bytes for each room.
  const std::size_t sizes = number(record + 2, 4) - gameImage::kBaseAddress + 8;
  const std::size_t rooms = demo::demoLevels()[levelNumber - 1].rooms.size();
  std::size_t units = 0;
  // Stops before the last room, whose own size does not affect where it starts. With room sizes 3,
  // 2 and 4 the sum is 5, so the last picture starts at byte 2560. Written as room + 1 < rooms,
  // the unsigned test also holds for zero rooms.
  for (std::size_t room = 0; room + 1 < rooms; ++room) units += number(sizes + 2 * room, 2);
  return units * 512;
}

// Level 1's record comes first, so level 2's lies one record size further on.
constexpr std::size_t kLevel2Record = gameImage::kLevelRecords + gameImage::kLevelRecordSize;

TEST(dataReport, eachFaultOfABrokenCopyIsOneLineNamingFileOffsetAndFault) {
  // The fields file, offset and what are matched against a reported problem: file and offset
  // exactly, what as a part of the text.
  struct faultCase {
    const char* fault;
    std::function<void(const demoCopy&)> breakCopy;
    std::string file;
    std::size_t offset;
    std::string what;
  };
  // A missing numbered file is expected under its bare name, as no disk folder holds it, while a
  // damaged one keeps its folder. For the cut picture, the expected offset comes from a fresh
  // copy, and cutting 100 bytes after that start leaves the rooms before it whole.
  const faultCase cases[] = {
      {"truncated room data file", [](auto& copy) { copy.truncate("Disk1/$00000003", 100); },
       "Disk1/$00000003", 0, "level 1's room data: does not unpack: "},
      {"missing room pictures file", [](auto& copy) { copy.remove("Disk2/$00000006"); },
       "$00000006", 0, "level 3: the room pictures file is missing"},
      {"panel that is a folder",
       [](auto& copy) {
         // The file has to go first, because a directory cannot be created where a regular file of
         // that name exists.
         copy.remove("$00000016");
         std::filesystem::create_directory(copy.file("$00000016"));
       },
       "$00000016", 0, "not a regular file: the picture stays blank"},
      {"missing title pictures", [](auto& copy) { copy.remove("Disk1/$00000017"); }, "$00000017", 0,
       "missing: the title pictures stay blank"},
      {"truncated logo", [](auto& copy) { copy.truncate("Corvane", 50); }, "Corvane", 0,
       "does not unpack: "},
      {"last room picture cut short",
       [](auto& copy) { copy.truncate("Disk1/$00000004", lastRoomStart(copy, 2) + 100); },
       "Disk1/$00000004", lastRoomStart(demoCopy(), 2),
       "level 2 room 6's picture: does not unpack: "},
      {"player off the screen",
       [](auto& copy) {
         // The stored 181 is reported as 180, and the problem is placed at the beginning of the
         // player's start, not at the byte changed.
         patchGame(copy, [](auto& image) { image[gameImage::kPlayerStarts + 1] = 181; });
       },
       "Game", gameImage::kPlayerStarts,
       "level 1: the player at (20, 180) reaches past the 320 x 200 screen"},
      {"item list below the image",
       [](auto& copy) {
         // The four bytes at offset 6 of the record are the item list's address. The problem
         // points at this field, since the address itself leads to no place in the image.
         patchGame(copy, [](auto& image) { putNumber(image, kLevel2Record + 6, 0x100, 4); });
       },
       "Game", kLevel2Record + 6, "level 2: the item list at address 0x100 lies below the image"},
      {"overlay off the screen",
       [](auto& copy) {
         // Packing the data again keeps the file unpackable, so the report gets as far as checking
         // the overlay's position.
         patchPackedFile(copy, "Disk2/$00000009", [](auto& data) { putNumber(data, 4, 190, 2); });
       },
       "Disk2/$00000009", 0, "reaches past the 320 x 200 screen"},
      {"image cut inside text screen 7",
       [](auto& copy) {
         // Leaves the first 20 bytes of screen 7, too few to reach its end mark; the problem is
         // placed at the start of the screen.
         patchGame(copy, [](auto& image) { image.resize(gameImage::kTextScreens[7] + 20); });
       },
       "Game", gameImage::kTextScreens[7], "text screen 7 has no end mark 0xFE"},
      {"no game image", [](auto& copy) { copy.remove("Game"); }, "Game", 0, "missing"},
  };
  for (const auto& [fault, breakCopy, file, offset, what] : cases) {
    SCOPED_TRACE(fault);
    demoCopy copy;
    breakCopy(copy);
    const dataReport report = inspectData(copy.data());
    EXPECT_FALSE(report.valid());
    // One fault may lead to further problems, so it is enough that one of them matches in file,
    // offset and text together.
    bool found = false;
    for (const auto& problem : report.problems) {
      found = found || (problem.file == file && problem.what.find(what) != std::string::npos &&
                        problem.offset == offset);
    }
    EXPECT_TRUE(found) << "expected " << file << ", offset " << offset << ": " << what
                       << "\nfound:\n"
                       << problemLines(report);
    // Each problem must stand in the text as a line of its own, indented by two spaces; the
    // newline in the search string makes sure nothing follows it.
    const std::string text = formatReport(report);
    for (const auto& problem : report.problems)
      EXPECT_NE(text.find("  " + describeProblem(problem) + "\n"), std::string::npos);
  }
}

// A sizes table in the image's zeroed extra room makes every room start where room 1 does, so
// that every number is a real room: the report counts 255 of them and says so, and the rooms
// are built one at a time.
TEST(dataReport, aLevelWhoseEveryRoomIsRealIsCountedTo255Rooms) {
  demoCopy copy;
  patchGame(copy, [](auto& image) {
    // The base address is added because the record stores addresses. The sizes then begin 16 + 8 =
    // 24 bytes past the end of the image, where they read as zero, and zero sizes add nothing to a
    // room's start.
    putNumber(image, gameImage::kLevelRecords + 2,
              static_cast<uint32_t>(image.size() + gameImage::kBaseAddress + 16), 4);
  });
  const dataReport report = inspectData(copy.data());
  ASSERT_EQ(report.levels.size(), 6u);
  EXPECT_EQ(report.levels[0].rooms.size(), 255u);
  EXPECT_EQ(report.levels[0].rooms.back().number, 255);
  // Reaching the limit is a note, kept apart from the problems.
  ASSERT_FALSE(report.notes.empty());
  EXPECT_NE(
      describeProblem(report.notes.back()).find("level 1: the rooms are counted up to 255 only"),
      std::string::npos)
      << describeProblem(report.notes.back());
}

// A lower limit cuts a level's rooms to its first ones, reported as without the limit, and
// the note names the limit.
TEST(dataReport, aRoomLimitReportsTheFirstRoomsAndSaysSo) {
  demoCopy copy;
  const dataReport whole = inspectData(copy.data(), 1);
  const dataReport limited = inspectData(copy.data(), 1, 3);
  ASSERT_EQ(whole.levels.size(), 1u);
  ASSERT_EQ(limited.levels.size(), 1u);
  // With three rooms or fewer the limit would cut nothing, and begin() + 3 below could pass the
  // end.
  ASSERT_GT(whole.levels[0].rooms.size(), 3u);
  const auto& rooms = whole.levels[0].rooms;
  EXPECT_EQ(limited.levels[0].rooms, std::vector<roomSummary>(rooms.begin(), rooms.begin() + 3));
  EXPECT_TRUE(whole.notes.empty());
  ASSERT_EQ(limited.notes.size(), 1u);
  EXPECT_NE(describeProblem(limited.notes[0]).find("level 1: the rooms are counted up to 3 only"),
            std::string::npos)
      << describeProblem(limited.notes[0]);
}

// Alone, a level is reported as the whole report shows it, and only its own files' problems
// are: here level 2's room data file is missing.
TEST(dataReport, oneLevelAloneIsReportedAsInTheWholeReport) {
  demoCopy copy;
  // Kept without the disk folder, because a missing file is reported by its bare name and this
  // string is searched for below.
  const std::string roomData = numberedFileName(demo::demoPicturesFile(2) + 1u);
  copy.remove(diskOf(2) + roomData);
  const dataReport whole = inspectData(copy.data());
  ASSERT_EQ(whole.levels.size(), 6u);
  for (int32_t number = 1; number <= 6; ++number) {
    SCOPED_TRACE(number);
    const dataReport alone = inspectData(copy.data(), number);
    ASSERT_EQ(alone.levels.size(), 1u);
    // The level's lines of the text, each report cut down to them.
    dataReport found;
    // The other fields stay empty in both reports, so the two texts can differ only in the level's
    // lines.
    found.levels = alone.levels;
    dataReport inWhole;
    inWhole.levels = {whole.levels[static_cast<std::size_t>(number - 1)]};
    EXPECT_EQ(formatReport(found), formatReport(inWhole));
    EXPECT_EQ(alone.files.size(), whole.files.size());
    EXPECT_EQ(alone.textScreens.size(), whole.textScreens.size());
    const bool missingReported = problemLines(alone).find(roomData) != std::string::npos;
    // Holds both ways: the missing file must be named for level 2 and must not be for the other
    // five.
    EXPECT_EQ(missingReported, number == 2) << problemLines(alone);
  }
}

TEST(dataReport, withoutAGameImageOnlyTheFilesAreListed) {
  demoCopy copy;
  copy.remove("Game");
  const dataReport report = inspectData(copy.data());
  // The missing image is one problem; what depends on it, such as levels, is left out rather than
  // reported as further faults.
  ASSERT_EQ(report.problems.size(), 1u);
  EXPECT_FALSE(report.imageLength);
  EXPECT_TRUE(report.levels.empty());
  ASSERT_EQ(report.files.size(), 5u);
  // The game image keeps its place in the list, without a path, so the files after it keep their
  // positions.
  EXPECT_FALSE(report.files[0].file.path);
  EXPECT_EQ(report.files[4].file.shownName(), "Disk1/$00000017");
  // The global store is still null after an inspection.
  EXPECT_EQ(dataStore, nullptr);
}

}  // namespace
}  // namespace Sablewind
