/*
 * Checks the reduction of an 8-bit RGB picture to at most 16 colours of 3 bits a channel, and the
 * screen picture file written from the result. The sources are computed from column, row and
 * channel, so the expected values can be worked out again for each pixel. A picture of few colours
 * must keep them, one of many must be dithered with less error than plain nearest matching, and
 * the written file must load into a surface with the same indices and palette.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "authoring/pictureImport.h"
#include "graphics/graphicSurface.h"
#include "screens/screenPicture.h"

namespace Sablewind {
namespace {

// The channel argument is a plain function pointer, so a lambda passed here cannot capture. Pixels
// go in row by row with three bytes each, which puts channel which of pixel p at rgb[3 * p +
// which]; the tests below index by that rule.
rgbPicture pictureOf(int width, int height, uint8_t (*channel)(int column, int row, int which)) {
  rgbPicture picture{width, height, {}};
  for (int row = 0; row < height; ++row)
    for (int column = 0; column < width; ++column)
      for (int which = 0; which < 3; ++which) picture.rgb.push_back(channel(column, row, which));
  return picture;
}

// Red across, green down: 8 x 8 levels of 3 bits, blue fixed.
rgbPicture gradient() {
  return pictureOf(320, 200, [](int column, int row, int which) {
    // Dividing by 319 and 199 lets the last column and row reach 255, so all eight levels occur;
    // column 160 gives 160 * 255 / 319 = 127.
    const int values[3] = {column * 255 / 319, row * 255 / 199, 96};
    return static_cast<uint8_t>(values[which]);
  });
}

uint8_t shownLevel(const paletteColour& colour, int which) {
  return which == 0 ? colour.red : which == 1 ? colour.green : colour.blue;
}

TEST(pictureImport, channelsGoToTheNearestShownLevel) {
  // A level shows as 32 times itself, and a value half way goes up: 16 lies between 0 and 32 and
  // gives 1, 208 between 192 and 224 gives 7. 47 is nearer to 32 than to 64. Above 224 there is no
  // further level, so 255 stays at 7.
  const std::pair<uint8_t, uint8_t> cases[] = {{0, 0},   {15, 0},  {16, 1},  {100, 3},
                                               {208, 7}, {224, 7}, {255, 7}, {47, 1}};
  for (const auto& [value, level] : cases) EXPECT_EQ(channelLevel(value), level) << int{value};
}

TEST(pictureImport, aPictureOfFewColoursKeepsThemExactly) {
  // Five colours, some off the levels; columns of 64 pixels each.
  const rgbPicture picture = pictureOf(320, 200, [](int column, int, int which) {
    static constexpr uint8_t kColours[5][3] = {
        {250, 0, 0}, {0, 0, 0}, {33, 97, 161}, {224, 224, 224}, {250, 5, 3}};
    return kColours[column / 64][which];
  });
  const palettePicture reduced = reduceToPalette(picture);
  EXPECT_FALSE(reduced.dithered);
  EXPECT_EQ(reduced.sourceColours, 4u);  // the first and last cut to the same red
  ASSERT_EQ(reduced.palette.size(), 4u);
  // Strictly rising words prove both that the palette is sorted and that no colour stands in it
  // twice; here they are 0x0000, 0x0135, 0x0700 and 0x0777.
  for (std::size_t entry = 1; entry < reduced.palette.size(); ++entry)
    EXPECT_LT(paletteWord(reduced.palette[entry - 1]), paletteWord(reduced.palette[entry]));
  ASSERT_EQ(reduced.indices.size(), 320u * 200u);
  for (std::size_t pixel = 0; pixel < reduced.indices.size(); ++pixel) {
    const paletteColour& colour = reduced.palette.at(reduced.indices[pixel]);
    for (int which = 0; which < 3; ++which)
      ASSERT_EQ(shownLevel(colour, which), channelLevel(picture.rgb[3 * pixel + which]));
  }
}

// The mean error over 4 x 4 cells, against the picture's own 8-bit colours.
double cellError(const rgbPicture& picture, const std::vector<paletteColour>& palette,
                 const std::vector<uint8_t>& indices) {
  double error = 0;
  int cells = 0;
  for (int top = 0; top < picture.height; top += 4)
    for (int left = 0; left < picture.width; left += 4, ++cells)
      for (int which = 0; which < 3; ++which) {
        // Both sums run over the 16 pixels before they are compared, so pixels too bright and too
        // dark cancel as they do to the eye: eight at 96 and eight at 128 match a wanted 112
        // exactly. Width and height must be multiples of 4, or the inner loops leave the picture.
        int wanted = 0, shown = 0;
        for (int row = top; row < top + 4; ++row)
          for (int column = left; column < left + 4; ++column) {
            const std::size_t pixel = static_cast<std::size_t>(row) * picture.width + column;
            wanted += picture.rgb[3 * pixel + which];
            shown += shownLevel(palette[indices[pixel]], which) * 32;
          }
        error += std::abs(wanted - shown) / 16.0;
      }
  return error / cells;
}

TEST(pictureImport, manyColoursAreDitheredBetweenSixteen) {
  const rgbPicture picture = gradient();
  const palettePicture reduced = reduceToPalette(picture);
  EXPECT_TRUE(reduced.dithered);
  // Eight red levels times eight green ones, while blue 96 is level 3 throughout.
  EXPECT_EQ(reduced.sourceColours, 64u);
  ASSERT_GE(reduced.palette.size(), 12u);
  ASSERT_LE(reduced.palette.size(), 16u);
  for (uint8_t index : reduced.indices) ASSERT_LT(index, reduced.palette.size());

  // A second run must give the same indices, so the dithering may not depend on chance or on state
  // left by the first.
  const palettePicture again = reduceToPalette(picture);
  EXPECT_EQ(again.indices, reduced.indices);

  // Each pixel's nearest palette colour, without a threshold: dithering comes closer on average.
  std::vector<uint8_t> nearest;
  for (std::size_t pixel = 0; pixel < reduced.indices.size(); ++pixel) {
    long best = -1;
    uint8_t bestEntry = 0;
    for (std::size_t entry = 0; entry < reduced.palette.size(); ++entry) {
      long distance = 0;
      for (int which = 0; which < 3; ++which) {
        const long difference =
            picture.rgb[3 * pixel + which] - shownLevel(reduced.palette[entry], which) * 32;
        distance += difference * difference;
      }
      // The strict comparison keeps the lower entry when two are equally near; -1 means that none
      // has been tried yet.
      if (best < 0 || distance < best) {
        best = distance;
        bestEntry = static_cast<uint8_t>(entry);
      }
    }
    nearest.push_back(bestEntry);
  }
  EXPECT_LT(cellError(picture, reduced.palette, reduced.indices),
            0.8 * cellError(picture, reduced.palette, nearest));
}

TEST(pictureImport, theFileIsAScreenPictureOfThoseColours) {
  const palettePicture reduced = reduceToPalette(gradient());
  const packLayer layers[] = {packLayer::reinterleave, packLayer::lz};
  const byteBuffer file = writeScreenPictureFile(reduced, layers);
  // The first byte counts the packing layers.
  EXPECT_EQ(file[0], 2);

  graphicImage shown(320, 200);
  loadScreenPicture(shown, {file, {}}, 4096, "picture");
  // The surface may hold more indices than the picture. The check must stop the test here, since
  // std::equal below trusts the second range to be long enough.
  ASSERT_GE(shown.indices.size(), reduced.indices.size());
  EXPECT_TRUE(std::equal(reduced.indices.begin(), reduced.indices.end(), shown.indices.begin()));
  for (std::size_t entry = 0; entry < reduced.palette.size(); ++entry) {
    EXPECT_EQ(shown.palette[entry].red, reduced.palette[entry].red * 32);
    EXPECT_EQ(shown.palette[entry].green, reduced.palette[entry].green * 32);
    EXPECT_EQ(shown.palette[entry].blue, reduced.palette[entry].blue * 32);
  }

  palettePicture small = reduced;
  // The 64000 indices stay, so the width now disagrees with them as well as with the screen.
  small.width = 160;
  EXPECT_THROW(writeScreenPictureFile(small, layers), std::invalid_argument);
}

}  // namespace
}  // namespace Sablewind
