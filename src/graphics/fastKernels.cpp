#include "graphics/fastKernels.h"

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#define SABLEWIND_AVX2_KERNELS 1
#include <immintrin.h>
#endif

namespace Sablewind {

namespace {

kernelForm& chosenForm() {
  static kernelForm form = avx2Available() ? kernelForm::avx2 : kernelForm::portable;
  return form;
}

}  // namespace

bool avx2Available() {
#ifdef SABLEWIND_AVX2_KERNELS
  static const bool available = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return available;
#else
  return false;
#endif
}

kernelForm activeKernelForm() {
  return chosenForm();
}

kernelForm useKernelForm(kernelForm form) {
  chosenForm() = form == kernelForm::avx2 && !avx2Available() ? kernelForm::portable : form;
  return chosenForm();
}

namespace avx2 {

#ifdef SABLEWIND_AVX2_KERNELS

namespace {

#define SABLEWIND_AVX2 __attribute__((target("avx2")))

constexpr std::size_t kLanes = 8;

SABLEWIND_AVX2 inline __m256i load(const uint32_t* from) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
}

SABLEWIND_AVX2 inline void store(uint32_t* to, __m256i value) {
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), value);
}

// The pixels that are one of two keys, as all ones in their lanes.
struct keyTest {
  __m256i first;
  __m256i second;
  SABLEWIND_AVX2 __m256i keyed(__m256i pixels) const {
    return _mm256_or_si256(_mm256_cmpeq_epi32(pixels, first), _mm256_cmpeq_epi32(pixels, second));
  }
};

SABLEWIND_AVX2 inline keyTest makeKeyTest(uint32_t firstKey, uint32_t secondKey) {
  return {_mm256_set1_epi32(static_cast<int>(firstKey)),
          _mm256_set1_epi32(static_cast<int>(secondKey))};
}

// The source pixels where they are no key, the destination pixels elsewhere.
SABLEWIND_AVX2 inline __m256i keyedCopy(__m256i source, __m256i destination, const keyTest& keys) {
  const __m256i keyed = keys.keyed(source);
  return _mm256_or_si256(_mm256_andnot_si256(keyed, source), _mm256_and_si256(keyed, destination));
}

// The fade of eight pixels at a channelwise level. With B', G' and R' the bytes of the
// halved pixel, the packed palette word is bits 5-15 of 2 B' + 32 G' + 512 R' (its 3-bit
// channels at bits 5-7, 9-11 and 13-15); two multiply-adds form that sum with every carry
// between the channels. Each channel is then brought to the top three bits of its own byte
// (blue, green, red), with only lower bits below it, where lowering it by its step x 32 and
// holding it at 0 is a saturating byte subtraction; the lower bits are cleared last.
struct fadeConstants {
  __m256i byteWeights;   // per pixel: B' x 2 + G' x 32 and R' x 2 + top byte x 0
  __m256i pairWeights;   // those two sums x 1 and x 256
  __m256i channelBytes;  // the sum's low byte, its second byte twice, zero
  __m256i greenByte;
  __m256i steps;
  __m256i channelBits;
  __m256i offGrid;
};

SABLEWIND_AVX2 inline fadeConstants makeFadeConstants(uint16_t level) {
  auto step = [level](unsigned shift) {
    const unsigned lowered = ((level >> shift) & 0xFu) * 32u;
    return static_cast<char>(lowered > 255 ? 255 : lowered);
  };
  const char blue = step(0), green = step(4), red = step(8);
  fadeConstants constants;
  constants.byteWeights = _mm256_set1_epi32(0x00022002);
  constants.pairWeights = _mm256_set1_epi32(0x01000001);
  constants.channelBytes = _mm256_setr_epi8(0, 1, 1, -1, 4, 5, 5, -1, 8, 9, 9, -1, 12, 13, 13, -1,
                                            0, 1, 1, -1, 4, 5, 5, -1, 8, 9, 9, -1, 12, 13, 13, -1);
  constants.greenByte = _mm256_set1_epi32(0x0000FF00);
  constants.steps = _mm256_setr_epi8(blue, green, red, 0, blue, green, red, 0, blue, green, red, 0,
                                     blue, green, red, 0, blue, green, red, 0, blue, green, red, 0,
                                     blue, green, red, 0, blue, green, red, 0);
  constants.channelBits = _mm256_set1_epi32(0x00E0E0E0);
  constants.offGrid = _mm256_set1_epi32(static_cast<int>(~0x00E0E0E0u));
  return constants;
}

