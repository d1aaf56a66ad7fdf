#pragma once

#include <array>

#include "authoring/animationWriter.h"

namespace Sablewind::demo {

// The four animation groups of each actor. Group 0 holds a full block of frames (the engine
// mirrors that many frames when a later group carries the mirror mark: 63 for the hero, 50 for
// the goblin); group 1 is its mirror image; group 2 has a short block of its own; group 3 is
// the mirror image again, of group 0's block, because the engine mirrors one block per actor.
// Every set lists 8 frames. The hero's shown frame (frame 6 of set 0) is the standing pose in
// groups 0 and 1 and the ready stance in groups 2 and 3; the goblin shows frame 0 of set 0 of
// group 0, standing with its club raised.
constexpr std::size_t kHeroMirroredFrames = 63;
constexpr std::size_t kGoblinMirroredFrames = 50;

std::array<animationGroupData, 4> heroAnimations();
std::array<animationGroupData, 4> goblinAnimations();

}  // namespace Sablewind::demo
