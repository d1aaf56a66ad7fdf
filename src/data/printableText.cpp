#include "data/printableText.h"

#include <algorithm>
#include <cstdio>

namespace Sablewind {

namespace {

// The length of the well-formed UTF-8 character of two or more bytes at text[at], or 0; 0 too
// for the C1 controls U+0080..U+009F (C2 80..C2 9F), which a terminal may act on as it does on
// ESC (U+009B starts a control sequence).
std::size_t multiByteLength(const std::string& text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // C1 controls, overlong forms, UTF-16 surrogates and code points past U+10FFFF.
  const unsigned char second = byte(at + 1);
  if ((lead == 0xC2 && second < 0xA0) || (lead == 0xE0 && second < 0xA0) ||
      (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

}  // namespace

std::string printableText(const std::string& text) {
  std::string shown;
  for (std::size_t at = 0; at < text.size();) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += text[at++];
    } else if (std::size_t length = byte >= 0x80 ? multiByteLength(text, at) : 0; length > 0) {
      shown += text.substr(at, length);
      at += length;
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
      ++at;
    }
  }
  return shown;
}

std::string quotedText(const std::string& text) {
  // Cut before a whole character, never inside one.
  std::size_t cut = std::min(text.size(), kLongestQuoted);
  while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  std::string quoted(1, '\'');
  quoted += printableText(text.substr(0, cut));
  if (cut < text.size()) quoted += "...";
  quoted += '\'';
  if (cut < text.size()) quoted += " (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

}  // namespace Sablewind