SABLEWIND_AVX2 inline __m256i fadeEight(__m256i pixels, const fadeConstants& constants) {
  // A pixel on the palette grid (each channel a 3-bit value x 32, no other bit set) is its own
  // channel bytes: the pixels the fades leave and those of ordinary palettes.
  if (_mm256_testz_si256(pixels, constants.offGrid))
    return _mm256_subs_epu8(pixels, constants.steps);
  const __m256i halved = _mm256_srli_epi32(pixels, 1);
  const __m256i sums = _mm256_maddubs_epi16(halved, constants.byteWeights);
  const __m256i word = _mm256_madd_epi16(sums, constants.pairWeights);
  // Blue is in place in byte 0, red in byte 2; green comes from four bits further down.
  const __m256i bytes = _mm256_shuffle_epi8(word, constants.channelBytes);
  const __m256i channels =
      _mm256_blendv_epi8(bytes, _mm256_slli_epi32(bytes, 4), constants.greenByte);
  return _mm256_and_si256(_mm256_subs_epu8(channels, constants.steps), constants.channelBits);
}

}  // namespace

// Four stores a step: the fill of a whole back buffer is bound by the stores alone.
SABLEWIND_AVX2 std::size_t fillRun(uint32_t* pixels, std::size_t count, uint32_t value) {
  const __m256i filled = _mm256_set1_epi32(static_cast<int>(value));
  std::size_t i = 0;
  for (; i + 4 * kLanes <= count; i += 4 * kLanes) {
    store(pixels + i, filled);
    store(pixels + i + kLanes, filled);
    store(pixels + i + 2 * kLanes, filled);
    store(pixels + i + 3 * kLanes, filled);
  }
  for (; i + kLanes <= count; i += kLanes) store(pixels + i, filled);
  return i;
}

SABLEWIND_AVX2 std::size_t blitRow(uint32_t* destination, const uint32_t* source, std::size_t count,
                                   uint32_t firstKey, uint32_t secondKey) {
  const keyTest keys = makeKeyTest(firstKey, secondKey);
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes)
    store(destination + i, keyedCopy(load(source + i), load(destination + i), keys));
  return i;
}

SABLEWIND_AVX2 std::size_t fadeRun(uint32_t* pixels, std::size_t count, uint16_t channelwiseLevel) {
  const fadeConstants constants = makeFadeConstants(channelwiseLevel);
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes)
    store(pixels + i, fadeEight(load(pixels + i), constants));
  return i;
}

SABLEWIND_AVX2 std::size_t blitAndFadeRow(uint32_t* destination, const uint32_t* source,
                                          std::size_t count, uint32_t firstKey, uint32_t secondKey,
                                          uint16_t channelwiseLevel) {
  const keyTest keys = makeKeyTest(firstKey, secondKey);
  const fadeConstants constants = makeFadeConstants(channelwiseLevel);
  std::size_t i = 0;
  for (; i + 2 * kLanes <= count; i += 2 * kLanes) {
    const __m256i drawn = keyedCopy(load(source + i), load(destination + i), keys);
    const __m256i drawn2 =
        keyedCopy(load(source + i + kLanes), load(destination + i + kLanes), keys);
    store(destination + i, fadeEight(drawn, constants));
    store(destination + i + kLanes, fadeEight(drawn2, constants));
  }
  for (; i + kLanes <= count; i += kLanes) {
    const __m256i drawn = keyedCopy(load(source + i), load(destination + i), keys);
    store(destination + i, fadeEight(drawn, constants));
  }
  return i;
}

// Eight indices widened to lanes pick from entries 0-7 and from entries 8-15 by their low
// three bits; bit 3, shifted to the sign, chooses between the two.
SABLEWIND_AVX2 std::size_t mapIndices(uint32_t* destination, const uint8_t* indices,
                                      std::size_t count, const uint32_t* colours) {
  const __m256i low = load(colours);
  const __m256i high = load(colours + kLanes);
  std::size_t i = 0;
  for (; i + kLanes <= count; i += kLanes) {
    const __m256i lanes =
        _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(indices + i)));
    const __m256 fromLow = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(low, lanes));
    const __m256 fromHigh = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(high, lanes));
    const __m256 upperHalf = _mm256_castsi256_ps(_mm256_slli_epi32(lanes, 28));
    store(destination + i, _mm256_castps_si256(_mm256_blendv_ps(fromLow, fromHigh, upperHalf)));
  }
  return i;
}

