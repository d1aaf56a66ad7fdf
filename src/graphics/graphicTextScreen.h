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
// or 0xFE (the last line). The data is read no further than the page's room in the image and
// no further than kMostLines lines: a page without its end mark there is cut (a line whose top
// and column are there keeps the codes up to the cut, a lone top byte is dropped).
class graphicTextScreen : public graphicSurface {
 public:
  static constexpr uint16_t kWidth = 320;
  static constexpr uint16_t kHeight = 280;
  static constexpr uint8_t kNextLine = 0xFF;
  static constexpr uint8_t kLastLine = 0xFE;
  // The page shows 35 rows of glyphs, each a line of up to 40: a page of more lines than this
  // (whose lines would have to overlap many times over) is cut after them.
  static constexpr std::size_t kMostLines = 128;
  // How the parser found the page's data to end.
  enum class pageEnd { endMark, noEndMark, tooManyLines };
  // text holds the page's room in the image (see textScreenRoom).
  explicit graphicTextScreen(std::span<const uint8_t> text)
      : graphicSurface(kWidth, kHeight, text) {}
  void decode(std::span<const uint8_t> source) override;  // the line parser
  // Fills the page with 255, draws every line's codes with glyph (code & 0x3F) in 8-pixel
  // cells (glyphs past the page's right edge are not drawn), then magnifies the page.
  void drawText(const std::vector<std::unique_ptr<graphicFont>>& fonts);

  std::vector<textRecord> lines;
  pageEnd end = pageEnd::endMark;
  // With the end mark found, the bytes the lines take up to and with it.
  std::size_t length = 0;

 private:
  void drawLine(const textRecord& line, const std::vector<std::unique_ptr<graphicFont>>& fonts);
};

// The bytes the game image holds for text screen index: from its offset to the next fixed place
// after it (the next screen; after the last, the shared palette).
std::size_t textScreenRoom(std::size_t index);

// The eight text screens of the game image, in index order, each drawn and magnified, each
// read within its room. A screen whose offset lies past the image is empty (all 255). A screen
// that is cut gets one warning naming the game image.
std::vector<std::unique_ptr<graphicTextScreen>> buildTextScreens(
    const byteReader& image, const std::vector<std::unique_ptr<graphicFont>>& fonts);

}  // namespace Sablewind
