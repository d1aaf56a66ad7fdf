// Every pixel kernel and Scale2x in every instruction set this build has and this processor
// runs, against the plain form of the rule written out here, bit for bit, on random inputs of
// every length around the vector widths and at every offset.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "graphics/kernelTargets.h"
#include "graphics/pixelKernels.h"
#include "graphics/scale2x.h"
#include "graphics/surfaceTesting.h"

namespace Sablewind {
namespace {

// The plain forms, one pixel at a time as the rules state them.

uint32_t plainBlit(uint32_t source, uint32_t destination, uint32_t firstKey, uint32_t secondKey) {
  if (source != firstKey && source != secondKey) return source;
  return destination;
}

uint32_t plainFade(uint32_t pixel, uint16_t fadeLevel) {
  const uint32_t halved = pixel >> 1;
  const auto faded = testing::referenceFade(
      {(halved >> 16) & 0xFF, (halved >> 8) & 0xFF, halved & 0xFF}, fadeLevel);
  return testing::rgb(faded.red, faded.green, faded.blue);
}

std::array<uint8_t, 16> plainDecode(const uint8_t* group, unsigned planeCount, uint8_t zeroColour) {
  std::array<uint8_t, 16> indices{};
  for (unsigned pixel = 0; pixel < 16; ++pixel) {
    unsigned index = 0;
    for (unsigned plane = 0; plane < planeCount; ++plane) {
      const unsigned word = group[2 * plane] << 8 | group[2 * plane + 1];
      index |= ((word >> (15 - pixel)) & 1) << plane;
    }
    indices[pixel] = static_cast<uint8_t>(index == 0 ? zeroColour : index);
  }
  return indices;
}

template <typename pixel>
std::vector<pixel> plainScale2x(const std::vector<pixel>& source, int width, int height) {
  auto at = [&](int x, int y) {
    return source[static_cast<std::size_t>(std::clamp(y, 0, height - 1) * width +
                                           std::clamp(x, 0, width - 1))];
  };
  std::vector<pixel> out(4 * source.size());
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const pixel e = at(x, y), b = at(x, y - 1), h = at(x, y + 1), d = at(x - 1, y),
                  f = at(x + 1, y);
      const bool edges = b != h && d != f;
      const std::size_t upper = static_cast<std::size_t>(2 * y * 2 * width + 2 * x);
      const std::size_t lower = upper + static_cast<std::size_t>(2 * width);
      out[upper] = edges && d == b ? b : e;
      out[upper + 1] = edges && f == b ? b : e;
      out[lower] = edges && d == h ? h : e;
      out[lower + 1] = edges && f == h ? h : e;
    }
  return out;
}

// Raw pixels from a few values, so that keys and equal neighbours turn up often, and from
// anywhere, so that every bit of a pixel is exercised.
class pixelSource {
 public:
  explicit pixelSource(uint32_t seed) : random_(seed) {}
  uint32_t next() {
    switch (random_() % 4) {
      case 0:
        return kCommon[random_() % std::size(kCommon)];
      case 1:
        return gridColour();
      default:
        return static_cast<uint32_t>(random_());
    }
  }
  uint32_t gridColour() {
    return (random_() % 8) << 21 | (random_() % 8) << 13 | (random_() % 8) << 5;
  }
  std::vector<uint32_t> pixels(std::size_t count) {
    std::vector<uint32_t> values(count);
    for (auto& value : values) value = next();
    return values;
  }
  std::mt19937& random() { return random_; }