// Where the vertical or the horizontal neighbours are equal, no edges meet; elsewhere an
// output pixel takes the vertical neighbour on its side where its horizontal neighbour on
// its side equals it.
SABLEWIND_AVX2 inline void scaleEight(uint32_t* out, __m256i left, __m256i middle, __m256i right,
                                      __m256i nearRow, __m256i noEdges) {
  const __m256i takeLeft = _mm256_andnot_si256(noEdges, _mm256_cmpeq_epi32(left, nearRow));
  const __m256i takeRight = _mm256_andnot_si256(noEdges, _mm256_cmpeq_epi32(right, nearRow));
  const __m256i even = _mm256_blendv_epi8(middle, nearRow, takeLeft);
  const __m256i odd = _mm256_blendv_epi8(middle, nearRow, takeRight);
  // Interleaved within each 128-bit half, then the halves put in order.
  const __m256i low = _mm256_unpacklo_epi32(even, odd);
  const __m256i high = _mm256_unpackhi_epi32(even, odd);
  store(out, _mm256_permute2x128_si256(low, high, 0x20));
  store(out + kLanes, _mm256_permute2x128_si256(low, high, 0x31));
}

SABLEWIND_AVX2 inline void scaleGroup(uint32_t* upperOut, uint32_t* lowerOut, const uint32_t* above,
                                      const uint32_t* centre, const uint32_t* below,
                                      std::size_t x) {
  const __m256i left = load(centre + x - 1);
  const __m256i middle = load(centre + x);
  const __m256i right = load(centre + x + 1);
  const __m256i up = load(above + x);
  const __m256i down = load(below + x);
  const __m256i noEdges =
      _mm256_or_si256(_mm256_cmpeq_epi32(up, down), _mm256_cmpeq_epi32(left, right));
  scaleEight(upperOut + 2 * x, left, middle, right, up, noEdges);
  scaleEight(lowerOut + 2 * x, left, middle, right, down, noEdges);
}

// Groups of eight columns may overlap, since a group writes the same pixels each time: after
// the first group the rest start where the output lies on a 32-byte boundary, and the last
// group ends at the last column.
SABLEWIND_AVX2 std::size_t scale2xRowPair32Inner(uint32_t* upperOut, uint32_t* lowerOut,
                                                 const uint32_t* above, const uint32_t* centre,
                                                 const uint32_t* below, std::size_t first,
                                                 std::size_t count) {
  if (count < kLanes) return 0;
  constexpr std::size_t kColumnBytes = 2 * sizeof(uint32_t);
  const std::size_t lastGroup = first + count - kLanes;
  scaleGroup(upperOut, lowerOut, above, centre, below, first);
  std::size_t x = first + kLanes;
  x -= reinterpret_cast<std::uintptr_t>(upperOut + 2 * x) % 32 / kColumnBytes;
  for (; x < lastGroup; x += kLanes) scaleGroup(upperOut, lowerOut, above, centre, below, x);
  scaleGroup(upperOut, lowerOut, above, centre, below, lastGroup);
  return count;
}

#else

std::size_t fillRun(uint32_t*, std::size_t, uint32_t) {
  return 0;
}
std::size_t blitRow(uint32_t*, const uint32_t*, std::size_t, uint32_t, uint32_t) {
  return 0;
}
std::size_t fadeRun(uint32_t*, std::size_t, uint16_t) {
  return 0;
}
std::size_t blitAndFadeRow(uint32_t*, const uint32_t*, std::size_t, uint32_t, uint32_t, uint16_t) {
  return 0;
}
std::size_t mapIndices(uint32_t*, const uint8_t*, std::size_t, const uint32_t*) {
  return 0;
}
std::size_t scale2xRowPair32Inner(uint32_t*, uint32_t*, const uint32_t*, const uint32_t*,
                                  const uint32_t*, std::size_t, std::size_t) {
  return 0;
}

#endif

}  // namespace avx2

}  // namespace Sablewind
