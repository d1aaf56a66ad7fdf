#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Sablewind {

// One piece of the player's health bar: where it stands (panel pixels) and every pixel its
// planes hold, rows of 16 colour indices: twice the rows it shows (1 to 9), the shown rows
// first.
struct playerBarPiece {
  uint8_t x = 0;
  uint8_t y = 0;
  std::vector<uint8_t> indices;
};

// The player bar table as the game image holds it: 34 entries of 6 bytes (offset of the
// piece's planes counted from the table's start, k = shown rows - 1, x, y), followed by each
// piece's (k + 1) x 16 bytes of 4-plane row-major planes in piece order. Throws
// std::invalid_argument for another number of pieces, a piece that is not 2 to 18 whole rows
// (an even number), or an index above 15.
std::vector<uint8_t> writePlayerBarTable(std::span<const playerBarPiece> pieces);

}  // namespace Sablewind
