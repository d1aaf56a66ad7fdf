/*
 * Checks the writers that lay out the game image, the room pictures and the title pictures, by
 * following the addresses, sizes and fixed positions a reader would use to find each part. The
 * image and the title pictures are also unpacked again, so the layout is known to survive packing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "authoring/gameImageBuilder.h"
#include "authoring/levelWriter.h"
#include "authoring/roomWriter.h"
#include "data/byteReader.h"
#include "data/gameImage.h"
#include "data/packedFile.h"

namespace Sablewind {
namespace {

TEST(gameImageBuilder, appendedBytesLieWhereTheirAddressPoints) {
  gameImageBuilder image;
  const std::array<uint8_t, 3> first{1, 2, 3};
  const std::array<uint8_t, 2> second{4, 5};
  const uint32_t firstAddress = image.append(first);
  const uint32_t secondAddress = image.append(second);
  EXPECT_EQ(firstAddress, gameImageBuilder::kFixedAreaEnd + 4124);
  // Appended data is not aligned: three bytes put the next block at an odd distance.
  EXPECT_EQ(secondAddress, firstAddress + 3);
  // placeU32 takes an offset into the image, not an address, so the read below needs no conversion
  // as the appended blocks do.
  image.placeU32(gameImage::kLevelRecords, 0x01020304);
  byteReader reader(image.bytes());
  EXPECT_EQ(reader.u24At(*gameImage::offsetOfAddress(firstAddress)), 0x010203u);
  EXPECT_EQ(reader.u16At(*gameImage::offsetOfAddress(secondAddress)), 0x0405u);
  EXPECT_EQ(reader.u32At(gameImage::kLevelRecords), 0x01020304u);

  const auto packed = image.packedFile();
  ASSERT_TRUE(hasPackedSignature(packed));
  const auto unpacked = unpackFile(packed, 0);
  ASSERT_TRUE(unpacked.ok()) << unpacked.error;
  ASSERT_GE(unpacked.unpackedLength, image.bytes().size());
  EXPECT_TRUE(std::equal(image.bytes().begin(), image.bytes().end(), unpacked.bytes.begin()));
}

TEST(roomPicturesFile, eachPictureStartsAtTheSumOfTheSizesBeforeIt) {
  const std::vector<std::vector<uint8_t>> pictures{
      std::vector<uint8_t>(512, 1), std::vector<uint8_t>(513, 2), std::vector<uint8_t>(1, 3)};
  const auto file = writeRoomPicturesFile(pictures);
  // Sizes count blocks of 512 bytes, rounded up, so 513 bytes take two. The third picture
  // therefore starts at (1 + 2) * 512 = 1536.
  EXPECT_EQ(file.sizes, (std::vector<uint16_t>{1, 2, 1}));
  ASSERT_EQ(file.bytes.size(), 4u * 512);
  EXPECT_EQ(file.bytes[511], 1);
  EXPECT_EQ(file.bytes[512], 2);
  EXPECT_EQ(file.bytes[1024], 2);
  EXPECT_EQ(file.bytes[1025], 0);  // padding
  EXPECT_EQ(file.bytes[1536], 3);

  gameImageBuilder image;
  const uint32_t sizesAddress = writePictureSizes(image, file.sizes);
  byteReader reader(image.bytes());
  // The sizes begin 8 bytes after the returned address with two bytes each, so the second
  // picture's size is at table + 2.
  const std::size_t table = *gameImage::offsetOfAddress(sizesAddress) + 8;
  EXPECT_EQ(reader.u16At(table + 2), 2);
}

TEST(titlePicturesFile, partsLieAtTheirFixedPositionsPaddedToTheirLengths) {
  const std::vector<uint8_t> title(100, 7);
  const std::vector<std::vector<uint8_t>> strips{std::vector<uint8_t>(kLevelStripBytes + 50, 8),
                                                 std::vector<uint8_t>(1, 9)};
  const auto unpacked = unpackFile(writeTitlePicturesFile(title, strips), 0);
  ASSERT_TRUE(unpacked.ok()) << unpacked.error;
  const auto& bytes = unpacked.bytes;
  // Even the last strip, given as one byte, is filled to its full length.
  ASSERT_GE(unpacked.unpackedLength, kTitlePictureBytes + 2 * kLevelStripBytes);
  EXPECT_EQ(bytes[99], 7);
  EXPECT_EQ(bytes[100], 0);
  EXPECT_EQ(bytes[kTitlePictureBytes + kLevelStripBytes - 1], 8);  // the long strip is cut
  // The 50 surplus bytes of the first strip must not push the second one along.
  EXPECT_EQ(bytes[kTitlePictureBytes + kLevelStripBytes], 9);
  EXPECT_EQ(bytes[kTitlePictureBytes + kLevelStripBytes + 1], 0);
}

}  // namespace
}  // namespace Sablewind
