#pragma once

#include <cstddef>
#include <string>

namespace Sablewind {

// The text with every byte that would not show as itself escaped as \xNN: control bytes, DEL,
// the C1 control characters (U+0080..U+009F) and bytes that are not part of a well-formed UTF-8
// character. A backslash stays as it is. For quoting what a user wrote in a one-line message.
std::string printableText(const std::string& text);

// The printable text in single quotes: 'name'. A text longer than kLongestQuoted bytes (a value
// pasted by mistake, a file's whole content) is cut there: 'first bytes...' (N bytes).
inline constexpr std::size_t kLongestQuoted = 200;
std::string quotedText(const std::string& text);

}  // namespace Sablewind
