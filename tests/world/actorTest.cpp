/*
 * Checks how actors find, build, mirror and keep their animation frames, and what they show when
 * the tables are faulty. A worldFixture is changed first, then build() makes the world, or
 * layOut() writes the image and start() reads it, which leaves room to patch addresses in between.
 * Frames got from an actor's sets are compared by pixels with ones built here from the same
 * numbered patterns. Faulty data must give one warning and an empty frame, or no frame for a group
 * or set that does not exist, and never a failure.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "data/gameImage.h"
#include "world/actor.h"
#include "world/level.h"
#include "world/room.h"
#include "world/worldFixture.h"
#include "world/worldTestSupport.h"

namespace Sablewind {
namespace {

using testing::framePattern;
using testing::samePixels;
using testing::warningLines;
using testing::worldFixture;

// Frame data pattern k (as the fixture writes it), built the way a set builds its frames.
std::unique_ptr<animationFrame> referenceFrame(unsigned pattern, unsigned planeCount) {
  // The pattern gets as many colours as the planes can hold: 8 for 3 planes, 16 for 4.
  const auto bytes = writeAnimationFrame(framePattern(pattern, 1u << planeCount), planeCount);
  auto frame = std::make_unique<animationFrame>(bytes);
  // Rendered pixels are compared, so the reference needs the shared palette as well as the right
  // frame data.
  frame->setPalette(testing::paletteBytes(testing::sharedPaletteWord));
  frame->render(true);
  return frame;
}

// Compares each row with the other's row read backwards: a b c matches c b a. The sizes are
// checked first because std::equal takes its length from the left range alone. Two empty frames of
// one size also pass, so this alone does not prove that anything was drawn.
bool isMirrorImage(const graphicSurface& mirrored, const graphicSurface& original) {
  const int width = original.sdlSurface->w;
  if (mirrored.sdlSurface->w != width || mirrored.sdlSurface->h != original.sdlSurface->h) {
    return false;
  }
  for (int row = 0; row < original.sdlSurface->h; ++row) {
    const auto left = original.pixelRow(row);
    if (!std::equal(left.begin(), left.end(), mirrored.pixelRow(row).rbegin())) return false;
  }
  return true;
}

// Empty means that every pixel still has the fill colour.
bool isEmpty(const graphicSurface& frame) {
  const auto pixels = frame.pixels();
  return std::all_of(pixels.begin(), pixels.end(), [](uint32_t p) { return p == kFillColour; });
}

// Returns the actor's own set, so calling frame() on it can add to the frames it keeps. A group or
// set out of range throws from at() and fails the test.
animationSet& setOf(actor& shown, uint32_t group, uint32_t set) {
  return shown.groups.at(group).sets.at(set);
}

// Each test gets a fresh world that is not built yet, so it can change the tables before calling
// build().
class actorFrames : public ::testing::Test {
 protected:
  actorPlayer& player() { return world.player(); }
  // Usable only after build(), and only while the current room has an enemy.
  actorEnemy& enemy() { return *world.level().currentRoom->enemy; }
  worldFixture world;
};

TEST_F(actorFrames, aSetAskedTwiceForAFrameReturnsTheSameFrame) {
  world.build();
  animationSet& set = setOf(player(), 2, 9);
  // Set 9 starts without frame 5, so the first call builds it and the second must find it: one
  // frame more after two calls.
  const std::size_t built = set.frames.size();
  animationFrame* first = set.frame(5);
  EXPECT_EQ(set.frame(5), first);
  EXPECT_EQ(set.frames.size(), built + 1);
}

// Set 5 of group 0 shows frame numbers 4, 0, 2 (player frames are 3-plane, enemy 4-plane).
TEST_F(actorFrames, aFrameIsTheDataOfTheFrameNumberInTheSetsIndex) {
  world.playerGroups[0].setFrameNumbers[5] = {4, 0, 2};
  world.enemyGroups[0].setFrameNumbers[5] = {4, 0, 2};
  world.build();
  struct shownActor {
    actor* shown;
    // The pattern at which group 0's frame data starts. Frame 0 of the set has number 4, so it
    // shows pattern 4 for the player and 2 + 4 = 6 for the enemy.
    unsigned firstPattern;
    unsigned planeCount;
  };
  for (const auto& [shown, firstPattern, planeCount] :
       {shownActor{&player(), 0, 3}, shownActor{&enemy(), 2, 4}}) {
    SCOPED_TRACE(planeCount);
    animationSet& set = setOf(*shown, 0, 5);
    EXPECT_TRUE(samePixels(*set.frame(0), *referenceFrame(firstPattern + 4, planeCount)));
    EXPECT_TRUE(samePixels(*set.frame(1), *referenceFrame(firstPattern + 0, planeCount)));
    EXPECT_TRUE(samePixels(*set.frame(2), *referenceFrame(firstPattern + 2, planeCount)));
  }
}

TEST_F(actorFrames, theCurrentFrameAfterStartIsFrame6OfSet0OfTheStartGroupForThePlayer) {
  world.playerAt.group = 2;
  world.build();
  // Compares pointers: the current frame is the very one the set keeps, not an equal copy.
  EXPECT_EQ(player().currentFrame(), setOf(player(), 2, 0).frame(6));
  // Group 2's frame data starts at pattern 5, so frame 6 is pattern 11.
  EXPECT_TRUE(samePixels(*player().currentFrame(), *referenceFrame(5 + 6, 3)));
  EXPECT_EQ(enemy().currentFrame(), setOf(enemy(), 0, 0).frame(0));
  EXPECT_TRUE(samePixels(*enemy().currentFrame(), *referenceFrame(2, 4)));
}

TEST_F(actorFrames, buildingBuildsFrame0OfEverySetAndPreloadFrames0To7OfSet0) {
  world.build();
  for (uint32_t group = 0; group < actor::kGroups; ++group) {
    for (uint32_t set = 0; set < actor::kSetsPerGroup; ++set) {
      // Reads the stored frames directly, because asking through frame() would build missing ones
      // and spoil the count. The preload of eight applies to the player only; the enemy's sets
      // hold one frame each.
      const auto& frames = setOf(player(), group, set).frames;
      ASSERT_EQ(frames.size(), set == 0 ? 8u : 1u) << group << " " << set;
      EXPECT_EQ(frames.begin()->first, 0u);
      EXPECT_EQ(setOf(enemy(), group, set).frames.size(), 1u);
    }
  }
}

TEST_F(actorFrames, mirroredGroupsShowTheMirrorImagesOfTheLastRealFrameDataBeforeThem) {
  world.build();
  // Player groups: real, mark, real, mark; both marks mirror group 0. Enemy: real, mark, ...
  for (uint32_t mirroredGroup : {1u, 3u}) {
    for (uint32_t frame = 0; frame < 8; ++frame) {
      EXPECT_TRUE(isMirrorImage(*setOf(player(), mirroredGroup, 0).frame(frame),
                                *setOf(player(), 0, 0).frame(frame)))
          << mirroredGroup << " " << frame;
    }
  }
  // Frame 7 of set 3 is not built with the world, so this covers a mirrored frame built on
  // request.
  EXPECT_TRUE(isMirrorImage(*setOf(enemy(), 1, 3).frame(7), *setOf(enemy(), 0, 3).frame(7)));
  // Group 3 shares the block made for group 1, so it shows group 0 mirrored and not the nearer
  // group 2.
  EXPECT_FALSE(isMirrorImage(*setOf(player(), 3, 0).frame(0), *setOf(player(), 2, 0).frame(0)));
}

TEST_F(actorFrames, twoMirrorMarksShareOneBlock) {
  world.build();
  EXPECT_EQ(player().mirroredFrames.size(), 34048u);
  EXPECT_EQ(enemy().mirroredFrames.size(), 36108u);
  for (uint32_t group : {1u, 3u}) {
    // The addresses are compared, not the contents: both groups point into the one block and hold
    // no copy of their own.
    EXPECT_EQ(setOf(player(), group, 0).frameData.data(), player().mirroredFrames.data());
  }
}

// Frame number 125 of 528 bytes starts at 66000: past 16 bits, where a wrapped offset would
// land in the middle of frame 0.
TEST_F(actorFrames, aFrameOffsetPast16BitsIsNotWrapped) {
  // 130 frames, so that number 125 exists. It is the first to start past 65535: 124 * 528 = 65472
  // still fits, while 66000 would wrap to 464, inside frame 0.
  world.playerGroups[0].frameData = testing::frameData(0, 130, 3);
  world.playerGroups[0].setFrameNumbers[4] = {0, 125};
  world.build();
  EXPECT_TRUE(samePixels(*setOf(player(), 0, 4).frame(1), *referenceFrame(125, 3)));
}

TEST_F(actorFrames, aGroupOrSetThatDoesNotExistDrawsNothingWithOneWarning) {
  struct missing {
    uint16_t group;
    uint16_t set;
  };
  // Each case has one number just past the last valid one.
  for (const auto& [group, set] : {missing{4, 0}, missing{0, 14}}) {
    SCOPED_TRACE(group + set);
    // Hides the fixture's world, so that each case starts from a new one.
    worldFixture world;
    world.playerAt = {10, 10, 0};
    // Without an enemy, the player is the one actor that could warn or draw.
    world.enemies[0].present = 0;
    world.build();
    world.player().groupNumber = group;
    world.player().setNumber = set;
    world.level().titleTicks = 0;
    ::testing::internal::CaptureStderr();
    // Several ticks, because the warning must not come again each time the actor is drawn.
    for (int tick = 0; tick < 3; ++tick) world.tickLevel();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warningLines(err), 1) << err;
    EXPECT_EQ(world.player().currentFrame(), nullptr);
    // The player stands at 10, 10, so a drawn frame could cover this pixel; it must show the
    // room's colour.
    EXPECT_EQ(world.engine->screen->pixelAt(20, 20),
              testing::rawColour(testing::roomPaletteWord(1)));
  }
}

// Faulty descriptors: that group's frames are empty, one warning says why, the other groups
// are whole. With the first descriptor a mirror mark (group 1 real here), the mark of group 3
// mirrors the last real data before it, group 2's.
TEST(actorDescriptors, aFaultyGroupIsDrawnEmptyWithOneWarning) {
  struct faultyGroup {
    const char* reason;
    uint32_t group;
    std::size_t descriptorField;  // 0: set table address, 4: frame data address
    uint32_t address;             // written there after layOut; 0: nothing written
  };
  for (const auto& fault : {faultyGroup{"it mirrors frames before any real frame data", 0, 0, 0},
                            faultyGroup{"its frame data lies outside the image", 2, 4, 0x7FFFFFF0},
                            faultyGroup{"its set table does not fit in the image", 2, 0, 16}}) {
    SCOPED_TRACE(fault.reason);
    worldFixture world;
    // The mirror mark is made in the fixture's tables and so has to come before layOut(); the
    // other two faults overwrite an address in the finished image and have to come after it.
    if (fault.address == 0) {
      world.playerGroups[0].frameData.reset();
      world.playerGroups[1].frameData = testing::frameData(0, 63, 3);
    }
    world.layOut();
    if (fault.address != 0) {
      // A descriptor takes 8 bytes, so the frame data address of group 2 is at 8 * 2 + 4 = 20 from
      // the first.
      world.image.placeU32(gameImage::kPlayerDescriptors + 8 * fault.group + fault.descriptorField,
                           fault.address);
    }
    ::testing::internal::CaptureStderr();
    world.start();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(warningLines(err), 1) << err;
    EXPECT_NE(err.find("player group " + std::to_string(fault.group) + ": " + fault.reason),
              std::string::npos)
        << err;
    actorPlayer& player = world.player();
    for (uint32_t group = 0; group < actor::kGroups; ++group) {
      // Only the faulty group may be empty. A fault in group 2 does not spread to group 3, since
      // that mirrors group 0 in those two cases.
      EXPECT_EQ(isEmpty(*setOf(player, group, 0).frame(6)), group == fault.group) << group;
    }
    if (fault.address == 0) {
      EXPECT_TRUE(isMirrorImage(*setOf(player, 3, 0).frame(2), *setOf(player, 2, 0).frame(2)));
    }
  }
}

TEST(actorDescriptors, aFrameWhoseIndexEntryLiesPastTheImageIsEmptyWithOneWarning) {
  worldFixture world;
  world.build();
  ::testing::internal::CaptureStderr();
  // Frame 16777216 is built when asked for, so the warning falls in this call and not in build().
  // The result is an empty frame rather than null, which is why it can be dereferenced.
  const animationFrame& frame = *setOf(world.player(), 1, 2).frame(1u << 24);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(warningLines(err), 1) << err;
  EXPECT_NE(err.find("player group 1 set 2: the index entry of frame 16777216 lies past the image"),
            std::string::npos)
      << err;
  EXPECT_TRUE(isEmpty(frame));
}

// Group 0's frame data is the last thing in the image: the 63 frames the mark mirrors run past
// its end, and those there are mirrored all the same.
TEST(actorDescriptors, mirroredFramesWhoseSourceRunsPastTheImageGiveOneWarning) {
  worldFixture world;
  world.layOut();
  const uint32_t lastData = world.image.append(testing::frameData(0, 1, 3));
  // Offset 4 is the frame data address in group 0's descriptor. It is redirected before start()
  // reads it.
  world.image.placeU32(gameImage::kPlayerDescriptors + 4, lastData);
  ::testing::internal::CaptureStderr();
  world.start();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(warningLines(err), 1) << err;
  EXPECT_NE(err.find("player group 1: the frames it mirrors run past the image"), std::string::npos)
      << err;
  actorPlayer& player = world.player();
  // Frame 0 is the one frame the appended data holds in full, so its mirror image must be whole.
  EXPECT_TRUE(isMirrorImage(*setOf(player, 1, 0).frame(0), *setOf(player, 0, 0).frame(0)));
  EXPECT_TRUE(samePixels(*setOf(player, 0, 0).frame(0), *referenceFrame(0, 3)));
}

TEST(actorDescriptors, aFrameWhoseBytesLieOutsideItsDataIsEmptyWithOneWarning) {
  worldFixture world;
  // Far more than the group's frames. It stands at index 0, and frame 0 of each set is built with
  // the world, so the warning already comes during build().
  world.playerGroups[2].setFrameNumbers[1] = {60000};
  ::testing::internal::CaptureStderr();
  world.build();
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(warningLines(err), 1) << err;
  EXPECT_NE(err.find("player group 2 set 1: frame 0 (number 60000)"), std::string::npos) << err;
  EXPECT_TRUE(isEmpty(*setOf(world.player(), 2, 1).frame(0)));
}

}  // namespace
}  // namespace Sablewind
