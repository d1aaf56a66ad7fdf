#include "toolkit/textPageFile.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

namespace Sablewind {

namespace {

// The code page of the glyphs: glyphs 0 to 31 are the characters 0x40 to 0x5F ("@", "A" to
// "Z", "[", "\\", "]", "^", "_"), glyphs 32 to 63 the characters 0x20 to 0x3F (space, digits and
// punctuation).
constexpr char kGlyphMask = 0x3F;
constexpr char kLettersFirstGlyph = 0x20;
constexpr char kLettersBase = 0x40;
constexpr char32_t kFirstCharacter = 0x20;
constexpr char32_t kLastCharacter = 0x5F;
// The bar is 0x7C, above kLastCharacter, so one inside the text is refused by codesOfText rather
// than taken as an end: in |A|B| the last bar closes the text and the middle one is the error.
constexpr char kBar = '|';
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string lineError(std::size_t number, const std::string& what) {
  return "line " + std::to_string(number) + ": " + what;
}

// The next UTF-8 character of text from position at (advanced past it), or none for bytes
// that are not UTF-8.
std::optional<char32_t> nextCharacter(std::string_view text, std::size_t& at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const std::size_t length = lead < 0x80       ? 1
                             : lead >> 5 == 6  ? 2
                             : lead >> 4 == 14 ? 3
                             : lead >> 3 == 30 ? 4
                                               : 0;
  if (length == 0 || at + length > text.size()) return std::nullopt;
  char32_t character = length == 1 ? lead : lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if (next >> 6 != 2) return std::nullopt;
    character = character << 6 | (next & 0x3F);
  }
  // The shortest form only: an overlong form (C0 A0 for a space) is another spelling that a
  // check of the bytes would not see; surrogates and code points past U+10FFFF are no
  // characters.
  constexpr char32_t kSmallestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
  if (character < kSmallestOfLength[length] || character > 0x10FFFF ||
      (character >= 0xD800 && character <= 0xDFFF))
    return std::nullopt;
  at += length;
  return character;
}

// A character in a message: itself in quotes, or its code point for a control character
// (ESC, or U+009B, which a terminal takes as the start of a command).
std::string shownCharacter(std::string_view text, std::size_t from, std::size_t to,
                           char32_t character) {
  if (character < 0x20 || (character >= 0x7F && character < 0xA0)) {
    char code[8];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(character));
    return code;
  }
  return "'" + std::string(text.substr(from, to - from)) + "'";
}

std::string codesOfText(std::string_view text, std::size_t lineNumber) {
  std::string codes;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const auto character = nextCharacter(text, at);
    if (!character) throw std::invalid_argument(lineError(lineNumber, "the text is not UTF-8"));
    const auto code = codeOfCharacter(*character);
    if (!code)
      throw std::invalid_argument(lineError(
          lineNumber, shownCharacter(text, start, at, *character) +
                          " is not in the font's code page (space, digits, signs and capitals)"));
    codes.push_back(static_cast<char>(*code));
  }
  return codes;
}

// A number 0 to 255 at the start of rest, which then starts after it and its spaces.
int32_t takeNumber(std::string_view& rest, const char* what, std::size_t lineNumber) {
  int32_t value = -1;
  // from_chars takes no leading spaces or plus sign and reports a number too large for int32_t as
  // a problem. Only spaces are skipped afterwards, so a tab after the row makes the column fail.
  const auto [end, problem] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
  if (problem != std::errc() || value < 0 || value > 255)
    throw std::invalid_argument(lineError(
        lineNumber,
        std::string("the ") + what + " must be a number from 0 to 255 (ROW COLUMN |TEXT|)"));
  rest.remove_prefix(static_cast<std::size_t>(end - rest.data()));
  const std::size_t text = rest.find_first_not_of(' ');
  rest.remove_prefix(text == std::string_view::npos ? rest.size() : text);
  return value;
}

textRecord parseLine(std::string_view line, std::size_t lineNumber) {
  std::string_view rest = line;
  textRecord record;
  record.top = takeNumber(rest, "row", lineNumber);
  record.column = takeNumber(rest, "column", lineNumber);
  const std::size_t close = rest.rfind(kBar);
  // The empty test must come before front(). close is 0 when the opening bar is the only one; ||
  // gives 1 and is accepted as an empty text.
  if (rest.empty() || rest.front() != kBar || close == 0)
    throw std::invalid_argument(
        lineError(lineNumber, "the text must stand between two bars (ROW COLUMN |TEXT|)"));
  if (rest.find_first_not_of(" \t", close + 1) != std::string_view::npos)
    throw std::invalid_argument(lineError(lineNumber, "nothing may follow the closing bar"));
  record.text = codesOfText(rest.substr(1, close - 1), lineNumber);
  return record;
}

}  // namespace

std::string textOfCodes(std::string_view codes) {
  std::string text;
  for (const char code : codes) {
    // Masking gives 0 to 63 whether char is signed or not: 0xF1 becomes 0x31 and shows as the
    // digit 1.
    const auto glyph = static_cast<char>(code & kGlyphMask);
    text += glyph < kLettersFirstGlyph ? static_cast<char>(glyph + kLettersBase) : glyph;
  }
  return text;
}

std::optional<uint8_t> codeOfCharacter(char32_t character) {
  if (character < kFirstCharacter || character > kLastCharacter) return std::nullopt;
  return static_cast<uint8_t>(character);
}

std::string formatTextPage(std::size_t index, std::span<const textRecord> lines, bool ended) {
  std::size_t bytes = 0;
  for (const textRecord& line : lines) bytes += 3 + line.text.size();
  const std::string taken = std::to_string(bytes);
  std::string file =
      "# text page " + std::to_string(index) +
      (ended ? " may take " + taken + " bytes of the game image and takes " + taken + " now"
             : " has no end mark in the game image, so import cannot change it (its lines "
               "take " +
                   taken + " bytes)") +
      "; a line takes 3 bytes and 1 a character\n"
      "# one line of the page a line, ROW COLUMN |TEXT|\n"
      "# ROW: the top edge in pixels (0 to 255, the page is 280 high); COLUMN: the\n"
      "# start in cells of 8 pixels (0 to 255, the page is 40 wide); TEXT: space,\n"
      "# digits, capitals and !\"#$%&'()*+,-./:;<=>?@[\\]^_ only\n";
  for (const textRecord& line : lines)
    file += std::to_string(line.top) + " " + std::to_string(line.column) + " |" +
            textOfCodes(line.text) + "|\n";
  return file;
}

std::vector<textRecord> parseTextPage(std::string_view file) {
  // Left in place, the mark would stand before the first # or row number and make that line fail.
  if (file.starts_with(kByteOrderMark)) file.remove_prefix(kByteOrderMark.size());
  std::vector<textRecord> lines;
  std::size_t lineNumber = 0;
  while (!file.empty()) {
    // Skipped lines count too, so the number in an error matches the line in an editor.
    ++lineNumber;
    const std::size_t end = file.find('\n');
    std::string_view line = file.substr(0, end);
    file.remove_prefix(end == std::string_view::npos ? file.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') continue;
    lines.push_back(parseLine(line.substr(first), lineNumber));
  }
  if (lines.empty()) throw std::invalid_argument("a text page holds at least one line");
  return lines;
}

}  // namespace Sablewind