 private:
  static constexpr uint32_t kCommon[] = {kFillColour, kBlack, kLightGrey, 0xFFFFFFFF, 0x00E0E0E1};
  std::mt19937 random_;
};

// Several vectors of the widest target (sixteen pixels) and every remainder.
constexpr std::size_t kLongest = 70;
constexpr std::size_t kOffsets = 8;

// A run of pixels as a block of one row.
template <typename pixel>
pixelBlock<pixel> rowBlock(std::span<pixel> row) {
  return {row.data(), row.size(), 1, row.size()};
}

class everyKernelTarget : public ::testing::TestWithParam<int64_t> {
 protected:
  void SetUp() override {
    useKernelTarget(GetParam());
    ASSERT_EQ(kernelTargetName(kernelTargetInUse()), kernelTargetName(GetParam()));
  }
  void TearDown() override { useKernelTarget(0); }
};

TEST_P(everyKernelTarget, BlitRowCopiesExactlyThePixelsThatAreNoKey) {
  pixelSource values(1);
  for (std::size_t length = 0; length <= kLongest; ++length)
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      const auto source = values.pixels(length + offset);
      auto destination = values.pixels(length + offset);
      const uint32_t firstKey = values.next(),
                     secondKey = values.random()() % 3 ? values.next() : firstKey;
      auto expected = destination;
      for (std::size_t i = offset; i < expected.size(); ++i)
        expected[i] = plainBlit(source[i], expected[i], firstKey, secondKey);
      blitBlock(rowBlock(std::span(destination).subspan(offset)),
                rowBlock(std::span<const uint32_t>(source).subspan(offset)), firstKey, secondKey);
      ASSERT_EQ(destination, expected) << "length " << length << ", offset " << offset;
    }
}

// Blocks of different sizes inside larger buffers: only the rows and columns both have change,
// and nothing between or after the rows of the destination.
TEST_P(everyKernelTarget, BlockKernelsKeepToTheRowsAndColumnsBothBlocksHave) {
  pixelSource values(10);
  struct {
    std::size_t rows, columns, stride;
  } const sizes[][2] = {
      {{5, 7, 9}, {3, 10, 12}}, {{4, 20, 20}, {6, 17, 33}}, {{2, 1, 3}, {2, 1, 1}}};
  for (const auto& [to, from] : sizes)
    for (const bool erase : {false, true}) {
      auto destination = values.pixels(to.rows * to.stride);
      auto source = values.pixels(from.rows * from.stride);
      for (std::size_t i = 0; i < std::min(source.size(), destination.size()); ++i)
        if (erase && values.random()() % 2) destination[i] = source[i];
      auto expected = destination;
      for (std::size_t y = 0; y < std::min(to.rows, from.rows); ++y)
        for (std::size_t x = 0; x < std::min(to.columns, from.columns); ++x) {
          uint32_t& pixel = expected[y * to.stride + x];
          const uint32_t drawn = source[y * from.stride + x];
          pixel = erase ? (drawn == pixel && drawn != 255 ? 0 : pixel)
                        : plainBlit(drawn, pixel, kFillColour, kLightGrey);
        }
      const pixelBlock<uint32_t> toBlock{destination.data(), to.stride, to.rows, to.columns};
      const pixelBlock<const uint32_t> fromBlock{source.data(), from.stride, from.rows,
                                                 from.columns};
      if (erase)
        eraseBlock(toBlock, fromBlock);
      else
        blitBlock(toBlock, fromBlock, kFillColour, kLightGrey);
      ASSERT_EQ(destination, expected)
          << to.rows << " x " << to.columns << (erase ? " erased" : "");
    }
}

TEST_P(everyKernelTarget, EraseRowBlackensTheEqualPixelsThatAreNot255) {
  pixelSource values(9);
  for (std::size_t length = 0; length <= kLongest; ++length)
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      const auto source = values.pixels(length + offset);
      auto destination = values.pixels(length + offset);
      // Half of the destination pixels equal their source pixel, 255 among them.
      for (std::size_t i = 0; i < destination.size(); ++i)
        if (values.random()() % 2) destination[i] = source[i];
      auto expected = destination;
      for (std::size_t i = offset; i < expected.size(); ++i)
        if (source[i] == expected[i] && source[i] != 255) expected[i] = 0;
      eraseBlock(rowBlock(std::span(destination).subspan(offset)),
                 rowBlock(std::span<const uint32_t>(source).subspan(offset)));
      ASSERT_EQ(destination, expected) << "length " << length << ", offset " << offset;
    }
}

TEST_P(everyKernelTarget, FadeRunMatchesThePlainFadeForEveryPaletteColourAtEveryLevel) {
  // Palette words 0 to 0x7FF give every colour there is (bits 11-15 are not read).
  graphicImage surface(1, 1);
  std::vector<uint32_t> colours;
  for (uint32_t word = 0; word < 0x800; ++word) {
    const paletteEntry entry = paletteEntryFromWord(static_cast<uint16_t>(word));
    colours.push_back(testing::rgb(entry.red, entry.green, entry.blue));
  }
  std::vector<uint32_t> expected(colours.size());
  for (uint32_t level = 0; level < 0x1000; ++level) {
    const auto fadeLevel = static_cast<uint16_t>(level);
    std::transform(colours.begin(), colours.end(), expected.begin(),
                   [&](uint32_t colour) { return plainFade(colour, fadeLevel); });
    auto faded = colours;
    fadeRun(faded, fadeLevel);
    ASSERT_EQ(faded, expected) << "level " << std::hex << level;
  }
}

