/*
 * Turns planar glyph bytes into small drawn surfaces, one per glyph. Each is built with its own
 * slice of the image, given the shared palette and then rendered, which decodes it on the way. The
 * palette comes first because drawing stores finished colours.
 */
#include "graphics/graphicFont.h"

#include "data/gameImage.h"

namespace Sablewind {

namespace {

constexpr std::size_t kRowBytes = 3;  // planes 0, 1 and 2 of one row of 8 pixels
constexpr unsigned kRowPixels = 8;

}  // namespace

// A glyph row is three single bytes, not the 16-pixel word groups of the base decoder. Row bytes
// 0x80, 0x00, 0x80 give the leftmost pixel index 1 + 4 = 5. A trailing part row is dropped.
void graphicFont::decodePlanes(unsigned, uint8_t, std::span<const uint8_t> glyph) {
  const std::size_t rows = glyph.size() / kRowBytes;
  indices.assign(rows * kRowPixels, 0);
  for (std::size_t row = 0; row < rows; ++row) {
    const auto planes = glyph.subspan(row * kRowBytes, kRowBytes);
    for (unsigned pixel = 0; pixel < kRowPixels; ++pixel) {
      const unsigned bit = kRowPixels - 1 - pixel;
      indices[row * kRowPixels + pixel] = static_cast<uint8_t>(
          ((planes[0] >> bit) & 1) | ((planes[1] >> bit) & 1) << 1 | ((planes[2] >> bit) & 1) << 2);
    }
  }
  fill(kFillColour);
  // Keeps the render path from decoding the glyph again.
  decoded = true;
}

std::vector<std::unique_ptr<graphicFont>> buildFonts(const byteReader& image) {
  const auto palette = image.availableAt(gameImage::kSharedPalette, gameImage::kPaletteSize);
  std::vector<std::unique_ptr<graphicFont>> fonts;
  fonts.reserve(gameImage::kGlyphCount);
  for (std::size_t glyph = 0; glyph < gameImage::kGlyphCount; ++glyph) {
    auto font = std::make_unique<graphicFont>(image.availableAt(
        gameImage::kGlyphs + glyph * gameImage::kGlyphSize, gameImage::kGlyphSize));
    font->setPalette(palette);
    font->render(false);
    fonts.push_back(std::move(font));
  }
  return fonts;
}

}  // namespace Sablewind
