#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/byteReader.h"
#include "graphics/graphicFont.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

struct textRecord {
  std::string text;    // the character codes, any bytes but the end marks 0xFE and 0xFF
  int32_t column = 0;  // in cells of 8 pixels
  int32_t top = 0;     // pixel row of the line's top edge
  bool operator==(const textRecord&) const = default;
};

// A 320 x 280 page of text lines drawn once with the glyphs and magnified to 640 x 560.
// Its lines are read from the image: top, column, codes, then 0xFF (another line follows)
// or 0xFE (the last line). Data without an end mark stops at the end of the image: a line
// whose top and column are there keeps the codes up to the end, a lone top byte is dropped.
class graphicTextScreen : public graphicSurface {
 public:
  static constexpr uint16_t kWidth = 320;
  static constexpr uint16_t kHeight = 280;
  static constexpr uint8_t kNextLine = 0xFF;
  static constexpr uint8_t kLastLine = 0xFE;
  // text holds the image from the screen's offset to the image's end.
  explicit graphicTextScreen(std::span<const uint8_t> text)
      : graphicSurface(kWidth, kHeight, text) {}
  void decode(std::span<const uint8_t> source) override;  // the line parser
  // Fills the page with 255, draws every line's codes with glyph (code & 0x3F) in 8-pixel
  // cells (glyphs past the page's right edge are not drawn), then magnifies the page.
  void drawText(const std::vector<std::unique_ptr<graphicFont>>& fonts);

  std::vector<textRecord> lines;

 private:
  void drawLine(const textRecord& line, const std::vector<std::unique_ptr<graphicFont>>& fonts);
};

// The eight text screens of the game image, in index order, each drawn and magnified. A
// screen whose offset lies past the image is empty (all 255).
std::vector<std::unique_ptr<graphicTextScreen>> buildTextScreens(
    const byteReader& image, const std::vector<std::unique_ptr<graphicFont>>& fonts);

}  // namespace Sablewind