TEST_P(everyKernelTarget, FadeRunMatchesThePlainFadeOnAnyPixelAndLevel) {
  pixelSource values(2);
  for (std::size_t length = 0; length <= kLongest; ++length)
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      // Levels whose steps are at most 8 half of the time, any 16 bits otherwise.
      const auto level = static_cast<uint16_t>(
          values.random()() % 2 ? 0x111 * (values.random()() % 9) + values.random()() % 0x112
                                : values.random()());
      auto pixels = values.pixels(length + offset);
      auto expected = pixels;
      for (std::size_t i = offset; i < expected.size(); ++i)
        expected[i] = plainFade(expected[i], level);
      fadeRun(std::span(pixels).subspan(offset), level);
      ASSERT_EQ(pixels, expected) << "length " << length << ", offset " << offset << ", level "
                                  << std::hex << level;
    }
}

TEST_P(everyKernelTarget, BlitAndFadeRowIsTheBlitFollowedByTheFade) {
  pixelSource values(3);
  const uint16_t levels[] = {0, 0x111, 0x333, 0x888, 0x123, 0x808, 0x999, 0x0F0, 0xFFFF};
  for (const uint16_t level : levels)
    for (std::size_t length = 0; length <= kLongest; ++length) {
      const std::size_t offset = length % kOffsets;
      const auto source = values.pixels(length + offset);
      auto destination = values.pixels(length + offset);
      auto expected = destination;
      for (std::size_t i = offset; i < expected.size(); ++i)
        expected[i] = plainFade(plainBlit(source[i], expected[i], kBlack, kFillColour), level);
      blitAndFadeBlock(rowBlock(std::span(destination).subspan(offset)),
                       rowBlock(std::span<const uint32_t>(source).subspan(offset)), kBlack,
                       kFillColour, level);
      ASSERT_EQ(destination, expected) << "length " << length << ", level " << std::hex << level;
    }
}

TEST_P(everyKernelTarget, MapIndicesLooksUpTheLowFourBits) {
  pixelSource values(4);
  std::array<uint32_t, 16> colours{};
  for (auto& colour : colours) colour = values.next();
  for (std::size_t length = 0; length <= kLongest; ++length)
    for (std::size_t offset = 0; offset < kOffsets; ++offset) {
      std::vector<uint8_t> indices(length + offset);
      for (auto& index : indices) index = static_cast<uint8_t>(values.random()());
      auto destination = values.pixels(length + offset);
      auto expected = destination;
      for (std::size_t i = offset; i < expected.size(); ++i)
        expected[i] = colours[indices[i] & 0xF];
      mapIndices(std::span(destination).subspan(offset), std::span(indices).subspan(offset),
                 colours);
      ASSERT_EQ(destination, expected) << "length " << length << ", offset " << offset;
    }
}

// A PNG row's split works on byte lanes, four times as many pixels a vector as the others:
// lengths run past several of the widest target's vectors, with no keys and with up to three.
TEST_P(everyKernelTarget, SplitColoursGivesEveryPixelsBytesAndClearsTheKeysAlpha) {
  pixelSource values(11);
  for (std::size_t length = 0; length <= 4 * kLongest; ++length)
    for (std::size_t keyCount = 0; keyCount <= 3; ++keyCount) {
      const auto pixels = values.pixels(length);
      std::vector<uint32_t> keys(keyCount);
      for (auto& key : keys) key = values.next();
      std::vector<uint8_t> expectedRgb, expectedAlpha(length, 255);
      bool expectedAny = false;
      for (std::size_t i = 0; i < length; ++i) {
        for (int shift : {16, 8, 0})
          expectedRgb.push_back(static_cast<uint8_t>(pixels[i] >> shift));
        if (std::find(keys.begin(), keys.end(), pixels[i]) == keys.end()) continue;
        expectedAlpha[i] = 0;
        expectedAny = true;
      }
      std::vector<uint8_t> rgb(3 * length), alpha(length, 255);
      const bool any = splitColours(pixels, keys, rgb, alpha);
      ASSERT_EQ(rgb, expectedRgb) << "length " << length << ", keys " << keyCount;
      ASSERT_EQ(alpha, expectedAlpha) << "length " << length << ", keys " << keyCount;
      ASSERT_EQ(any, expectedAny) << "length " << length << ", keys " << keyCount;
    }
}

