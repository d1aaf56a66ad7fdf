#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "graphics/pixelKernels.h"
#include "graphics/pngFile.h"
#include "support/runProgram.h"
#include "support/temporaryDirectory.h"

namespace Sablewind {
namespace {

using testing::temporaryDirectory;

TEST(pngFile, onlyTheGivenRawValuesBecomeTransparent) {
  const std::array<uint32_t, 4> pixels{0x0000FF, 0xE0E0E0, 0x102030, 0x0000FF};
  const uint32_t keys[] = {0x0000FF};
  const rgbPicture keyed = pictureOfPixels(pixels, 2, 2, keys);
  EXPECT_EQ(keyed.alpha, (std::vector<uint8_t>{0, 255, 255, 0}));
  EXPECT_EQ(keyed.rawAt(0), 0x0000FFu) << "the colour stays under the transparency";
  // A key that matches no pixel must give the same answer as no keys at all: a picture without
  // alpha.
  const uint32_t unused[] = {0x123456};
  EXPECT_FALSE(pictureOfPixels(pixels, 2, 2, unused).hasAlpha());
  EXPECT_FALSE(pictureOfPixels(pixels, 2, 2).hasAlpha());
}

// The row layouts write as many pixels as the shortest span holds and nothing past it; the
// guard bytes after each span stay as they were. The lengths run around every vector width,
// where whole vectors give way to single lanes.
TEST(pngFile, rowLayoutsStopAtTheShortestSpan) {
  constexpr uint8_t kGuard = 0xAB;
  const uint32_t keys[] = {0x0000FF, 0xE0E0E0};
  auto isKey = [&](uint32_t value) { return value == keys[0] || value == keys[1]; };
  for (const std::size_t pixels :
       {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 127, 128, 129}) {
    std::vector<uint32_t> values(pixels);
    // Pixel 0 is a key at every length above zero. The other values keep their channels apart: at
    // i = 128 green is 0x20 + 0x80 = 0xA0 and blue 0x30 + 0x80 = 0xB0, so nothing carries.
    for (std::size_t i = 0; i < pixels; ++i)
      values[i] = i % 3 == 0 ? keys[0] : i % 5 == 0 ? keys[1] : 0x102030 + (i << 8) + i;
    for (const std::size_t rgbPixels : {pixels, pixels > 0 ? pixels - 1 : 0}) {
      // The two spare bytes belong to the span handed over but cannot hold another pixel: 11 bytes
      // take three pixels.
      std::vector<uint8_t> rgb(3 * rgbPixels + 2, kGuard);
      std::vector<uint8_t> alpha(pixels + 1, kGuard);
      const bool any = splitColours(values, keys, std::span(rgb).first(3 * rgbPixels + 2),
                                    std::span(alpha).first(pixels));
      // With one value and room for none, the key at index 0 is not reached and the result is
      // false.
      EXPECT_EQ(any, rgbPixels > 0) << pixels << " pixels";
      for (std::size_t i = 0; i < rgbPixels; ++i) {
        EXPECT_EQ(rgb[3 * i], static_cast<uint8_t>(values[i] >> 16)) << pixels << " pixels, " << i;
        EXPECT_EQ(rgb[3 * i + 1], static_cast<uint8_t>(values[i] >> 8));
        EXPECT_EQ(rgb[3 * i + 2], static_cast<uint8_t>(values[i]));
        // Only keys are written to alpha, as 0; other entries keep what the caller put there.
        EXPECT_EQ(alpha[i], isKey(values[i]) ? 0 : kGuard);
      }
      EXPECT_EQ(rgb[3 * rgbPixels], kGuard) << "an rgb span cut mid-pixel is left whole";
      // In the shorter case this is the last pixel's own alpha entry, not the spare one.
      EXPECT_EQ(alpha[rgbPixels], kGuard);

      std::vector<uint8_t> rgba(4 * pixels + 4, kGuard);
      joinColours(std::span(rgb).first(3 * rgbPixels), std::span(alpha).first(pixels),
                  std::span(rgba).first(4 * pixels));
      for (std::size_t i = 0; i < rgbPixels; ++i) EXPECT_EQ(rgba[4 * i + 3], alpha[i]);
      for (std::size_t byte = 4 * rgbPixels; byte < rgba.size(); ++byte)
        EXPECT_EQ(rgba[byte], kGuard) << pixels << " pixels, byte " << byte;
    }
  }
}

TEST(pngFile, picturesWithAndWithoutAlphaComeBackAsWritten) {
  temporaryDirectory folder;
  const std::array<uint32_t, 6> pixels{0x0000FF, 0xE0E0E0, 0x102030, 0xFFFFFF, 0, 0x0000FF};
  const uint32_t keys[] = {0x0000FF, 0xE0E0E0};
  for (const rgbPicture& written :
       {pictureOfPixels(pixels, 3, 2), pictureOfPixels(pixels, 3, 2, keys)}) {
    writePng(folder.path() / "picture.png", written);
    const rgbPicture read = readPng(folder.path() / "picture.png");
    EXPECT_EQ(read.width, 3);
    EXPECT_EQ(read.height, 2);
    EXPECT_EQ(read.rgb, written.rgb);
    EXPECT_EQ(read.alpha, written.alpha);
  }
}

// Painting programs often save few colours as a palette with a transparent entry (tRNS).
TEST(pngFile, aPaletteFileWithATransparentEntryReadsWithAlpha) {
  temporaryDirectory folder;
  const auto path = folder.path() / "indexed.png";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, file);
  png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color colours[] = {{0, 0, 0}, {200, 100, 50}};
  png_set_PLTE(png, info, colours, 2);
  png_byte transparency[] = {0};
  // One alpha value for two colours: PNG takes palette entries beyond the tRNS list as opaque,
  // hence 0 and 255 below.
  png_set_tRNS(png, info, transparency, 1, nullptr);
  // The palette and transparency must be set before this call, which writes them out ahead of the
  // pixel rows.
  png_write_info(png, info);
  png_byte row[] = {0, 1};
  png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes the buffered bytes, which readPng needs because it opens the file anew by its
  // path.
  std::fclose(file);

