#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/engineObject.h"
#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "world/actor.h"
#include "world/item.h"
#include "world/levelRecord.h"
#include "world/roomOverlay.h"

namespace Sablewind {

// A 240 x 144 screen of a level: its background and overlays, plus an item and an enemy when
// it has them (one of each at the most). Built once, complete after construction; its tick draws it
// with the player.
class room : public graphicImage, public engineObject {
 public:
  static constexpr uint16_t kWidth = 240;
  static constexpr uint16_t kHeight = 144;
  static constexpr unsigned kOverlayAllowance = 100;  // overlay records read, matching or not
  // A record's length is 16 bits: an overlay whose data does not fit in it runs on into the
  // records after it, and the walk steps into its data. Such an overlay is left out.
  static constexpr std::size_t kLongestOverlayRecord = 0xFFFF;
  // The picture pixels a room holds in overlays (before magnification): four backgrounds' worth,
  // so that a room keeps at most about 2 MiB of overlay pixels however its records read.
  static constexpr std::size_t kOverlayPixelAllowance = 4 * std::size_t{kWidth} * kHeight;

  room(Sablewind::engine* owner, uint16_t roomNumber, uint16_t levelNumber,
       std::span<const uint8_t> roomPictures, const levelRecord* levelTables);
  // Draws background, (ticks the player,) overlays, item, player, (ticks the enemy,) enemy.
  bool tick() override;
  // The part of the back buffer that tick draws over whole before anything else: the
  // background's rows without a key pixel, once the blits have found them.
  pixelArea drawnWholeFirst() const;

  std::unique_ptr<actorEnemy> enemy;
  const levelRecord* record;
  uint16_t levelNumber;
  uint16_t number;
  std::vector<std::unique_ptr<roomOverlay>> overlays;
  std::unique_ptr<Sablewind::item> item;

 private:
  // The rooms' palette words in the room data file; empty when there are none.
  std::span<const uint8_t> roomPaletteWords() const;
  void loadBackground(std::span<const uint8_t> roomPictures, std::span<const uint8_t> paletteWords);
  void loadOverlays(std::span<const uint8_t> paletteWords);
  void loadItem();
  void loadEnemy();
  void drawActor(actor& shown);
};

// Where room `number`'s packed background starts in the pictures file: 512 bytes times the sum
// of the sizes (in 512-byte units) of the rooms before it, read from the sizes table. picture
// runs from there to the file's end; it is empty, with the file and the reason, when the table
// does not fit in the image, the place lies past the file or its bytes are not a packed file.
struct backgroundLookup {
  std::span<const uint8_t> picture;
  std::string file;
  std::string problem;
};
backgroundLookup findBackground(const levelRecord& record, std::span<const uint8_t> roomPictures,
                                uint16_t number);

}  // namespace Sablewind
