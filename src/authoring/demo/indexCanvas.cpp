/*
 * Draws shapes, dithered fills and other pictures into a row-major array of colour indices. The
 * shapes end in set, directly or through fillRect, and these two drop whatever lies outside the
 * canvas, so the shape code works with unclipped coordinates. Reads go through at, which answers
 * with a colour of the caller's choice outside the canvas. The operations that change size or
 * orientation build and return a new canvas and leave this one as it was.
 */
#include "authoring/demo/indexCanvas.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace Sablewind::demo {

namespace {

// Holds each value from 0 to 15 once, so comparing with a share of n picks exactly n of every 16
// cells, spread over the block.
constexpr int kBayer4[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

bool ditherPicksSecond(int x, int y, int share) {
  // The masks repeat the pattern from the canvas origin, not from the shape being filled, so
  // neighbouring dithered areas join without a seam.
  return kBayer4[y & 3][x & 3] < share;
}

indexCanvas::indexCanvas(int width, int height, uint8_t fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height), fill) {
  if (width <= 0 || height <= 0) throw std::invalid_argument("canvas: empty size");
}

uint8_t indexCanvas::at(int x, int y, uint8_t outside) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return outside;
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

void indexCanvas::set(int x, int y, uint8_t colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<std::size_t>(y * width_ + x)] = colour;
}

void indexCanvas::fillRect(int x, int y, int width, int height, uint8_t colour) {
  // Clipping first keeps the loops short for shapes far outside; a width or height of zero or less
  // leaves an empty range and paints nothing.
  const int left = std::max(x, 0), right = std::min(x + width, width_);
  const int top = std::max(y, 0), bottom = std::min(y + height, height_);
  for (int row = top; row < bottom; ++row)
    for (int column = left; column < right; ++column) set(column, row, colour);
}

void indexCanvas::frameRect(int x, int y, int width, int height, uint8_t colour) {
  fillRect(x, y, width, 1, colour);
  fillRect(x, y + height - 1, width, 1, colour);
  fillRect(x, y, 1, height, colour);
  fillRect(x + width - 1, y, 1, height, colour);
}

void indexCanvas::line(canvasPoint from, canvasPoint to, uint8_t colour, int penWidth) {
  // dy is kept negative so that one error term serves both axes and all slopes.
  const int dx = std::abs(to.x - from.x), dy = -std::abs(to.y - from.y);
  const int stepX = from.x < to.x ? 1 : -1, stepY = from.y < to.y ? 1 : -1;
  // An odd pen is centred on the line; an even one reaches one pixel further right and down, as a
  // width of 2 gives offset 0.
  const int penOffset = (penWidth - 1) / 2;
  int error = dx + dy;
  for (canvasPoint at = from;;) {
    fillRect(at.x - penOffset, at.y - penOffset, penWidth, penWidth, colour);
    // Tested after painting, so the end point is included and a line of one point still paints.
    if (at.x == to.x && at.y == to.y) return;
    // Both tests below use this value from before either step, so one pass can move diagonally.
    // From (0, 0) to (3, 1) the error starts at 2 and the pixels are (0, 0), (1, 0), (2, 1), (3,
    // 1).
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      at.x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      at.y += stepY;
    }
  }
}

void indexCanvas::fillCircle(int centreX, int centreY, int radius, uint8_t colour) {
  fillEllipse(centreX, centreY, radius, radius, colour);
}

void indexCanvas::fillEllipse(int centreX, int centreY, int radiusX, int radiusY, uint8_t colour) {
  // Inside when (dx / rx)^2 + (dy / ry)^2 <= 1, tested on the pixel grid with a half-pixel
  // allowance so that small radii give round shapes.
  const long rx = 2 * radiusX + 1, ry = 2 * radiusY + 1;
  // For radius 2, rx and ry are 5 and dx^2 + dy^2 may reach 6.25: (2, 1) is inside, (2, 2) is not,
  // which leaves a 5 x 5 square without its corners.
  for (int dy = -radiusY; dy <= radiusY; ++dy)
    for (int dx = -radiusX; dx <= radiusX; ++dx)
      if (4L * dx * dx * ry * ry + 4L * dy * dy * rx * rx <= rx * rx * ry * ry)
        set(centreX + dx, centreY + dy, colour);
}

