#include "world/animationSet.h"

#include "data/byteReader.h"
#include "graphics/columnStrips.h"
#include "world/worldData.h"

namespace Sablewind {

namespace {
unsigned planesForFrameSize(uint16_t frameSize) {
  return frameSize == animationFrame::kThreePlaneSize ? 3 : 4;
}

}  // namespace

animationSet::animationSet(std::span<const uint8_t> index, std::span<const uint8_t> data,
                           uint16_t size, std::string name)
    : frameData(data), frameIndex(index), frameSize(size), name_(std::move(name)) {
  frame(0);
}

animationFrame* animationSet::frame(uint32_t frameNumber) {
  auto found = frames.find(frameNumber);
  if (found != frames.end()) return found->second.get();

  // The frame keeps its bytes as its source: where in the frame data it was read.
  auto built = std::make_unique<animationFrame>(frameBytes(frameNumber), frameWidth, frameHeight);
  built->setPalette(sharedPaletteWords());
  // The plane count follows the set's frame size, so that a frame cut short by the end of its
  // data still decodes with its own layout as far as it goes.
  built->decodePlanes(planesForFrameSize(frameSize), kSpriteZeroColour, built->source);
  built->render(true);
  return frames.emplace(frameNumber, std::move(built)).first->second.get();
}

std::span<const uint8_t> animationSet::frameBytes(uint32_t frameNumber) const {
  if (frameIndex.empty() || frameData.empty()) return {};
  byteReader index(frameIndex);
  uint16_t number = index.u16At(2 * std::size_t{frameNumber});
  if (!index.ok()) {
    warnAboutData(kGameImageName, name_ + ": the index entry of frame " +
                                      std::to_string(frameNumber) + " lies past the image");
    return {};
  }
  // Widened: frame number x frame size may pass 65535.
  std::size_t offset = std::size_t{number} * frameSize;
  auto bytes = byteReader(frameData).availableAt(offset, frameSize);
  if (bytes.size() < frameSize) {
    warnAboutData(kGameImageName, name_ + ": frame " + std::to_string(frameNumber) + " (number " +
                                      std::to_string(number) + ") runs past its frame data");
  }
  return bytes;
}

}  // namespace Sablewind
