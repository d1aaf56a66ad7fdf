#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <vector>

#include "engine/engineObject.h"
#include "graphics/animationFrame.h"

namespace Sablewind {

// A set turns frame numbers into frames, built from the frame data on first request and kept.
class animationSet {
 public:
  animationSet(std::span<const uint8_t> frameIndex, std::span<const uint8_t> frameData,
               uint16_t frameSize);
  animationFrame* frame(uint32_t frameNumber);

  std::span<const uint8_t> frameData;
  std::span<const uint8_t> frameIndex;
  std::map<uint32_t, std::unique_ptr<animationFrame>> frames;
  uint16_t frameSize;
  uint16_t frameWidth = animationFrame::kWidth;
  uint16_t frameHeight = animationFrame::kHeight;
};

struct animationGroup {
  std::map<uint32_t, animationSet> sets;  // sets 0 to 13
  uint8_t number = 0;
  uint16_t frameWidth = animationFrame::kWidth;
  uint16_t frameHeight = animationFrame::kHeight;
};

// An animated character with four groups of fourteen sets; it shows one still frame and its
// tick steps its health bar.
class actor : public engineObject {
 public:
  static constexpr unsigned kGroups = 4;
  static constexpr unsigned kSetsPerGroup = 14;
  explicit actor(Sablewind::engine* owner);
  bool tick() override;
  // The frame to draw, or null when the group, set or frame does not exist in the data.
  animationFrame* currentFrame();

  std::map<uint32_t, animationGroup> groups;
  uint16_t setNumber = 0;
  uint16_t frameNumber = 6;
  int16_t health = 33;
  std::vector<uint8_t> mirroredFrames;
  uint8_t tag = 0;
  uint16_t groupNumber = 0;
  uint16_t x = 0;
  uint16_t y = 0;

 protected:
  virtual void update() = 0;
};

class actorPlayer : public actor {
 public:
  explicit actorPlayer(Sablewind::engine* owner);
  // Builds frames 0 to 7 of set 0 in each group.
  void preload();

 protected:
  void update() override;
};

class actorEnemy : public actor {
 public:
  actorEnemy(Sablewind::engine* owner, uint16_t x, uint16_t y, uint8_t tag);

 protected:
  void update() override;
};

}  // namespace Sablewind
