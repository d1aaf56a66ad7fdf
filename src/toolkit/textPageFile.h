#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/graphicTextScreen.h"

namespace Sablewind {

// Character codes as the text they show. A code draws the glyph of its low six bits, and the
// glyphs follow an ASCII-like code page: glyph g is the character 0x40 + g for g below 32 and
// the character g from 32 on, so every code shows as one of the printable characters 0x20 to
// 0x5F ("A" for 0x41, 0x01, 0x81 and 0xC1 alike).
std::string textOfCodes(std::string_view codes);
// The code that shows a character: the character itself for 0x20 to 0x5F (space, digits,
// signs and capitals), none for any other.
std::optional<uint8_t> codeOfCharacter(char32_t character);

// A text page as a UTF-8 text file: a few comment lines (starting with "#"; the first says how
// many bytes the page may take in the game image and how many it takes now, or, for a page
// that did not end with its end mark, that it cannot be changed), then one line of the page a
// line, "ROW COLUMN |TEXT|": the line's top edge in pixels, its start in cells of 8 pixels, and
// its characters between two bars (the bar is not in the code page, so the text ends at the
// last one and spaces at either end stay visible).
std::string formatTextPage(std::size_t index, std::span<const textRecord> lines, bool ended = true);

// A text page file read back: its lines with the codes that show their characters. Blank lines
// and comment lines are skipped; a byte order mark and carriage returns are allowed. Throws
// std::invalid_argument with "line N: what is wrong" for a line that is not ROW COLUMN |TEXT|
// (numbers 0 to 255), text that is not UTF-8 (in its shortest form) or holds a character
// outside the code page (a control character named by its code point, "U+001B"), and
// for a file without lines (a page holds at least one).
std::vector<textRecord> parseTextPage(std::string_view file);

}  // namespace Sablewind
