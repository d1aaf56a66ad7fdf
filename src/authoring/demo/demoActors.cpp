#include "authoring/demo/demoActors.h"

#include <functional>

#include "authoring/demo/demoFigures.h"

namespace Sablewind::demo {

namespace {

constexpr unsigned kHeroPlanes = 3;
constexpr unsigned kGoblinPlanes = 4;

using poseSequence = std::array<int, 8>;

// A block of frames: frame k shows pose k mod poses.
std::vector<uint8_t> frameBlock(const std::function<indexCanvas(int)>& draw, int poses,
                                std::size_t frames, unsigned planes) {
  std::vector<std::vector<uint8_t>> drawn;
  for (int pose = 0; pose < poses; ++pose)
    drawn.push_back(writeAnimationFrame(draw(pose).pixels(), planes));
  std::vector<uint8_t> block;
  for (std::size_t frame = 0; frame < frames; ++frame) {
    const auto& data = drawn[frame % static_cast<std::size_t>(poses)];
    block.insert(block.end(), data.begin(), data.end());
  }
  return block;
}

// The frame indexes of the 14 sets: each set plays the sequence, and where the block repeats
// its poses, set s takes them from repeat s (so the sets use the whole block).
std::array<std::vector<uint16_t>, kAnimationSets> setsPlaying(const poseSequence& sequence,
                                                              int poses, std::size_t frames) {
  const std::size_t repeats = frames / static_cast<std::size_t>(poses);
  std::array<std::vector<uint16_t>, kAnimationSets> sets;
  for (std::size_t set = 0; set < kAnimationSets; ++set)
    for (const int pose : sequence)
      sets[set].push_back(static_cast<uint16_t>(pose + poses * static_cast<int>(set % repeats)));
  return sets;
}

std::array<animationGroupData, 4> groupsOf(const std::function<indexCanvas(int)>& draw, int poses,
                                           std::size_t mirroredFrames, unsigned planes,
                                           const poseSequence& first, const poseSequence& second) {
  const auto fullBlock = frameBlock(draw, poses, mirroredFrames, planes);
  const auto shortBlock = frameBlock(draw, poses, static_cast<std::size_t>(poses), planes);
  const auto poseCount = static_cast<std::size_t>(poses);
  return {{
      {setsPlaying(first, poses, mirroredFrames), fullBlock},
      {setsPlaying(first, poses, mirroredFrames), std::nullopt},
      {setsPlaying(second, poses, poseCount), shortBlock},
      {setsPlaying(second, poses, mirroredFrames), std::nullopt},
  }};
}

}  // namespace

std::array<animationGroupData, 4> heroAnimations() {
  // Frame 6 of each sequence is what the engine shows.
  constexpr poseSequence kWalking{1, 2, 3, 4, 1, 2, kHeroStanding, kHeroStanding};
  constexpr poseSequence kFighting{kHeroReady, 6, kHeroReady, 6, kHeroReady, 6, kHeroReady, 6};
  return groupsOf(drawHero, kHeroPoses, kHeroMirroredFrames, kHeroPlanes, kWalking, kFighting);
}

std::array<animationGroupData, 4> goblinAnimations() {
  constexpr poseSequence kProwling{0, 1, 0, 2, 0, 3, 4, 0};
  constexpr poseSequence kStriking{3, 0, 3, 0, 4, 0, 3, 0};
  return groupsOf(drawGoblin, kGoblinPoses, kGoblinMirroredFrames, kGoblinPlanes, kProwling,
                  kStriking);
}

}  // namespace Sablewind::demo
