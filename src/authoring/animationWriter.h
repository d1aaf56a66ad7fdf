#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "authoring/gameImageBuilder.h"

namespace Sablewind {

constexpr std::size_t kAnimationSets = 14;

// One animation group of an actor: the frame numbers of each set's frame index (entry n for
// frame n) and the group's frame data, or none for the actor's mirror mark.
struct animationGroupData {
  std::array<std::vector<uint16_t>, kAnimationSets> setFrameNumbers;
  std::optional<std::vector<uint8_t>> frameData;
};

// The same frame index for all fourteen sets.
std::array<std::vector<uint16_t>, kAnimationSets> sameFramesInEverySet(
    const std::vector<uint16_t>& frameNumbers);

// Appends each group's frame data, frame indexes and set table (14 addresses) to the image and
// writes the groups' 8-byte descriptors (set table address, frame data address or mirrorMark)
// one after another from descriptorsOffset.
void writeAnimations(gameImageBuilder& image, std::size_t descriptorsOffset, uint32_t mirrorMark,
                     std::span<const animationGroupData> groups);

// A 32 x 44 frame of colour indices (row-major) as frame data: two column strips of 44 rows, in
// 3 planes (528 bytes) or 4 planes (704 bytes).
std::vector<uint8_t> writeAnimationFrame(std::span<const uint8_t> indices, unsigned planeCount);

}  // namespace Sablewind
