/*
 * Records, row by row, the stretches of pixels that match neither key. All rows share one list of
 * runs, in which each row keeps its first run and its count; a row broken into too many runs is
 * marked as mixed instead.
 */
#include "graphics/keyedRuns.h"

namespace Sablewind {

keyedRuns::keyedRuns(pixelBlock<const uint32_t> pixels, uint32_t firstKey, uint32_t secondKey)
    : firstKey_(firstKey), secondKey_(secondKey), columns_(pixels.columns) {
  rows_.reserve(pixels.rows);
  for (std::size_t y = 0; y < pixels.rows; ++y)
    addRow(pixels.first + y * pixels.stride, pixels.columns);
  runs_.shrink_to_fit();
}

bool keyedRuns::keyedBy(uint32_t firstKey, uint32_t secondKey) const {
  return sameKeys(firstKey, secondKey, firstKey_, secondKey_);
}

keyedRuns::rowStretch keyedRuns::longestKeylessStretch() const {
  const auto keyless = [this](const rowRuns& row) {
    return row.count == 1 && runs_[row.first].first == 0 && runs_[row.first].count == columns_;
  };
  rowStretch longest;
  rowStretch current;
  for (std::size_t y = 0; y < rows_.size(); ++y) {
    if (!keyless(rows_[y])) {
      // A row with a key pixel ends the stretch, and the next can start only on the row below.
      current = {y + 1, 0};
      continue;
    }
    if (++current.count > longest.count) longest = current;
  }
  return longest;
}

std::size_t keyedRuns::bytes() const {
  return rows_.capacity() * sizeof(rowRuns) + runs_.capacity() * sizeof(pixelRun);
}

void keyedRuns::addRow(const uint32_t* row, std::size_t columns) {
  // A row of 320 pixels may have 21 runs; finding one more takes back those already added and
  // marks the row mixed.
  const std::size_t mostRuns = 1 + columns / 16;
  const auto first = static_cast<uint32_t>(runs_.size());
  const auto isKey = [&](std::size_t x) { return row[x] == firstKey_ || row[x] == secondKey_; };
  for (std::size_t x = 0; x < columns;) {
    while (x < columns && isKey(x)) ++x;
    const std::size_t start = x;
    while (x < columns && !isKey(x)) ++x;
    // Only key pixels were left, so there is no run to add.
    if (x == start) break;
    if (runs_.size() - first == mostRuns) {
      runs_.resize(first);
      rows_.push_back({0, kMixedRow});
      return;
    }
    runs_.push_back({static_cast<uint32_t>(start), static_cast<uint32_t>(x - start)});
  }
  rows_.push_back({first, static_cast<uint32_t>(runs_.size() - first)});
}

}  // namespace Sablewind
