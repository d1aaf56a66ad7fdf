/*
 * Holds the game image, the screen files and the level files against the ranges, table layouts and
 * screen bounds the engine reads them by, and collects what does not match as entries of file,
 * offset and text. The image checks follow addresses and indexes from table to table inside the
 * unpacked image, while the file checks unpack a stored file first and then measure it. The level
 * checks take a level already built and the list of its real rooms. A check tests that bytes fit
 * before it reads them, reports a failure and carries on where the rest still makes sense, so one
 * run can report many problems. Findings that leave the data valid go to the notes instead.
 */
#include "toolkit/dataValidation.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "data/gameImage.h"
#include "data/packedFile.h"
#include "graphics/graphicTextScreen.h"
#include "screens/healthBarPiece.h"
#include "screens/hud.h"
#include "screens/intro.h"
#include "screens/screenPicture.h"
#include "toolkit/actorTables.h"
#include "toolkit/headlessGame.h"
#include "world/actor.h"
#include "world/level.h"
#include "world/room.h"

namespace Sablewind {

namespace {

constexpr std::size_t kScreenWidth = 320;
constexpr std::size_t kScreenHeight = 200;
// The 32000 equals 320 * 200 / 2, two pixels to a byte, counted from where the planes start in the
// unpacked picture.
constexpr std::size_t kScreenPictureLength = kScreenPicturePlanes + 32000;
// Two pixels to a byte: 240 x 144 / 2 is 17280 bytes.
constexpr std::size_t kBackgroundLength = std::size_t{room::kWidth} * room::kHeight / 2;
// The unpacked title file opens with the title picture of this length, and the strips follow it,
// one per level.
constexpr std::size_t kTitleLength = 10680;
constexpr std::size_t kStripLength = 4680;
// Bytes at the front of a picture size table that come before the entry of room 1.
constexpr std::size_t kPictureSizesSkip = 8;
// Five 16-bit words: owning room, x in units of 16 pixels, y, rows, and width in units of 16
// pixels.
constexpr std::size_t kOverlayHeaderSize = 10;
// The owning room is the 16-bit word at 0, x and y are bytes 3 and 4, the width in units of 8
// pixels is byte 5, and the data's columns and rows are bytes 6 and 7.
constexpr std::size_t kItemHeaderSize = 8;
// The lines of one text screen that are checked: as many as the report shows.
constexpr std::size_t kCheckedTextLines = 100;
// Stands in place of an owning room and closes a level's item list.
constexpr uint16_t kItemListEnd = 0xFFFF;
// One row of a 16-pixel group at half a byte a pixel.
constexpr std::size_t kBytesPerGroupRow = 8;
constexpr std::size_t kGlyphSide = 8;
constexpr std::size_t kFrameWidth = animationFrame::kWidth;
constexpr std::size_t kFrameHeight = animationFrame::kHeight;
constexpr uint32_t kPreloadedFrames = 8;

// Digits are taken from the low end and put in front, so 26 gives "a", then "1a", and returns
// "0x1a". The loop tests at its end so that 0 still yields one digit, "0x0".
std::string hex(uint32_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[value & 15]);
    value >>= 4;
  } while (value != 0);
  return "0x" + digits;
}

std::string levelName(int32_t number) {
  return "level " + std::to_string(number);
}

// Two 64-bit numbers of 20 digits, the four other characters and the closing zero take 45 bytes,
// so 48 hold the longest text.
std::string placeText(std::size_t x, std::size_t y) {
  char text[48];
  std::snprintf(text, sizeof text, "(%zu, %zu)", x, y);
  return text;
}

std::string sizeText(std::size_t width, std::size_t height) {
  return std::to_string(width) + " x " + std::to_string(height);
}

// Levels count from 1: level 1 gives the start of the records, level 3 two record sizes further. A
// level below 1 must not be passed, since the cast would turn the negative index into a huge
// offset.
std::size_t levelRecordOffset(int32_t levelNumber) {
  return gameImage::kLevelRecords + static_cast<std::size_t>(levelNumber - 1) * levelRecord::kSize;
}

