#include <gtest/gtest.h>

#include <algorithm>

#include "authoring/packer.h"
#include "data/packedFile.h"
#include "world/room.h"
#include "world/worldFixture.h"
#include "world/worldTestSupport.h"

namespace Sablewind {
namespace {

using testing::rawColour;
using testing::roomPaletteWord;
using testing::warningLines;
using testing::worldFixture;

// An overlay of up to 2048 x 2048 picture pixels is built; a larger one is left out with one
// warning. SDL 1.2 refuses a surface whose row of 32-bit pixels does not fit its 16-bit pitch,
// so an overlay of 512 or more columns used to end the program with "std::bad_alloc" when it
// was magnified.
TEST(resourceLimits, overlaysLargerThan2048PixelsASideAreLeftOutWithOneWarning) {
  struct size {
    uint16_t columns;  // of 16 pixels
    uint16_t rows;
    bool built;
  };
  for (const auto& [columns, rows, built] :
       {size{128, 1, true}, size{129, 1, false}, size{512, 1, false}, size{4095, 1, false},
        size{1, 2048, true}, size{1, 2049, false}}) {
    SCOPED_TRACE(std::to_string(columns) + " columns, " + std::to_string(rows) + " rows");
    worldFixture world;
    world.overlays = {
        {1, 0, 0, rows, columns, std::vector<uint8_t>(std::size_t{columns} * rows * 8)}};
    ::testing::internal::CaptureStderr();
    ASSERT_NO_THROW(world.build());
    const std::string err = ::testing::internal::GetCapturedStderr();
    const room& first = *world.level().currentRoom;
    if (built) {
      ASSERT_EQ(first.overlays.size(), 1u);
      EXPECT_EQ(first.overlays[0]->sdlSurface->w, 2 * 16 * columns);
      EXPECT_EQ(first.overlays[0]->sdlSurface->h, 2 * rows);
      EXPECT_EQ(warningLines(err), 0) << err;
    } else {
      EXPECT_TRUE(first.overlays.empty());
      EXPECT_EQ(warningLines(err), 1) << err;
      EXPECT_NE(err.find("the overlay record at 0 is too large to draw"), std::string::npos) << err;
    }
  }
}

// A room picture may unpack to far more than its 240 x 144 pixels (up to 16 MiB): it is drawn
// from its first 17280 bytes, and only their indices stay with the room. Decoding the whole
// buffer kept 32 MiB with every room built from such a picture, so that stepping through the
// rooms of a level exhausted memory.
TEST(resourceLimits, aRoomKeepsOnlyTheIndicesOfThePixelsItDraws) {
  worldFixture world;
  std::vector<uint8_t> planes = testing::solidPlanes(240, 144, 6);
  planes.resize(planes.size() + (1u << 20), 0xFF);
  const packLayer lz[] = {packLayer::lz};
  world.roomPictures[0] = writePackedFile(planes, lz, packTail::mayPad);
  world.build();
  const room& first = *world.level().currentRoom;
  EXPECT_EQ(first.indices.size(), 240u * 144u);
  const auto pixels = first.pixels();
  EXPECT_TRUE(std::all_of(pixels.begin(), pixels.end(),
                          [](uint32_t pixel) { return pixel == rawColour(roomPaletteWord(6)); }));
}

// A layer's length is 24 bits: a block can claim at most 16 MiB, and a claim that its stream
// cannot fill is refused once the stream ends, whatever the extra room asked for.
TEST(resourceLimits, aLayerClaimsAtMost16MiBAndAShortStreamIsRefused) {
  const std::vector<uint8_t> file{1, 'L', 'O', 'B', 6, 0xFF, 0xFF, 0xFF, 0, 0, 0, 4, 0xFF, 1, 2, 3};
  for (uint32_t extraRoom : {0u, 20480u}) {
    const unpackResult result = unpackFile(file, extraRoom);
    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.bytes.empty());
    EXPECT_EQ(result.error, "layer 1 of 1: LZ stream ends after 3 of 16777215 bytes");
  }
}

// The work of one file is bounded by what its layers write in all, at most 32 MiB: a chain of
// 255 re-interleave layers of 16 MiB each took seconds to unpack. Three layers of 11.2 MB pass
// the bound at the third, two stay within it.
TEST(resourceLimits, theLayersOfOneFileUnpackToAtMost32MiBInAll) {
  const std::vector<uint8_t> data(11200000, 7);
  const packLayer twice[] = {packLayer::reinterleave, packLayer::reinterleave};
  const packLayer thrice[] = {packLayer::reinterleave, packLayer::reinterleave,
                              packLayer::reinterleave};
  EXPECT_TRUE(unpackFile(writePackedFile(data, twice), 0).ok());
  const unpackResult refused = unpackFile(writePackedFile(data, thrice), 0);
  EXPECT_EQ(refused.error,
            "layer 3 of 3: the layers would unpack to more than 33554432 bytes in all");
  EXPECT_TRUE(refused.bytes.empty());
}

// A record's length is 16 bits. Rows 2048 x columns 128 make 10 + 2,097,152 bytes, which is 10
// taken as 16 bits, so the walk steps 10 bytes into the overlay's own data. Where that data
// holds the same header again, each of the 100 records read was another 2048 x 2048 overlay
// over the same bytes (7 GB for one room). Such an overlay is corrupt: each is left out, with
// one warning.
TEST(resourceLimits, anOverlayWhoseDataRunsPastItsRecordIsLeftOut) {
  const std::vector<uint8_t> header{0, 1, 0, 0, 0, 0, 0x08, 0x00, 0x00, 0x80};
  std::vector<uint8_t> data(2048u * 128u * 8u);
  for (std::size_t at = 0; at < data.size(); ++at) data[at] = header[at % header.size()];
  worldFixture world;
  world.overlays = {{1, 0, 0, 2048, 128, data}};
  ::testing::internal::CaptureStderr();
  world.build();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(world.level().currentRoom->overlays.empty());
  EXPECT_EQ(warningLines(err), static_cast<int>(room::kOverlayAllowance));
  EXPECT_NE(err.find("the overlay record at 10: its 2097152 bytes of data run past its record's "
                     "16-bit length"),
            std::string::npos)
      << err.substr(0, 400);
}

// However the records read, a room holds at most four backgrounds' worth of overlay pixels:
// overlays past that are left out, each with one warning.
TEST(resourceLimits, aRoomHoldsABoundedNumberOfOverlayPixels) {
  // 128 columns of 16 pixels, 30 rows: 61,440 pixels each; the allowance is 138,240.
  worldFixture world;
  const std::vector<uint8_t> data(128u * 30u * 8u, 0x5A);
  world.overlays = {{1, 0, 0, 30, 128, data}, {1, 0, 40, 30, 128, data}, {1, 0, 80, 30, 128, data}};
  ::testing::internal::CaptureStderr();
  world.build();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(world.level().currentRoom->overlays.size(), 2u);
  EXPECT_EQ(warningLines(err), 1) << err;
  EXPECT_NE(err.find("room 1's overlays would hold more than 138240 pixels"), std::string::npos)
      << err;
}

}  // namespace
}  // namespace Sablewind
