#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/byteReader.h"

namespace Sablewind {

struct actorKind;

// One animation group's descriptor as the game image holds it: the address of the group's set
// table (14 addresses of frame indexes) and the address of its frame data, or the actor
// kind's mirror mark in its place.
struct actorGroupTables {
  uint32_t number = 0;
  std::size_t descriptorOffset = 0;  // image offset of the 8-byte descriptor
  uint32_t setTableAddress = 0;
  uint32_t frameDataAddress = 0;
  bool mirrored = false;
};

constexpr std::size_t kSetTableEntrySize = 4;

// The kind's four descriptors, as many as lie inside image.
std::vector<actorGroupTables> readActorGroups(const byteReader& image, const actorKind& kind);

}  // namespace Sablewind