// The fixed records of the game image that the engine reads whole.
struct fixedLocation {
  std::size_t offset;
  std::size_t length;
  const char* what;
};
// Each range is tested once as a whole. The checks of the player bar, the player starts and the
// level records rely on that and return silently when their part does not fit, so a table dropped
// from this list would go unreported.
constexpr fixedLocation kFixedLocations[] = {
    {gameImage::kPlayerDescriptors, 4 * 8, "the player's animation descriptors"},
    {gameImage::kEnemyDescriptors, 4 * 8, "the enemy's animation descriptors"},
    {gameImage::kEnemyBarPiece, gameImage::kEnemyBarPieceLength, "the enemy bar piece"},
    {gameImage::kLevelRecords, 6 * gameImage::kLevelRecordSize, "the level records"},
    {gameImage::kPlayerStarts, 6 * gameImage::kPlayerStartSize, "the player start records"},
    {gameImage::kSharedPalette, gameImage::kPaletteSize, "the shared palette"},
    {gameImage::kPlayerBarTable, gameImage::kPlayerBarEntries* gameImage::kPlayerBarEntrySize,
     "the player bar table"},
    {gameImage::kGlyphs, gameImage::kGlyphCount* gameImage::kGlyphSize, "the glyphs"},
};

}  // namespace

// Offsets are printed in decimal, whereas addresses inside the text are in hexadecimal.
std::string describeProblem(const dataProblem& problem) {
  return problem.file + ", offset " + std::to_string(problem.offset) + ": " + problem.what;
}

// Members are initialised in the order the class declares them, so store_ has to be declared
// before imageName_ and image_, which both use it. The reader covers just the first unpackedLength
// bytes of the image buffer, so its bounds tests are against real data; unpackedLength must not
// exceed the buffer's size.
dataValidator::dataValidator(headlessGame& game)
    : game_(game),
      store_(game.store()),
      imageName_(findNamedFile(store_, "Game").shownName()),
      image_(std::span<const uint8_t>(store_.image).first(store_.unpackedLength)) {}

void dataValidator::add(const std::string& file, std::size_t offset, std::string what) {
  problems.push_back({file, offset, std::move(what)});
}

// For places in the unpacked image: the offset counts in the unpacked bytes, though the name is
// that of the stored file.
void dataValidator::addImage(std::size_t offset, std::string what) {
  add(imageName_, offset, std::move(what));
}

// The far edges are exclusive, so a piece may touch the border: x 304 with width 16 ends at 320
// and passes, x 305 does not. Callers pass values widened from 8-bit and 16-bit fields, which
// keeps the sums from wrapping.
bool dataValidator::onScreen(std::size_t x, std::size_t y, std::size_t width, std::size_t height) {
  return x + width <= kScreenWidth && y + height <= kScreenHeight;
}

// Returns the unpacked bytes, or nothing after adding the reason as a problem, so a caller only
// has to stop. The offset is where that problem is reported, for a packed picture inside a larger
// file its start there. An empty subject leaves the message without a prefix.
std::optional<std::vector<uint8_t>> dataValidator::unpacked(const std::string& file,
                                                            std::span<const uint8_t> bytes,
                                                            uint32_t extraRoom,
                                                            const std::string& subject,
                                                            std::size_t offset) {
  const std::string prefix = subject.empty() ? "" : subject + ": ";
  // Tested before unpacking so that a file of another kind gets a message of its own instead of an
  // unpacking error.
  if (!hasPackedSignature(bytes)) {
    add(file, offset, prefix + "not a packed file (no \"LOB\" at bytes 1 to 3)");
    return std::nullopt;
  }
  unpackResult result = unpackFile(bytes, extraRoom);
  if (!result.ok()) {
    add(file, offset, prefix + "does not unpack: " + result.error);
    return std::nullopt;
  }
  // Unpacking can succeed with no layers at all, but then no length is known to check the contents
  // against.
  if (result.layers == 0) {
    add(file, offset, prefix + "a packed file with no layers, so no unpacked data of known size");
    return std::nullopt;
  }
  // Cut to the data's own length, because callers take size() as the amount of real data and
  // compare it with what a picture needs.
  result.bytes.resize(result.unpackedLength);
  // The bytes are a member of the result, which a plain return would copy; the move hands the
  // buffer over.
  return std::move(result.bytes);
}

