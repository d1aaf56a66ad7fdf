/*
 * Parses a page's text records from raw bytes, draws them with the prepared glyphs and magnifies
 * the page. Parsing happens on the first drawing, and the fonts must already be rendered because
 * their pixels are copied.
 */
#include "graphics/graphicTextScreen.h"

#include "data/gameImage.h"
#include "graphics/blit.h"

namespace Sablewind {

namespace {

constexpr int kCellWidth = 8;
constexpr uint8_t kGlyphMask = 0x3F;

}  // namespace

void graphicTextScreen::decode(std::span<const uint8_t> text) {
  lines.clear();
  byteReader reader(text);
  bool anotherLine = true;
  while (anotherLine && reader.remaining() >= 2) {
    textRecord line;
    line.top = reader.u8();
    line.column = reader.u8();
    // Cleared for each line, so only a next-line mark continues the loop. The bytes 10, 2, 0x41,
    // 0xFF, 20, 0, 0x42, 0xFE give two lines, at tops 10 and 20.
    anotherLine = false;
    while (reader.remaining() > 0) {
      const uint8_t code = reader.u8();
      if (code == kLastLine) break;
      if (code == kNextLine) {
        anotherLine = true;
        break;
      }
      line.text.push_back(static_cast<char>(code));
    }
    lines.push_back(std::move(line));
  }
  decoded = true;
}

void graphicTextScreen::drawText(const std::vector<std::unique_ptr<graphicFont>>& fonts) {
  if (!decoded) decode(source);
  fill(kFillColour);
  for (const textRecord& line : lines) drawLine(line, fonts);
  // Comes last, since line positions are in unmagnified pixels.
  doubleSize();
}

void graphicTextScreen::drawLine(const textRecord& line,
                                 const std::vector<std::unique_ptr<graphicFont>>& fonts) {
  int column = line.column * kCellWidth;
  for (const char code : line.text) {
    if (column >= sdlSurface->w) break;  // the rest of the line is off the page
    // Code 0x41 selects glyph 1. The cast avoids a negative index where char is signed.
    const std::size_t glyph = static_cast<uint8_t>(code) & kGlyphMask;
    if (glyph < fonts.size())
      blit(fonts[glyph].get(), static_cast<uint16_t>(line.top), static_cast<uint16_t>(column),
           *this, kFillColour, kFillColour);
    // Advances even when no glyph was found, leaving a blank cell.
    column += kCellWidth;
  }
}

std::vector<std::unique_ptr<graphicTextScreen>> buildTextScreens(
    const byteReader& image, const std::vector<std::unique_ptr<graphicFont>>& fonts) {
  std::vector<std::unique_ptr<graphicTextScreen>> screens;
  for (const std::size_t offset : gameImage::kTextScreens) {
    auto screen = std::make_unique<graphicTextScreen>(image.availableAt(offset, image.size()));
    screen->drawText(fonts);
    screens.push_back(std::move(screen));
  }
  return screens;
}

}  // namespace Sablewind