TEST_P(everyKernelTarget, DecodeGroupsMatchesThePlanesBitByBit) {
  std::mt19937 random(5);
  for (unsigned planeCount = 0; planeCount <= 5; ++planeCount)
    for (const uint8_t zeroColour : {uint8_t{0}, uint8_t{13}, uint8_t{0xFF}}) {
      // Whole groups and a part group, which is left out.
      const std::size_t groups = 1 + random() % 9;
      std::vector<uint8_t> planes(groups * 2 * std::max(planeCount, 1u) + random() % 3);
      for (auto& byte : planes) byte = static_cast<uint8_t>(random() % 3 ? random() : 0);
      std::vector<uint8_t> decoded(groups * 16 + 16, 0xAA);
      decodeGroups(planes, planeCount, zeroColour, decoded);
      std::vector<uint8_t> expected(decoded.size(), 0xAA);
      if (planeCount >= 1 && planeCount <= 4)
        for (std::size_t group = 0; group < planes.size() / (2 * planeCount); ++group) {
          const auto indices = plainDecode(&planes[group * 2 * planeCount], planeCount, zeroColour);
          std::copy(indices.begin(), indices.end(), expected.begin() + 16 * group);
        }
      ASSERT_EQ(decoded, expected) << planeCount << " planes, zero colour " << int{zeroColour};
    }
}

// The picture of width x height from values, magnified into rows padded on both sides, against
// the rule; the padding stays untouched.
template <typename pixel>
void checkScale2x(pixelSource& values, int width, int height, std::size_t shift) {
  std::vector<pixel> source(static_cast<std::size_t>(width * height));
  // Few values, so that equal neighbours and meeting edges are common; they differ in their
  // top byte only, so that a comparison of fewer bytes than the pixel takes them for equal.
  for (auto& p : source)
    p = static_cast<pixel>((values.random()() % 3) << (8 * (sizeof(pixel) - 1)));
  const auto expected = plainScale2x(source, width, height);
  const auto kPadding = static_cast<pixel>(0x5A5A5A5A);
  const std::size_t stride = 2 * static_cast<std::size_t>(width) + 4;
  std::vector<pixel> out(shift + stride * 2 * static_cast<std::size_t>(height), kPadding);
  scale2xPicture(out.data() + shift, stride * sizeof(pixel), source.data(),
                 static_cast<std::size_t>(width) * sizeof(pixel), sizeof(pixel),
                 static_cast<unsigned>(width), static_cast<unsigned>(height));
  for (int y = 0; y < 2 * height; ++y) {
    const auto row = out.begin() + static_cast<std::ptrdiff_t>(shift + stride * y);
    ASSERT_TRUE(std::equal(row, row + 2 * width, expected.begin() + 2 * width * y))
        << sizeof(pixel) << "-byte pixels, width " << width << ", height " << height << ", row "
        << y;
    ASSERT_TRUE(std::all_of(row + 2 * width, row + static_cast<std::ptrdiff_t>(stride),
                            [&](pixel p) { return p == kPadding; }))
        << sizeof(pixel) << "-byte pixels, width " << width << ", row " << y
        << " written past its end";
  }
}

// Widths up to several vectors of 64 one-byte pixels; heights whose rows go in passes of two
// with and without one left over, the last pass at the picture's top or not; destinations on
// and off the vector grid.
TEST_P(everyKernelTarget, Scale2xMatchesTheRuleAtEveryWidthAndDestinationPlace) {
  pixelSource values(6);
  for (int width = 1; width <= 140; ++width)
    for (const int height : {1, 2, 4, 5})
      for (const std::size_t shift : {0, 1, 3}) {
        checkScale2x<uint8_t>(values, width, height, shift);
        checkScale2x<uint16_t>(values, width, height, shift);
        checkScale2x<uint32_t>(values, width, height, shift);
      }
}