void dataValidator::checkScreenFiles() {
  checkScreenPicture(findNamedFile(store_, "Tessary"), logoSequence::kExtraRoom);
  checkScreenPicture(findNamedFile(store_, "Corvane"), logoSequence::kExtraRoom);
  checkScreenPicture(findNumberedFile(store_, hud::kPanelFile), hud::kPanelExtraRoom);
  checkTitleFile();
}

// Only a picture that is too short is reported; extra bytes after the needed length pass.
void dataValidator::checkScreenPicture(const storedFile& file, uint32_t extraRoom) {
  auto bytes = readStoredFile(store_, file);
  if (!bytes.ok()) {
    add(file.shownName(), 0, bytes.problem + ": the picture stays blank");
    return;
  }
  auto picture = unpacked(file.shownName(), *bytes.bytes, extraRoom, "");
  if (picture && picture->size() < kScreenPictureLength) {
    // The offset is the unpacked length, the point at which the data stops, and not a place in the
    // packed file.
    add(file.shownName(), picture->size(),
        "a screen picture of " + std::to_string(picture->size()) + " bytes; it takes " +
            std::to_string(kScreenPictureLength));
  }
}

// Checks a layout of one title picture followed by a strip for each level, so a file cut short
// early gives a problem for every strip it lacks.
void dataValidator::checkTitleFile() {
  const storedFile file = findNumberedFile(store_, level::kTitleFile);
  auto bytes = readStoredFile(store_, file);
  if (!bytes.ok()) {
    add(file.shownName(), 0, bytes.problem + ": the title pictures stay blank");
    return;
  }
  auto titles = unpacked(file.shownName(), *bytes.bytes, levelRecord::kUnpackRoom, "");
  if (!titles) return;
  if (titles->size() < kTitleLength)
    add(file.shownName(), 0, "the title picture runs past the end of the file");
  for (int32_t number = 1; number <= headlessGame::kLevels; ++number) {
    // Level 1's strip starts right behind the title at 10680; level 2's starts at 10680 + 4680 =
    // 15360 and has to end by 20040.
    const std::size_t start = kTitleLength + static_cast<std::size_t>(number - 1) * kStripLength;
    if (start + kStripLength > titles->size())
      add(file.shownName(), start, "the strip of " + levelName(number) + " runs past the file");
  }
}

// The fixed places come first, since the player bar check stays silent about a range already
// reported there.
void dataValidator::checkImage() {
  checkFixedLocations();
  checkTextScreens();
  checkPlayerBar();
  checkActor(actorPlayer::kKind, true);
  checkActor(actorEnemy::kKind, false);
}

// A range that does not fit does not stop the run: later checks test their own reads again.
void dataValidator::checkFixedLocations() {
  for (const auto& [offset, length, what] : kFixedLocations) {
    if (!image_.fits(offset, length))
      addImage(offset, std::string(what) + ": past the end of the image (" +
                           std::to_string(image_.size()) + " bytes)");
  }
}

