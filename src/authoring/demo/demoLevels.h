#pragma once

#include <optional>
#include <string>
#include <vector>

#include "authoring/demo/demoFigures.h"
#include "authoring/demo/demoRooms.h"

namespace Sablewind::demo {

struct demoOverlay {
  overlayKind kind;
  int xInUnits = 0;  // units of 16 pixels
  int y = 0;
};

struct demoItem {
  itemKind kind;
  int x = 0;
  int y = 0;
  int tag = 0;
};

struct demoEnemy {
  int x = 0;
  int y = 0;
  int tag = 0;
};

struct demoRoom {
  std::vector<roomFeature> features;
  std::vector<demoOverlay> overlays;
  std::optional<demoItem> item;
  std::optional<demoEnemy> enemy;
};

// Where the hero starts a level: picture pixels and its animation group (0 and 2 face
// right, 1 and 3 are their mirror images).
struct demoStart {
  int x = 0;
  int y = 0;
  int group = 0;
};

struct demoLevel {
  std::string name;
  demoStart start;
  std::vector<demoRoom> rooms;
};

// The six levels, level 1 first.
const std::vector<demoLevel>& demoLevels();

// The floor line of the rooms: actors stand on it, 44 rows tall.
constexpr int kFloorTop = 120;
constexpr int kStandingY = kFloorTop - kFrameHeight;

}  // namespace Sablewind::demo
