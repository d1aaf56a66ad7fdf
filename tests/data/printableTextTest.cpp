/*
 * Checks byte for byte how text is made fit to show: printable ASCII and well-formed UTF-8 pass
 * unchanged, while control characters and malformed bytes become \x and two uppercase hex digits.
 */
#include <gtest/gtest.h>

#include "data/printableText.h"

namespace Sablewind {
namespace {

// Malformed sequences are escaped byte by byte: E2 82 AC stays a character, but E2 82 alone gives
// \xE2\x82.
TEST(printableText, escapesWhatWouldNotShowAsItself) {
  const struct {
    // Strings with their own length, so the seven-byte case keeps what follows its zero byte.
    std::string text, shown;
  } cases[] = {
      {"plain text ~/#", "plain text ~/#"},
      {"tab\tnewline\nbell\a", "tab\\x09newline\\x0Abell\\x07"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"del\x7F", "del\\x7F"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE", "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xAE"},
      {"lone \xC3 lead", "lone \\xC3 lead"},
      {"cut \xE2\x82", "cut \\xE2\\x82"},
      {"overlong \xC0\xAF", "overlong \\xC0\\xAF"},
      {"surrogate \xED\xA0\x80", "surrogate \\xED\\xA0\\x80"},
      {"past U+10FFFF \xF4\x90\x80\x80", "past U+10FFFF \\xF4\\x90\\x80\\x80"},
      {"stray \x80\xBF", "stray \\x80\\xBF"},
      {"\x1B[2J", "\\x1B[2J"},
      // C1 controls, as UTF-8 characters: U+0080, the 8-bit CSI U+009B, U+009F; U+00A0 shows.
      {"c1 \xC2\x80", "c1 \\xC2\\x80"},
      {"csi \xC2\x9BJ", "csi \\xC2\\x9BJ"},
      {"c1 \xC2\x9F end", "c1 \\xC2\\x9F end"},
      {"nbsp \xC2\xA0", "nbsp \xC2\xA0"},
  };
  for (const auto& c : cases) EXPECT_EQ(printableText(c.text), c.shown);
  // The quotes go around the text already escaped.
  EXPECT_EQ(quotedText("a\x01"), "'a\\x01'");
}

}  // namespace
}  // namespace Sablewind
