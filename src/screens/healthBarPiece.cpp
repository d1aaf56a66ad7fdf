/*
 * Builds the two kinds of health-bar piece from the game image. The enemy piece has fixed planes
 * and moves only with its number, while the player piece takes planes, size and position from a
 * table entry. Both end in the same step, which sets the palette, decodes the planes and limits
 * the pixels drawn.
 */
#include "screens/healthBarPiece.h"

#include <algorithm>

#include "data/gameImage.h"

namespace Sablewind {

namespace {

// The piece's source must be set before this call, since the planes are decoded from it.
void buildPiece(graphicImageSmall& piece, const byteReader& image, uint16_t pixelCount) {
  piece.setPalette(image.availableAt(gameImage::kSharedPalette, gameImage::kPaletteSize));
  piece.decodePlanes(4, 0, piece.source);
  piece.pixelCount = pixelCount;
}

struct playerBarEntry {
  uint16_t planesOffset = 0;
  uint16_t pixelCount = 0;
  uint8_t x = 0;
  uint8_t y = 0;
};

playerBarEntry readPlayerBarEntry(uint16_t pieceNumber, byteReader& image) {
  // Piece 40 reads entry 33, at byte 6 x 33 = 198 of the table; -1 arrives as 0xFFFF and ends
  // there too.
  const uint16_t index = std::min(pieceNumber, healthPlayerBar::kLastEntry);
  byteReader entry = image.sub(gameImage::kPlayerBarTable + gameImage::kPlayerBarEntrySize * index,
                               gameImage::kPlayerBarEntrySize);
  playerBarEntry result;
  result.planesOffset = entry.u16();
  // (k + 1) x 16 in 16 bits: k = 0xFFFF gives 0.
  result.pixelCount = static_cast<uint16_t>((entry.u16() + 1u) * 16u);
  result.x = entry.u8();
  result.y = entry.u8();
  // An entry cut short gives all zeros rather than the fields read so far.
  if (!entry.ok()) return {};
  return result;
}

}  // namespace

healthEnemyBar::healthEnemyBar(uint16_t pieceNumber, const byteReader& image)
    : graphicImageSmall(
          kWidth, kHeight,
          image.availableAt(gameImage::kEnemyBarPiece, gameImage::kEnemyBarPieceLength)),
      x(static_cast<uint16_t>(pieceNumber + kFirstColumn)),
      y(kRow) {
  buildPiece(*this, image, gameImage::kEnemyBarPieceLength);
}

healthPlayerBar::healthPlayerBar(uint16_t pieceNumber, byteReader image)
    : graphicImageSmall(kWidth, kHeight) {
  const playerBarEntry entry = readPlayerBarEntry(pieceNumber, image);
  x = entry.x;
  y = entry.y;
  source = image.availableAt(gameImage::kPlayerBarTable + entry.planesOffset, entry.pixelCount);
  buildPiece(*this, image, entry.pixelCount);
}

}  // namespace Sablewind