// The one-row kernels, each output row from its own near and far rows.
TEST_P(everyKernelTarget, Scale2xRowsTakeTheirCornersFromTheNearRow) {
  pixelSource values(8);
  for (unsigned width = 1; width <= 70; ++width) {
    std::vector<uint32_t> rows(3 * width);
    for (auto& p : rows) p = values.random()() % 3;
    const auto picture = plainScale2x(rows, static_cast<int>(width), 3);
    // The middle source row's upper output row has the top row near, the lower one the bottom.
    const auto upper = picture.begin() + 2 * (2 * width);
    const auto lower = upper + 2 * width;
    const uint32_t* top = rows.data();
    const uint32_t* middle = top + width;
    const uint32_t* bottom = middle + width;
    std::vector<uint32_t> out(2 * width);
    scale2xRow32(out.data(), top, middle, bottom, width);
    ASSERT_TRUE(std::equal(out.begin(), out.end(), upper)) << "width " << width;
    scale2xRow32(out.data(), bottom, middle, top, width);
    ASSERT_TRUE(std::equal(out.begin(), out.end(), lower)) << "width " << width;
    std::vector<uint8_t> top8(top, top + width), middle8(middle, middle + width),
        bottom8(bottom, bottom + width), out8(2 * width);
    scale2xRow8(out8.data(), top8.data(), middle8.data(), bottom8.data(), width);
    ASSERT_TRUE(std::equal(out8.begin(), out8.end(), upper)) << "width " << width;
    std::vector<uint16_t> top16(top, top + width), middle16(middle, middle + width),
        bottom16(bottom, bottom + width), out16(2 * width);
    scale2xRow16(out16.data(), bottom16.data(), middle16.data(), top16.data(), width);
    ASSERT_TRUE(std::equal(out16.begin(), out16.end(), lower)) << "width " << width;
  }
}

// A one-pass kernel against the two passes it stands for: a source picture of random pixels
// (none for 0 x 0) and two copies of one back buffer of random pixels, the one pass drawing
// into once and the two into twice.
struct onePassCase {
  std::unique_ptr<graphicImage> picture;
  std::unique_ptr<graphicImage> once;
  std::unique_ptr<graphicImage> twice;
  const graphicSurface* source() const {
    return picture->pixels().empty() ? nullptr : picture.get();
  }
};

onePassCase onePassCaseOf(pixelSource& values, int width, int height) {
  const auto sourcePixels = values.pixels(static_cast<std::size_t>(width * height));
  const auto screenPixels = values.pixels(640 * 400);
  return {testing::surfaceWithPixels(width, height, sourcePixels),
          testing::surfaceWithPixels(640, 400, screenPixels),
          testing::surfaceWithPixels(640, 400, screenPixels)};
}

// Sources smaller than, as large as and larger than the back buffer, and none.
constexpr std::pair<int, int> kOnePassSourceSizes[] = {
    {640, 400}, {100, 37}, {13, 5}, {700, 450}, {0, 0}};

TEST_P(everyKernelTarget, BlitAndFadeOfSurfacesIsTheBlitFollowedByTheFade) {
  pixelSource values(7);
  for (const auto& [width, height] : kOnePassSourceSizes)
    for (const uint16_t level : {uint16_t{0x333}, uint16_t{0x9A0}}) {
      const onePassCase drawn = onePassCaseOf(values, width, height);
      blitAndFade(drawn.source(), *drawn.once, level);
      blit(drawn.source(), 0, 0, *drawn.twice, kBlack, kFillColour);
      for (uint32_t& pixel : drawn.twice->pixels()) pixel = plainFade(pixel, level);
      ASSERT_EQ(testing::pixelsOf(*drawn.once), testing::pixelsOf(*drawn.twice))
          << width << " x " << height << " at level " << std::hex << level;
    }
}

// With the keys the fill value (the HUD's panel), other keys, and a fill value that is no key.
TEST_P(everyKernelTarget, FillAndBlitOfSurfacesIsTheFillFollowedByTheBlit) {
  pixelSource values(11);
  struct {
    uint32_t fill, firstKey, secondKey;
  } const colours[] = {{kFillColour, kFillColour, kFillColour},
                       {kFillColour, kBlack, kFillColour},
                       {0x123456, kFillColour, kFillColour}};
  for (const auto& [width, height] : kOnePassSourceSizes)
    for (const auto& [fill, firstKey, secondKey] : colours) {
      const onePassCase drawn = onePassCaseOf(values, width, height);
      fillAndBlit(drawn.source(), *drawn.once, fill, firstKey, secondKey);
      drawn.twice->fill(fill);
      blit(drawn.source(), 0, 0, *drawn.twice, firstKey, secondKey);
      ASSERT_EQ(testing::pixelsOf(*drawn.once), testing::pixelsOf(*drawn.twice))
          << width << " x " << height << ", fill " << std::hex << fill << ", keys " << firstKey
          << " and " << secondKey;
    }
}

