#pragma once

#include <cstdint>
#include <span>

namespace Sablewind {

// The per-pixel kernels of decoding and drawing, each over plain spans, so that faster exact
// forms can sit beside the plain ones without touching their callers.

// One group of planeCount big-endian plane words (2 x planeCount bytes) to 16 colour indices.
void decodeGroup(std::span<const uint8_t> group, unsigned planeCount, uint8_t zeroColour,
                 std::span<uint8_t, 16> out);
// Copies the source pixels that differ from both keys.
void blitRow(std::span<uint32_t> destination, std::span<const uint32_t> source, uint32_t firstKey,
             uint32_t secondKey);
// Sets to 0 the destination pixels equal to their source pixel, where that is not 255.
void eraseRow(std::span<uint32_t> destination, std::span<const uint32_t> source);
// The palette fade of one pixel and of a run of pixels.
uint32_t fadePixel(uint32_t pixel, uint16_t fadeLevel);
void fadeRun(std::span<uint32_t> pixels, uint16_t fadeLevel);

}  // namespace Sablewind