// Compares the pages as the store parsed them with the page's size, and recounts the bytes each
// line took in the image so that a problem can name the line's own offset.
void dataValidator::checkTextScreens() {
  for (std::size_t index = 0; index < std::size(gameImage::kTextScreens); ++index) {
    const std::string name = "text screen " + std::to_string(index);
    std::size_t position = gameImage::kTextScreens[index];
    if (position >= image_.size()) {
      addImage(position, name + " lies past the end of the image");
      continue;
    }
    // Reached only for a page that starts inside the image; the store is relied on to hold a
    // parsed page for this index.
    const graphicTextScreen& screen = *store_.textScreens.at(index);
    for (std::size_t number = 0; number < screen.lines.size(); ++number) {
      const textRecord& line = screen.lines[number];
      const std::string lineName = name + ", line " + std::to_string(number + 1);
      // A page without its end mark may run on for millions of lines; the report shows and
      // checks as many as it can show.
      if (number >= kCheckedTextLines) {
        position += 2 + line.text.size() + 1;
        continue;
      }
      // The top is in pixels and a glyph is 8 high, so on a page 280 high row 272 is the last that
      // fits.
      if (static_cast<std::size_t>(line.top) + kGlyphSide > graphicTextScreen::kHeight)
        addImage(position, lineName + ": row " + std::to_string(line.top) +
                               " puts it past the bottom of the 320 x 280 page");
      // Columns count glyphs, 40 to a page 320 wide: 3 codes from column 38 end at 41 * 8 = 328
      // and are reported.
      if ((line.column + line.text.size()) * kGlyphSide > graphicTextScreen::kWidth)
        addImage(position, lineName + ": " + std::to_string(line.text.size()) +
                               " codes from column " + std::to_string(line.column) +
                               " run past the right edge of the page");
      position += 2 + line.text.size() + 1;  // top, column, codes, end mark
    }
    // A note and not a problem, because the limit is on the checking and says nothing against the
    // data.
    if (screen.lines.size() > kCheckedTextLines)
      notes.push_back({imageName_, gameImage::kTextScreens[index],
                       name + ": only the first " + std::to_string(kCheckedTextLines) + " of its " +
                           std::to_string(screen.lines.size()) + " lines are checked"});
    // The parser stops at the last line's end mark, or cuts the page at its room's end or
    // after the most lines a page may have.
    if (screen.end == graphicTextScreen::pageEnd::noEndMark)
      addImage(gameImage::kTextScreens[index], name + " has no end mark 0xFE within the " +
                                                   std::to_string(textScreenRoom(index)) +
                                                   " bytes the image holds for it");
    else if (screen.end == graphicTextScreen::pageEnd::tooManyLines)
      addImage(gameImage::kTextScreens[index], name + " has more than " +
                                                   std::to_string(graphicTextScreen::kMostLines) +
                                                   " lines, more than a page shows");
  }
}

// An entry holds the offset of its planes counted from the start of the table, its row count less
// one, and the x and y bytes of its place on the screen.
void dataValidator::checkPlayerBar() {
  for (std::size_t entry = 0; entry < gameImage::kPlayerBarEntries; ++entry) {
    const std::size_t at = gameImage::kPlayerBarTable + entry * gameImage::kPlayerBarEntrySize;
    if (!image_.fits(at, gameImage::kPlayerBarEntrySize)) return;  // reported as a fixed place
    const std::size_t source = gameImage::kPlayerBarTable + image_.u16At(at);
    // The stored word is one less than the rows: 7 means 8 rows and 8 * 16 = 128 bytes. Both
    // results are kept to 16 bits, so 0xFFFF gives 0 rows.
    const auto shownRows = static_cast<uint16_t>(image_.u16At(at + 2) + 1);
    const auto length = static_cast<uint16_t>(shownRows * 16);
    const std::string name = "player bar piece " + std::to_string(entry);
    if (!image_.fits(source, length))
      addImage(at, name + ": its " + std::to_string(length) + " bytes of planes at " +
                       std::to_string(source) + " run past the image");
    const std::size_t x = image_.u8At(at + 4);
    const std::size_t y = image_.u8At(at + 5);
    // The bounds test uses no more rows than the bar is high, while the length test above counts
    // all the rows the entry asks for.
    const std::size_t rows = std::min<std::size_t>(shownRows, healthPlayerBar::kHeight);
    if (!onScreen(x, y, healthPlayerBar::kWidth, rows))
      addImage(at, name + " at " + placeText(x, y) + ", " + sizeText(16, rows) +
                       ", reaches past the 320 x 200 screen");
  }
}

