#include "screens/hud.h"

#include "data/gameData.h"
#include "engine/engine.h"
#include "graphics/blit.h"
#include "screens/healthBarPiece.h"
#include "screens/screenPicture.h"

namespace Sablewind {

hud::hud(Sablewind::engine* owner) : graphicImage(320, 200), engineObject(owner) {
  loadScreenPicture(*this, loadNumberedFile(kPanelFile), kPanelExtraRoom,
                    numberedFileName(kPanelFile));
  resetBarLayers();
}

bool hud::tick() {
  graphicSurface& screen = *engine->screen;
  blit(this, 0, 0, screen, kFillColour, kFillColour);
  drawBars(screen);
  return true;
}

// The panel covers the whole back buffer and its key is the fill colour, so the fill followed
// by the panel's blit leaves a copy of the panel; one pass writes it without the fill. The bars
// are drawn whole: what they draw inside the part left out is drawn over with the rest of it.
void hud::drawOverFill(const pixelArea& drawnOverNext) {
  graphicSurface& screen = *engine->screen;
  fillAndBlit(this, screen, kFillColour, kFillColour, kFillColour, drawnOverNext);
  drawBars(screen);
}

void hud::drawBars(graphicSurface& screen) const {
  blitArea(*playerLayer, playerDrawn_, screen, kFillColour, kFillColour);
  blitArea(*enemyLayer, enemyDrawn_, screen, kFillColour, kFillColour);
}

void hud::stepPlayerBar(int16_t target) {
  if (playerBarLevel == target) return;
  const bool growing = playerBarLevel < target;
  // Growing or shrinking, the piece drawn or taken back is the larger of the two levels.
  const int16_t piece = growing ? ++playerBarLevel : playerBarLevel--;
  healthPlayerBar bar(static_cast<uint16_t>(piece), image());
  bar.renderSmall();
  if (growing) {
    playerDrawn_ = playerDrawn_.joined(blit(&bar, bar.y, bar.x, *playerLayer, kFillColour, kBlack));
  } else {
    playerDrawn_ = playerDrawn_.joined(eraseBlit(&bar, bar.y, bar.x, *playerLayer));
  }
}

void hud::stepEnemyBar(int16_t target) {
  if (enemyBarLevel >= target) return;
  ++enemyBarLevel;
  healthEnemyBar bar(static_cast<uint16_t>(enemyBarLevel), image());
  bar.renderSmall();
  enemyDrawn_ = enemyDrawn_.joined(blit(&bar, bar.y, bar.x, *enemyLayer, kFillColour, kBlack));
}

void hud::resetBarLayers() {
  playerBarLevel = -1;
  playerLayer = emptyLayer();
  playerDrawn_ = {};
  enemyBarLevel = 0;
  enemyLayer = emptyLayer();
  enemyDrawn_ = {};
}

void hud::resetEnemyBar() {
  enemyBarLevel = 0;
  enemyLayer->fill(kFillColour);
  enemyDrawn_ = {};
}

std::unique_ptr<graphicImage> hud::emptyLayer() {
  auto layer = std::make_unique<graphicImage>(virtualScreen::kWidth, virtualScreen::kHeight);
  layer->fill(kFillColour);
  return layer;
}

byteReader hud::image() {
  return dataStore ? dataStore->imageReader() : byteReader();
}

}  // namespace Sablewind
