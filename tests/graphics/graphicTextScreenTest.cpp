/*
 * Checks text pages from their bytes to the magnified picture. Parsing is compared with lists of
 * lines, including data that breaks off early. The drawing tests write lines into page bytes, let
 * the screen decode and draw them with the fixture's fonts, and compare the result with a page
 * composed pixel by pixel. The last test builds eight screens from one shortened image.
 */
#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphicTextScreen.h"
#include "graphics/imageFixture.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

using testing::pixelsOf;

// A line is a top byte, a column byte and its codes. 0xFF ends it with another to follow, 0xFE
// ends the last one, and the end of the data closes whatever line is open. Top and column together
// already make a line, though an empty one, while a lone top byte makes none.
TEST(graphicTextScreen, ParsesLinesUpToTheLastLineMarkOrTheDataEnd) {
  struct {
    const char* name;
    std::vector<uint8_t> data;
    std::vector<textRecord> expected;
  } cases[] = {
      {"one line", {0x10, 0x02, 0x41, 0x42, 0xFE}, {{"\x41\x42", 2, 16}}},
      {"empty line, then one code",
       {0x00, 0x00, 0xFF, 0x08, 0x00, 0x43, 0xFE},
       {{"", 0, 0}, {"\x43", 0, 8}}},
      {"bytes after the last line",
       {0x01, 0x02, 0x41, 0xFE, 0x05, 0x06, 0x42, 0xFE},
       {{"\x41", 2, 1}}},
      {"no end mark", {0x05, 0x01, 0x41, 0xC1}, {{"\x41\xC1", 1, 5}}},
      {"next-line mark at the end", {0x05, 0x01, 0x41, 0xFF}, {{"\x41", 1, 5}}},
      {"a lone top byte after a line", {0x05, 0x01, 0xFF, 0x09}, {{"", 1, 5}}},
      {"top and column only", {0x05, 0x01}, {{"", 1, 5}}},
      {"a lone top byte", {0x05}, {}},
      {"no data", {}, {}},
  };
  for (const auto& c : cases) {
    graphicTextScreen screen(c.data);
    screen.decode(c.data);
    EXPECT_EQ(screen.lines, c.expected) << c.name;
    EXPECT_TRUE(screen.decoded) << c.name;
  }
}

// Holds what the pages draw on for the length of a test: the fixture image, its fonts and the page
// bytes.
class textScreenDrawing : public ::testing::Test {
 protected:
  // The page as the glyph cells should compose it, copied pixel by pixel, then magnified.
  std::vector<uint32_t> expectedPage(const std::vector<textRecord>& lines) const {
    graphicImage page(graphicTextScreen::kWidth, graphicTextScreen::kHeight);
    page.fill(kFillColour);
    for (const textRecord& line : lines)
      for (std::size_t i = 0; i < line.text.size(); ++i) {
        // The cast comes first because char may be signed: 0xC1 would otherwise be negative and
        // give a negative index.
        const graphicFont& glyph = *fonts[static_cast<uint8_t>(line.text[i]) % 64];
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) {
            // Computed as int, so a very long line runs on to the right instead of wrapping round
            // to column 0.
            const int column = 8 * (line.column + static_cast<int>(i)) + x;
            // There is no matching check on rows, so callers must keep top + 7 below the page
            // height of 280.
            if (column < graphicTextScreen::kWidth)
              page.pixelRow(line.top + y)[column] = glyph.pixelAt(x, y);
          }
      }
    page.doubleSize();
    return pixelsOf(page);
  }

  std::unique_ptr<graphicTextScreen> drawn(const std::vector<textRecord>& lines) {
    // The bytes stay here while the screens are in use. When the outer vector grows, the inner
    // ones are moved and their contents keep their address.
    data.push_back(writeTextScreen(lines));
    auto screen = std::make_unique<graphicTextScreen>(data.back());
    screen->drawText(fonts);
    return screen;
  }

  testing::imageFixture image = testing::fontImage();
  // Must be declared after the image, since members are initialised in order of declaration.
  std::vector<std::unique_ptr<graphicFont>> fonts = buildFonts(image.reader());
  std::vector<std::vector<uint8_t>> data;
};