// Follows each group from its descriptor to the set table, from there to a set's frame index, and
// from the index to the frame data, testing every step before reading through it. A broken step is
// reported at the field that holds the bad address.
void dataValidator::checkActor(const actorKind& kind, bool isPlayer) {
  // Frame data of the latest group that is not mirrored and whose address was good; groups are
  // taken in the order they are read.
  std::optional<std::size_t> lastRealFrames;
  // The actor mirrors once, at its first mirrored group, whatever real data comes later.
  std::optional<std::optional<std::size_t>> mirrorSource;
  for (const actorGroupTables& group : readActorGroups(image_, kind)) {
    const std::string name = std::string(kind.name) + " group " + std::to_string(group.number);
    const std::size_t frameDataField = group.descriptorOffset + 4;
    // The image offset of the frames the group's frames are made from (mirrored or not).
    std::optional<std::size_t> frames;
    if (group.mirrored) {
      // The outer optional tells whether a mirrored group has been met, the inner one whether real
      // frames came before it. With groups real, mirrored, real, mirrored, the last still mirrors
      // the first group's frames.
      if (!mirrorSource) mirrorSource = lastRealFrames;
      frames = *mirrorSource;
      if (!frames) addImage(frameDataField, name + " mirrors frames before any real frame data");
    } else {
      frames = gameImage::offsetOfAddress(group.frameDataAddress);
      if (!frames || *frames >= image_.size()) {
        addImage(frameDataField, name + ": its frame data at address " +
                                     hex(group.frameDataAddress) + " lies outside the image");
        // Without frame data the group's set table and index entries are still checked, and only
        // the test of the frames themselves is skipped.
        frames.reset();
      } else {
        lastRealFrames = frames;
      }
    }
    auto setTable = gameImage::offsetOfAddress(group.setTableAddress);
    // The whole set table has to fit here, which is what makes the unguarded address read in the
    // set loop valid.
    if (!setTable || !image_.fits(*setTable, actor::kSetsPerGroup * kSetTableEntrySize)) {
      addImage(group.descriptorOffset, name + ": its set table at address " +
                                           hex(group.setTableAddress) + " lies outside the image");
      continue;
    }
    for (uint32_t set = 0; set < actor::kSetsPerGroup; ++set) {
      const std::size_t entry = *setTable + set * kSetTableEntrySize;
      const uint32_t indexAddress = image_.u32At(entry);
      const std::string setName = name + " set " + std::to_string(set);
      auto index = gameImage::offsetOfAddress(indexAddress);
      if (!index || *index >= image_.size()) {
        addImage(entry, setName + ": its frame index at address " + hex(indexAddress) +
                            " lies outside the image");
        continue;
      }
      // What the engine builds: each set's first frame, the first eight of the player's first set.
      const uint32_t used = isPlayer && set == 0 ? kPreloadedFrames : 1;
      for (uint32_t frame = 0; frame < used; ++frame) {
        // The frame index is a list of 16-bit frame numbers, so frame 3 of a set has its number 6
        // bytes in.
        const std::size_t at = *index + 2 * std::size_t{frame};
        const std::string frameName = setName + " frame " + std::to_string(frame);
        if (!image_.fits(at, 2)) {
          addImage(at, frameName + ": its index entry lies past the image");
          // The entries that follow lie higher still, so they would only repeat this problem.
          break;
        }
        const uint16_t number = image_.u16At(at);
        // A mirrored group can use only the frames that were mirrored, so its numbers have a limit
        // besides the image's end. A number within it is then tested at its source, number *
        // frameSize bytes into the unmirrored frames.
        if (group.mirrored && number >= kind.mirroredFrameCount) {
          addImage(at, frameName + " is number " + std::to_string(number) + ", past the " +
                           std::to_string(kind.mirroredFrameCount) + " mirrored frames");
        } else if (frames &&
                   !image_.fits(*frames + std::size_t{number} * kind.frameSize, kind.frameSize)) {
          addImage(at, frameName + " (number " + std::to_string(number) + ")" +
                           (group.mirrored ? " mirrors a frame that" : "") +
                           " runs past the image");
        }
      }
    }
  }
}

// The parts are independent of each other, so a level whose pictures fail still has its items and
// enemies checked. The real rooms must belong to the level passed with them.
void dataValidator::checkLevel(const level& shown, std::span<const uint16_t> realRooms) {
  if (!shown.record.loaded) return;  // the level records are reported as a fixed place
  checkPlayerStart(shown.levelNumber);
  checkRoomPictures(shown, realRooms);
  checkRoomData(shown, realRooms);
  checkItems(shown);
  checkEnemies(shown, realRooms);
}

