/*
 * Checks the text form of a game image's text pages. Glyph codes are turned into characters and
 * back, then formatTextPage's output is fed to parseTextPage, which must return the same records.
 * After that the parser gets files typed by hand: one with an editor's habits that it must accept,
 * and bad ones that must end in std::invalid_argument with the reason.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/textPageFile.h"

namespace Sablewind {
namespace {

TEST(textPageFile, aCodeShowsTheCharacterOfItsGlyphAndEachCharacterHasOneCode) {
  // Only the low six bits of a code choose the character: 0x01, 0x41, 0x81 and 0xC1 all leave 1,
  // which is 'A'.
  EXPECT_EQ(textOfCodes("\x01\x41\x81\xC1"), "AAAA");
  // The length is given because the first code is 0, which would end a plain C string.
  EXPECT_EQ(textOfCodes(std::string("\x00\x20\x3F\x5F", 4)), "@ ?_");
  for (char32_t character = 0x20; character <= 0x5F; ++character) {
    const auto code = codeOfCharacter(character);
    ASSERT_TRUE(code) << static_cast<unsigned>(character);
    EXPECT_EQ(textOfCodes(std::string(1, static_cast<char>(*code))),
              std::string(1, static_cast<char>(character)));
  }
  // 0x1F lies just below the range, and '|' must have no code because it is the bar that encloses
  // the text in a file.
  for (char32_t outside : {char32_t{0x1F}, char32_t{'a'}, char32_t{'|'}, char32_t{0xE9}})
    EXPECT_FALSE(codeOfCharacter(outside)) << static_cast<unsigned>(outside);
}

TEST(textPageFile, aPageReadsBackAsWritten) {
  const std::vector<textRecord> lines = {
      {"  HELLO, WORLD!  ", 3, 16}, {"", 0, 0}, {"@[\\]^_", 39, 255}};
  const std::string file = formatTextPage(2, lines);
  // The file puts the row before the column, while a textRecord holds the column first: {text, 3,
  // 16} becomes "16 3". The bars keep the outer spaces.
  EXPECT_NE(file.find("\n16 3 |  HELLO, WORLD!  |\n"), std::string::npos) << file;
  EXPECT_EQ(parseTextPage(file), lines);
}

// The first line says what the page may take and takes: 20, 3 and 9 bytes for these lines.
TEST(textPageFile, theFirstLineSaysHowManyBytesThePageMayTake) {
  const std::vector<textRecord> lines = {
      {"  HELLO, WORLD!  ", 3, 16}, {"", 0, 0}, {"@[\\]^_", 39, 255}};
  const auto firstLine = [](const std::string& file) { return file.substr(0, file.find('\n')); };
  EXPECT_EQ(firstLine(formatTextPage(2, lines)),
            "# text page 2 may take 32 bytes of the game image and takes 32 now; a line takes 3 "
            "bytes and 1 a character");
  const std::string unended = formatTextPage(7, lines, false);
  EXPECT_EQ(firstLine(unended),
            "# text page 7 has no end mark in the game image, so import cannot change it (its "
            "lines take 32 bytes); a line takes 3 bytes and 1 a character");
  EXPECT_EQ(parseTextPage(unended), lines);
}

TEST(textPageFile, editorsLineEndsAndByteOrderMarksAreTaken) {
  const std::vector<textRecord> expected = {{"A B", 1, 2}};
  EXPECT_EQ(parseTextPage("\xEF\xBB\xBF# note\r\n\r\n  2   1  |A B|  \r\n"), expected);
}

TEST(textPageFile, badLinesNameTheirNumberAndWhatIsWrong) {
  // The closing bar is the last one on the line, so in |A|B| the inner bar counts as text and is
  // refused as a character. Control characters are named by number, never echoed. B is spelled
  // \x42 because a plain B would be read as another digit of the hex escape before it.
  const std::pair<const char*, const char*> cases[] = {
      {"1 2 |OK|\n2 |X|\n", "line 2: the column must be a number from 0 to 255"},
      {"256 0 |X|\n", "line 1: the row must be a number from 0 to 255"},
      {"1 2 X\n", "line 1: the text must stand between two bars"},
      {"1 2 |X| Y\n", "line 1: nothing may follow the closing bar"},
      {"1 2 |A|B|\n", "line 1: '|' is not in the font's code page"},
      {"1 2 |\xC3\xA9|\n", "line 1: '\xC3\xA9' is not in the font's code page"},
      {"1 2 |\xC3|\n", "line 1: the text is not UTF-8"},
      {"1 2 |A\xC0\xA0\x42|\n", "line 1: the text is not UTF-8"},     // an overlong space, then B
      {"1 2 |\xE0\x80\xA0|\n", "line 1: the text is not UTF-8"},      // the same in 3 bytes
      {"1 2 |\xF0\x80\x80\xA0|\n", "line 1: the text is not UTF-8"},  // and in 4
      {"1 2 |\xED\xA0\x80|\n", "line 1: the text is not UTF-8"},      // a surrogate
      {"1 2 |\xF4\x90\x80\x80|\n", "line 1: the text is not UTF-8"},  // past U+10FFFF
      {"1 2 |\x1B]0;T\x07|\n", "line 1: U+001B is not in the font's code page"},
      {"1 2 |\xC2\x9B|\n", "line 1: U+009B is not in the font's code page"},
      {"\n# nothing\n", "a text page holds at least one line"},
  };
  for (const auto& [file, reason] : cases) {
    SCOPED_TRACE(file);
    try {
      parseTextPage(file);
      // Not fatal, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& error) {
      EXPECT_NE(std::string(error.what()).find(reason), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace Sablewind
