/*
 * Round trip between the screen picture writer and the loader: random pixels and colours are
 * written as one picture, packed in three ways, and loaded each time into a fresh image to be
 * compared with the input.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "authoring/packer.h"
#include "authoring/screenPictureWriter.h"
#include "screens/screenPicture.h"

namespace Sablewind {
namespace {

// A written screen picture, packed either way, reads back with the same palette and the same
// pixels, and is magnified to 640 x 400.
TEST(screenPictureTest, writtenPictureReadsBack) {
  // The fixed seed gives the same picture on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::vector<uint8_t> indices(kScreenPictureWidth * kScreenPictureHeight);
  for (auto& index : indices) index = static_cast<uint8_t>(random() % 16);
  std::vector<paletteColour> palette;
  // Each component is 0 to 7, so that times 32 it still fits a byte: 7 becomes 224.
  for (int entry = 0; entry < 16; ++entry)
    palette.push_back({static_cast<uint8_t>(random() % 8), static_cast<uint8_t>(random() % 8),
                       static_cast<uint8_t>(random() % 8)});
  const auto picture = writeScreenPicture(palette, indices);

  const std::vector<std::vector<packLayer>> packings = {
      {packLayer::lz}, {packLayer::reinterleave}, {packLayer::reinterleave, packLayer::lz}};
  for (const auto& layers : packings) {
    SCOPED_TRACE(layers.size());
    graphicImage image(320, 200);
    loadScreenPicture(image, {writePackedFile(picture, layers, packTail::mayPad), {}}, 20480,
                      "picture");
    // std::equal below reads indices.size() entries from the image, so a shorter image must end
    // the test here.
    ASSERT_GE(image.indices.size(), indices.size());
    EXPECT_TRUE(std::equal(indices.begin(), indices.end(), image.indices.begin()));
    for (int entry = 0; entry < 16; ++entry) {
      const paletteColour colour = palette[static_cast<std::size_t>(entry)];
      EXPECT_EQ(image.palette[static_cast<std::size_t>(entry)],
                (paletteEntry{static_cast<uint8_t>(colour.red * 32),
                              static_cast<uint8_t>(colour.green * 32),
                              static_cast<uint8_t>(colour.blue * 32)}));
    }
    EXPECT_TRUE(image.doubled);
    EXPECT_EQ(image.width, 640);
    EXPECT_EQ(image.height, 400);
  }
}

}  // namespace
}  // namespace Sablewind