void dataValidator::checkPlayerStart(int32_t levelNumber) {
  const std::size_t at = gameImage::kPlayerStarts +
                         static_cast<std::size_t>(levelNumber - 1) * gameImage::kPlayerStartSize;
  // A record that does not fit means the table of starts does not either, and that is reported
  // with the fixed places.
  if (!image_.fits(at, gameImage::kPlayerStartSize)) return;
  const std::string name = levelName(levelNumber) + ": the player";
  const std::size_t x = image_.u8At(at);
  const uint8_t rowPlusOne = image_.u8At(at + 1);
  // Row and group are stored one higher than their value: a byte of 1 is group 0, and a byte of 0
  // would be group -1.
  const uint8_t groupPlusOne = image_.u8At(at + 4);
  if (groupPlusOne == 0 || groupPlusOne > actor::kGroups)
    addImage(at + 4, name + "'s animation group " + std::to_string(groupPlusOne - 1) +
                         " does not exist (groups 0 to 3)");
  // Handled apart because taking 1 from 0 in unsigned arithmetic would wrap to a huge row.
  if (rowPlusOne == 0) {
    addImage(at + 1, name + "'s row is -1");
  } else if (!onScreen(x, rowPlusOne - 1u, kFrameWidth, kFrameHeight)) {
    addImage(at,
             name + " at " + placeText(x, rowPlusOne - 1u) + " reaches past the 320 x 200 screen");
  }
}

// Checks the size table that places the pictures, then unpacks the picture of each real room from
// the bytes the level already holds. The stored file is looked up only for its name and to see
// that it exists.
void dataValidator::checkRoomPictures(const level& shown, std::span<const uint16_t> realRooms) {
  const levelRecord& record = shown.record;
  const std::string name = levelName(shown.levelNumber);
  const storedFile file = findNumberedFile(store_, record.picturesFile);
  if (!file.path) {
    add(file.name, 0, name + ": the room pictures file is " + file.problem);
    return;
  }
  auto sizes = gameImage::offsetOfAddress(record.pictureSizesAddress);
  if (!sizes) {
    // The problem points at the field of the level record, 2 bytes in, that holds the address.
    addImage(levelRecordOffset(shown.levelNumber) + 2,
             name + ": the room picture sizes at address " + hex(record.pictureSizesAddress) +
                 " lie below the image");
    return;
  }
  // The sizes of rooms 1 to n place rooms 2 to n + 1: the last real room's entry is read to
  // find that the next room is not real.
  const std::size_t entriesRead = std::max<std::size_t>(realRooms.size(), 1);
  for (std::size_t entry = 0; entry < entriesRead; ++entry) {
    // Room 3 is entry 2, so its size lies at 8 + 2 * 2 = 12 bytes into the table.
    const std::size_t at = *sizes + kPictureSizesSkip + 2 * entry;
    if (!image_.fits(at, 2)) {
      addImage(at, name + ": the picture size of room " + std::to_string(entry + 1) +
                       " lies past the image");
      break;
    }
  }
  if (realRooms.empty()) {
    // Looking up room 1 again supplies the reason why the level has no real room.
    add(file.shownName(), 0,
        name + " has no real room: " + findBackground(record, shown.roomPictures, 1).problem);
    return;
  }
  // Rooms whose sizes are 0 share one picture: it is unpacked and reported once.
  std::set<std::size_t> checkedOffsets;
  for (uint16_t number : realRooms) {
    const auto picture = findBackground(record, shown.roomPictures, number).picture;
    // Subtracting the pointers gives the picture's offset in the file, which holds only while both
    // spans view the same buffer.
    const auto offset = static_cast<std::size_t>(picture.data() - shown.roomPictures.data());
    if (!checkedOffsets.insert(offset).second) continue;
    const std::string roomName = name + " room " + std::to_string(number);
    auto background = unpacked(file.shownName(), picture, levelRecord::kUnpackRoom,
                               roomName + "'s picture", offset);
    if (background && background->size() < kBackgroundLength)
      add(file.shownName(), offset,
          roomName + ": its picture holds " + std::to_string(background->size()) + " of the " +
              std::to_string(kBackgroundLength) + " bytes of a 240 x 144 background");
  }
}

