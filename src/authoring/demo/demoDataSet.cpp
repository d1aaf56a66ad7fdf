/*
 * Builds the demo's files in memory and writes them to disk. One game image collects the fixed
 * tables first and then each level's tables, while the level's pictures and room data become files
 * of their own. The image is packed only after the last level has added to it. Values that do not
 * fit their field or place stop the build with std::logic_error, and since the whole set is built
 * before the first file is opened, such a failure leaves the output folder untouched.
 */
#include "authoring/demo/demoDataSet.h"

#include <array>
#include <fstream>
#include <stdexcept>
#include <string>

#include "authoring/bitplaneWriter.h"
#include "authoring/demo/demoActors.h"
#include "authoring/demo/demoFont.h"
#include "authoring/demo/demoLevels.h"
#include "authoring/demo/demoPalettes.h"
#include "authoring/demo/demoScreens.h"
#include "authoring/demo/demoTexts.h"
#include "authoring/gameImageBuilder.h"
#include "authoring/levelWriter.h"
#include "authoring/packer.h"
#include "authoring/playerBarTableWriter.h"
#include "authoring/roomWriter.h"
#include "authoring/screenPictureWriter.h"
#include "authoring/textScreenWriter.h"
#include "data/gameData.h"
#include "data/gameImage.h"

