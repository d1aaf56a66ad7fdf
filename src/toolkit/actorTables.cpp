/*
 * Reads an actor kind's animation group descriptors, consecutive 8-byte records of two 32-bit
 * addresses each, from the game image.
 */
#include "toolkit/actorTables.h"

#include "world/actor.h"

namespace Sablewind {

namespace {
constexpr std::size_t kDescriptorSize = 8;
}  // namespace

std::vector<actorGroupTables> readActorGroups(const byteReader& image, const actorKind& kind) {
  std::vector<actorGroupTables> groups;
  for (uint32_t number = 0; number < actor::kGroups; ++number) {
    const std::size_t offset = kind.descriptors + number * kDescriptorSize;
    byteReader descriptor = byteReader(image).sub(offset, kDescriptorSize);
    actorGroupTables group;
    group.number = number;
    group.descriptorOffset = offset;
    group.setTableAddress = descriptor.u32();
    group.frameDataAddress = descriptor.u32();
    group.mirrored = group.frameDataAddress == kind.mirrorMark;
    // A descriptor not wholly inside the image is left out, so go by group.number, not by position
    // in the result.
    if (descriptor.ok()) groups.push_back(group);
  }
  return groups;
}

}  // namespace Sablewind
