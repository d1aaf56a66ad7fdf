#pragma once

#include <cstdint>
#include <vector>

#include "authoring/demo/indexCanvas.h"

namespace Sablewind::demo {

constexpr int kRoomWidth = 240;
constexpr int kRoomHeight = 144;

// What a room background is made of, painted in the order listed over a black picture. All
// colours are roles of the level palette (demoPalettes.h), so the same room reads as dusk on
// the walls, stone in the crypt or ice in the pass. Fields by kind:
// - sky, bricks, blocks, stalactites, lava, stars: the rectangle x, y, width, height;
// - moon: centre x, y and radius width;
// - mountains: the rectangle, peaks rising from its bottom up to its top;
// - battlements: merlons along x .. x + width whose tops are at y;
// - floor, grass: from row y to the bottom;
// - door, archway: left x, bottom y, width, height (an arch on top);
// - window: left x, top y, width, height (an arch on top) showing the sky;
// - pillar: the rectangle;
// - tree: trunk centre x, ground y, crown radius width, trunk height height;
// - stairs: left x, bottom y, step width width, steps height.
enum class featureKind {
  sky,
  stars,
  moon,
  mountains,
  bricks,
  blocks,
  battlements,
  floor,
  grass,
  door,
  archway,
  window,
  pillar,
  tree,
  stalactites,
  lava,
  stairs
};

struct roomFeature {
  featureKind kind;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A room's background picture, 240 x 144; seed varies the stars, weathering and peaks.
indexCanvas paintRoom(const std::vector<roomFeature>& features, uint32_t seed);

// The overlays laid over a background, in the level palette with colour 0 transparent; their
// widths are whole 16-pixel strips.
enum class overlayKind { torch, banner, barrel, crate, bush, lantern };
indexCanvas drawOverlay(overlayKind kind);

}  // namespace Sablewind::demo
