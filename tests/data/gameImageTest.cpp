/*
 * Checks how an address stored in a game image becomes a byte offset: 4124 is taken off, and a
 * lower address yields no offset instead of a wrapped number.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "data/byteReader.h"
#include "data/gameImage.h"

namespace Sablewind {
namespace {

TEST(gameImage, anAddressNamesTheOffset4124BelowIt) {
  struct addressCase {
    uint32_t address;
    std::optional<std::size_t> offset;
  };
  const addressCase cases[] = {
      {4124, 0},
      {4125, 1},
      {42116 + 4124, 42116},
      {0xFFFFFFFF, std::size_t{0xFFFFFFFF} - 4124},
      {4123, std::nullopt},
      {0, std::nullopt},
  };
  for (auto [address, offset] : cases) {
    SCOPED_TRACE(address);
    EXPECT_EQ(gameImage::offsetOfAddress(address), offset);
  }
}

TEST(gameImage, anAddressStoredInTheImageIsReadBigEndianAndUnaligned) {
  // An address at an odd offset: bytes 0x00 0x00 0x10 0x1C name the image's first byte.
  const uint8_t image[] = {0xAA, 0x00, 0x00, 0x10, 0x1C, 0x00, 0x00, 0xB4, 0xA0};
  byteReader reader(image);
  EXPECT_EQ(gameImage::offsetOfAddress(reader.u32At(1)), 0u);
  // The four bytes from offset 5 are 0x0000B4A0, or 46240, and 46240 - 4124 = 42116.
  EXPECT_EQ(gameImage::offsetOfAddress(reader.u32At(5)), 42116u);
  EXPECT_EQ(reader.u16At(1), 0u);
  EXPECT_EQ(reader.u24At(2), 0x00101Cu);
}

}  // namespace
}  // namespace Sablewind