  const rgbPicture read = readPng(path);
  EXPECT_EQ(read.alpha, (std::vector<uint8_t>{0, 255}));
  EXPECT_EQ(read.rawAt(1), 0xC86432u);
}

// A palette picture comes back as the colours of its entries, the transparent ones with alpha 0;
// an index past the palette is refused before anything is written.
TEST(pngFile, aPalettePictureReadsAsItsEntriesColours) {
  const indexedPicture picture{
      3, 2, {0, 1, 2, 2, 1, 16}, std::vector<paletteEntry>(17, {1, 2, 3}), {255, 0}};
  indexedPicture coloured = picture;
  coloured.colours[0] = {224, 224, 224};
  coloured.colours[2] = {96, 32, 224};
  coloured.colours[16] = {0, 0, 255};
  const rgbPicture read = decodePng(encodePng(coloured));
  EXPECT_EQ(read.rgb, (std::vector<uint8_t>{224, 224, 224, 1, 2, 3, 96, 32, 224, 96, 32, 224, 1, 2,
                                            3, 0, 0, 255}));
  EXPECT_EQ(read.alpha, (std::vector<uint8_t>{255, 0, 255, 255, 0, 255}));
  indexedPicture outside = coloured;
  outside.colours.resize(16);
  EXPECT_THROW(encodePng(outside), std::invalid_argument);
}

// A chunk before the header makes no PNG, as the header reader says too, even one that libpng
// would pass over.
TEST(pngFile, aChunkBeforeTheHeaderIsNoPng) {
  const std::vector<uint8_t> good = encodePng(rgbPicture{2, 1, {1, 2, 3, 4, 5, 6}});
  ASSERT_TRUE(pngHeaderSize(good));
  std::vector<uint8_t> early(good.begin(), good.begin() + 8);
  const uint8_t emptyChunk[] = {0, 0, 0, 0, 'u', 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  early.insert(early.end(), std::begin(emptyChunk), std::end(emptyChunk));
  early.insert(early.end(), good.begin() + 8, good.end());
  EXPECT_FALSE(pngHeaderSize(early));
  EXPECT_THROW(decodePng(early), std::runtime_error);
  EXPECT_EQ(decodePng(good).rgb, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

// What a painting program may save back: palettes of 8 and 4 bits, RGB and RGBA, grey and grey
// with alpha, of 8 and 16 bits, and grey of 1 bit, as ImageMagick writes them. Each reads as the
// pixels it was made from (a transparent pixel's colour is the writer's to choose).
TEST(pngFile, everyFormAPaintingProgramSavesReadsAsTheSamePixels) {
  temporaryDirectory folder;
  const std::array<uint32_t, 8> colours{0x6020E0, 0xE0E0E0, 0x000000, 0xC02000,
                                        0x6020E0, 0x0000FF, 0xFFFFFF, 0x208020};
  const std::array<uint32_t, 8> greys{0x404040, 0xA0A0A0, 0xFFFFFF, 0x000000,
                                      0x808080, 0xC8C8C8, 0x404040, 0x101010};
  const std::array<uint32_t, 8> bilevel{0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000,
                                        0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF};
  // The pixels of these colours are transparent: pure blue in the colours, a dark grey in the
  // greys.
  const uint32_t keys[] = {0x0000FF, 0x101010};
  struct formCase {
    const std::array<uint32_t, 8>& pixels;
    bool withAlpha;
    int colourType;  // as IHDR holds it
    int bitDepth;
  };
  const formCase cases[] = {
      {colours, false, 3, 8}, {colours, true, 3, 8}, {colours, false, 3, 4},
      {colours, false, 2, 8}, {colours, true, 6, 8}, {colours, false, 2, 16},
      {colours, true, 6, 16}, {greys, false, 0, 8},  {greys, false, 0, 16},
      {greys, true, 4, 8},    {greys, true, 4, 16},  {bilevel, false, 0, 1},
  };
  for (const auto& [pixels, withAlpha, colourType, bitDepth] : cases) {
    SCOPED_TRACE("colour type " + std::to_string(colourType) + ", " + std::to_string(bitDepth) +
                 " bits" + (withAlpha ? ", alpha" : ""));
    const rgbPicture given =
        withAlpha ? pictureOfPixels(pixels, 4, 2, keys) : pictureOfPixels(pixels, 4, 2);
    writePng(folder.path() / "given.png", given);
    // ImageMagick keeps the transparency of a palette file only in its PNG8 form.
    std::vector<std::string> command{"convert", (folder.path() / "given.png").string()};
    if (colourType != 3 || !withAlpha)
      command.insert(command.end(), {"-define", "png:color-type=" + std::to_string(colourType),
                                     "-define", "png:bit-depth=" + std::to_string(bitDepth)});
    command.push_back((colourType == 3 && withAlpha ? "PNG8:" : "PNG:") +
                      (folder.path() / "saved.png").string());
    const testing::programResult run = testing::runProgram(command);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<uint8_t> saved = folder.read("saved.png");
    ASSERT_GT(saved.size(), 26u);
    EXPECT_EQ(saved[24], bitDepth);
    EXPECT_EQ(saved[25], colourType);
    const rgbPicture read = decodePng(saved);
    ASSERT_EQ(read.rgb.size(), given.rgb.size());
    for (std::size_t pixel = 0; pixel < pixels.size(); ++pixel) {
      ASSERT_EQ(read.alphaAt(pixel), given.alphaAt(pixel)) << pixel;
      if (given.alphaAt(pixel) != 0) {
        EXPECT_EQ(read.rawAt(pixel), given.rawAt(pixel)) << pixel;
      }
    }
  }
}

}  // namespace
}  // namespace Sablewind
