#pragma once

#include <cstdint>

#include "engine/engineObject.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {

// A logo sequence: the logo (a screen picture file) faded in from black, held, faded out and
// held black; the second sequence then fades the HUD panel in over text screen 6 and holds
// it. One state machine; the two classes differ only in their file, their state table and
// their class-wide fade level (which starts at 0x888 when the program starts).
class intro : public graphicImage, public engineObject {
 public:
  explicit intro(Sablewind::engine* owner);
  // True while the sequence runs, false once it has finished.
  bool tick() override;

  uint32_t state = 0;
  uint32_t waitTicks = 100;

  static uint16_t fadeLevel;  // class-wide

 protected:
  enum class step { fadeIn, hold, fadeOut, hudFadeIn, idle, finished };
  intro(Sablewind::engine* owner, const char* fileName);
  virtual step stepFor(uint32_t state) const;
  virtual uint16_t& classFadeLevel() { return fadeLevel; }
};

class introTessary : public intro {
 public:
  explicit introTessary(Sablewind::engine* owner);
  static uint16_t fadeLevel;  // class-wide

 protected:
  step stepFor(uint32_t state) const override;
  uint16_t& classFadeLevel() override { return fadeLevel; }
};

}  // namespace Sablewind
