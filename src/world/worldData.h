#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/byteReader.h"
#include "data/dataWarning.h"

namespace Sablewind {

// The file name under which problems found in the game image are reported.
inline constexpr const char* kGameImageName = "Game";

// The largest side of a picture built from the data, before magnification. Magnified, a row of
// 32-bit pixels must fit the 16-bit row pitch of an SDL 1.2 surface (16383 pixels at most), and
// the whole picture stays within 64 MiB; the game's own pictures are at most 320 pixels wide.
inline constexpr uint32_t kLargestPictureSide = 2048;

// A bounded reader over the game image of the data store.
byteReader worldImage();

// The 16 palette words shared by the title pictures, the item and the actors' frames (as many
// of the 32 bytes as the image holds; missing entries stay black).
std::span<const uint8_t> sharedPaletteWords();

// The image from the place an address of the game's memory map names to the image's end; empty
// when the address lies below the image or at or past its end.
std::span<const uint8_t> imageFromAddress(uint32_t address);

}  // namespace Sablewind
