/*
 * Magnifies small pictures with scale2xPicture at one, two and four bytes a pixel and compares
 * them with results spelled out in letters and with a plain form of the rule. magnify puts the
 * source into padded rows, makes the call and strips the padding again, so its result compares
 * directly with unpadded vectors. The last test calls scale2xPicture itself, with pixel widths and
 * sizes for which it must write nothing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "graphics/scale2x.h"

namespace Sablewind {
namespace {

// The rule from its definition, with a missing neighbour taken as the pixel itself.
template <typename pixel>
std::vector<pixel> referenceScale2x(const std::vector<pixel>& source, int width, int height) {
  // Clamping makes an edge pixel its own missing neighbour: at(-1, 0) reads the pixel at (0, 0).
  auto at = [&](int x, int y) {
    return source[std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1)];
  };
  std::vector<pixel> out(4 * source.size());
  const int outWidth = 2 * width;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const pixel e = at(x, y), b = at(x, y - 1), h = at(x, y + 1), d = at(x - 1, y),
                  f = at(x + 1, y);
      pixel e0 = e, e1 = e, e2 = e, e3 = e;
      // Corners change only where both opposite pairs differ. In a single row b and h are both e,
      // so every pixel becomes a plain 2 x 2 block. For the top left A of "ABBA", b and d are A
      // while h and f are B; only f == h brings in a new value, giving AA over AB.
      if (b != h && d != f) {
        e0 = d == b ? b : e;
        e1 = f == b ? b : e;
        e2 = d == h ? h : e;
        e3 = f == h ? h : e;
      }
      out[(2 * y) * outWidth + 2 * x] = e0;
      out[(2 * y) * outWidth + 2 * x + 1] = e1;
      out[(2 * y + 1) * outWidth + 2 * x] = e2;
      out[(2 * y + 1) * outWidth + 2 * x + 1] = e3;
    }
  return out;
}

// Magnifies through scale2xPicture with padded rows on both sides and checks that the padding
// stays untouched.
template <typename pixel>
std::vector<pixel> magnify(const std::vector<pixel>& source, int width, int height) {
  constexpr pixel kPadding = static_cast<pixel>(0x5A5A5A5A);
  // The two strides have different padding, so mixing them up or using the bare width shifts the
  // rows and shows in the result.
  const int sourceStride = width + 3, outStride = 2 * width + 5;
  std::vector<pixel> padded(static_cast<std::size_t>(sourceStride * height), kPadding);
  for (int y = 0; y < height; ++y)
    std::copy_n(source.begin() + y * width, width, padded.begin() + y * sourceStride);
  std::vector<pixel> out(static_cast<std::size_t>(outStride * 2 * height), kPadding);
  // Strides are passed in bytes: a two-byte picture 2 wide has source rows of 5 * 2 = 10 bytes and
  // output rows of 9 * 2 = 18.
  scale2xPicture(out.data(), outStride * sizeof(pixel), padded.data(), sourceStride * sizeof(pixel),
                 sizeof(pixel), width, height);
  std::vector<pixel> result;
  for (int y = 0; y < 2 * height; ++y) {
    const auto row = out.begin() + y * outStride;
    result.insert(result.end(), row, row + 2 * width);
    // EXPECT rather than ASSERT, since a failing ASSERT returns without a value and this function
    // has to return one.
    EXPECT_TRUE(
        std::all_of(row + 2 * width, row + outStride, [](pixel p) { return p == kPadding; }))
        << "row " << y << " written past its end";
  }
  return result;
}

// Letters name pixel values that differ only in their top byte, so a comparison of fewer
// bytes than the pixel width would take them for equal.
template <typename pixel>
pixel valueOf(char letter) {
  // 'C' becomes 3, 0x0300 or 0x03000000 by pixel width. Converting to the pixel type before the
  // shift keeps the four-byte case unsigned.
  return static_cast<pixel>(pixel(letter - 'A' + 1) << (8 * (sizeof(pixel) - 1)));
}

template <typename pixel>
std::vector<pixel> pictureOf(const std::string& letters) {
  std::vector<pixel> picture;
  for (const char letter : letters) picture.push_back(valueOf<pixel>(letter));
  return picture;
}

struct pictureCase {
  const char* name;
  int width;
  int height;
  std::string rows;      // row-major letters
  std::string expected;  // the 2w x 2h result, row-major
};

// In "diagonal" the middle P of the top row has A to its left and below, so its lower left corner
// turns to A and smooths the step.
const pictureCase kPictures[] = {
    {"one colour", 3, 2, "CCCCCC", std::string(24, 'C')},
    {"crossed pair", 2, 2, "ABBA",
     "AABB"
     "ABAB"
     "BABA"
     "BBAA"},
    {"diagonal", 3, 3,
     "APP"
     "PAP"
     "PPA",
     "AAPPPP"
     "APAPPP"
     "PAAAPP"
     "PPAAAP"
     "PPPAPA"
     "PPPPAA"},
    {"one corner", 2, 2, "PPPA",
     "PPPP"
     "PPPP"
     "PPPA"
     "PPAA"},
    {"single row", 3, 1, "ABA",
     "AABBAA"
     "AABBAA"},
    {"single column", 1, 3, "ABA",
     "AA"
     "AA"
     "BB"
     "BB"
     "AA"
     "AA"},
    {"single pixel", 1, 1, "A", "AAAA"},
};

template <typename pixel>
class scale2xPictures : public ::testing::Test {};
using pixelWidths = ::testing::Types<uint8_t, uint16_t, uint32_t>;
TYPED_TEST_SUITE(scale2xPictures, pixelWidths);

TYPED_TEST(scale2xPictures, MagnifiesTheKnownPictures) {
  for (const pictureCase& picture : kPictures) {
    EXPECT_EQ(magnify(pictureOf<TypeParam>(picture.rows), picture.width, picture.height),
              pictureOf<TypeParam>(picture.expected))
        << picture.name;
  }
}

TYPED_TEST(scale2xPictures, MatchesTheRuleOnRandomPictures) {
  std::mt19937 random(7);
  // The third value differs from A in the lowest bit alone for wider pixels, so comparisons must
  // cover both ends of a pixel. In one byte, 1 | 1 is A again.
  const TypeParam values[] = {valueOf<TypeParam>('A'), valueOf<TypeParam>('B'),
                              static_cast<TypeParam>(valueOf<TypeParam>('A') | 1)};
  const std::pair<int, int> sizes[] = {{2, 2}, {2, 7}, {7, 2}, {5, 5}, {1, 6}, {6, 1}, {17, 11}};
  for (const auto& [width, height] : sizes)
    for (int round = 0; round < 20; ++round) {
      std::vector<TypeParam> source(static_cast<std::size_t>(width * height));
      for (auto& p : source) p = values[random() % 3];
      ASSERT_EQ(magnify(source, width, height), referenceScale2x(source, width, height))
          << width << " x " << height;
    }
}

TEST(scale2xPicture, OtherPixelWidthsAndEmptyPicturesLeaveTheDestinationAlone) {
  const std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Three pixel widths other than 1, 2 and 4, then a supported width with one side zero.
  struct {
    unsigned bytesPerPixel, width, height;
  } cases[] = {{3, 2, 2}, {0, 2, 2}, {8, 1, 1}, {4, 0, 3}, {4, 3, 0}};
  for (const auto& c : cases) {
    std::vector<uint8_t> destination(64, 0xEE);
    // The buffers have room for a magnified picture: 2 x 2 at three bytes would fill 12 bytes in
    // each of four 16-byte rows, so a stray write would land where the check sees it.
    scale2xPicture(destination.data(), 16, source.data(), 6, c.bytesPerPixel, c.width, c.height);
    EXPECT_TRUE(
        std::all_of(destination.begin(), destination.end(), [](uint8_t b) { return b == 0xEE; }))
        << c.bytesPerPixel << " bytes, " << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace Sablewind