namespace Sablewind::demo {

namespace {

constexpr unsigned kPlanes = 4;
// Both numbers lie above those of the level files, which end at 2 * 6 + 1 = 13.
constexpr uint16_t kPanelFile = 22;
constexpr uint16_t kTitleFile = 23;

std::vector<uint8_t> planesOf(const indexCanvas& picture) {
  return writeRowMajorBitplanes(picture.pixels(), kPlanes);
}

// The sprite's width must be a multiple of 16, or the strip writer throws.
std::vector<uint8_t> stripsOf(const indexCanvas& sprite) {
  return writeColumnStripBitplanes(sprite.pixels(), static_cast<unsigned>(sprite.width()),
                                   static_cast<unsigned>(sprite.height()), kPlanes);
}

// Integer division pairs the levels: 1 and 2 give (1 + 1) / 2 = 1 and (2 + 1) / 2 = 1, while 3
// gives 2 and 6 gives 3.
std::string diskFolderOf(int levelNumber) {
  return "Disk" + std::to_string((levelNumber + 1) / 2) + "/";
}

// The text pages at their fixed offsets; each must end before the next page (the last one
// before the shared palette).
void placeTextScreens(gameImageBuilder& image) {
  const auto screens = demoTextScreens();
  for (std::size_t index = 0; index < screens.size(); ++index) {
    const std::size_t offset = gameImage::kTextScreens[index];
    const std::size_t end =
        index + 1 < screens.size() ? gameImage::kTextScreens[index + 1] : gameImage::kSharedPalette;
    const auto bytes = writeTextScreen(screens[index]);
    // A page may fill its space exactly; one byte more would run into whatever follows it.
    if (offset + bytes.size() > end)
      throw std::logic_error("demo: text screen " + std::to_string(index) + " is " +
                             std::to_string(bytes.size()) + " bytes, more than its " +
                             std::to_string(end - offset));
    image.place(offset, bytes);
  }
}

// A table or record field of one byte.
uint8_t byteField(int value, const char* what) {
  // Checked here because the cast alone would wrap silently, turning 256 into 0.
  if (value < 0 || value > 255)
    throw std::logic_error(std::string("demo: ") + what + " outside a byte");
  return static_cast<uint8_t>(value);
}

// Player piece p lights two columns at kPlayerBarLeft + 2p: the bar grows to the right two
// pixels a piece, red, then gold, then green.
std::vector<playerBarPiece> playerBarPieces() {
  using namespace shared;
  std::vector<playerBarPiece> pieces;
  for (int piece = 0; piece < kPlayerBarPieces; ++piece) {
    const int x = kPlayerBarLeft + kPlayerBarPieceWidth * piece;
    // Integer division splits the pieces into three equal runs as far as their number allows. The
    // piece number stays below the count, so the result is 0, 1 or 2 and is a valid index into the
    // colour arrays.
    const auto third = static_cast<std::size_t>(piece * 3 / kPlayerBarPieces);
    const uint8_t main = std::array<uint8_t, 3>{kRed, kGold, kGreen}[third];
    const uint8_t dark = std::array<uint8_t, 3>{kDarkRed, kBrown, kDarkGreen}[third];
    // The piece's planes hold twice the rows it shows; the rows past them stay black.
    std::vector<uint8_t> indices(16 * 2 * kPlayerBarRows, kBlack);
    for (int row = 0; row < kPlayerBarRows; ++row) {
      // The top row is a highlight and the bottom row a shadow, which gives the bar a rounded
      // look.
      const uint8_t colour = row == 0 ? kCream : row == kPlayerBarRows - 1 ? dark : main;
      for (int lit = 0; lit < kPlayerBarPieceWidth; ++lit)
        indices[static_cast<std::size_t>(row * 16 + lit)] = colour;
    }
    pieces.push_back({.x = byteField(x, "bar piece column"),
                      .y = byteField(kPlayerBarTop, "bar piece row"),
                      .indices = indices});
  }
  return pieces;
}

// Enemy piece n stands at column n + 253 and lights its first column only, so the enemy bar
// grows a pixel a piece. The engine draws the first 5 of its 10 rows.
std::vector<uint8_t> enemyBarPiece() {
  using namespace shared;
  // Ten rows of one 16-pixel group each, so the step from row to row is 16 indices. In four planes
  // the piece takes 10 * 8 = 80 bytes.
  std::vector<uint8_t> piece(16 * 10, kBlack);
  for (int row = 0; row < kEnemyBarRows; ++row)
    piece[static_cast<std::size_t>(row * 16)] = row == 0                   ? kCream
                                                : row == kEnemyBarRows - 1 ? kDarkRed
                                                                           : kRed;
  return writeRowMajorBitplanes(piece, kPlanes);
}

void placeFixedTables(gameImageBuilder& image) {
  // The animation blocks are appended to the image, while the other tables here go to fixed
  // offsets; only the descriptors of the two actors have a fixed place.
  const auto hero = heroAnimations();
  writeAnimations(image, gameImage::kPlayerDescriptors, gameImage::kPlayerMirrorMark, hero);
  const auto goblin = goblinAnimations();
  writeAnimations(image, gameImage::kEnemyDescriptors, gameImage::kEnemyMirrorMark, goblin);
  image.place(gameImage::kEnemyBarPiece, enemyBarPiece());
  placeTextScreens(image);
  image.place(gameImage::kSharedPalette, writePalette(sharedPalette()));
  image.place(gameImage::kPlayerBarTable, writePlayerBarTable(playerBarPieces()));
  image.place(gameImage::kGlyphs, writeDemoGlyphs());
}

// Records come out in room order, and within a room in the order the level lists them. Rooms are
// numbered from 1 in the record but from 0 in the level, hence the added 1.
std::vector<overlayRecord> overlaysOf(const demoLevel& level) {
  std::vector<overlayRecord> records;
  for (std::size_t room = 0; room < level.rooms.size(); ++room)
    for (const demoOverlay& overlay : level.rooms[room].overlays) {
      const indexCanvas sprite = drawOverlay(overlay.kind);
      // The size fields come from the drawn sprite, so they agree with the strip data beside them
      // even when a drawing changes size.
      records.push_back({.room = static_cast<uint16_t>(room + 1),
                         .xInUnits = static_cast<uint16_t>(overlay.xInUnits),
                         .y = static_cast<uint16_t>(overlay.y),
                         .rows = static_cast<uint16_t>(sprite.height()),
                         .columns = static_cast<uint16_t>(sprite.width() / 16),
                         .data = stripsOf(sprite)});
    }
  return records;
}

std::vector<itemRecord> itemsOf(const demoLevel& level) {
  std::vector<itemRecord> records;
  for (std::size_t room = 0; room < level.rooms.size(); ++room) {
    const auto& item = level.rooms[room].item;
    // A room without an item leaves no gap in the list, because each record names its own room.
    if (!item) continue;
    const indexCanvas sprite = drawItem(item->kind);
    records.push_back({.room = static_cast<uint16_t>(room + 1),
                       .tag = byteField(item->tag, "item tag"),
                       .x = byteField(item->x, "item column"),
                       .y = byteField(item->y, "item row"),
                       .widthInUnits = byteField(sprite.width() / 8, "item width"),
                       .columns = byteField(sprite.width() / 16, "item columns"),
                       .rows = byteField(sprite.height(), "item rows"),
                       .data = stripsOf(sprite)});
  }
  return records;
}

// Unlike items, enemies carry no room number: the position in the list stands for the room. A room
// without an enemy therefore still needs its default entry, or the enemies after it would move to
// the wrong rooms.
std::vector<enemyPlacement> enemiesOf(const demoLevel& level) {
  std::vector<enemyPlacement> placements;
  for (const demoRoom& room : level.rooms) {
    if (room.enemy)
      placements.push_back({.present = 1,
                            .x = byteField(room.enemy->x, "enemy column"),
                            .y = byteField(room.enemy->y, "enemy row"),
                            .tag = byteField(room.enemy->tag, "enemy tag")});
    else
      placements.push_back({});
  }
  return placements;
}

// Writes a level's tables into the image and returns its two files: the room pictures and
// the room data.
std::array<demoFile, 2> buildLevel(gameImageBuilder& image, int levelNumber) {
  const demoLevel& level = demoLevels()[static_cast<std::size_t>(levelNumber - 1)];
  const uint16_t picturesFile = demoPicturesFile(levelNumber);
  std::vector<std::vector<uint8_t>> pictures;
  for (std::size_t room = 0; room < level.rooms.size(); ++room) {
    // Gives rooms seeds of their own that are the same on each run: the first room of level 3 gets
    // 300 and its third room 302. Seeds would repeat between levels only with more than 100 rooms
    // in one.
    const uint32_t seed = static_cast<uint32_t>(levelNumber * 100 + static_cast<int>(room));
    pictures.push_back(writeRoomPicture(planesOf(paintRoom(level.rooms[room].features, seed))));
  }
  const roomPicturesFile roomPictures = writeRoomPicturesFile(pictures);
  // The file's internal addresses are worked out for this load address, so the same constant must
  // go into the level record below.
  const roomDataFile roomData = writeRoomDataFile(
      overlaysOf(level), writePalette(levelPalette(levelNumber)), kRoomDataAddress);

  // The record is filled with addresses that the table writers return, so the size table, the item
  // list and the room data have to exist before it is written.
  levelRecord record;
  record.picturesFile = picturesFile;
  record.pictureSizesAddress = writePictureSizes(image, roomPictures.sizes);
  record.itemsAddress = writeItemList(image, itemsOf(level));
  record.roomDataAddress = kRoomDataAddress;
  record.overlaysEndAddress = roomData.overlaysEndAddress;
  record.paletteAddress = roomData.paletteAddress;
  writeLevelRecord(image, levelNumber, record);
  // Enemy placements are filed under the number of the pictures file, whereas the level record and
  // the player's start go by level number.
  writeEnemyPlacements(image, picturesFile, enemiesOf(level));
  writePlayerStart(image, levelNumber,
                   {.x = byteField(level.start.x, "start column"),
                    .y = byteField(level.start.y, "start row"),
                    .group = byteField(level.start.group, "start group")});

  const std::string folder = diskFolderOf(levelNumber);
  // The room data always takes the number after the pictures.
  return {{{folder + numberedFileName(picturesFile), roomPictures.bytes},
           {folder + numberedFileName(picturesFile + 1u), roomData.packed}}};
}

std::vector<uint8_t> packedScreen(const indexCanvas& picture, const demoPalette& palette,
                                  std::span<const packLayer> layers) {
  // The palette travels with the picture in the same packed file, so each screen can have its own
  // colours.
  return writePackedFile(writeScreenPicture(palette, picture.pixels()), layers, packTail::mayPad);
}

std::vector<uint8_t> titlePicturesFile() {
  std::vector<std::vector<uint8_t>> strips;
  // The strips follow the order of the levels, one for each, with the level's name drawn in.
  for (int levelNumber = 1; levelNumber <= kLevels; ++levelNumber)
    strips.push_back(planesOf(
        drawLevelStrip(levelNumber, demoLevels()[static_cast<std::size_t>(levelNumber - 1)].name)));
  return writeTitlePicturesFile(planesOf(drawTitlePicture()), strips);
}

}  // namespace

uint16_t demoPicturesFile(int levelNumber) {
  // Rejects 0 and 7, whose file numbers would belong to no level.
  if (levelNumber < 1 || levelNumber > kLevels) throw std::invalid_argument("no such level");
  return static_cast<uint16_t>(2 * levelNumber);
}

std::vector<demoFile> buildDemoDataSet() {
  gameImageBuilder image;
  placeFixedTables(image);
  std::vector<demoFile> levelFiles;
  // Must finish before the image is packed below, since each level writes its record and tables
  // into it. The files are kept aside meanwhile, which lets the game file come first in the
  // result.
  for (int levelNumber = 1; levelNumber <= kLevels; ++levelNumber)
    for (auto& file : buildLevel(image, levelNumber)) levelFiles.push_back(std::move(file));

  // The logos are re-interleaved and then packed (two layers), the panel packed once.
  const std::array twoLayers{packLayer::reinterleave, packLayer::lz};
  // The panel skips the re-interleaving layer, so its layer list must not be swapped with that of
  // the logos.
  const std::array oneLayer{packLayer::lz};
  std::vector<demoFile> files{
      {"Game", image.packedFile()},
      {"Tessary", packedScreen(drawEmblemLogo(), emblemLogoPalette(), twoLayers)},
      {"Corvane", packedScreen(drawSunriseLogo(), sunriseLogoPalette(), twoLayers)},
      {numberedFileName(kPanelFile), packedScreen(drawPanel(), panelPalette(), oneLayer)},
      {"Disk1/" + numberedFileName(kTitleFile), titlePicturesFile()},
  };
  for (auto& file : levelFiles) files.push_back(std::move(file));
  return files;
}

// Files are written one by one in the order of the set. When one fails, those before it stay on
// disk.
void writeDemoDataSet(const std::filesystem::path& outDir) {
  for (const demoFile& file : buildDemoDataSet()) {
    const std::filesystem::path path = outDir / std::filesystem::path(file.path);
    // Does nothing for a folder that already exists, so a second run into the same place simply
    // overwrites the files.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    // A failed open sets the stream's fail state and makes the write do nothing, so opening needs
    // no test of its own.
    if (!out) throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace Sablewind::demo
