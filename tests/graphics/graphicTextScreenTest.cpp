/*
 * Checks text pages from raw bytes to magnified pixels. Parsing is tested on short byte strings
 * and drawing on pages encoded by the authoring writer, whose result is compared with one composed
 * independently from the same glyphs. Building all eight screens is tested on in-memory images
 * that are cut short or lack an end mark. Glyphs come from a separate font image, so the images
 * under test can be truncated or overwritten freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/graphicTextScreen.h"
#include "graphics/imageFixture.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

using testing::pixelsOf;

// Each line is a top byte, a column byte, then codes up to 0xFF (another line follows) or 0xFE
// (the page ends), while the expected records hold text, column, top. So 0x10 0x02 0x41 0x42 0xFE
// gives two codes at column 2, top 16. A line counts once both its top and column are there; a
// lone top byte is dropped.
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

class textScreenDrawing : public ::testing::Test {
 protected:
  // The page as the glyph cells should compose it, copied pixel by pixel, then magnified.
  std::vector<uint32_t> expectedPage(const std::vector<textRecord>& lines) const {
    graphicImage page(graphicTextScreen::kWidth, graphicTextScreen::kHeight);
    page.fill(kFillColour);
    for (const textRecord& line : lines)
      for (std::size_t i = 0; i < line.text.size(); ++i) {
        // The cast must come before the remainder: where char is signed, 0xC1 is -63, which would
        // give a huge index instead of glyph 1.
        const graphicFont& glyph = *fonts[static_cast<uint8_t>(line.text[i]) % 64];
        for (int y = 0; y < 8; ++y)
          for (int x = 0; x < 8; ++x) {
            // Columns count 8-pixel cells. From column 38 the third code starts at 8 * 40 = 320,
            // the page width, and is clipped. Rows need no check here, as the lowest top, 255,
            // ends at row 262 of 280.
            const int column = 8 * (line.column + static_cast<int>(i)) + x;
            if (column < graphicTextScreen::kWidth)
              page.pixelRow(line.top + y)[column] = glyph.pixelAt(x, y);
          }
      }
    page.doubleSize();
    return pixelsOf(page);
  }

  // Encodes the lines and draws them without calling decode, so drawText has to fill the screen's
  // lines itself. The bytes stay in the fixture after the return, and growing the outer vector
  // moves the inner ones without moving their buffers.
  std::unique_ptr<graphicTextScreen> drawn(const std::vector<textRecord>& lines) {
    data.push_back(writeTextScreen(lines));
    auto screen = std::make_unique<graphicTextScreen>(data.back());
    screen->drawText(fonts);
    return screen;
  }

  testing::imageFixture image = testing::fontImage();
  // Must stay declared after image, because members are initialised in declaration order and this
  // one reads from it.
  std::vector<std::unique_ptr<graphicFont>> fonts = buildFonts(image.reader());
  std::vector<std::vector<uint8_t>> data;
};

TEST_F(textScreenDrawing, DrawsTheLinesInOrderClipsThemAndMagnifies) {
  // In the last record, code 8192 would start at pixel 65536. A 16-bit position would wrap to 0
  // there and draw glyph 0x0A over the 0x09 cells at the left.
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

TEST_F(textScreenDrawing, CodesDrawTheGlyphOfTheirLowSixBits) {
  const auto masked = drawn({{"\x01\x41\x81\xC1", 3, 30}});
  const auto plain = drawn({{"\x01\x01\x01\x01", 3, 30}});
  EXPECT_EQ(pixelsOf(*masked), pixelsOf(*plain));
  // Shows that different glyphs give different pages, so the equality above cannot hold merely
  // because all glyphs look alike.
  EXPECT_NE(pixelsOf(*plain), pixelsOf(*drawn({{"\x02\x02\x02\x02", 3, 30}})));
}

TEST(buildTextScreens, BuildsTheEightScreensFromTheirOffsets) {
  const auto fontSource = testing::fontImage();
  const auto fonts = buildFonts(fontSource.reader());
  // Screen 6 at 40880 is cut off after its first line's codes; screen 7 at 41168 lies past
  // the image.
  testing::imageFixture image(gameImage::kTextScreens[6] + 5);
  for (std::size_t screen = 0; screen < 8; ++screen) {
    // Column and top vary with the screen number, so a page read from another screen's offset is
    // noticed.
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
  // Five bytes remain: top 8, column 6, code 7, the next-line mark and the second line's top, 26.
  // That lone top makes no line.
  EXPECT_EQ(screens[6]->lines, (std::vector<textRecord>{{"\x07", 6, 8}}));
  EXPECT_TRUE(screens[7]->lines.empty());
  for (const auto& screen : screens) {
    EXPECT_TRUE(screen->doubled);
    ASSERT_EQ(screen->sdlSurface->w, 640);
    ASSERT_EQ(screen->sdlSurface->h, 560);
  }
  EXPECT_EQ(pixelsOf(*screens[7]), std::vector<uint32_t>(640 * 560, kFillColour));
}

// Each page is read within its room (from its offset to the next fixed place) and at most 128
// lines: a page that runs on without its end mark (3-byte empty lines, or codes to the end of
// a 16 MiB image) costs no more than its room, and is cut with one warning naming the image.
TEST(buildTextScreens, APageIsReadWithinItsRoomAndItsLineCount) {
  const auto fontSource = testing::fontImage();
  const auto fonts = buildFonts(fontSource.reader());
  struct pageCase {
    const char* name;
    std::vector<uint8_t> pattern;  // repeated from page 7's offset to the image's end
    std::size_t imageSize;
    std::size_t lines;
    // For the codes case, 724 bytes less top and column leave 722; an end mark in the last byte
    // leaves 721. Empty lines reach the 128-line limit after 384 bytes, well inside the room.
    std::size_t lastLineCodes;
    graphicTextScreen::pageEnd end;
    std::string warning;
  };
  const pageCase cases[] = {
      {"empty lines",
       {0x00, 0x00, 0xFF},
       1 << 20,
       128,
       0,
       graphicTextScreen::pageEnd::tooManyLines,
       "sablewind: warning: Game: text screen 7: more than 128 lines, more than a page shows; "
       "cut after them\n"},
      {"codes",
       {0x41},
       16 << 20,
       1,
       722,
       graphicTextScreen::pageEnd::noEndMark,
       "sablewind: warning: Game: text screen 7: no end mark 0xFE within the 724 bytes the image "
       "holds for it; cut there\n"},
      {"an end mark as the room's last byte",
       {0x41},
       50000,
       1,
       721,
       graphicTextScreen::pageEnd::endMark,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::imageFixture image(c.imageSize);
    // Gives the other pages an end mark. Left as zeros they would run on and add their own
    // warnings, breaking the exact comparison of stderr.
    for (std::size_t screen = 0; screen < 7; ++screen) image.putTextScreen(screen, {{{"", 0, 0}}});
    for (std::size_t at = gameImage::kTextScreens[7]; at < image.bytes.size(); ++at)
      image.bytes[at] = c.pattern[(at - gameImage::kTextScreens[7]) % c.pattern.size()];
    // Has to follow the pattern fill, which would otherwise overwrite the mark.
    if (c.end == graphicTextScreen::pageEnd::endMark)
      image.bytes[gameImage::kSharedPalette - 1] = graphicTextScreen::kLastLine;
    ::testing::internal::CaptureStderr();
    const auto screens = buildTextScreens(image.reader(), fonts);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning);
    const graphicTextScreen& page = *screens[7];
    // Stops the case on a mismatch, since back() on an empty vector is undefined.
    ASSERT_EQ(page.lines.size(), c.lines);
    EXPECT_EQ(page.lines.back().text.size(), c.lastLineCodes);
    EXPECT_EQ(page.end, c.end);
    if (c.end == graphicTextScreen::pageEnd::endMark) {
      EXPECT_EQ(page.length, 724u);
    }
    EXPECT_EQ(screens[6]->end, graphicTextScreen::pageEnd::endMark);
    // Top, column and end mark: the length includes the mark.
    EXPECT_EQ(screens[6]->length, 3u);
  }
}

}  // namespace
}  // namespace Sablewind
