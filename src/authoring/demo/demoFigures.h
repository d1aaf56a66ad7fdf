#pragma once

#include <cstdint>
#include <vector>

#include "authoring/demo/indexCanvas.h"

namespace Sablewind::demo {

// The actors' frames are 32 x 44 pictures in the shared palette; colour 0 stands for the
// transparent background (a frame pixel with no plane bits set is drawn in the sprites' key
// colour, entry 13).
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 44;

// The hero, facing right, in colours 1 to 7 (3-plane frames): standing, four walking steps,
// the ready stance with the sword forward and with the sword raised.
constexpr int kHeroPoses = 7;
constexpr int kHeroStanding = 0;
constexpr int kHeroReady = 5;
indexCanvas drawHero(int pose);

// The goblin that guards the rooms, facing left, in 4-plane colours: standing with its club
// raised, two walking steps, the blow and recoiling.
constexpr int kGoblinPoses = 5;
indexCanvas drawGoblin(int pose);

// The items that lie in the rooms, in the shared palette with colour 0 transparent.
enum class itemKind { key, potion, gem, scroll, coins, chest };
indexCanvas drawItem(itemKind kind);

}  // namespace Sablewind::demo
