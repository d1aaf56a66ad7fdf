#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "data/gameImage.h"
#include "engine/engineObject.h"
#include "world/animationSet.h"

namespace Sablewind {

// What tells the two kinds of actor apart in the game image. A group's descriptor is 8 bytes:
// the address of its set table (14 addresses of frame indexes), then the address of its frame
// data or the kind's mirror mark, which stands for the mirror images of the last real frame
// data named before it.
struct actorKind {
  const char* name;               // in warnings
  std::size_t descriptors;        // image offset of the four descriptors
  uint16_t frameSize;             // bytes per frame
  uint32_t mirrorMark;            // compared with the stored address, before translation
  unsigned mirroredFrameCount;    // frames mirrored into the block
  std::size_t mirroredBlockSize;  // bytes of the block (more than the frames fill)
};

// An animated character with four groups of fourteen sets; it shows one still frame and its
// tick steps its health bar.
class actor : public engineObject {
 public:
  static constexpr unsigned kGroups = 4;
  static constexpr unsigned kSetsPerGroup = 14;
  bool tick() override;
  // Frame frameNumber of set setNumber of group groupNumber, or null (with one warning for the
  // actor's life) when the group or set does not exist.
  animationFrame* currentFrame();

  std::map<uint32_t, animationGroup> groups;
  uint16_t setNumber = 0;
  uint16_t frameNumber = 6;
  int16_t health = 33;
  std::vector<uint8_t> mirroredFrames;    // empty until a descriptor asks for it
  std::span<const uint8_t> mirrorSource;  // the frame data mirrored into it
  uint8_t tag = 0;
  uint16_t groupNumber = 0;
  uint16_t x = 0;
  uint16_t y = 0;

 protected:
  actor(Sablewind::engine* owner, const actorKind& kind);
  virtual void update() = 0;

 private:
  void loadAnimations();
  // Builds group number; what is wrong with its tables is added to problems.
  void addGroup(uint32_t number, std::span<const uint8_t> setTable,
                std::span<const uint8_t> frameData, std::vector<std::string>& problems);
  // Each frame's two 16-pixel strips swapped and every plane word bit-reversed: the left-right
  // mirror image of the frame with the same number. False when the source ran out (the words
  // past it mirror as 0).
  bool buildMirroredFrames(std::span<const uint8_t> source);
  std::string groupName(uint32_t number) const;

  const actorKind& kind_;
  bool reportedMissingFrame_ = false;
};

class actorPlayer : public actor {
 public:
  static constexpr actorKind kKind{
      "player", gameImage::kPlayerDescriptors, 528, gameImage::kPlayerMirrorMark, 63, 34048};
  explicit actorPlayer(Sablewind::engine* owner);
  // Makes the first eight frames of every group's first set ahead of their first use.
  void preload();

 protected:
  void update() override;
};

class actorEnemy : public actor {
 public:
  static constexpr actorKind kKind{
      "enemy", gameImage::kEnemyDescriptors, 704, gameImage::kEnemyMirrorMark, 50, 36108};
  static constexpr int16_t kHealth = 53;
  actorEnemy(Sablewind::engine* owner, uint16_t column, uint16_t row, uint8_t enemyTag);

 protected:
  void update() override;
};

}  // namespace Sablewind
