/*
 * Magnifies a picture into a window surface, by repeating pixels or by blending neighbours. The
 * constructor works out a tap for each shown column and row: two picture positions and the weight
 * of the second in 256ths. draw walks down the shown rows, copying the row above when its tap
 * repeats, stretching a picture row straight into the window when the weight is 0, and otherwise
 * blending two stretched rows held in a small cache.
 */
#include "engine/pictureStretch.h"

#include <algorithm>
#include <cstring>

namespace Sablewind {

namespace {

constexpr int kWholeWeight = 256;

// Adding half of 256 before the shift rounds to nearest: a 10, b 20 and weight 64 give 3328 >> 8 =
// 13.
uint8_t blendByte(int a, int b, int weight) {
  return static_cast<uint8_t>((a * (kWholeWeight - weight) + b * weight + kWholeWeight / 2) >> 8);
}

// blendByte for the four bytes of a pixel at once, two at a time: each 16-bit lane holds one
// channel's a * (256 - weight) + b * weight + 128, at most 65408, so no lane carries into the
// next.
uint32_t blendPixel(uint32_t a, uint32_t b, uint32_t weight) {
  constexpr uint32_t kLanes = 0x00FF00FF;
  constexpr uint32_t kHalves = 0x00800080;
  const uint32_t keep = kWholeWeight - weight;
  // The shift binds tighter than the mask, so each lane is brought down first and the neighbour's
  // low bits are then cut off.
  const uint32_t even = ((a & kLanes) * keep + (b & kLanes) * weight + kHalves) >> 8 & kLanes;
  // These channels were moved down 8 bits before multiplying, so their results already lie in the
  // right bytes and need only the mask.
  const uint32_t odd = ((a >> 8 & kLanes) * keep + (b >> 8 & kLanes) * weight + kHalves) & ~kLanes;
  return even | odd;
}

bool allSingle(const std::vector<stretchTap>& taps) {
  return std::all_of(taps.begin(), taps.end(),
                     [](const stretchTap& tap) { return tap.weight == 0; });
}

// Each pixel of a row of width pixels repeated factor times.
void widenRow(const uint8_t* source, uint8_t* out, int width, int factor, int size) {
  if (factor == 1) {
    std::memcpy(out, source, static_cast<std::size_t>(width) * size);
  } else if (size == 4) {
    const auto* in = reinterpret_cast<const uint32_t*>(source);
    auto* to = reinterpret_cast<uint32_t*>(out);
    for (int column = 0; column < width; ++column) to = std::fill_n(to, factor, in[column]);
  } else {
    for (int column = 0; column < width; ++column, source += size)
      for (int copy = 0; copy < factor; ++copy, out += size) std::memcpy(out, source, size);
  }
}

}  // namespace

std::vector<stretchTap> nearestTaps(int pictureLength, int shownLength) {
  std::vector<stretchTap> taps(std::max(shownLength, 0));
  for (int i = 0; i < shownLength; ++i) {
    // The picture pixel under the centre of shown pixel i. Two pixels shown as three give 2/6, 6/6
    // and 10/6, so sources 0, 1 and 1.
    const int source = static_cast<int>((2LL * i + 1) * pictureLength / (2LL * shownLength));
    taps[i] = {source, source, 0};
  }
  return taps;
}

// Shown pixel i has its centre at p = (i + 1/2) * N / shown - 1/2 in the magnified picture of
// N = k * picture pixels, where the linear step takes its two neighbours floor(p) and
// floor(p) + 1; magnified pixel t is picture pixel t / k. With 2 * shown as the denominator
// everything stays whole: p = ((2i + 1) * N - shown) / (2 * shown).
std::vector<stretchTap> sharpBilinearTaps(int pictureLength, int shownLength) {
  if (pictureLength <= 0) return std::vector<stretchTap>(std::max(shownLength, 0));
  // Rounded up, so the magnified picture is at least as long as the shown one: 400 shown as 480
  // gives k = 2 and 800 magnified pixels.
  const long long k = std::max(1, (shownLength + pictureLength - 1) / pictureLength);
  const long long magnified = k * pictureLength;
  const long long denominator = 2LL * shownLength;
  std::vector<stretchTap> taps(std::max(shownLength, 0));
  for (int i = 0; i < shownLength; ++i) {
    const long long numerator = std::max(0LL, (2LL * i + 1) * magnified - shownLength);
    const long long left = numerator / denominator;
    // When the magnified and shown lengths are equal, the last pixel's right neighbour would lie
    // one past the end.
    const long long right = std::min(left + 1, magnified - 1);
    const int first = static_cast<int>(left / k);
    const int second = static_cast<int>(right / k);
    // The remainder rounded to 256ths. It can round up to a full 256, which the branches below
    // turn into a single tap on the second pixel.
    const auto weight =
        static_cast<int>((numerator % denominator * kWholeWeight + denominator / 2) / denominator);
    // Neighbours inside one picture pixel need no blend, which keeps its inside sharp. For 400
    // shown as 480, i = 0 gives {0, 0, 0}, while i = 2 has numerator 3520, left 3, right 4 and so
    // {1, 2, 171}.
    if (first == second || weight == 0)
      taps[i] = {first, first, 0};
    else if (weight == kWholeWeight)
      taps[i] = {second, second, 0};
    else
      taps[i] = {first, second, weight};
  }
  return taps;
}

void blendBytes(std::span<const uint8_t> a, std::span<const uint8_t> b, std::span<uint8_t> out,
                int weight) {
  const std::size_t count = std::min({a.size(), b.size(), out.size()});
  for (std::size_t i = 0; i < count; ++i) out[i] = blendByte(a[i], b[i], weight);
}

pictureStretch::pictureStretch(screenArea picture, const windowLayout& layout, int bytesPerPixel)
    : picture_(picture), layout_(layout), bytesPerPixel_(bytesPerPixel) {
  // Below 3 bytes a pixel is a palette index or packed channels, and blending its bytes would give
  // unrelated colours.
  const bool blend = layout.aspect == aspectMode::smooth && bytesPerPixel >= 3;
  const auto taps = blend ? sharpBilinearTaps : nearestTaps;
  columns_ = taps(picture.width, layout.shown.width);
  rows_ = taps(picture.height, layout.shown.height);
  // A whole factor lets stretchRow repeat pixels without reading the taps: 640 shown as 1280 gives
  // 2.
  if (picture.width > 0 && layout.shown.width % picture.width == 0 && allSingle(columns_))
    columnFactor_ = layout.shown.width / picture.width;
  for (auto& row : kept_) row.resize(static_cast<std::size_t>(layout.shown.width) * bytesPerPixel);
}

// draw and stretchRow check no bounds of their own and move raw bytes, so sizes, pixel formats and
// the shown rectangle must all agree here first.
bool pictureStretch::fits(const SDL_Surface& picture, const SDL_Surface& window) const {
  if (picture.w != picture_.width || picture.h != picture_.height) return false;
  if (picture.format->BytesPerPixel != bytesPerPixel_ ||
      window.format->BytesPerPixel != bytesPerPixel_)
    return false;
  if (layout_.shown.width < 1 || layout_.shown.height < 1 || layout_.x < 0 || layout_.y < 0)
    return false;
  return layout_.x + layout_.shown.width <= window.w &&
         layout_.y + layout_.shown.height <= window.h;
}

void pictureStretch::stretchRow(const uint8_t* source, uint8_t* out) const {
  if (columnFactor_ > 0) {
    widenRow(source, out, picture_.width, columnFactor_, bytesPerPixel_);
    return;
  }
  const int size = bytesPerPixel_;
  if (size == 4) {
    const auto* in = reinterpret_cast<const uint32_t*>(source);
    auto* to = reinterpret_cast<uint32_t*>(out);
    for (const stretchTap& tap : columns_)
      *to++ = tap.weight == 0
                  ? in[tap.first]
                  : blendPixel(in[tap.first], in[tap.second], static_cast<uint32_t>(tap.weight));
    return;
  }
  for (const stretchTap& tap : columns_) {
    const uint8_t* first = source + tap.first * size;
    const uint8_t* second = source + tap.second * size;
    // For 1 and 2 byte pixels the weight is 0, and blendByte then returns the first byte
    // unchanged.
    for (int byte = 0; byte < size; ++byte)
      *out++ = blendByte(first[byte], second[byte], tap.weight);
  }
}

const uint8_t* pictureStretch::stretchedRow(const SDL_Surface& picture, int row) {
  for (std::size_t slot = 0; slot < kept_.size(); ++slot)
    if (keptRow_[slot] == row) return kept_[slot].data();
  // Shown rows go down the picture: the row kept from further up is the one to give up.
  const std::size_t slot = keptRow_[0] <= keptRow_[1] ? 0 : 1;
  stretchRow(static_cast<const uint8_t*>(picture.pixels) + row * picture.pitch, kept_[slot].data());
  keptRow_[slot] = row;
  return kept_[slot].data();
}

void pictureStretch::blendRows(const SDL_Surface& picture, const stretchTap& tap,
                               std::span<uint8_t> out) {
  // Both rows must stay in the cache until the blend. tap.second lies just below tap.first, so
  // fetching it gives up an older row and not the first.
  const uint8_t* first = stretchedRow(picture, tap.first);
  const uint8_t* second = stretchedRow(picture, tap.second);
  blendBytes({first, out.size()}, {second, out.size()}, out, tap.weight);
}

void pictureStretch::draw(const SDL_Surface& picture, SDL_Surface& window) {
  if (!fits(picture, window)) return;
  keptRow_ = {-1, -1};  // the picture has changed since the last draw
  const std::size_t rowBytes = static_cast<std::size_t>(layout_.shown.width) * bytesPerPixel_;
  // Starts at the shown rectangle's corner; whatever surrounds it in the window is left untouched.
  // Rows advance by pitch, which may exceed the bytes shown.
  auto* out = static_cast<uint8_t*>(window.pixels) +
              static_cast<std::ptrdiff_t>(layout_.y) * window.pitch +
              static_cast<std::ptrdiff_t>(layout_.x) * bytesPerPixel_;
  const auto* source = static_cast<const uint8_t*>(picture.pixels);
  for (std::size_t y = 0; y < rows_.size(); ++y, out += window.pitch) {
    const stretchTap& tap = rows_[y];
    // With 400 rows shown as 800, every second row is such a copy. The first row has none above it
    // to copy.
    if (tap.weight == 0 && y > 0 && rows_[y - 1] == tap)
      std::memcpy(out, out - window.pitch, rowBytes);
    else if (tap.weight == 0)
      stretchRow(source + tap.first * picture.pitch, out);
    else
      blendRows(picture, tap, {out, rowBytes});
  }
}

}  // namespace Sablewind