// The room data file is numbered one above the pictures file. Addresses in the level record become
// offsets in it by taking away roomDataAddress.
void dataValidator::checkRoomData(const level& shown, std::span<const uint16_t> realRooms) {
  const levelRecord& record = shown.record;
  const std::string name = levelName(shown.levelNumber);
  const storedFile file = findNumberedFile(store_, record.picturesFile + 1u);
  auto bytes = readStoredFile(store_, file);
  if (!bytes.ok()) {
    add(file.shownName(), 0, name + ": the room data file is " + bytes.problem + ": no overlays");
    return;
  }
  auto data =
      unpacked(file.shownName(), *bytes.bytes, levelRecord::kUnpackRoom, name + "'s room data");
  if (!data) return;
  byteReader roomData(*data);
  const std::size_t recordAt = levelRecordOffset(shown.levelNumber);
  // The order of the addresses is tested first, so the subtraction is made only when it cannot go
  // below zero. A bad palette does not end the check, as the overlay records do not depend on it.
  if (record.paletteAddress < record.roomDataAddress ||
      !roomData.fits(record.paletteAddress - record.roomDataAddress, gameImage::kPaletteSize))
    addImage(recordAt + 18, name + ": the rooms' palette at address " + hex(record.paletteAddress) +
                                " lies outside the room data file");
  if (record.overlaysEndAddress < record.roomDataAddress ||
      record.overlaysEndAddress - record.roomDataAddress > roomData.size()) {
    addImage(recordAt + 14, name + ": the overlay records' end at address " +
                                hex(record.overlaysEndAddress) +
                                " lies outside the room data file");
    // The walk over the overlay records needs a valid end to stop at.
    return;
  }
  checkOverlayRecords(file.shownName(), roomData,
                      record.overlaysEndAddress - record.roomDataAddress, realRooms);
}

// Walks records of varying length from the start of the file to the given end, counting those of
// all rooms together, because the allowance applies to the records read and not to a room's own.
void dataValidator::checkOverlayRecords(const std::string& file, byteReader roomData,
                                        std::size_t end, std::span<const uint16_t> realRooms) {
  std::size_t position = 0;
  unsigned read = 0;
  for (; position < end && roomData.fits(position, kOverlayHeaderSize); ++read) {
    const uint16_t owner = roomData.u16At(position);
    const std::size_t x = std::size_t{roomData.u16At(position + 2)} * 16;
    const std::size_t y = roomData.u16At(position + 4);
    const std::size_t rows = roomData.u16At(position + 6);
    const std::size_t width = std::size_t{roomData.u16At(position + 8)} * 16;
    // A width word of 3 with 20 rows takes 20 * 3 * 8 = 480 bytes, and the record 490 with its
    // header.
    const std::size_t dataLength = rows * (width / 16) * kBytesPerGroupRow;
    const std::string overlay = "the overlay of room " + std::to_string(owner);
    if (read >= room::kOverlayAllowance) {
      // A room reads no further; only what a real room loses there matters.
      if (std::find(realRooms.begin(), realRooms.end(), owner) != realRooms.end())
        notes.push_back({file, position,
                         overlay + " is never shown: a room reads only the first " +
                             std::to_string(room::kOverlayAllowance) + " overlay records"});
    } else {
      if (kOverlayHeaderSize + dataLength > room::kLongestOverlayRecord)
        add(file, position,
            overlay + ": its " + std::to_string(dataLength) +
                " bytes of data run past its record's 16-bit length");
      else if (!roomData.fits(position + kOverlayHeaderSize, dataLength))
        add(file, position, overlay + ": its data runs past the file");
      if (!onScreen(x, y, width, rows))
        add(file, position,
            overlay + " at " + placeText(x, y) + ", " + sizeText(width, rows) +
                ", reaches past the 320 x 200 screen");
    }
    // The step keeps to the record's 16-bit length, so a total of 65546 bytes moves on by 10. The
    // data is a multiple of 8 and the header 10, so the step cannot become 0 and the walk always
    // advances.
    position += static_cast<uint16_t>(kOverlayHeaderSize + dataLength);
  }
  // Past the allowance the records are not read by a room, so how they end is not reported.
  if (read >= room::kOverlayAllowance) return;
  // The loop stopped short of the end because a header no longer fitted in the file; ending
  // exactly at the end is the good case.
  if (position < end) {
    add(file, position, "the overlay record runs past the file");
  } else if (position > end) {
    add(file, end, "the last overlay record runs past the end of the records");
  }
}

