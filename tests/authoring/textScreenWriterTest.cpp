/*
 * Checks the text screen writer against exact bytes, then by parsing its output back into the same
 * lines, then with lines it must refuse. Each line becomes two position bytes, its characters and
 * a mark, 0xFF when another line follows and 0xFE after the last.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "authoring/textScreenWriter.h"

namespace Sablewind {
namespace {

TEST(writeTextScreen, WritesLinesWithTheirEndMarks) {
  // A record holds the column before the top, but the top is written first: column 2 and top 16
  // become 0x10, 0x02.
  struct {
    std::vector<textRecord> lines;
    std::vector<uint8_t> expected;
  } cases[] = {
      {{{"\x41\x42", 2, 16}}, {0x10, 0x02, 0x41, 0x42, 0xFE}},
      {{{"", 0, 0}, {"\x43", 0, 8}}, {0x00, 0x00, 0xFF, 0x08, 0x00, 0x43, 0xFE}},
  };
  for (const auto& c : cases) EXPECT_EQ(writeTextScreen(c.lines), c.expected);
}

TEST(writeTextScreen, RoundTripsThroughTheLineParser) {
  // The explicit length keeps the final zero byte, which a bare literal would lose. 0xFD is the
  // highest character below the two marks.
  const std::vector<textRecord> lines = {{std::string("\x01\x80\xFD\x00", 4), 255, 0},
                                         {"", 3, 200},
                                         {std::string(60, '\x3F'), 0, 120}};
  const auto bytes = writeTextScreen(lines);
  graphicTextScreen screen(bytes);
  screen.decode(bytes);
  EXPECT_EQ(screen.lines, lines);
}

TEST(writeTextScreen, RejectsWhatTheFormatCannotHold) {
  const std::vector<textRecord> none;
  EXPECT_THROW(writeTextScreen(none), std::invalid_argument);
  const std::vector<textRecord> endMark = {{"\x41\xFE", 0, 0}};
  EXPECT_THROW(writeTextScreen(endMark), std::invalid_argument);
  const std::vector<textRecord> nextMark = {{"\xFF", 0, 0}};
  EXPECT_THROW(writeTextScreen(nextMark), std::invalid_argument);
  const std::vector<textRecord> wideColumn = {{"", 256, 0}};
  EXPECT_THROW(writeTextScreen(wideColumn), std::invalid_argument);
  const std::vector<textRecord> negativeTop = {{"", 0, -1}};
  EXPECT_THROW(writeTextScreen(negativeTop), std::invalid_argument);
}

}  // namespace
}  // namespace Sablewind
