/*
 * Serialises text lines into one byte stream, writing separators ahead of later lines so that the
 * last can close with its own mark.
 */
#include "authoring/textScreenWriter.h"

#include <stdexcept>
#include <string>

namespace Sablewind {

namespace {

uint8_t byteField(int32_t value, const char* name) {
  if (value < 0 || value > 255)
    throw std::invalid_argument(std::string("text screen: ") + name + " outside 0 to 255");
  return static_cast<uint8_t>(value);
}

}  // namespace

std::vector<uint8_t> writeTextScreen(std::span<const textRecord> lines) {
  if (lines.empty()) throw std::invalid_argument("text screen: no lines");
  std::vector<uint8_t> out;
  for (const textRecord& line : lines) {
    // Even a line without text writes its top and column, so out is empty only before the first
    // line.
    if (!out.empty()) out.push_back(graphicTextScreen::kNextLine);
    out.push_back(byteField(line.top, "top"));
    out.push_back(byteField(line.column, "column"));
    for (const char code : line.text) {
      // Where char is signed, a code above 127 would be negative and never equal a mark.
      const auto value = static_cast<uint8_t>(code);
      if (value == graphicTextScreen::kNextLine || value == graphicTextScreen::kLastLine)
        throw std::invalid_argument("text screen: a code is an end mark");
      out.push_back(value);
    }
  }
  out.push_back(graphicTextScreen::kLastLine);
  return out;
}

}  // namespace Sablewind