// Walks the level's item records, whichever room owns them, up to the end mark. A list address
// above the image is caught by the first header test.
void dataValidator::checkItems(const level& shown) {
  const levelRecord& record = shown.record;
  const std::string name = levelName(shown.levelNumber);
  auto start = gameImage::offsetOfAddress(record.itemsAddress);
  if (!start) {
    addImage(
        levelRecordOffset(shown.levelNumber) + 6,
        name + ": the item list at address " + hex(record.itemsAddress) + " lies below the image");
    return;
  }
  // Every record is at least its header long, so the walk ends at the image's end.
  for (std::size_t position = *start;;) {
    if (!image_.fits(position, kItemHeaderSize)) {
      addImage(position, name + ": the item list runs past the image without its end mark");
      return;
    }
    const uint16_t owner = image_.u16At(position);
    if (owner == kItemListEnd) return;
    const std::size_t x = image_.u8At(position + 3);
    const std::size_t y = image_.u8At(position + 4);
    const std::size_t width = std::size_t{image_.u8At(position + 5)} * 8;
    const std::size_t columns = image_.u8At(position + 6);
    const std::size_t rows = image_.u8At(position + 7);
    // The data has its own column count in groups of 16 pixels, apart from the width byte used for
    // the screen: 2 columns of 16 rows are 2 * 16 * 8 = 256 bytes.
    const std::size_t dataLength = columns * rows * kBytesPerGroupRow;
    const std::string item = name + ": the item of room " + std::to_string(owner);
    if (!image_.fits(position + kItemHeaderSize, dataLength))
      addImage(position, item + ": its data runs past the image");
    if (!onScreen(x, y, width, rows))
      addImage(position, item + " at " + placeText(x, y) + ", " + sizeText(width, rows) +
                             ", reaches past the 320 x 200 screen");
    // Only the data length is cut to 16 bits, with the header added after: 255 columns of 255 rows
    // are 520200 bytes, which cut to 61448 and move on by 61456.
    position += kItemHeaderSize + static_cast<uint16_t>(dataLength);
  }
}

void dataValidator::checkEnemies(const level& shown, std::span<const uint16_t> realRooms) {
  const std::string name = levelName(shown.levelNumber);
  const std::size_t file = shown.record.picturesFile;
  // The tables are indexed by the pictures file's number and not by the level. Pictures files 4
  // and 6 have their four-byte addresses at 8 and 12 and their two-byte strides at 4 and 6, so the
  // entries suit numbers two apart.
  const std::size_t addressAt = gameImage::kEnemyPlacementAddresses + 2 * file;
  const std::size_t strideAt = gameImage::kEnemyPlacementStrides + file;
  if (!image_.fits(addressAt, 4) || !image_.fits(strideAt, 2)) {
    addImage(addressAt, name + ": the enemy placement of pictures file " + std::to_string(file) +
                            " lies past the image");
    return;
  }
  const uint32_t address = image_.u32At(addressAt);
  const std::size_t stride = image_.u16At(strideAt);
  auto table = gameImage::offsetOfAddress(address);
  if (!table) {
    addImage(addressAt, name + ": the enemy placement table at address " + hex(address) +
                            " lies below the image");
    return;
  }
  for (uint16_t number : realRooms) {
    const std::string enemy = name + ": the enemy of room " + std::to_string(number);
    // The table holds rows of stride bytes, one byte a room: first a byte that is 0 for no enemy,
    // then x, then y. With a stride of 10, room 3 has them at 2, 12 and 22.
    const std::size_t entry = *table + number - 1u;
    // A room number above the stride runs into the next row's bytes; it is reported at the table,
    // and the entry is still tested.
    if (number > stride)
      addImage(*table, enemy + " lies beyond the table's stride of " + std::to_string(stride));
    // The range reaches to entry + 3 * stride, one row beyond the y read below, so an entry passes
    // only if that row fits too.
    if (!image_.fits(entry, 3 * stride + 1)) {
      addImage(entry, enemy + ": its placement lies past the image");
      continue;
    }
    const std::size_t x = image_.u8At(entry + stride);
    const std::size_t y = image_.u8At(entry + 2 * stride);
    // The position counts only when the first byte is not 0, so leftover coordinates of a room
    // without an enemy are not reported.
    if (image_.u8At(entry) != 0 && !onScreen(x, y, kFrameWidth, kFrameHeight))
      addImage(entry, enemy + " at " + placeText(x, y) + " reaches past the 320 x 200 screen");
  }
}

}  // namespace Sablewind
