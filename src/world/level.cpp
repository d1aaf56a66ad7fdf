/*
 * Sets up one level and runs its ticks. Construction builds the title pictures, reads the level's
 * record from the game image, loads the two room files that the record names, enters room 1 and
 * places the player. From then on tick shows the title until its count runs out or fire ends it,
 * and afterwards passes control to the current room. Data that cannot be read is reported and left
 * empty, so the level still runs with what it has.
 */
#include "world/level.h"

#include <optional>

#include "data/byteReader.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "graphics/blit.h"
#include "screens/hud.h"
#include "world/actor.h"
#include "world/room.h"
#include "world/worldData.h"

namespace Sablewind {

namespace {

// Numbered file 23: 240-pixel-wide 4-plane pictures in rows of 120 bytes. It opens with an
// 89-row picture that every level shows, followed by each level's own 39-row strip in order.
constexpr uint16_t kTitleWidth = 240;
constexpr uint16_t kTitleHeight = 136;
constexpr uint16_t kStripHeight = 40;
// 89 rows x 120 bytes = 10680, and 39 rows x 120 = 4680 for a strip. Both pictures are created
// taller than their data. A strip placed at row 96 with its height of 40 ends at 136, the title's
// bottom edge.
constexpr std::size_t kTitleLength = 10680;
constexpr std::size_t kStripLength = 4680;
constexpr uint16_t kFirstLevelTitleRow = 17;
constexpr uint16_t kStripRow = 96;

// The player start record: x, y + 1, two bytes not read, animation group + 1.
constexpr std::size_t kStartX = 0;
constexpr std::size_t kStartY = 1;
constexpr std::size_t kStartGroup = 4;

// The numbered file unpacked with the rooms' extra room, or none (with a warning) when it is
// missing, not a packed file or does not unpack.
std::optional<byteBuffer> loadUnpackedFile(uint32_t number) {
  const std::string name = numberedFileName(number);
  auto file = loadNumberedFile(number);
  if (!file.ok()) {
    warnAboutData(name, file.problem);
    return std::nullopt;
  }
  auto unpacked = unpackSignedFile(*file.bytes, levelRecord::kUnpackRoom);
  if (!unpacked.ok()) {
    warnAboutData(name, unpacked.error);
    return std::nullopt;
  }
  return std::move(unpacked.bytes);
}

}  // namespace

// The order matters: the record names the room files, and room 1 is built from both, so they must
// be in place before enterRoom. The engine's player must already exist, because setPlayerStart
// writes to it.
level::level(Sablewind::engine* owner, int32_t number) : engineObject(owner), levelNumber(number) {
  buildTitlePictures();
  readRecord();
  loadRoomFiles();
  enterRoom(1);
  setPlayerStart();
}

// Defined here because the header only declares room, and destroying the rooms needs the complete
// type.
level::~level() = default;

void level::buildTitlePictures() {
  titlePicture = std::make_unique<graphicImage>(kTitleWidth, kTitleHeight);
  levelStrip = std::make_unique<graphicImage>(kTitleWidth, kStripHeight);
  titlePicture->setPalette(sharedPaletteWords());
  levelStrip->setPalette(sharedPaletteWords());

  const auto titles = loadUnpackedFile(kTitleFile);
  const byteReader file(titles ? std::span<const uint8_t>(*titles) : std::span<const uint8_t>{});
  // Each picture is drawn as far as the file holds it.
  auto part = [&](std::size_t start, std::size_t length, const std::string& what) {
    auto bytes = file.availableAt(start, length);
    // Without the file every part is empty, and loadUnpackedFile has already warned, so only a
    // file that is present but short is reported here.
    if (titles && bytes.size() < length) {
      warnAboutData(numberedFileName(kTitleFile), what + " runs past the end of the file");
    }
    return bytes;
  };
  const std::size_t levelIndex = static_cast<std::size_t>(levelNumber - 1);
  titlePicture->decode(part(0, kTitleLength, "the title picture"));
  // Strips follow the title picture in level order: level 2 has index 1, so its strip starts at
  // 10680 + 4680 = 15360.
  levelStrip->decode(part(kTitleLength + levelIndex * kStripLength, kStripLength,
                          "the strip of level " + std::to_string(levelNumber)));

  titlePicture->renderFromRow(levelNumber == 1 ? kFirstLevelTitleRow : 0, true);
  levelStrip->render(true);
  if (levelNumber > 1) {
    blit(levelStrip.get(), kStripRow, 0, *titlePicture, kFillColour, kFillColour);
  }
}

void level::readRecord() {
  byteReader image = worldImage();
  byteReader fields = image.sub(
      gameImage::kLevelRecords + static_cast<std::size_t>(levelNumber - 1) * levelRecord::kSize,
      levelRecord::kSize);
  // Filled as a local copy and moved into place only when all 22 bytes were there, so a failed
  // read leaves the default record with loaded false. The reads must keep the stored order, since
  // each continues where the last one ended.
  levelRecord read;
  read.picturesFile = fields.u16();
  read.pictureSizesAddress = fields.u32();
  read.itemsAddress = fields.u32();
  read.roomDataAddress = fields.u32();
  read.overlaysEndAddress = fields.u32();
  read.paletteAddress = fields.u32();
  if (!fields.ok()) {
    warnAboutData(kGameImageName,
                  "the record of level " + std::to_string(levelNumber) + " lies past the image");
    return;
  }
  read.loaded = true;
  record = std::move(read);
}

void level::loadRoomFiles() {
  if (!record.loaded) return;
  record.roomData = loadUnpackedFile(record.picturesFile + 1u);
  auto pictures = loadNumberedFile(record.picturesFile);
  if (!pictures.ok() || pictures.bytes->empty()) {
    warnAboutData(record.picturesFileName(), pictures.ok() ? "empty" : pictures.problem);
    return;
  }
  roomPictures = std::move(*pictures.bytes);
}

void level::setPlayerStart() {
  byteReader image = worldImage();
  byteReader start =
      image.sub(gameImage::kPlayerStarts +
                    static_cast<std::size_t>(levelNumber - 1) * gameImage::kPlayerStartSize,
                gameImage::kPlayerStartSize);
  if (!start.ok()) {
    warnAboutData(kGameImageName, "the player start of level " + std::to_string(levelNumber) +
                                      " lies past the image");
    return;
  }
  actorPlayer& player = *engine->player;
  player.x = start.u8At(kStartX);
  // The record stores y and the group one higher than they are used: a stored group of 1 selects
  // group 0.
  player.y = static_cast<uint16_t>(start.u8At(kStartY) - 1);
  player.groupNumber = static_cast<uint16_t>(start.u8At(kStartGroup) - 1);
}

room* level::findRoom(uint16_t number) const {
  for (const auto& built : rooms) {
    if (built->number == number) return built.get();
  }
  return nullptr;
}

room* level::getOrCreateRoom(uint16_t number) {
  if (room* found = findRoom(number)) return found;
  // The room keeps the address of record, so the record must stay in place for as long as the room
  // lives. Rooms are held by pointer, so growing the vector does not move them.
  rooms.push_back(std::make_unique<room>(engine, number, static_cast<uint16_t>(levelNumber),
                                         roomPictures, &record));
  return rooms.back().get();
}

room& level::enterRoom(uint16_t number) {
  currentRoom = getOrCreateRoom(number);
  currentRoomNumber = number;
  // currentRoom is already the new room here, so the erase spares it. Pointers obtained earlier to
  // any other room are dead afterwards.
  std::erase_if(rooms, [this](const auto& built) { return built.get() != currentRoom; });
  return *currentRoom;
}

bool level::isRealRoom(uint16_t number) const {
  return record.loaded && findBackground(record, roomPictures, number).problem.empty();
}

bool level::tick() {
  // Every tick takes the released key, whatever it is; only fire (exactly) acts.
  const int32_t key = engine->input->key;
  // Cleared before the title check, so a key released during the title cannot act later on a room.
  engine->input->key = 0;
  if (titleTicks != 0) {
    blit(titlePicture.get(), 0, 0, *engine->screen, kFillColour, kFillColour);
    --titleTicks;
    // This tick has already drawn the title, so the first room appears on the next one, and the
    // same key press does not also step to room 2.
    if (key == kKeyFire) titleTicks = 0;
    return true;
  }
  // Stepping comes before the room's tick, so the new room is drawn in this same tick.
  if (key == kKeyFire) stepToNextRoom();
  currentRoom->tick();
  return true;
}

// Must follow the branches of tick, with the same blit arguments. It only looks at the waiting key
// and leaves it for tick to take.
pixelArea level::drawnWholeNext() const {
  if (titleTicks != 0)
    return keylessArea(titlePicture.get(), 0, 0, *engine->screen, kFillColour, kFillColour);
  if (engine->input->key == kKeyFire) return {};
  return currentRoom->drawnWholeFirst();
}

void level::stepToNextRoom() {
  const auto next = static_cast<uint16_t>(currentRoomNumber + 1);
  if (!isRealRoom(next)) return;
  enterRoom(next);
  engine->hud->resetEnemyBar();
}

}  // namespace Sablewind
