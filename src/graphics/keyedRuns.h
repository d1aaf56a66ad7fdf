#pragma once

#include <cstdint>
#include <vector>

#include "graphics/pixelKernels.h"

namespace Sablewind {

// Blits with the first pair of keys copy the same pixels as with the second: the same two keys,
// in either order.
constexpr bool sameKeys(uint32_t firstKey, uint32_t secondKey, uint32_t otherFirst,
                        uint32_t otherSecond) {
  return (firstKey == otherFirst && secondKey == otherSecond) ||
         (firstKey == otherSecond && secondKey == otherFirst);
}

// The stretches of a picture's rows that a blit with a pair of keys copies: in each row, the
// runs of pixels that are neither key, left to right. A picture is built once and then blitted
// again and again, so its blits can copy these runs whole rather than compare every pixel. A
// row cut into more runs than one for every 16 pixels (and one more) is kept as a mixed row
// without runs, compared pixel by pixel: copying many short runs costs more than comparing,
// and the table stays within two words for every 16 pixels and two for every row.
class keyedRuns {
 public:
  keyedRuns(pixelBlock<const uint32_t> pixels, uint32_t firstKey, uint32_t secondKey);
  // True for the same two keys in either order.
  bool keyedBy(uint32_t firstKey, uint32_t secondKey) const;
  runTable table() const { return {rows_, runs_}; }
  // The longest stretch of rows that hold no key pixel, each one run across the whole row: its
  // first row and its number of rows (none when no row is such a run; the first of equals).
  struct rowStretch {
    std::size_t first = 0;
    std::size_t count = 0;
  };
  rowStretch longestKeylessStretch() const;
  // The bytes the table takes.
  std::size_t bytes() const;

 private:
  void addRow(const uint32_t* row, std::size_t columns);

  uint32_t firstKey_;
  uint32_t secondKey_;
  std::size_t columns_;
  std::vector<rowRuns> rows_;
  std::vector<pixelRun> runs_;
};

}  // namespace Sablewind
