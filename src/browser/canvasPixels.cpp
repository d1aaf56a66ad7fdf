// One kernel over Highway's vectors, compiled for the one instruction set of its build: in the
// page that is WebAssembly's SIMD128, four pixels a vector.
#include "browser/canvasPixels.h"

#include <hwy/highway.h>

#include <algorithm>

// The target's attributes for every function below: without them GCC will not inline Highway's
// operations where the target adds to the build's base instruction set (NEON's, on 64-bit ARM).
HWY_BEFORE_NAMESPACE();
namespace Sablewind::browser {

namespace {

namespace hn = hwy::HWY_NAMESPACE;

constexpr uint32_t kColourKey = 0xFFFFFF;

// Red and blue change places (one byte shuffle), green stays, and the alpha byte becomes opaque.
template <class D, class V>
V canvasPixels(D d, V frame) {
  const hn::Repartition<uint8_t, D> bytes;
  alignas(16) static constexpr uint8_t kOrder[16] = {2,  1, 0, 3,  6,  5,  4,  7,
                                                     10, 9, 8, 11, 14, 13, 12, 15};
  const auto order = hn::LoadDup128(bytes, kOrder);
  const auto swapped = hn::BitCast(d, hn::TableLookupBytes(hn::BitCast(bytes, frame), order));
  return hn::Or(swapped, hn::Set(d, 0xFF000000u));
}

// The bits of canvas that converting the lanes of d at frame would change.
template <class D>
hn::Vec<D> changingLanes(D d, const uint32_t* frame, const uint32_t* canvas) {
  const auto source = hn::LoadU(d, frame);
  const auto changes = hn::Xor(canvasPixels(d, source), hn::LoadU(d, canvas));
  return hn::IfThenZeroElse(hn::Eq(source, hn::Set(d, kColourKey)), changes);
}

// Converts the lanes of d at frame into canvas; returns the bits that changed.
template <class D>
hn::Vec<D> convertLanes(D d, const uint32_t* frame, uint32_t* canvas) {
  const auto changes = changingLanes(d, frame, canvas);
  hn::StoreU(hn::Xor(hn::LoadU(d, canvas), changes), d, canvas);
  return changes;
}

// Most frames change nothing the canvas shows, so the pixels are first only compared, a block
// of vectors at a time with no exit inside it: the start of the first block that would change
// a pixel, or of the pixels after the last whole block.
template <class D>
std::size_t firstChangingBlock(D d, const uint32_t* frame, const uint32_t* canvas,
                               std::size_t count) {
  const std::size_t block = 16 * hn::Lanes(d);
  std::size_t start = 0;
  for (; start + block <= count; start += block) {
    auto changes = hn::Zero(d);
    for (std::size_t i = start; i < start + block; i += hn::Lanes(d))
      changes = hn::Or(changes, changingLanes(d, frame + i, canvas + i));
    if (!hn::AllTrue(d, hn::Eq(changes, hn::Zero(d)))) break;
  }
  return start;
}

}  // namespace

bool convertToCanvas(std::span<const uint32_t> frame, std::span<uint32_t> canvas) {
  const hn::ScalableTag<uint32_t> d;
  const hn::CappedTag<uint32_t, 1> one;
  const std::size_t count = std::min(frame.size(), canvas.size());
  const std::size_t lanes = hn::Lanes(d);
  auto changed = hn::Zero(d);
  std::size_t i = firstChangingBlock(d, frame.data(), canvas.data(), count);
  for (; i + lanes <= count; i += lanes)
    changed = hn::Or(changed, convertLanes(d, frame.data() + i, canvas.data() + i));
  auto changedLeftOver = hn::Zero(one);
  for (; i < count; ++i)
    changedLeftOver =
        hn::Or(changedLeftOver, convertLanes(one, frame.data() + i, canvas.data() + i));
  return !hn::AllTrue(d, hn::Eq(changed, hn::Zero(d))) || hn::GetLane(changedLeftOver) != 0;
}

}  // namespace Sablewind::browser
HWY_AFTER_NAMESPACE();
