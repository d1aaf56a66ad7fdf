#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "graphics/animationFrame.h"

namespace Sablewind {

// A set turns frame numbers into frames. Its frame index holds one 16-bit big-endian frame
// number per frame (entry n for frame n); the frame with number k is the frameSize bytes at
// k x frameSize of the frame data. A frame is built on first request and kept.
class animationSet {
 public:
  // frameIndex and frameData run from their start to the end of the memory that holds them (the
  // game image or the actor's mirrored frames). An empty span stands for data that is missing
  // altogether, which the actor has already reported: every frame of the set is then empty.
  // name says which set a warning is about. Builds frame 0.
  animationSet(std::span<const uint8_t> frameIndex, std::span<const uint8_t> frameData,
               uint16_t frameSize, std::string name);
  animationFrame* frame(uint32_t frameNumber);

  std::span<const uint8_t> frameData;
  std::span<const uint8_t> frameIndex;
  std::map<uint32_t, std::unique_ptr<animationFrame>> frames;
  uint16_t frameSize;
  uint16_t frameWidth = animationFrame::kWidth;
  uint16_t frameHeight = animationFrame::kHeight;

 private:
  // The frame's bytes, as far as they lie inside the frame data; empty (with a warning) when
  // its index entry does.
  std::span<const uint8_t> frameBytes(uint32_t frameNumber) const;

  std::string name_;
};

struct animationGroup {
  std::map<uint32_t, animationSet> sets;  // sets 0 to 13
  uint8_t number = 0;
  uint16_t frameWidth = animationFrame::kWidth;
  uint16_t frameHeight = animationFrame::kHeight;
};

}  // namespace Sablewind
