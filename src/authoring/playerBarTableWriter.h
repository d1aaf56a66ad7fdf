#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Sablewind {

// One piece of the player's health bar: where it stands (panel pixels) and the rows it
// shows, 16 colour indices each, 1 to 9 rows.
struct playerBarPiece {
  uint8_t x = 0;
  uint8_t y = 0;
  std::vector<uint8_t> shownIndices;
};

// The player bar table as the game image holds it: 34 entries of 6 bytes (offset of the
// piece's planes counted from the table's start, k = shown rows - 1, x, y), followed by each
// piece's (k + 1) x 16 bytes of 4-plane row-major planes in piece order. Those bytes decode
// to twice the shown rows; the rows not shown are index 0. Throws std::invalid_argument for
// another number of pieces, a piece that is not 1 to 9 whole rows, or an index above 15.
std::vector<uint8_t> writePlayerBarTable(std::span<const playerBarPiece> pieces);

}  // namespace Sablewind
