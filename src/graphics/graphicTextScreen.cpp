/*
 * Parses pages of text lines out of the game image, draws them glyph by glyph and magnifies the
 * result. buildTextScreens gives each page the bytes up to the next fixed offset, drawText decodes
 * them if needed and draws the lines, and the way the parser stopped then decides whether a
 * warning is given. Draw a page only once, since drawing ends by doubling its surface.
 */
#include "graphics/graphicTextScreen.h"

#include "data/dataWarning.h"
#include "data/gameImage.h"
#include "graphics/blit.h"

namespace Sablewind {

namespace {

constexpr int kCellWidth = 8;
constexpr uint8_t kGlyphMask = 0x3F;

const std::string kGameImageName = "Game";

// One line for a page that the parser cut; none for a page that ends with its mark, or that
// has no data at all (its offset lies past the image).
void warnAboutCut(std::size_t index, const graphicTextScreen& screen, std::size_t room) {
  const std::string name = "text screen " + std::to_string(index);
  if (screen.end == graphicTextScreen::pageEnd::tooManyLines)
    warnAboutData(kGameImageName, name + ": more than " +
                                      std::to_string(graphicTextScreen::kMostLines) +
                                      " lines, more than a page shows; cut after them");
  else if (screen.end == graphicTextScreen::pageEnd::noEndMark && !screen.source.empty())
    warnAboutData(kGameImageName, name + ": no end mark 0xFE within the " + std::to_string(room) +
                                      " bytes the image holds for it; cut there");
}

}  // namespace

void graphicTextScreen::decode(std::span<const uint8_t> text) {
  lines.clear();
  byteReader reader(text);
  // Assumed until an end mark or the line limit shows otherwise, so running out of data at any
  // point leaves the right result.
  end = pageEnd::noEndMark;
  length = 0;
  bool anotherLine = true;
  while (anotherLine && reader.remaining() >= 2) {
    // Tested only when another line is announced and has its two leading bytes, so a page of
    // exactly 128 lines that ends with 0xFE is not cut.
    if (lines.size() == kMostLines) {
      end = pageEnd::tooManyLines;
      break;
    }
    textRecord line;
    line.top = reader.u8();
    line.column = reader.u8();
    anotherLine = false;
    while (reader.remaining() > 0) {
      const uint8_t code = reader.u8();
      if (code == kLastLine) {
        end = pageEnd::endMark;
        // The mark is already read here and counts: for the bytes 10 02 41 FE the length is 4,
        // whatever follows.
        length = text.size() - reader.remaining();
        break;
      }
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
  doubleSize();
}

void graphicTextScreen::drawLine(const textRecord& line,
                                 const std::vector<std::unique_ptr<graphicFont>>& fonts) {
  int column = line.column * kCellWidth;
  for (const char code : line.text) {
    // On the 320-pixel page, cell 39 starts at 312 and is drawn; cell 40 starts at 320 and ends
    // the line.
    if (column >= sdlSurface->w) break;  // the rest of the line is off the page
    const std::size_t glyph = static_cast<uint8_t>(code) & kGlyphMask;
    if (glyph < fonts.size())
      blit(fonts[glyph].get(), static_cast<uint16_t>(line.top), static_cast<uint16_t>(column),
           *this, kFillColour, kFillColour);
    // The column advances even when no glyph exists for the code, which leaves a blank cell and
    // keeps the later ones in place.
    column += kCellWidth;
  }
}

// index must be below the number of screens, and the offsets must ascend, or the unsigned
// difference wraps.
std::size_t textScreenRoom(std::size_t index) {
  const auto& offsets = gameImage::kTextScreens;
  const std::size_t next =
      index + 1 < std::size(offsets) ? offsets[index + 1] : gameImage::kSharedPalette;
  return next - offsets[index];
}

std::vector<std::unique_ptr<graphicTextScreen>> buildTextScreens(
    const byteReader& image, const std::vector<std::unique_ptr<graphicFont>>& fonts) {
  std::vector<std::unique_ptr<graphicTextScreen>> screens;
  for (std::size_t index = 0; index < std::size(gameImage::kTextScreens); ++index) {
    const std::size_t offset = gameImage::kTextScreens[index];
    const std::size_t room = textScreenRoom(index);
    auto screen = std::make_unique<graphicTextScreen>(image.availableAt(offset, room));
    screen->drawText(fonts);
    warnAboutCut(index, *screen, room);
    screens.push_back(std::move(screen));
  }
  return screens;
}

}  // namespace Sablewind
