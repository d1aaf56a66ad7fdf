/*
 * Checks glyphs from their stored bytes to the drawn 8 x 8 surface. Decoding is tested by itself
 * on one row of a glyph, then buildFonts is run on a fixture image and each pixel compared with
 * the pattern and colours the fixture uses. A shortened image shows what happens to glyphs whose
 * bytes run out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphicFont.h"
#include "graphics/imageFixture.h"

namespace Sablewind {
namespace {

// Each row has three bytes, one per plane, weighing 1, 2 and 4. In the last case 0x0F, 0x3C, 0xF0
// overlap in pairs of pixels: 4, then 4 + 2 = 6, then 2 + 1 = 3, then 1.
TEST(graphicFont, DecodesThreePlaneRowsWithBitSevenLeftmost) {
  struct {
    uint8_t planes[3];
    std::vector<uint8_t> expected;
  } cases[] = {
      {{0x80, 0x80, 0x80}, {7, 0, 0, 0, 0, 0, 0, 0}},
      {{0xFF, 0x00, 0x00}, {1, 1, 1, 1, 1, 1, 1, 1}},
      {{0x00, 0xFF, 0x00}, {2, 2, 2, 2, 2, 2, 2, 2}},
      {{0x01, 0x00, 0x01}, {0, 0, 0, 0, 0, 0, 0, 5}},
      {{0x0F, 0x3C, 0xF0}, {4, 4, 6, 6, 3, 3, 1, 1}},
  };
  for (const auto& c : cases) {
    // Eight rows of three bytes; the rows left at zero must decode to index 0.
    std::vector<uint8_t> glyph(24, 0);
    std::copy(std::begin(c.planes), std::end(c.planes), glyph.begin() + 9);  // row 3
    graphicFont font(glyph);
    font.decode(glyph);
    ASSERT_EQ(font.indices.size(), 64u);
    for (std::size_t i = 0; i < 64; ++i)
      ASSERT_EQ(font.indices[i], i / 8 == 3 ? c.expected[i % 8] : 0) << i;
  }
}

TEST(buildFonts, DrawsAll64GlyphsSolidThroughTheSharedPalette) {
  const auto image = testing::fontImage();
  const auto fonts = buildFonts(image.reader());
  ASSERT_EQ(fonts.size(), 64u);
  for (std::size_t g = 0; g < fonts.size(); ++g) {
    const graphicFont& font = *fonts[g];
    ASSERT_EQ(font.sdlSurface->w, 8);
    ASSERT_EQ(font.sdlSurface->h, 8);
    EXPECT_FALSE(font.doubled);
    const auto pattern = testing::glyphPattern(g);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        // The fixture's channels are multiplied by 32 to match the palette, so 7 becomes 224. The
        // products are formed before the shifts, and the shifts before the ors.
        const paletteColour colour = testing::kGlyphColours[pattern[y * 8 + x]];
        ASSERT_EQ(font.pixelAt(x, y),
                  static_cast<uint32_t>(colour.red * 32 << 16 | colour.green * 32 << 8 |
                                        colour.blue * 32))
            << "glyph " << g << " at " << x << ", " << y;
        // Index 0 is painted like the others, so a glyph covers its whole cell.
        ASSERT_NE(font.pixelAt(x, y), kFillColour);
      }
  }
}

TEST(buildFonts, DrawsGlyphsAtTheImageEndAsFarAsTheirBytesGo) {
  // Glyph 62 keeps 10 of its bytes (three whole rows), glyph 63 none.
  const auto image = testing::fontImage(gameImage::kGlyphs + 62 * gameImage::kGlyphSize + 10);
  const auto fonts = buildFonts(image.reader());
  ASSERT_EQ(fonts.size(), 64u);
  // An uncut image supplies the reference for the glyphs that survive.
  const auto complete = testing::fontImage();
  const auto reference = buildFonts(complete.reader());
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      // Three rows use nine bytes; the tenth starts a row that lacks two planes, and that row is
      // not drawn.
      EXPECT_EQ(fonts[62]->pixelAt(x, y), y < 3 ? reference[62]->pixelAt(x, y) : kFillColour)
          << x << ", " << y;
      EXPECT_EQ(fonts[63]->pixelAt(x, y), kFillColour) << x << ", " << y;
    }
  EXPECT_EQ(fonts[61]->pixelAt(7, 7), reference[61]->pixelAt(7, 7));
}

}  // namespace
}  // namespace Sablewind
