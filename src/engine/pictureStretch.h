#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/windowLayout.h"

namespace Sablewind {

// What one shown pixel along an axis (one column or one row of the shown picture) shows: the
// picture's pixel first, or a blend of the neighbours first and second in which second
// weighs weight / 256.
struct stretchTap {
  int first = 0;
  int second = 0;
  int weight = 0;  // 0 (first alone) to 255
  bool operator==(const stretchTap&) const = default;
};

// Nearest pixels: shown pixel i of shownLength shows the picture pixel under its centre,
// floor((i + 1/2) * pictureLength / shownLength). A whole factor f repeats each pixel f times;
// 400 rows shown as 480 repeat the middle one of every 5.
std::vector<stretchTap> nearestTaps(int pictureLength, int shownLength);

// Sharp bilinear: the picture magnified by nearest pixels k = ceil(shownLength /
// pictureLength) times (each pixel k times), then scaled linearly to shownLength with pixel
// centres aligned. A shown pixel is one picture pixel, or a blend of two neighbours where it
// straddles their edge; at a whole factor it is nearest pixels exactly.
std::vector<stretchTap> sharpBilinearTaps(int pictureLength, int shownLength);

// The linear step between two rows of bytes whose pixels have one byte a channel: each byte
// of out is a * (256 - weight) / 256 + b * weight / 256, rounded. out may be a or b.
void blendBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> out,
                int weight);

// Draws a picture into a window, stretched to the size and the place a layout gives it: rows
// and columns by nearest pixels (square, nearestRows) or sharp bilinear (smooth). The tables
// are made once per layout. Pixels are bytesPerPixel bytes of the window's format; blending
// needs whole bytes a channel, so a smooth layout at fewer than 3 bytes a pixel draws nearest.
class pictureStretch {
 public:
  pictureStretch() = default;
  pictureStretch(screenArea picture, const windowLayout& layout, int bytesPerPixel);

  // Draws nothing when the picture is not of the size and pixel size given or the layout
  // does not fit the window. Touches only the layout's shown area of the window.
  void draw(const SDL_Surface& picture, SDL_Surface& window);
  const windowLayout& layout() const { return layout_; }

 private:
  bool fits(const SDL_Surface& picture, const SDL_Surface& window) const;
  // One picture row stretched across: the shown width's bytes.
  void stretchRow(const uint8_t* source, uint8_t* out) const;
  // A picture row stretched across, kept for the next shown row that needs it.
  const uint8_t* stretchedRow(const SDL_Surface& picture, int row);
  // A shown row that blends two picture rows, each stretched across first.
  void blendRows(const SDL_Surface& picture, const stretchTap& tap, std::span<uint8_t> out);

  screenArea picture_;
  windowLayout layout_;
  int bytesPerPixel_ = 4;
  int columnFactor_ = 0;  // each column repeated this often; 0 when the columns are no whole factor
  std::vector<stretchTap> columns_;
  std::vector<stretchTap> rows_;
  // The two picture rows most recently stretched across, for the blended shown rows.
  std::array<std::vector<uint8_t>, 2> kept_;
  std::array<int, 2> keptRow_ = {-1, -1};
};

}  // namespace Sablewind
