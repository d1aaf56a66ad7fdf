#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "graphics/graphicTextScreen.h"

namespace Sablewind {

// Text lines to the bytes of a text screen: per line its top, its column and its codes, then
// 0xFF before another line or 0xFE after the last. Throws std::invalid_argument for no lines,
// a top or column outside 0 to 255, or a code that is an end mark.
std::vector<uint8_t> writeTextScreen(std::span<const textRecord> lines);

}  // namespace Sablewind
