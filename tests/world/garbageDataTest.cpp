#include <gtest/gtest.h>

#include <random>

#include "authoring/packer.h"
#include "data/byteReader.h"
#include "data/gameImage.h"
#include "engine/input.h"
#include "world/room.h"
#include "world/worldFixture.h"

namespace Sablewind {
namespace {

using testing::worldFixture;

// Every table the level, its rooms and the actors reach through addresses, and both room files,
// replaced by random bytes: whatever they say, the level is built, its rooms are stepped through
// and drawn, and nothing is read or written outside a buffer (the sanitizer build checks that).
TEST(garbageData, aLevelOfRandomTablesAndFilesIsBuiltAndDrawn) {
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto randomBytes = [&](std::size_t count) {
      std::vector<uint8_t> bytes(count);
      for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
      return bytes;
    };
    worldFixture world;
    world.layOut();
    const std::size_t tables = gameImageBuilder::kFixedAreaEnd;
    world.image.place(tables, randomBytes(world.image.bytes().size() - tables));
    // Room pictures: random, with the packed signature at every 512-byte unit.
    auto pictures = randomBytes(8 * 512);
    for (std::size_t unit = 0; unit < pictures.size(); unit += 512) {
      pictures[unit] = 1;
      pictures[unit + 1] = 'L';
      pictures[unit + 2] = 'O';
      pictures[unit + 3] = 'B';
    }
    world.picturesFileMade.bytes = pictures;
    // One unit per room, so that all eight rooms are real and each fire steps on.
    const std::size_t sizes = *gameImage::offsetOfAddress(
        byteReader(world.image.bytes()).u32At(gameImage::kLevelRecords + 2));
    for (std::size_t room = 0; room < 8; ++room) world.image.placeU16(sizes + 8 + 2 * room, 1);
    const packLayer lz[] = {packLayer::lz};
    world.roomDataMade.packed = writePackedFile(randomBytes(3000), lz, packTail::mayPad);

    ::testing::internal::CaptureStderr();
    world.start();
    world.level().titleTicks = 0;
    // Every room entered is built and drawn; the eighth is the last, where fire stays.
    for (int press = 0; press < 8; ++press) {
      world.tickLevel(kKeyFire);
      const room& shown = *world.level().currentRoom;
      EXPECT_EQ(shown.number, std::min(press + 2, 8));
      EXPECT_EQ(shown.sdlSurface->w, 480);
      EXPECT_EQ(shown.sdlSurface->h, 288);
    }
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(world.level().rooms.size(), 1u);
  }
}

}  // namespace
}  // namespace Sablewind
