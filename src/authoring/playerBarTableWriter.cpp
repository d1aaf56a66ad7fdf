/*
 * Builds a table of fixed-size entries followed by the pixel planes they point to. One pass over
 * the pieces fills two buffers, entries and planes, which are joined at the end. As the size of
 * the entry part is known beforehand, each offset is final when it is written.
 */
#include "authoring/playerBarTableWriter.h"

#include <stdexcept>
#include <string>

#include "authoring/bitplaneWriter.h"
#include "data/gameImage.h"

namespace Sablewind {

namespace {

constexpr std::size_t kPieceWidth = 16;
constexpr std::size_t kPieceHeight = 9;

void appendWord(std::vector<uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<uint8_t>(value >> 8));
  out.push_back(static_cast<uint8_t>(value));
}

// The piece's planes hold twice the rows it shows.
std::size_t shownRows(const playerBarPiece& piece, std::size_t number) {
  constexpr std::size_t kTwoRows = 2 * kPieceWidth;
  const std::size_t rows = piece.indices.size() / kTwoRows;
  // 64 indices are four stored rows, so two shown ones; 48 would be three stored rows and are
  // refused by the remainder test.
  if (piece.indices.size() % kTwoRows != 0 || rows < 1 || rows > kPieceHeight)
    throw std::invalid_argument("player bar table: piece " + std::to_string(number) +
                                " is not 2 to 18 rows of 16 pixels, an even number");
  return rows;
}

}  // namespace

std::vector<uint8_t> writePlayerBarTable(std::span<const playerBarPiece> pieces) {
  if (pieces.size() != gameImage::kPlayerBarEntries)
    throw std::invalid_argument("player bar table: " + std::to_string(pieces.size()) +
                                " pieces instead of 34");
  std::vector<uint8_t> table;
  std::vector<uint8_t> planes;
  const std::size_t tableSize = gameImage::kPlayerBarEntries * gameImage::kPlayerBarEntrySize;
  for (std::size_t number = 0; number < pieces.size(); ++number) {
    const playerBarPiece& piece = pieces[number];
    const std::size_t rows = shownRows(piece, number);
    // The first offset is 34 x 6 = 204; if that piece shows two rows, its planes take 32 bytes and
    // the next offset is 236.
    appendWord(table, tableSize + planes.size());
    appendWord(table, rows - 1);
    table.push_back(piece.x);
    table.push_back(piece.y);
    const auto piecePlanes = writeRowMajorBitplanes(piece.indices, 4);
    planes.insert(planes.end(), piecePlanes.begin(), piecePlanes.end());
  }
  table.insert(table.end(), planes.begin(), planes.end());
  return table;
}

}  // namespace Sablewind