// The last line has 8200 codes. At 8 pixels each, code 8192 would start at 65536, so 16-bit
// positions would put the final eight glyphs over the first cells of the row.
TEST_F(textScreenDrawing, DrawsTheLinesInOrderClipsThemAndMagnifies) {
  const std::vector<textRecord> lines = {
      {"\x41\x42", 2, 16},
      {"\x03", 2, 20},                // covers the lower half of the first line's first cell
      {"\x05\x06\x07\x08", 38, 100},  // the last two cells fall past the right edge
      {"\x3F\x20\x10", 0, 255},
      {std::string(40, '\x09') + std::string(8160, '\x0A'), 0, 200},  // no wrap at 65536
  };
  const auto screen = drawn(lines);
  EXPECT_TRUE(screen->doubled);
  EXPECT_EQ(screen->width, 640);
  EXPECT_EQ(screen->height, 560);
  EXPECT_EQ(pixelsOf(*screen), expectedPage(lines));
  EXPECT_EQ(screen->pixelAt(0, 0), kFillColour);
  EXPECT_EQ(screen->lines, lines);
}

// 0x41, 0x81 and 0xC1 all leave 1 after division by 64. The comparison with glyph 2 makes sure
// that the choice of glyph shows at all.
TEST_F(textScreenDrawing, CodesDrawTheGlyphOfTheirLowSixBits) {
  const auto masked = drawn({{"\x01\x41\x81\xC1", 3, 30}});
  const auto plain = drawn({{"\x01\x01\x01\x01", 3, 30}});
  EXPECT_EQ(pixelsOf(*masked), pixelsOf(*plain));
  EXPECT_NE(pixelsOf(*plain), pixelsOf(*drawn({{"\x02\x02\x02\x02", 3, 30}})));
}

TEST(buildTextScreens, BuildsTheEightScreensFromTheirOffsets) {
  const auto fontSource = testing::fontImage();
  const auto fonts = buildFonts(fontSource.reader());
  // Screen 6 at 40880 is cut off after its first line's codes; screen 7 at 41168 lies past
  // the image.
  testing::imageFixture image(gameImage::kTextScreens[6] + 5);
  for (std::size_t screen = 0; screen < 8; ++screen) {
    // Code, column and second top all depend on the screen number, so a page read from the wrong
    // offset is noticed.
    const std::vector<textRecord> lines = {
        {std::string(1, static_cast<char>(screen + 1)), static_cast<int32_t>(screen), 8},
        {"\x30\x31", 1, static_cast<int32_t>(20 + screen)}};
    image.putTextScreen(screen, lines);
  }
  const auto screens = buildTextScreens(image.reader(), fonts);
  ASSERT_EQ(screens.size(), 8u);
  for (std::size_t screen = 0; screen < 6; ++screen) {
    ASSERT_EQ(screens[screen]->lines.size(), 2u) << screen;
    EXPECT_EQ(screens[screen]->lines[0].column, static_cast<int32_t>(screen));
    EXPECT_EQ(screens[screen]->lines[1].top, static_cast<int32_t>(20 + screen));
  }
  // By the page format, the five bytes left are top, column, one code, the next-line mark and a
  // lone top byte, which starts no second line.
  EXPECT_EQ(screens[6]->lines, (std::vector<textRecord>{{"\x07", 6, 8}}));
  EXPECT_TRUE(screens[7]->lines.empty());
  for (const auto& screen : screens) {
    EXPECT_TRUE(screen->doubled);
    ASSERT_EQ(screen->sdlSurface->w, 640);
    ASSERT_EQ(screen->sdlSurface->h, 560);
  }
  // A page without data is still filled and magnified.
  EXPECT_EQ(pixelsOf(*screens[7]), std::vector<uint32_t>(640 * 560, kFillColour));
}

}  // namespace
}  // namespace Sablewind
