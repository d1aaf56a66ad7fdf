#pragma once

#include <cstdint>
#include <memory>

#include "engine/engineObject.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

// The status panel (numbered file 22, a screen picture) with the player's and the enemy's
// health bars, each in a transparent 640 x 400 layer of its own.
class hud : public graphicImage, public engineObject {
 public:
  static constexpr uint32_t kPanelFile = 22;
  explicit hud(Sablewind::engine* owner);

  // Blits the panel, the player layer and the enemy layer onto the back buffer.
  bool tick() override;
  // Moves the player bar one piece towards target (grow: blit; shrink: erase).
  void stepPlayerBar(int16_t target);
  // Adds one enemy piece while the bar is below target; the bar never shrinks here.
  void stepEnemyBar(int16_t target);
  void resetBarLayers();
  // Empties the enemy bar (level 0, layer all 255), as a room change does.
  void resetEnemyBar();

  int16_t playerBarLevel = -1;
  int16_t enemyBarLevel = 0;
  std::unique_ptr<graphicImage> playerLayer;
  std::unique_ptr<graphicImage> enemyLayer;
};

}  // namespace Sablewind
