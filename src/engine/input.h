#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>

#include "engine/engineObject.h"

namespace Sablewind {

// Bits of the released keys, as the level reads them.
constexpr int32_t kKeyUp = 1;
constexpr int32_t kKeyDown = 2;
constexpr int32_t kKeyLeft = 4;  // left is 4 and right 8, although SDL numbers right first
constexpr int32_t kKeyRight = 8;
constexpr int32_t kKeyFire = 16;

// Polls a single SDL event each pass; releasing a known key records that key's bit.
// A gamepad's first button acts as the fire key and its hat as the arrow keys, both on release.
class input : public engineObject {
 public:
  explicit input(SDLKey fire = SDLK_RCTRL) : engineObject(nullptr), fireKey(fire) {}
  // False when the window has been closed (or a release hook asks to end the run).
  bool tick() override;
  int32_t keyToBit(const SDL_keysym& key);

  int32_t key = 0;  // the bit of the most recently released key; the level clears it
  SDLKey fireKey;
  // Told of every key press; a press never changes the key bit.
  std::function<void(const SDL_keysym&)> onPress;
  // Told of every key release after its bit is stored; false ends the run as closing the
  // window does.
  std::function<bool(const SDL_keysym&)> onRelease;

 private:
  void hatMoved(Uint8 position);
  Uint8 hatPosition_ = SDL_HAT_CENTERED;
};

// The kinds of SDL event the input reads: key presses and releases, gamepad button releases
// and hat motion, close requests.
bool inputReads(uint32_t eventType);

// Has SDL drop every kind of event that the input does not read (mouse motion and buttons,
// focus and window events, joystick axes) before it reaches the queue, so that the one event
// a pass takes is a key, a gamepad button or hat, or a close request. Call after the video
// system and the gamepad are started: starting the gamepad turns all its events on. (Part of
// the platform seam: the browser's SDL keeps its queue in the page.)
void ignoreUnreadEvents();

// Whether a close request waits in SDL's queue (left there for the input to take). Never in
// the browser.
bool closeRequested();

// The key table: the arrows 1, 2, 4, 8, the fire key (right Ctrl unless chosen otherwise) 16,
// every other key 0.
int32_t bitForKey(SDLKey symbol, SDLKey fireKey = SDLK_RCTRL);

}  // namespace Sablewind
