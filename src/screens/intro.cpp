#include "screens/intro.h"

#include "data/gameData.h"
#include "engine/engine.h"
#include "engine/pacing.h"
#include "graphics/blit.h"
#include "graphics/graphicTextScreen.h"
#include "screens/hud.h"
#include "screens/screenPicture.h"

namespace Sablewind {

namespace {

using step = logoSequence::step;

constexpr step kTessarySteps[] = {step::fadeIn, step::hold, step::fadeOut, step::hold};
constexpr step kCorvaneSteps[] = {step::fadeIn,    step::hold, step::fadeOut, step::hold,
                                  step::hudFadeIn, step::hold, step::idle};

constexpr logoSequence::script kTessary{"Tessary", kTessarySteps};
constexpr logoSequence::script kCorvane{"Corvane", kCorvaneSteps};

}  // namespace

uint16_t introTessary::fadeLevel = logoSequence::kBlackLevel;
uint16_t intro::fadeLevel = logoSequence::kBlackLevel;

logoSequence::logoSequence(Sablewind::engine* owner, const script& sequence, uint16_t& fadeLevel)
    : graphicImage(320, 200), engineObject(owner), script_(sequence), fadeLevel_(fadeLevel) {
  loadScreenPicture(*this, loadNamedFile(sequence.fileName), kExtraRoom, sequence.fileName);
}

introTessary::introTessary(Sablewind::engine* owner) : logoSequence(owner, kTessary, fadeLevel) {}

intro::intro(Sablewind::engine* owner) : logoSequence(owner, kCorvane, fadeLevel) {}

bool logoSequence::tick() {
  if (state >= script_.steps.size()) return false;
  switch (script_.steps[state]) {
    case step::fadeIn:
      fadeInStep();
      break;
    case step::hold:
      holdStep();
      break;
    case step::fadeOut:
      fadeOutStep();
      break;
    case step::hudFadeIn:
      hudFadeInStep();
      break;
    case step::idle:
      ++state;
      break;
  }
  return true;
}

void logoSequence::fadeInStep() {
  fadeLevel_ -= kFadeStep;
  blitAndFade(this, *engine->screen, fadeLevel_);
  if (fadeLevel_ == 0) ++state;
}

// A hold draws nothing; the window shows the frame already in the back buffer once more.
void logoSequence::holdStep() {
  sleepTenMilliseconds();
  if (--waitTicks == 0) ++state;
}

void logoSequence::fadeOutStep() {
  fadeLevel_ += kFadeStep;
  blitAndFade(this, *engine->screen, fadeLevel_);
  if (fadeLevel_ == kBlackLevel) {
    ++state;
    waitTicks = kHoldPasses;
  }
}

// The panel's black and blue parts let the text screen show through; the text screen is
// taller than the back buffer and is drawn only where it lies on it.
void logoSequence::hudFadeInStep() {
  fadeLevel_ -= kFadeStep;
  virtualScreen& screen = *engine->screen;
  blit(getTextScreen(kBackgroundTextScreen), 0, 0, screen, kFillColour, kFillColour);
  blitAndFade(engine->hud.get(), screen, fadeLevel_);
  if (fadeLevel_ == 0) {
    ++state;
    waitTicks = kHoldPasses;
  }
}

}  // namespace Sablewind
