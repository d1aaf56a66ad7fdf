/*
 * Builds one room from the level's tables and draws it each tick. The constructor takes the
 * background and overlays from the level's two room files, and the item and enemy placement from
 * the game image. A part that is missing or does not fit is left out, with a warning in most
 * cases, while the others still load. The room reads its tables through the level's record, which
 * it points to but does not own, so the level must outlive it.
 */
#include "world/room.h"

#include <algorithm>

#include "data/byteReader.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "engine/engine.h"
#include "graphics/blit.h"
#include "world/worldData.h"

namespace Sablewind {

namespace {

constexpr std::size_t kPictureUnit = 512;
constexpr std::size_t kPictureSizesSkip = 8;  // the sizes start 8 bytes after the named place
constexpr std::size_t kOverlayHeaderSize = 10;
constexpr std::size_t kItemHeaderSize = 8;
constexpr uint16_t kItemListEnd = 0xFFFF;
constexpr std::size_t kBytesPerGroupRow = 8;  // one 16-pixel row of a 4-plane strip
constexpr uint16_t kOverlayColumnUnit = 16;

bool pictureSideFits(std::size_t side) {
  return side >= 1 && side <= kLargestPictureSide;
}

std::string roomName(uint16_t number) {
  return "room " + std::to_string(number);
}

}  // namespace

// The pictures lie one after another, so a room's start is the sum of the sizes before it. With
// sizes of 10 and 12 units for rooms 1 and 2, room 3 starts at 22 x 512 = 11264; room 1 reads no
// size and starts at 0. Problems are returned, not reported, because the level also calls this
// merely to ask whether a room is real.
backgroundLookup findBackground(const levelRecord& record, std::span<const uint8_t> roomPictures,
                                uint16_t number) {
  auto sizes = gameImage::offsetOfAddress(record.pictureSizesAddress);
  if (!sizes) return {{}, kGameImageName, "the room picture sizes lie below the image"};
  byteReader image = worldImage();
  std::size_t units = 0;
  for (std::size_t before = 1; before < number; ++before) {
    units += image.u16At(*sizes + kPictureSizesSkip + 2 * (before - 1));
  }
  // One check after the loop covers all the size reads, since the reader remembers a failure.
  if (!image.ok()) {
    return {{}, kGameImageName, roomName(number) + ": the room picture sizes run past the image"};
  }
  const std::size_t start = units * kPictureUnit;
  if (start >= roomPictures.size()) {
    return {{},
            record.picturesFileName(),
            roomName(number) + ": its picture would start at " + std::to_string(start) +
                ", past the end of the file"};
  }
  // The room's own size is not consulted: the span runs on to the end of the file, and the
  // unpacker works from its start.
  auto picture = roomPictures.subspan(start);
  if (!hasPackedSignature(picture)) {
    return {
        {},
        record.picturesFileName(),
        roomName(number) + ": the bytes at " + std::to_string(start) + " are not a packed file"};
  }
  return {picture, {}, {}};
}

room::room(Sablewind::engine* owner, uint16_t roomNumber, uint16_t level,
           std::span<const uint8_t> roomPictures, const levelRecord* levelTables)
    : graphicImage(kWidth, kHeight),
      engineObject(owner),
      record(levelTables),
      levelNumber(level),
      number(roomNumber) {
  // Without its record the level has no tables: the room stays empty (the level has said so).
  if (record->loaded) {
    // Read once and handed to both background and overlays, so a bad palette is reported once for
    // the room.
    const auto paletteWords = roomPaletteWords();
    loadBackground(roomPictures, paletteWords);
    loadOverlays(paletteWords);
    loadItem();
  }
  // Comes after decoding, which supplies the pixels, and also runs without a record, because tick
  // draws the background in any case.
  render(true);
  if (record->loaded) loadEnemy();
}

std::span<const uint8_t> room::roomPaletteWords() const {
  if (!record->roomData) return {};
  byteReader file(*record->roomData);
  // The comparison comes first because the subtraction is unsigned and would wrap for a palette
  // address below the file's. With the file placed at 0x5000, a palette at 0x5040 is the 32 bytes
  // from position 0x40.
  auto words = record->paletteAddress >= record->roomDataAddress
                   ? file.spanAt(record->paletteAddress - record->roomDataAddress, 32)
                   : std::span<const uint8_t>{};
  if (words.empty()) {
    warnAboutData(record->roomDataFileName(),
                  roomName(number) + ": the rooms' palette lies outside the file");
  }
  return words;
}

void room::loadBackground(std::span<const uint8_t> roomPictures,
                          std::span<const uint8_t> paletteWords) {
  // Set before any early return, so a room whose picture fails still has the palette it was given.
  setPalette(paletteWords);
  // An absent or empty pictures file has been reported by the level.
  if (roomPictures.empty()) return;
  auto lookup = findBackground(*record, roomPictures, number);
  if (!lookup.problem.empty()) {
    warnAboutData(lookup.file, lookup.problem);
    return;
  }
  // The picture is a packed file inside the pictures file. Of the unpacked copy (extra room
  // included) only the bytes of the 240 x 144 pixels drawn are decoded: the rest would draw
  // nothing, and its indices would stay with the room for the whole run (32 MiB for a picture
  // that claims 16 MiB).
  auto unpacked = unpackFile(lookup.picture, levelRecord::kUnpackRoom);
  if (!unpacked.ok() || unpacked.layers == 0) {
    warnAboutData(record->picturesFileName(),
                  roomName(number) + ": its picture " +
                      (unpacked.ok() ? "is a packed file with no layers"
                                     : "does not unpack: " + unpacked.error));
    return;
  }
  // 4 planes: 8 bytes for every 16 pixels.
  const std::size_t drawnBytes = std::size_t{kWidth} * kHeight / 2;
  const auto planes = std::span<const uint8_t>(unpacked.bytes);
  decode(planes.first(std::min(planes.size(), drawnBytes)));
}

void room::loadOverlays(std::span<const uint8_t> paletteWords) {
  // The level has already reported a room data file that did not load.
  if (!record->roomData) return;
  if (record->overlaysEndAddress < record->roomDataAddress) {
    warnAboutData(record->roomDataFileName(), "the overlay records end before the file begins");
    return;
  }
  byteReader file(*record->roomData);
  // Turns the end address into a position in the file; the check above keeps the unsigned
  // difference from wrapping.
  const std::size_t end = record->overlaysEndAddress - record->roomDataAddress;
  std::size_t position = 0;
  std::size_t pixelsHeld = 0;
  // Every record read counts against the allowance, whichever room it belongs to. A record's
  // length, 10 + rows x columns x 8 taken as 16 bits, is never 0, so the walk always advances.
  for (unsigned read = 0; position < end && read < kOverlayAllowance; ++read) {
    if (!file.fits(position, kOverlayHeaderSize)) {
      warnAboutData(record->roomDataFileName(),
                    "the overlay record at " + std::to_string(position) + " runs past the file");
      return;
    }
    const uint16_t owner = file.u16At(position);
    const uint16_t columnField = file.u16At(position + 2);
    const uint16_t row = file.u16At(position + 4);
    const uint16_t rows = file.u16At(position + 6);
    const uint16_t columns = file.u16At(position + 8);
    // Widened before multiplying, so the full length is known even when it passes 16 bits. 20 rows
    // of 3 columns take 20 x 3 x 8 = 480 bytes and show 48 x 20 = 960 pixels.
    const std::size_t dataLength = std::size_t{rows} * columns * kBytesPerGroupRow;
    const std::size_t dataStart = position + kOverlayHeaderSize;
    const std::size_t pixels = std::size_t{columns} * kOverlayColumnUnit * rows;
    const std::string where = "the overlay record at " + std::to_string(position);
    // The tests run from the record's length to its place in the file, its drawn size and the
    // room's pixel total. A record that fails one is skipped, and the walk goes on to the next.
    if (owner != number) {
      // Another room's record: only its length matters here.
    } else if (kOverlayHeaderSize + dataLength > kLongestOverlayRecord) {
      warnAboutData(record->roomDataFileName(),
                    where + ": its " + std::to_string(dataLength) +
                        " bytes of data run past its record's 16-bit length");
    } else if (!file.fits(dataStart, dataLength)) {
      warnAboutData(record->roomDataFileName(), where + ": its data runs past the file");
    } else if (!pictureSideFits(std::size_t{columns} * kOverlayColumnUnit) ||
               !pictureSideFits(rows)) {
      // A record with no rows or no columns holds no data and is passed over without a warning.
      if (dataLength != 0)
        warnAboutData(record->roomDataFileName(), where + " is too large to draw");
    } else if (pixelsHeld + pixels > kOverlayPixelAllowance) {
      warnAboutData(record->roomDataFileName(),
                    where + ": " + roomName(number) + "'s overlays would hold more than " +
                        std::to_string(kOverlayPixelAllowance) + " pixels");
    } else {
      // Only overlays that are kept count, so a smaller one can still fit after a large one was
      // refused.
      pixelsHeld += pixels;
      overlays.push_back(std::make_unique<roomOverlay>(
          engine, columns, rows, static_cast<uint16_t>(columnField * kOverlayColumnUnit), row,
          paletteWords, file.spanAt(dataStart, dataLength)));
    }
    // Runs for skipped records too, as the next one is found only through this length: 10 + 480 =
    // 490 bytes for the 20 x 3 example.
    position += static_cast<uint16_t>(kOverlayHeaderSize + dataLength);
  }
}

// Walks the item list up to the first record that belongs to this room; a later record for the
// same room is never reached. Without a match the room has no item.
void room::loadItem() {
  auto start = gameImage::offsetOfAddress(record->itemsAddress);
  if (!start) {
    warnAboutData(kGameImageName, roomName(number) + ": the item list lies below the image");
    return;
  }
  byteReader image = worldImage();
  // Each record advances by at least its 8-byte header, so the walk ends at the image's end.
  for (std::size_t position = *start;;) {
    if (!image.fits(position, kItemHeaderSize)) {
      warnAboutData(kGameImageName, roomName(number) + ": the item list runs past the image");
      return;
    }
    const uint16_t owner = image.u16At(position);
    if (owner == kItemListEnd) return;
    itemHeader header;
    header.tag = image.u8At(position + 2);
    header.x = image.u8At(position + 3);
    header.y = image.u8At(position + 4);
    header.widthInUnits = image.u8At(position + 5);
    header.columns = image.u8At(position + 6);
    header.rows = image.u8At(position + 7);
    // The data length follows from the 16-pixel strips, not from the picture's width in units of 8
    // pixels, so the two fields are kept apart.
    const std::size_t dataLength = std::size_t{header.columns} * header.rows * kBytesPerGroupRow;
    if (owner == number) {
      const std::size_t dataStart = position + kItemHeaderSize;
      if (!image.fits(dataStart, dataLength)) {
        warnAboutData(kGameImageName, roomName(number) + ": its item's data runs past the image");
      } else if (header.widthInUnits != 0 && header.rows != 0) {
        // The class name is qualified because the member called item hides it here.
        item = std::make_unique<Sablewind::item>(header, image.spanAt(dataStart, dataLength));
      }
      return;
    }
    // Here the data length alone is cut to 16 bits and the header added afterwards, unlike the
    // overlays, where the cut covers both. 128 columns x 64 rows x 8 = 65536 is cut to 0, so the
    // walk moves on by 8 bytes.
    position += kItemHeaderSize + static_cast<uint16_t>(dataLength);
  }
}

void room::loadEnemy() {
  byteReader image = worldImage();
  const std::size_t file = record->picturesFile;
  // The pictures file's number indexes both tables: file 6 reads its 4-byte address at offset 12
  // and its 2-byte stride at offset 6.
  const uint32_t tableAddress = image.u32At(gameImage::kEnemyPlacementAddresses + 2 * file);
  const std::size_t stride = image.u16At(gameImage::kEnemyPlacementStrides + file);
  auto table = gameImage::offsetOfAddress(tableAddress);
  // Marks the reader as failed, so a table below the image, or room 0, which has no entry, ends in
  // the same single warning as a read past the image.
  if (!table || number == 0) image.fail();
  // Four byte arrays of stride bytes: present flag, x, y, tag; room r at index r - 1 of each.
  const std::size_t entry = image.ok() ? *table + (number - 1u) : 0;
  const uint8_t present = image.u8At(entry);
  const uint8_t column = image.u8At(entry + stride);
  const uint8_t row = image.u8At(entry + 2 * stride);
  const uint8_t tag = image.u8At(entry + 3 * stride);
  if (!image.ok()) {
    warnAboutData(kGameImageName,
                  roomName(number) + ": its enemy placement does not fit in the image");
    return;
  }
  if (present != 0) enemy = std::make_unique<actorEnemy>(engine, column, row, tag);
}

// Draws from back to front, so the order of the calls decides what covers what: background,
// overlays, item, player, enemy. The background comes first because it paints over the previous
// frame.
bool room::tick() {
  virtualScreen& screen = *engine->screen;
  blit(this, 0, 0, screen, kFillColour, kFillColour);
  engine->player->tick();
  for (const auto& overlay : overlays) {
    blit(overlay.get(), overlay->y, overlay->x, screen, kLightGrey, kFillColour);
  }
  if (item) blit(item.get(), item->y, item->x, screen, kLightGrey, kFillColour);
  drawActor(*engine->player);
  if (enemy) {
    enemy->tick();
    drawActor(*enemy);
  }
  return true;
}

pixelArea room::drawnWholeFirst() const {
  // Describes the first blit of tick and must keep the same arguments as that call.
  return keylessArea(this, 0, 0, *engine->screen, kFillColour, kFillColour);
}

void room::drawActor(actor& shown) {
  // A null frame means the actor's group or set does not exist; the actor is then not drawn, and
  // currentFrame does the warning.
  if (animationFrame* frame = shown.currentFrame()) {
    blit(frame, shown.y, shown.x, *engine->screen, kLightGrey, kFillColour);
  }
}

}  // namespace Sablewind
