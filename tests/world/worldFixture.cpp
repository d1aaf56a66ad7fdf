/*
 * Makes the data files of a small level in memory and runs an engine on them for the world tests.
 * The constructor fills in default records, layOut turns them into image tables and room files,
 * start writes the files and creates the engine, the player and the level, and tickLevel advances
 * the result. Records can therefore be changed before layOut, and image bytes between layOut and
 * start. The palette and pattern helpers follow simple formulas, so that tests can calculate the
 * expected pixels.
 */
#include "world/worldFixture.h"

#include "authoring/bitplaneWriter.h"
#include "authoring/packer.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "engine/input.h"
#include "graphics/graphicSurface.h"
#include "screens/hud.h"
#include "world/actor.h"
#include "world/level.h"

namespace Sablewind::testing {

namespace {

constexpr unsigned kFrameWidth = 32;
constexpr unsigned kFrameHeight = 44;
constexpr std::size_t kScreenPictureBytes = 128 + 32000;

std::vector<uint8_t> packed(std::span<const uint8_t> data) {
  const packLayer lz[] = {packLayer::lz};
  return writePackedFile(data, lz, packTail::mayPad);
}

// One colour for each of 89 rows of 240 pixels. levelTest calculates the same 1 + row mod 15, so
// the two have to change together.
std::vector<uint8_t> titlePlanes() {
  std::vector<uint8_t> indices;
  for (unsigned row = 0; row < 89; ++row) indices.resize(indices.size() + 240, 1 + row % 15);
  return writeRowMajorBitplanes(indices, 4);
}

// One strip of 240 x 39 pixels for each of the six levels, in palette entries 9 to 14.
std::vector<std::vector<uint8_t>> stripPlanes() {
  std::vector<std::vector<uint8_t>> strips;
  for (uint8_t level = 1; level <= 6; ++level) strips.push_back(solidPlanes(240, 39, 8 + level));
  return strips;
}

// A group with frames of its own, drawn in successive patterns from firstPattern on.
animationGroupData realGroup(unsigned firstPattern, unsigned frameCount, unsigned planeCount) {
  animationGroupData group;
  group.setFrameNumbers = sameFramesInEverySet({0, 1, 2, 3, 4, 5, 6, 7});
  group.frameData = frameData(firstPattern, frameCount, planeCount);
  return group;
}

// Has set tables but no frame data, so a real group has to stand before it in the list.
animationGroupData mirroredGroup() {
  animationGroupData group;
  group.setFrameNumbers = sameFramesInEverySet({0, 1, 2, 3, 4, 5, 6, 7});
  return group;
}

// The byte values wrap at 256. With seed 1 the data starts 1, 38, 75, and the eighth byte is 260 -
// 256 = 4.
std::vector<uint8_t> patternedData(std::size_t length, unsigned seed) {
  std::vector<uint8_t> data(length);
  for (std::size_t i = 0; i < length; ++i) data[i] = static_cast<uint8_t>(i * 37 + seed);
  return data;
}

}  // namespace

uint32_t rawColour(uint16_t paletteWord) {
  const paletteEntry entry = paletteEntryFromWord(paletteWord);
  return uint32_t{entry.red} << 16 | uint32_t{entry.green} << 8 | entry.blue;
}

uint16_t sharedPaletteWord(uint8_t index) {
  // The word has one hexadecimal digit each for red, green and blue. Entry 11 has red 3 and green
  // 1, which gives 0x310.
  return static_cast<uint16_t>((index & 7) << 8 | (index >> 3) << 4);
}

uint16_t roomPaletteWord(uint8_t index) {
  // Entry 11 gives 0x033. For entries 0 to 15 green is 2 or 3 here but 0 or 1 in the shared
  // palette, so no colour is in both and a pixel shows which palette was used.
  return static_cast<uint16_t>(((index >> 3) + 2) << 4 | (index & 7));
}

std::array<uint8_t, 32> paletteBytes(uint16_t (*word)(uint8_t)) {
  std::array<uint8_t, 32> bytes{};
  for (uint8_t entry = 0; entry < 16; ++entry) {
    // The high byte comes first: entry 11 of the shared palette puts 0x03 at byte 22 and 0x10 at
    // byte 23.
    bytes[2 * entry] = static_cast<uint8_t>(word(entry) >> 8);
    bytes[2 * entry + 1] = static_cast<uint8_t>(word(entry));
  }
  return bytes;
}

std::vector<uint8_t> solidPlanes(unsigned width, unsigned height, uint8_t colour) {
  return writeRowMajorBitplanes(std::vector<uint8_t>(std::size_t{width} * height, colour), 4);
}

std::vector<uint8_t> framePattern(unsigned pattern, unsigned colours) {
  std::vector<uint8_t> indices(kFrameWidth * kFrameHeight);
  for (unsigned row = 0; row < kFrameHeight; ++row) {
    for (unsigned column = 0; column < kFrameWidth; ++column) {
      // Runs from 1 to colours - 1, so index 0 does not occur. With 8 colours and pattern 0, row 0
      // begins 1, 2, 3 and row 1, shifted by 3, begins 4, 5, 6.
      indices[row * kFrameWidth + column] =
          static_cast<uint8_t>(1 + (column + 3 * row + pattern) % (colours - 1));
    }
  }
  return indices;
}

std::vector<uint8_t> frameData(unsigned first, unsigned frameCount, unsigned planeCount) {
  std::vector<uint8_t> data;
  for (unsigned frame = 0; frame < frameCount; ++frame) {
    // The plane count sets the range of colours: 3 planes allow 8, so indices up to 7.
    const auto bytes =
        writeAnimationFrame(framePattern(first + frame, 1u << planeCount), planeCount);
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  return data;
}

worldFixture::worldFixture() {
  for (uint8_t room = 1; room <= 4; ++room) {
    roomPictures.push_back(writeRoomPicture(solidPlanes(240, 144, room)));
  }
  // 3 rows of 2 strips at 8 bytes a strip row, the length that the record's own fields call for.
  overlays.push_back({1, 3, 20, 3, 2, patternedData(3 * 2 * 8, 1)});
  items.push_back({1, 9, 40, 30, 2, 1, 5, patternedData(1 * 5 * 8, 2)});
  enemies = {{1, 100, 50, 7}, {0, 0, 0, 0}, {1, 120, 70, 8}, {0, 0, 0, 0}};
  // The mirrored blocks take 63 player and 50 enemy frames from the last real frame data.
  playerGroups = {realGroup(0, 63, 3), mirroredGroup(), realGroup(5, 63, 3), mirroredGroup()};
  enemyGroups = {realGroup(2, 50, 4), mirroredGroup(), realGroup(9, 50, 4), realGroup(4, 50, 4)};
  titleFile = writeTitlePicturesFile(titlePlanes(), stripPlanes());

  image.place(gameImage::kSharedPalette, paletteBytes(sharedPaletteWord));
  // Each text screen one empty last line, so that the store's text pages stay small.
  for (std::size_t offset : gameImage::kTextScreens) {
    image.place(offset, std::array<uint8_t, 3>{0, 0, 0xFE});
  }
}

Sablewind::engine& worldFixture::build() {
  layOut();
  return start();
}

void worldFixture::layOut() {
  // The two files are made first because the level record needs what they yield: the picture sizes
  // and the addresses of the palette and the overlays' end.
  picturesFileMade = writeRoomPicturesFile(roomPictures);
  roomDataMade = writeRoomDataFile(overlays, paletteBytes(roomPaletteWord), roomDataAddress);
  const auto& pictures = picturesFileMade;
  const auto& roomData = roomDataMade;
  levelRecord record;
  record.picturesFile = picturesFile;
  record.pictureSizesAddress = writePictureSizes(image, pictures.sizes);
  record.itemsAddress = writeItemList(image, items);
  record.roomDataAddress = roomDataAddress;
  record.overlaysEndAddress = roomData.overlaysEndAddress;
  record.paletteAddress = roomData.paletteAddress;
  // levelNumber and picturesFile select the places written from here on, so a test has to set them
  // before layOut.
  writeLevelRecord(image, levelNumber, record);
  writePlayerStart(image, levelNumber, playerAt);
  writeEnemyPlacements(image, picturesFile, enemies);
  writeAnimations(image, gameImage::kPlayerDescriptors, gameImage::kPlayerMirrorMark, playerGroups);
  writeAnimations(image, gameImage::kEnemyDescriptors, gameImage::kEnemyMirrorMark, enemyGroups);
}

Sablewind::engine& worldFixture::start() {
  // The image is packed at this point, so records placed in it later do not reach the engine.
  directory.write("data/Game", image.packedFile());
  directory.write("data/" + numberedFileName(hud::kPanelFile),
                  packed(std::vector<uint8_t>(kScreenPictureBytes, 0)));
  if (titleFile) directory.write("data/Disk1/" + numberedFileName(level::kTitleFile), *titleFile);
  if (writeRoomFiles) {
    directory.write("data/Disk2/" + numberedFileName(picturesFile), picturesFileMade.bytes);
    // The room data takes the number after the pictures file, 41 by default.
    directory.write("data/Disk2/" + numberedFileName(picturesFile + 1u), roomDataMade.packed);
  }

  // The class declares directory before engine, so the engine is destroyed first and its files
  // outlast it.
  engine = std::make_unique<Sablewind::engine>(
      levelNumber, engineSettings{(directory.path() / "data").string(), true});
  engine->player = std::make_unique<actorPlayer>(engine.get());
  engine->player->preload();
  engine->level = std::make_unique<Sablewind::level>(engine.get(), levelNumber);
  return *engine;
}

void worldFixture::tickLevel(int32_t key) {
  engine->input->key = key;
  // Clears what the last tick drew, so that a pixel read by a test comes from this tick or is fill
  // colour.
  engine->screen->fill(kFillColour);
  engine->level->tick();
}

}  // namespace Sablewind::testing

namespace Sablewind::testing {

// Usable once start has run, as engine is null until then.
Sablewind::level& worldFixture::level() const {
  return *engine->level;
}
actorPlayer& worldFixture::player() const {
  return *engine->player;
}

}  // namespace Sablewind::testing
