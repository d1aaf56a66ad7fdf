#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "authoring/demo/indexCanvas.h"

namespace Sablewind::demo {

// The demo's typeface: letters of 5 x 7 pixels for the character codes 0x20 to 0x5F (space,
// punctuation, digits, @, A to Z, [ \ ] ^ _). '*' is drawn as a diamond, an ornament. The
// game draws code c with glyph c & 0x3F, so this code page puts 'A' (0x41) at glyph 1 and
// '0' (0x30) at glyph 48.
constexpr int kLetterWidth = 5;
constexpr int kLetterHeight = 7;

// The 7 rows of the letter for a code, bit 4 the leftmost pixel; codes outside the page
// draw as space.
std::array<uint8_t, kLetterHeight> letterRows(char code);

// The 64 glyphs of the game image (24 bytes each, glyph order): each letter in an 8 x 8 cell
// at columns 1-5, rows 0-6, light in its top rows and gold below, with a one-pixel shadow
// down and to the right, on colour 0.
std::vector<uint8_t> writeDemoGlyphs();

// How text is drawn on a canvas. scale is 1, 2, 4 or 8: the letters are magnified by the EPX
// rule, so large text keeps smooth diagonals. fill lists colours from the top of the letters
// to their bottom (one colour: plain). advance is the distance between letters at scale 1.
struct textStyle {
  std::vector<uint8_t> fill{7};
  std::optional<uint8_t> shadow;   // drawn one scaled pixel down and to the right
  std::optional<uint8_t> outline;  // drawn around the letters (and their shadow)
  int scale = 1;
  int advance = 8;
};

int textWidth(std::string_view text, const textStyle& style);
void drawText(indexCanvas& canvas, int x, int y, std::string_view text, const textStyle& style);
// Text centred on the column centreX.
void drawCentredText(indexCanvas& canvas, int centreX, int y, std::string_view text,
                     const textStyle& style);

}  // namespace Sablewind::demo
