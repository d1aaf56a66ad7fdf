#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cstdio>

#include "graphics/pngFile.h"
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
  const uint32_t unused[] = {0x123456};
  EXPECT_FALSE(pictureOfPixels(pixels, 2, 2, unused).hasAlpha());
  EXPECT_FALSE(pictureOfPixels(pixels, 2, 2).hasAlpha());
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
  png_set_tRNS(png, info, transparency, 1, nullptr);
  png_write_info(png, info);
  png_byte row[] = {0, 1};
  png_write_row(png, row);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);

  const rgbPicture read = readPng(path);
  EXPECT_EQ(read.alpha, (std::vector<uint8_t>{0, 255}));
  EXPECT_EQ(read.rawAt(1), 0xC86432u);
}

}  // namespace
}  // namespace Sablewind
