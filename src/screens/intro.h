#pragma once

#include <cstdint>
#include <span>

#include "engine/engineObject.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

// A logo sequence: the logo (a screen picture file) faded in from black, held, faded out and
// held black; the second sequence then fades the HUD panel in over text screen 6 and holds
// it. One state machine; the two classes differ only in their script (file and step table)
// and in their class-wide fade level, which starts at 0x888 when the program starts.
class logoSequence : public graphicImage, public engineObject {
 public:
  enum class step : uint8_t { fadeIn, hold, fadeOut, hudFadeIn, idle };
  // One step per state; a state past the table has finished.
  struct script {
    const char* fileName;
    std::span<const step> steps;
  };

  static constexpr uint16_t kBlackLevel = 0x888;
  static constexpr uint16_t kFadeStep = 0x111;
  static constexpr uint32_t kHoldPasses = 100;
  static constexpr uint32_t kExtraRoom = 20480;
  static constexpr uint32_t kBackgroundTextScreen = 6;

  // Gives false when the logo sequence is over, true before that.
  bool tick() override;

  uint32_t state = 0;
  uint32_t waitTicks = kHoldPasses;

 protected:
  // Loads the logo named by the script (blank, with one warning, when it is missing or bad).
  logoSequence(Sablewind::engine* owner, const script& sequence, uint16_t& fadeLevel);

 private:
  void fadeInStep();
  void holdStep();
  void fadeOutStep();
  void hudFadeInStep();

  const script& script_;
  uint16_t& fadeLevel_;  // the class-wide level of the concrete class
};

// The first logo, "Tessary": fade in, hold, fade out, hold black (217 passes).
class introTessary : public logoSequence {
 public:
  explicit introTessary(Sablewind::engine* owner);
  static uint16_t fadeLevel;  // class-wide
  // Back to black, as at program start (for processes that build more than one sequence).
  static void resetFadeLevel() { fadeLevel = kBlackLevel; }
};

// The second logo, "Corvane": as the first, then the HUD panel faded in over text screen 6,
// held, and one idle pass (326 passes).
class intro : public logoSequence {
 public:
  explicit intro(Sablewind::engine* owner);
  static uint16_t fadeLevel;  // class-wide
  static void resetFadeLevel() { fadeLevel = kBlackLevel; }
};

}  // namespace Sablewind
