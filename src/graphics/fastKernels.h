#pragma once

#include <cstddef>
#include <cstdint>

namespace Sablewind {

// The pixel kernels come in two forms that give the same pixels: a portable one, written so
// that the compiler vectorises it for the baseline instruction set, and one for processors
// with AVX2, chosen once at run time.
enum class kernelForm { portable, avx2 };

// Whether this build has the AVX2 form and the processor runs it.
bool avx2Available();
// The form the kernels use; AVX2 where it is available.
kernelForm activeKernelForm();
// Makes the kernels use form, so that the two can be compared; a form that is not available
// leaves the portable one in use. Returns the form now in use.
kernelForm useKernelForm(kernelForm form);

// The fade lowers the pixel's packed palette word by the level and returns every borrow.
// When each of the level's three steps is at most 8, that comes to lowering each 3-bit
// channel by its own step and holding it at 0; the AVX2 fade computes only such levels (all
// the levels the intros use). Larger steps make a channel borrow from the next without
// showing it, and those levels keep the portable form.
constexpr bool isChannelwiseFadeLevel(uint16_t level) {
  return (level & 0xF) <= 8 && ((level >> 4) & 0xF) <= 8 && ((level >> 8) & 0xF) <= 8;
}

// The AVX2 forms of the kernels in pixelKernels.h and scale2x.h, called only while the AVX2
// form is in use. Each does the leading pixels in whole groups of eight and returns how many
// it did; the portable form does the rest. Where this build has no AVX2 form they do nothing.
namespace avx2 {
std::size_t fillRun(uint32_t* pixels, std::size_t count, uint32_t value);
std::size_t blitRow(uint32_t* destination, const uint32_t* source, std::size_t count,
                    uint32_t firstKey, uint32_t secondKey);
std::size_t fadeRun(uint32_t* pixels, std::size_t count, uint16_t channelwiseLevel);
std::size_t blitAndFadeRow(uint32_t* destination, const uint32_t* source, std::size_t count,
                           uint32_t firstKey, uint32_t secondKey, uint16_t channelwiseLevel);
std::size_t mapIndices(uint32_t* destination, const uint8_t* indices, std::size_t count,
                       const uint32_t* colours);
// The Scale2x columns from first on, with first >= 1 and first + count <= width - 1 (the
// columns with both side neighbours), of the two output rows of one source row as
// scale2xRowPair writes them.
std::size_t scale2xRowPair32Inner(uint32_t* upperOut, uint32_t* lowerOut, const uint32_t* above,
                                  const uint32_t* centre, const uint32_t* below, std::size_t first,
                                  std::size_t count);
}  // namespace avx2

}  // namespace Sablewind
