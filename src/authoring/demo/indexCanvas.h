#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Sablewind::demo {

struct canvasPoint {
  int x = 0;
  int y = 0;
};

// A picture of colour indices (0 to 15) to draw the demo's art on, row after row. Every
// drawing operation clips to the canvas, so shapes may reach past its edges.
class indexCanvas {
 public:
  indexCanvas(int width, int height, uint8_t fill = 0);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  // The colour at (x, y); outside the canvas the given colour.
  uint8_t at(int x, int y, uint8_t outside = 0) const;

  void set(int x, int y, uint8_t colour);
  void fillRect(int x, int y, int width, int height, uint8_t colour);
  void frameRect(int x, int y, int width, int height, uint8_t colour);
  // A line drawn with a square pen of the given width.
  void line(canvasPoint from, canvasPoint to, uint8_t colour, int penWidth = 1);
  void fillCircle(int centreX, int centreY, int radius, uint8_t colour);
  void fillEllipse(int centreX, int centreY, int radiusX, int radiusY, uint8_t colour);
  // A polygon filled by the even-odd rule, sampled at the pixel centres.
  void fillPolygon(std::span<const canvasPoint> corners, uint8_t colour);
  // The two colours mixed in a 4 x 4 ordered pattern: share 0 is all first, 16 all second.
  void ditherRect(int x, int y, int width, int height, uint8_t first, uint8_t second, int share);
  // Top to bottom through the colours, each step dithered into the next.
  void gradientRect(int x, int y, int width, int height, std::span<const uint8_t> colours);

  // Copies the other canvas with its top left corner at (x, y), leaving out the key colour.
  void draw(const indexCanvas& picture, int x, int y, uint8_t key);
  // Every pixel of the background colour that touches (by an edge) a pixel of another colour
  // takes the outline colour.
  void outline(uint8_t background, uint8_t colour);
  void replace(uint8_t from, uint8_t to);

  // Twice the size by the EPX rule (diagonal edges come out smooth), the left-right mirror
  // image, and a part.
  indexCanvas magnified() const;
  indexCanvas mirrored() const;
  indexCanvas cropped(int x, int y, int width, int height) const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// Whether the ordered 4 x 4 pattern picks the second colour at (x, y) for a share of 0 to 16.
bool ditherPicksSecond(int x, int y, int share);

}  // namespace Sablewind::demo
