#pragma once

#include <cstdint>
#include <memory>

#include "data/byteReader.h"
#include "engine/engineObject.h"
#include "graphics/blit.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

// The status panel (numbered file 22, a screen picture). Each of the two health bars, hero's
// and foe's, is drawn into a transparent 640 x 400 layer of its own. The layers are window-sized
// and never magnified, so their coordinates are window pixels.
class hud : public graphicImage, public engineObject {
 public:
  static constexpr uint32_t kPanelFile = 22;
  static constexpr uint32_t kPanelExtraRoom = 4096;

  // Loads the panel (blank, with one warning, when file 22 is missing or bad) and empties
  // both bars.
  explicit hud(Sablewind::engine* owner);

  // Blits the panel, the player layer and the enemy layer onto the back buffer.
  bool tick() override;
  // What filling the back buffer with 255 and then tick draw, with the fill and the panel in
  // one pass: the game step's first drawing. The step draws over drawnOverNext whole right
  // after, so the fill and the panel leave it out.
  void drawOverFill(const pixelArea& drawnOverNext = {});
  // Moves the player bar one piece towards target: growing draws the next piece, shrinking
  // erases the highest one (what it drew turns black).
  void stepPlayerBar(int16_t target);
  // Adds one enemy piece while the bar is below target; the bar never shrinks here.
  void stepEnemyBar(int16_t target);
  // New, empty layers for both bars: player level -1, enemy level 0.
  void resetBarLayers();
  // Empties the enemy bar (level 0, layer all 255), as a room change does.
  void resetEnemyBar();

  int16_t playerBarLevel = -1;  // highest player piece drawn; -1: none
  int16_t enemyBarLevel = 0;    // enemy pieces drawn
  std::unique_ptr<graphicImage> playerLayer;
  std::unique_ptr<graphicImage> enemyLayer;

 private:
  static std::unique_ptr<graphicImage> emptyLayer();
  void drawBars(graphicSurface& screen) const;
  static byteReader image();

  // The part of each layer that pieces have been drawn into since it was last emptied; the
  // rest of the layer is all 255, which the blit leaves out, so tick copies only this part.
  pixelArea playerDrawn_;
  pixelArea enemyDrawn_;
};

}  // namespace Sablewind
