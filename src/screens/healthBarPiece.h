#pragma once

#include <cstdint>

#include "data/byteReader.h"
#include "graphics/graphicImageSmall.h"

namespace Sablewind {

// The health-bar pieces: 16 x 9 pictures in the shared palette of which only the top rows
// (pixelCount pixels) are drawn, built for one step of a bar, drawn into its layer and
// dropped. Both read the game image; a source that runs past the image is decoded as far as
// it goes, and a piece whose pixels end early draws only those.
class healthEnemyBar : public graphicImageSmall {
 public:
  static constexpr uint16_t kWidth = 16;
  static constexpr uint16_t kHeight = 9;
  static constexpr uint16_t kFirstColumn = 253;  // piece n stands at column n + 253
  static constexpr uint16_t kRow = 21;

  // Piece n of the enemy bar: the same 80 bytes of planes for every n, the top five rows shown.
  healthEnemyBar(uint16_t pieceNumber, const byteReader& image);

  uint16_t x;
  uint16_t y;
};

// The player bar table: 34 entries of 6 bytes, one per piece. An entry holds the offset of
// the piece's planes counted from the table's start (16-bit), k (16-bit: the piece shows its
// top k + 1 rows and has (k + 1) x 16 bytes of planes), the column and the row (a byte each).
class healthPlayerBar : public graphicImageSmall {
 public:
  static constexpr uint16_t kWidth = 16;
  static constexpr uint16_t kHeight = 9;
  static constexpr uint16_t kLastEntry = 33;  // numbers above it, negative ones too, use it

  // Piece p of the player bar, from table entry min(p, 33). An entry past the image gives a
  // piece with no pixels at column 0, row 0.
  healthPlayerBar(uint16_t pieceNumber, byteReader image);

  uint8_t x = 0;
  uint8_t y = 0;
};

}  // namespace Sablewind