// Where the caller draws over a part of the back buffer next, the fill and the blit leave it as
// it was: parts inside, along the edges, reaching past them, over everything, and empty.
TEST_P(everyKernelTarget, FillAndBlitLeavesThePartLeftOutAsItWas) {
  pixelSource values(14);
  const pixelArea parts[] = {{0, 0, 288, 480},   {34, 0, 178, 480}, {13, 17, 101, 203},
                             {390, 600, 50, 70}, {-5, -9, 20, 30},  {0, 0, 400, 640},
                             {-1, -1, 500, 700}, {100, 100, 0, 50}};
  for (const auto& [width, height] : kOnePassSourceSizes)
    for (const pixelArea& part : parts) {
      const onePassCase drawn = onePassCaseOf(values, width, height);
      const auto before = testing::pixelsOf(*drawn.once);
      fillAndBlit(drawn.source(), *drawn.once, kFillColour, kFillColour, kFillColour, part);
      drawn.twice->fill(kFillColour);
      blit(drawn.source(), 0, 0, *drawn.twice, kFillColour, kFillColour);
      auto expected = testing::pixelsOf(*drawn.twice);
      for (int y = std::max(part.top, 0); y < std::min(part.top + part.rows, 400); ++y)
        for (int x = std::max(part.left, 0); x < std::min(part.left + part.columns, 640); ++x)
          expected[static_cast<std::size_t>(y * 640 + x)] =
              before[static_cast<std::size_t>(y * 640 + x)];
      ASSERT_EQ(testing::pixelsOf(*drawn.once), expected)
          << width << " x " << height << ", left out " << part.rows << " rows from " << part.top
          << ", " << part.columns << " columns from " << part.left;
    }
}

// A picture whose rows are each of one kind: runs of any length between keys of all kinds
// (rows the blits copy run by run) and of colours on and off the palette's grid (the fade's two
// ways), pixels that alternate with keys (rows of too many runs,
// compared pixel by pixel), keys alone, and no key at all.
std::vector<uint32_t> runPicturePixels(pixelSource& values, int width, int height) {
  std::vector<uint32_t> pixels;
  std::mt19937& random = values.random();
  for (int y = 0; y < height; ++y) {
    const unsigned kind = random() % 4;
    for (int x = 0; x < width;) {
      const int length = kind == 0 ? 1 + static_cast<int>(random() % 40) : 1;
      const bool keyed = kind == 2 || (kind == 0 && random() % 2) || (kind == 1 && x % 2);
      constexpr uint32_t kKeys[] = {kFillColour, kLightGrey, kBlack};
      uint32_t value = kKeys[random() % 3];
      while (!keyed && (value == kBlack || value == kLightGrey || value == kFillColour))
        value = values.gridColour() | (random() % 2);
      for (int i = 0; i < length && x < width; ++i, ++x) pixels.push_back(value);
    }
  }
  return pixels;
}

// The plain blit of a width x height picture onto the back buffer at row, column, clipped, for
// the picture's pixels inside area only.
void plainBlitOnto(std::vector<uint32_t>& screen, const std::vector<uint32_t>& picture, int width,
                   const pixelArea& area, int row, int column, uint32_t firstKey,
                   uint32_t secondKey) {
  for (int y = area.top; y < area.top + area.rows && row + y < 400; ++y)
    for (int x = area.left; x < area.left + area.columns && column + x < 640; ++x) {
      uint32_t& pixel = screen[static_cast<std::size_t>((row + y) * 640 + column + x)];
      pixel =
          plainBlit(picture[static_cast<std::size_t>(y * width + x)], pixel, firstKey, secondKey);
    }
}