void indexCanvas::fillPolygon(std::span<const canvasPoint> corners, uint8_t colour) {
  if (corners.size() < 3) return;
  for (int row = 0; row < height_; ++row) {
    // Twice the pixel centre's row, to keep the crossings in integers.
    const int sampleY = 2 * row + 1;
    std::vector<int> crossings;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const canvasPoint a = corners[i], b = corners[(i + 1) % corners.size()];
      const int ay = 2 * a.y, by = 2 * b.y;
      // Doubled corner rows are even and sampleY is odd, so no corner lies on a sample row.
      // Horizontal edges are skipped here, which also keeps the divisor below from being zero.
      if ((ay <= sampleY) == (by <= sampleY)) continue;
      crossings.push_back(a.x + (b.x - a.x) * (sampleY - ay) / (by - ay));
    }
    std::sort(crossings.begin(), crossings.end());
    // A closed outline crosses a row an even number of times, so sorted crossings pair up as entry
    // and exit. The exit column is not painted: corners at 0 and 4 fill columns 0 to 3.
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
      fillRect(crossings[i], row, crossings[i + 1] - crossings[i], 1, colour);
  }
}

void indexCanvas::ditherRect(int x, int y, int width, int height, uint8_t first, uint8_t second,
                             int share) {
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column)
      set(column, row, ditherPicksSecond(column, row, share) ? second : first);
}

void indexCanvas::gradientRect(int x, int y, int width, int height,
                               std::span<const uint8_t> colours) {
  if (colours.empty() || height <= 0) return;
  const int steps = static_cast<int>(colours.size()) - 1;
  for (int row = 0; row < height; ++row) {
    // Position along the gradient in 16ths of a step.
    const int position = steps == 0 ? 0 : row * steps * 16 / std::max(height - 1, 1);
    // With three colours and height 9, position is row * 4: row 3 gives band 0 with share 12, row
    // 4 starts band 1 with share 0, and row 8 is the last colour unmixed.
    const int band = std::min(position / 16, steps);
    const int share = band == steps ? 0 : position % 16;
    const uint8_t next = colours[static_cast<std::size_t>(std::min(band + 1, steps))];
    // Single rows can be dithered separately because the pattern depends on canvas coordinates
    // alone.
    ditherRect(x, y + row, width, 1, colours[static_cast<std::size_t>(band)], next, share);
  }
}

void indexCanvas::draw(const indexCanvas& picture, int x, int y, uint8_t key) {
  for (int row = 0; row < picture.height(); ++row)
    for (int column = 0; column < picture.width(); ++column) {
      const uint8_t colour = picture.at(column, row);
      if (colour != key) set(x + column, y + row, colour);
    }
}

void indexCanvas::outline(uint8_t background, uint8_t colour) {
  const indexCanvas before = *this;
  auto isFigure = [&](int x, int y) {
    const uint8_t c = before.at(x, y, background);
    // Pixels that already have the outline colour do not count as figure, so a second call with
    // the same colours does not thicken the outline.
    return c != background && c != colour;
  };
  for (int row = 0; row < height_; ++row)
    for (int column = 0; column < width_; ++column)
      if (before.at(column, row) == background &&
          (isFigure(column - 1, row) || isFigure(column + 1, row) || isFigure(column, row - 1) ||
           isFigure(column, row + 1)))
        set(column, row, colour);
}

void indexCanvas::replace(uint8_t from, uint8_t to) {
  std::replace(pixels_.begin(), pixels_.end(), from, to);
}

indexCanvas indexCanvas::magnified() const {
  indexCanvas out(2 * width_, 2 * height_);
  for (int row = 0; row < height_; ++row)
    for (int column = 0; column < width_; ++column) {
      const uint8_t e = at(column, row);
      const uint8_t b = at(column, row - 1, e), h = at(column, row + 1, e);
      const uint8_t d = at(column - 1, row, e), f = at(column + 1, row, e);
      // Corners change only where the neighbours differ both vertically and horizontally. If above
      // and left are 1 and the centre, right and below are 0, just the top left quarter becomes 1.
      // Neighbours outside the canvas take the centre's colour.
      const bool edges = b != h && d != f;
      out.set(2 * column, 2 * row, edges && d == b ? d : e);
      out.set(2 * column + 1, 2 * row, edges && b == f ? f : e);
      out.set(2 * column, 2 * row + 1, edges && d == h ? d : e);
      out.set(2 * column + 1, 2 * row + 1, edges && h == f ? f : e);
    }
  return out;
}

indexCanvas indexCanvas::mirrored() const {
  indexCanvas out(width_, height_);
  for (int row = 0; row < height_; ++row)
    for (int column = 0; column < width_; ++column)
      out.set(width_ - 1 - column, row, at(column, row));
  return out;
}

// The part may reach past the canvas; pixels from there come out as colour 0, the default of at.
indexCanvas indexCanvas::cropped(int x, int y, int width, int height) const {
  indexCanvas out(width, height);
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column) out.set(column, row, at(x + column, y + row));
  return out;
}

}  // namespace Sablewind::demo
