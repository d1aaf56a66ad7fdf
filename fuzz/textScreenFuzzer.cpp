// The text-screen parser and drawing: the bytes as one screen's data, parsed (at most 128
// lines, ending where it says), drawn with a fixed font and written back through the project's
// writer; and the bytes as the text area of a game image, from which the data store builds its
// glyphs and all eight screens, each read within its room.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "authoring/gameImageBuilder.h"
#include "authoring/glyphWriter.h"
#include "authoring/paletteWriter.h"
#include "authoring/textScreenWriter.h"
#include "data/gameData.h"
#include "data/gameImage.h"
#include "fuzzSupport.h"
#include "graphics/graphicTextScreen.h"
#include "keptSurfaceMemory.h"

namespace {

using namespace Sablewind;
using fuzz::check;

// An image with a palette and 64 distinct glyphs, every other byte from the first text screen
// on an end mark: a page whose text the fuzzed bytes leave unended stops just past them
// instead of reading the tens of kilobytes of the image after them byte by byte (a page
// that runs to the end of its data is the single screen's case, and that of bytes reaching
// over the glyphs).
std::vector<uint8_t> buildFontImage() {
  gameImageBuilder image;
  std::array<paletteColour, 8> colours{};
  for (uint8_t entry = 0; entry < colours.size(); ++entry)
    colours[entry] = {entry, static_cast<uint8_t>(7 - entry), static_cast<uint8_t>(entry / 2)};
  std::vector<uint8_t> endMarks(gameImage::kGlyphs - gameImage::kTextScreens[0],
                                graphicTextScreen::kLastLine);
  image.place(gameImage::kTextScreens[0], endMarks);
  image.place(gameImage::kSharedPalette, writePalette(colours));
  for (std::size_t glyph = 0; glyph < gameImage::kGlyphCount; ++glyph) {
    std::array<uint8_t, kGlyphPixels> pixels{};
    for (std::size_t pixel = 0; pixel < pixels.size(); ++pixel)
      pixels[pixel] = static_cast<uint8_t>((pixel * (glyph + 1) + pixel / 8) % 8);
    image.place(gameImage::kGlyphs + glyph * gameImage::kGlyphSize, writeGlyph(pixels));
  }
  return image.bytes();
}

const std::vector<uint8_t>& fontImage() {
  static const std::vector<uint8_t> image = buildFontImage();
  return image;
}

const std::vector<std::unique_ptr<graphicFont>>& fixedFont() {
  static const auto fonts = buildFonts(byteReader(fontImage()));
  return fonts;
}

bool isEndMark(char code) {
  const auto byte = static_cast<uint8_t>(code);
  return byte == graphicTextScreen::kNextLine || byte == graphicTextScreen::kLastLine;
}

// The parser stops at the end mark, which then ends the bytes it says the lines take; after the
// most lines a page may have; or, without either, at the end of the data. taken: the bytes the
// lines take, each with its end mark.
void checkPageEnd(const graphicTextScreen& screen, std::span<const uint8_t> text,
                  std::size_t taken) {
  check(screen.lines.size() <= graphicTextScreen::kMostLines,
        "a page holds more lines than it may");
  switch (screen.end) {
    case graphicTextScreen::pageEnd::endMark:
      check(screen.length >= 3 && screen.length <= text.size() &&
                text[screen.length - 1] == graphicTextScreen::kLastLine,
            "the page's length does not end with its end mark");
      break;
    case graphicTextScreen::pageEnd::tooManyLines:
      check(screen.lines.size() == graphicTextScreen::kMostLines,
            "a page cut for its lines holds fewer than the most");
      break;
    case graphicTextScreen::pageEnd::noEndMark:
      // The last line without its mark, or a lone top byte after the last, is all that is left.
      check(taken + 1 >= text.size(), "a page without its end mark stopped before its data's end");
      break;
  }
}

void checkScreen(std::span<const uint8_t> text) {
  graphicTextScreen screen(text);
  screen.drawText(fixedFont());
  check(screen.doubled && screen.sdlSurface->w == 640 && screen.sdlSurface->h == 560,
        "a drawn text screen is not a magnified 320 x 280 page");
  std::size_t codes = 0;
  for (const textRecord& line : screen.lines) {
    check(line.top >= 0 && line.top <= 255 && line.column >= 0 && line.column <= 255,
          "a line's top or column is not a byte");
    check(std::none_of(line.text.begin(), line.text.end(), isEndMark),
          "an end mark was taken as a code");
    codes += 3 + line.text.size();
  }
  check(codes <= text.size() + 1, "the lines hold more bytes than the data");
  checkPageEnd(screen, text, codes);
  if (screen.lines.empty()) return;
  // Written back and read again, the lines are the same.
  const std::vector<uint8_t> written = writeTextScreen(screen.lines);
  graphicTextScreen reread(written);
  reread.decode(written);
  check(reread.lines == screen.lines, "the lines do not survive writing and reading back");
}

// The bytes from the first text screen's offset on; the glyphs come from the font image
// unless the bytes reach over them.
void checkImage(std::span<const uint8_t> text) {
  std::vector<uint8_t> image(fontImage());
  const std::size_t start = gameImage::kTextScreens[0];
  if (image.size() < start + text.size()) image.resize(start + text.size(), 0);
  std::copy(text.begin(), text.end(), image.begin() + static_cast<std::ptrdiff_t>(start));
  gameData store(fuzz::scratchDirectory().string(), std::move(image));
  check(store.fonts.size() == gameImage::kGlyphCount, "the store did not build 64 glyphs");
  check(store.textScreens.size() == 8, "the store did not build 8 text screens");
  for (std::size_t index = 0; index < store.textScreens.size(); ++index) {
    const graphicTextScreen& screen = *store.textScreens[index];
    check(screen.sdlSurface->w == 640 && screen.sdlSurface->h == 560,
          "a text screen of the store is not 640 x 560");
    // Each page is read within its room: its lines take no more bytes than the room holds
    // (the last one without its end mark when the page is cut there).
    std::size_t taken = 0;
    for (const textRecord& line : screen.lines) taken += 3 + line.text.size();
    check(taken <= textScreenRoom(index) + 1, "a page of the store was read past its room");
    check(screen.lines.size() <= graphicTextScreen::kMostLines,
          "a page of the store holds more lines than it may");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Sablewind::fuzz::startExecution();
  const std::span<const uint8_t> input(data, size);
  checkScreen(input);
  checkImage(input);
  return 0;
}