// The blits find the runs of a picture blitted before without a change and copy them from then
// on; every pass must still copy exactly the pixels that are no key, with either key pair, at
// any place, through any area, and again after the picture has changed in each way it can.
TEST_P(everyKernelTarget, RepeatedBlitsCopyExactlyThePixelsThatAreNoKey) {
  pixelSource values(12);
  struct {
    int width, height, row, column;
  } const places[] = {{640, 400, 0, 0}, {100, 37, 13, 601}, {13, 5, 395, 7}, {700, 450, 0, 0}};
  struct {
    uint32_t first, second;
  } const keyPairs[] = {
      {kFillColour, kLightGrey}, {kLightGrey, kFillColour}, {kFillColour, kFillColour}};
  const std::function<void(graphicImage&)> changes[] = {
      [&](graphicImage& picture) { picture.pixels()[picture.pixels().size() / 2] = 0x123456; },
      [&](graphicImage& picture) { picture.pixelRow(picture.height - 1)[0] = kLightGrey; },
      [&](graphicImage& picture) { picture.fill(0x654321); }};
  for (const auto& place : places) {
    auto picturePixels = runPicturePixels(values, place.width, place.height);
    auto picture = testing::surfaceWithPixels(place.width, place.height, picturePixels);
    auto screen = testing::surfaceWithPixels(640, 400, values.pixels(640 * 400));
    auto expected = testing::pixelsOf(*screen);
    const pixelArea whole{0, 0, place.height, place.width};
    const pixelArea inner{place.height / 3, place.width / 3, place.height / 2, place.width / 2};
    auto check = [&](const std::string& pass) {
      for (const auto& keys : keyPairs) {
        const auto where = [&](const char* blitted) {
          return std::to_string(place.width) + " x " + std::to_string(place.height) + ", " + pass +
                 ", " + blitted;
        };
        // A fresh back buffer shows whatever the area's blit draws outside the area.
        const auto fresh = values.pixels(640 * 400);
        std::copy(fresh.begin(), fresh.end(), screen->pixels().begin());
        expected = fresh;
        if (place.row == 0 && place.column == 0) {
          blitArea(*picture, inner, *screen, keys.second, keys.first);
          plainBlitOnto(expected, picturePixels, place.width, inner, 0, 0, keys.first, keys.second);
          ASSERT_EQ(testing::pixelsOf(*screen), expected) << where("area");
        }
        blit(picture.get(), static_cast<uint16_t>(place.row), static_cast<uint16_t>(place.column),
             *screen, keys.first, keys.second);
        plainBlitOnto(expected, picturePixels, place.width, whole, place.row, place.column,
                      keys.first, keys.second);
        ASSERT_EQ(testing::pixelsOf(*screen), expected)
            << where("whole") << ", keys " << std::hex << keys.first << " and " << keys.second;
      }
    };
    for (int pass = 0; pass < 3; ++pass) check("pass " + std::to_string(pass));
    for (std::size_t change = 0; change < std::size(changes); ++change) {
      changes[change](*picture);
      picturePixels = testing::pixelsOf(*picture);
      check("after change " + std::to_string(change));
      check("after change " + std::to_string(change) + ", again");
    }
  }
}

TEST_P(everyKernelTarget, RepeatedBlitAndFadeIsTheBlitFollowedByTheFade) {
  pixelSource values(13);
  for (const auto& [width, height] : kOnePassSourceSizes) {
    const auto picturePixels = runPicturePixels(values, width, height);
    const auto picture = testing::surfaceWithPixels(width, height, picturePixels);
    const graphicSurface* source = picturePixels.empty() ? nullptr : picture.get();
    const auto screenPixels = values.pixels(640 * 400);
    const auto once = testing::surfaceWithPixels(640, 400, screenPixels);
    const auto twice = testing::surfaceWithPixels(640, 400, screenPixels);
    for (const uint16_t level : {uint16_t{0x333}, uint16_t{0}, uint16_t{0x9A0}, uint16_t{0x111}}) {
      blitAndFade(source, *once, level);
      blit(source, 0, 0, *twice, kBlack, kFillColour);
      for (uint32_t& pixel : twice->pixels()) pixel = plainFade(pixel, level);
      ASSERT_EQ(testing::pixelsOf(*once), testing::pixelsOf(*twice))
          << width << " x " << height << " at level " << std::hex << level;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(runnable, everyKernelTarget, ::testing::ValuesIn(runnableKernelTargets()),
                         [](const auto& info) { return kernelTargetName(info.param); });

}  // namespace
}  // namespace Sablewind
