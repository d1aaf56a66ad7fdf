/*
 * Turns an RGB picture into a small palette with one index per pixel, and such a picture into a
 * packed file. The pixels are first rounded to 3-bit levels and counted; the number of distinct
 * colours then picks between a direct lookup and a median cut with ordered dithering. A 9-bit key
 * made from the three levels serves as table index, sort order and equality test, so both paths
 * end with an ascending palette. The cut works in levels, while the nearest-colour search works in
 * shown values, 32 per level.
 */
#include "authoring/pictureImport.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "authoring/screenPictureWriter.h"

namespace Sablewind {

namespace {

constexpr std::size_t kPaletteSize = 16;
constexpr std::size_t kColourKeys = 512;  // 3 bits a channel
constexpr int kLevelStep = 32;            // the shown value of a channel per level
constexpr int kBayerCells = 16;
// The spread of the dither threshold in shown channel values: two levels, so that a pixel
// between two palette colours a level or two apart takes each in proportion.
constexpr int kDitherSpread = 2 * kLevelStep;
constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct weightedColour {
  paletteColour colour;
  std::size_t pixels = 0;
};

// Red 7, green 0 and blue 3 give 448 + 0 + 3 = 451. Keys stay below kColourKeys only while each
// channel is at most 7.
std::size_t keyOf(paletteColour colour) {
  return std::size_t{colour.red} << 6 | std::size_t{colour.green} << 3 | colour.blue;
}

uint8_t channel(const paletteColour& colour, int which) {
  return which == 0 ? colour.red : which == 1 ? colour.green : colour.blue;
}

bool before(const paletteColour& a, const paletteColour& b) {
  return keyOf(a) < keyOf(b);
}

paletteColour levelsOf(const uint8_t* rgb) {
  return {channelLevel(rgb[0]), channelLevel(rgb[1]), channelLevel(rgb[2])};
}

// The distinct 3-bit colours of the picture with their pixel counts, in ascending order.
std::vector<weightedColour> histogram(const rgbPicture& picture) {
  std::vector<std::size_t> counts(kColourKeys, 0);
  // Stepping by whole triples leaves out an incomplete one at the end, and an empty picture counts
  // nothing.
  for (std::size_t at = 0; at + 2 < picture.rgb.size(); at += 3)
    ++counts[keyOf(levelsOf(&picture.rgb[at]))];
  std::vector<weightedColour> colours;
  for (std::size_t key = 0; key < kColourKeys; ++key) {
    if (counts[key] == 0) continue;
    colours.push_back({{static_cast<uint8_t>(key >> 6 & 7), static_cast<uint8_t>(key >> 3 & 7),
                        static_cast<uint8_t>(key & 7)},
                       counts[key]});
  }
  return colours;
}

using colourBox = std::vector<weightedColour>;

// The box must not be empty, since both iterators are dereferenced.
int range(const colourBox& box, int which) {
  auto [low, high] = std::minmax_element(box.begin(), box.end(), [which](auto& a, auto& b) {
    return channel(a.colour, which) < channel(b.colour, which);
  });
  return channel(high->colour, which) - channel(low->colour, which);
}

int widestChannel(const colourBox& box) {
  int widest = 0;
  // Only a strictly wider channel replaces the current one, so ties go to red, then green.
  for (int which = 1; which < 3; ++which)
    if (range(box, which) > range(box, widest)) widest = which;
  return widest;
}

// Splits the box along its widest channel at the weighted median, both halves non-empty.
std::pair<colourBox, colourBox> split(colourBox box) {
  const int which = widestChannel(box);
  // The cut can fall within a run of equal channel values, so the order of ties decides which
  // colours land in which half; a stable sort keeps that order reproducible.
  std::stable_sort(box.begin(), box.end(), [which](const auto& a, const auto& b) {
    return channel(a.colour, which) < channel(b.colour, which);
  });
  std::size_t total = 0;
  for (const auto& entry : box) total += entry.pixels;
  std::size_t cut = 1;
  // Needs at least two entries, which a box with a non-zero range has. Pixel counts 5, 1, 1, 1
  // stop at once with cut 1, as 5 is already half of 8. Counts 1, 1, 1, 5 advance to cut 3, where
  // the size test stops the loop and leaves one entry for the upper half.
  for (std::size_t sum = box[0].pixels; cut + 1 < box.size() && 2 * sum < total; ++cut)
    sum += box[cut].pixels;
  colourBox upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
  box.resize(cut);
  return {std::move(box), std::move(upper)};
}

paletteColour meanColour(const colourBox& box) {
  std::size_t total = 0;
  std::size_t sums[3] = {0, 0, 0};
  for (const auto& entry : box) {
    total += entry.pixels;
    for (int which = 0; which < 3; ++which)
      sums[which] += channel(entry.colour, which) * entry.pixels;
  }
  auto mean = [&](int which) {
    // Rounds to the nearest level, halves upwards: one pixel at 3 and one at 4 give (14 + 2) / 4 =
    // 4.
    return static_cast<uint8_t>((2 * sums[which] + total) / (2 * total));
  };
  return {mean(0), mean(1), mean(2)};
}

std::vector<paletteColour> medianCut(const std::vector<weightedColour>& colours) {
  std::vector<colourBox> boxes{colours};
  while (boxes.size() < kPaletteSize) {
    auto widest = boxes.end();
    int widestRange = 0;
    for (auto box = boxes.begin(); box != boxes.end(); ++box) {
      const int boxRange = range(*box, widestChannel(*box));
      // Starting from 0 with a strict comparison passes over single-colour boxes, and the earliest
      // of equally wide boxes is split.
      if (boxRange > widestRange) {
        widest = box;
        widestRange = boxRange;
      }
    }
    if (widest == boxes.end()) break;  // every box is one colour
    auto [lower, upper] = split(std::move(*widest));
    *widest = std::move(lower);
    // This comes after the lower half is stored, because push_back may reallocate and invalidate
    // widest.
    boxes.push_back(std::move(upper));
  }
  std::vector<paletteColour> palette;
  for (const auto& box : boxes) palette.push_back(meanColour(box));
  return palette;
}

// Different boxes can round to the same mean, so the palette may shrink below 16 entries here.
// Sorting first puts equal colours side by side, as std::unique needs.
void sortDistinct(std::vector<paletteColour>& palette) {
  std::sort(palette.begin(), palette.end(), before);
  palette.erase(std::unique(palette.begin(), palette.end(),
                            [](auto& a, auto& b) { return keyOf(a) == keyOf(b); }),
                palette.end());
}

// The entry nearest to the shown colour (channels in shown values), the first of equals.
uint8_t nearest(const std::vector<paletteColour>& palette, const int shown[3]) {
  uint8_t best = 0;
  long bestDistance = -1;
  for (std::size_t entry = 0; entry < palette.size(); ++entry) {
    long distance = 0;
    for (int which = 0; which < 3; ++which) {
      const long difference = shown[which] - channel(palette[entry], which) * kLevelStep;
      distance += difference * difference;
    }
    if (bestDistance < 0 || distance < bestDistance) {
      best = static_cast<uint8_t>(entry);
      bestDistance = distance;
    }
  }
  return best;
}

std::vector<uint8_t> exactIndices(const rgbPicture& picture,
                                  const std::vector<paletteColour>& palette) {
  // The zero default is not reached by a pixel as long as the palette comes from this same
  // picture's histogram, which lists every key in it.
  std::vector<uint8_t> indexOfKey(kColourKeys, 0);
  for (std::size_t entry = 0; entry < palette.size(); ++entry)
    indexOfKey[keyOf(palette[entry])] = static_cast<uint8_t>(entry);
  std::vector<uint8_t> indices;
  indices.reserve(picture.rgb.size() / 3);
  for (std::size_t at = 0; at + 2 < picture.rgb.size(); at += 3)
    indices.push_back(indexOfKey[keyOf(levelsOf(&picture.rgb[at]))]);
  return indices;
}

std::vector<uint8_t> ditheredIndices(const rgbPicture& picture,
                                     const std::vector<paletteColour>& palette) {
  std::vector<uint8_t> indices;
  indices.reserve(picture.rgb.size() / 3);
  for (int row = 0; row < picture.height; ++row) {
    for (int column = 0; column < picture.width; ++column) {
      // The threshold runs from just above -spread / 2 to just below spread / 2.
      const int threshold =
          (2 * kBayer[row & 3][column & 3] + 1 - kBayerCells) * kDitherSpread / (2 * kBayerCells);
      // Indexing goes by width and height, so rgb must hold three bytes for each pixel they
      // describe.
      const uint8_t* rgb =
          &picture.rgb[(static_cast<std::size_t>(row) * picture.width + column) * 3];
      // The threshold is added to the original 8-bit values, not to the rounded levels, and the
      // sums are left unclamped from -30 to 285. With greys of 96 and 128 in the palette, a grey
      // of 112 goes to 128 in the eight cells with a positive threshold and to 96 in the other
      // eight.
      const int shown[3] = {rgb[0] + threshold, rgb[1] + threshold, rgb[2] + threshold};
      indices.push_back(nearest(palette, shown));
    }
  }
  return indices;
}

}  // namespace

uint8_t channelLevel(uint8_t value) {
  // Adding half a step rounds to the nearest level: 15 gives 0, 16 gives 1. From 240 up the
  // division yields 8, hence the cap.
  return static_cast<uint8_t>(std::min(7, (value + kLevelStep / 2) / kLevelStep));
}

palettePicture reduceToPalette(const rgbPicture& picture) {
  palettePicture reduced;
  reduced.width = picture.width;
  reduced.height = picture.height;
  const auto colours = histogram(picture);
  reduced.sourceColours = colours.size();
  reduced.dithered = colours.size() > kPaletteSize;
  if (!reduced.dithered) {
    for (const auto& entry : colours) reduced.palette.push_back(entry.colour);
    reduced.indices = exactIndices(picture, reduced.palette);
    return reduced;
  }
  reduced.palette = medianCut(colours);
  // Has to precede the indexing, since sorting and removing duplicates moves the entries that the
  // indices refer to.
  sortDistinct(reduced.palette);
  reduced.indices = ditheredIndices(picture, reduced.palette);
  return reduced;
}

byteBuffer writeScreenPictureFile(const palettePicture& picture,
                                  std::span<const packLayer> layersInnermostFirst) {
  // writeScreenPicture checks only the number of indices, which a 200 x 320 picture would also
  // satisfy.
  if (picture.width != static_cast<int>(kScreenPictureWidth) ||
      picture.height != static_cast<int>(kScreenPictureHeight))
    throw std::invalid_argument("a screen picture is 320 x 200, not " +
                                std::to_string(picture.width) + " x " +
                                std::to_string(picture.height));
  const auto unpacked = writeScreenPicture(picture.palette, picture.indices);
  return writePackedFile(unpacked, layersInnermostFirst, packTail::mayPad);
}

}  // namespace Sablewind
