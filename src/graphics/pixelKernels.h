#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace Sablewind {

// The per-pixel kernels of decoding, drawing and writing PNG rows, each over plain spans. Those
// of drawing and the split of PNG rows are vector code, compiled for every instruction set of the
// processor family and run in the best one the processor has; every form gives exactly the same
// pixels and bytes.

// Groups of planeCount (1 to 4) big-endian plane words to 16 colour indices each, as many
// whole groups as both spans hold; an index whose plane bits are all zero is zeroColour.
// Any other plane count decodes nothing.
void decodeGroups(std::span<const uint8_t> planes, unsigned planeCount, uint8_t zeroColour,
                  std::span<uint8_t> out);
// Sets every pixel to value.
void fillRun(std::span<uint32_t> pixels, uint32_t value);
// Colour indices through a table of 16 mapped colours (an index uses its low four bits).
void mapIndices(std::span<uint32_t> destination, std::span<const uint8_t> indices,
                const std::array<uint32_t, 16>& colours);
// The palette fade of a run of raw 0x00RRGGBB pixels: each pixel halved and packed back into a
// palette word (exact for palette colours), lowered by the level 0x0RGB, each channel that went
// below zero held at 0, and mapped back to 3-bit channels x 32.
void fadeRun(std::span<uint32_t> pixels, uint16_t fadeLevel);

// A rectangle in a buffer of rows: rows x columns pixels from first on, the start of each row
// stride pixels after the start of the one before (stride >= columns).
template <typename pixel>
struct pixelBlock {
  pixel* first = nullptr;
  std::size_t stride = 0;
  std::size_t rows = 0;
  std::size_t columns = 0;
};

// The kernels over two blocks work on the rows and columns both have, the source's row y onto
// the destination's row y.
// Copies the source pixels that differ from both keys.
void blitBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
               uint32_t firstKey, uint32_t secondKey);
// Sets to 0 the destination pixels equal to their source pixel, where that is not 255.
void eraseBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source);
// The fill of the whole destination with fillValue followed by the blit of the source onto its
// top-left corner, in one pass that never reads the destination.
void fillAndBlitBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
                      uint32_t fillValue, uint32_t firstKey, uint32_t secondKey);
// The blit of the source onto the destination's top-left corner followed by the fade of the
// whole destination, in one pass.
void blitAndFadeBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
                      uint32_t firstKey, uint32_t secondKey, uint16_t fadeLevel);

// The runs of a picture's rows that a blit with a pair of keys copies (see keyedRuns): row y's
// runs are rows[y].count entries of runs from runs[rows[y].first] on, left to right, each count
// pixels from column first on. A mixed row (count kMixedRow) lists none; its pixels are
// compared one by one.
struct pixelRun {
  uint32_t first = 0;
  uint32_t count = 0;
};
struct rowRuns {
  uint32_t first = 0;
  uint32_t count = 0;
};
constexpr uint32_t kMixedRow = 0xFFFFFFFF;
struct runTable {
  std::span<const rowRuns> rows;
  std::span<const pixelRun> runs;
};

// blitBlock of a source block that starts at row top and column left of a picture whose runs
// for the two keys are runs: the runs are copied whole, and only mixed rows are compared.
void blitRunsBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
                   runTable runs, std::size_t top, std::size_t left, uint32_t firstKey,
                   uint32_t secondKey);
// blitAndFadeBlock of a source whose runs for the two keys are runs: the runs are faded from
// the source, everything between them faded in place.
void blitAndFadeRunsBlock(pixelBlock<uint32_t> destination, pixelBlock<const uint32_t> source,
                          runTable runs, uint32_t firstKey, uint32_t secondKey, uint16_t fadeLevel);

// The byte layouts of a PNG file's rows. Each pixel's three colour bytes (red first) into rgb,
// and where the pixel is one of the keys, 0 into alpha (left as it is elsewhere); as many pixels
// as pixels, rgb (three bytes a pixel) and, when there are keys, alpha hold. True when any pixel
// was a key.
bool splitColours(std::span<const uint32_t> pixels, std::span<const uint32_t> keys,
                  std::span<uint8_t> rgb, std::span<uint8_t> alpha);
// Three colour bytes and an alpha byte a pixel as four bytes a pixel, as many as all three hold.
void joinColours(std::span<const uint8_t> rgb, std::span<const uint8_t> alpha,
                 std::span<uint8_t> rgba);

// The instruction set the kernels run in, as Highway's bit for it (HWY_AVX2, HWY_NEON, ...).
int64_t kernelTargetInUse();

}  // namespace Sablewind
