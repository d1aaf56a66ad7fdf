/*
 * Checks how keyboard, gamepad and quit events become the input's key value and the result of its
 * tick. The fixture starts SDL for each test that needs events and empties the queue; the test
 * then pushes events and calls tick, which takes one event per call. Releases set the key value,
 * presses leave it alone, and a quit request shows in the return value instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/input.h"

namespace Sablewind {
namespace {

TEST(keyTable, mapsTheFiveKeysAndNothingElse) {
  const struct {
    SDLKey key;
    int32_t bit;
  } cases[] = {{SDLK_UP, 1},     {SDLK_DOWN, 2},  {SDLK_LEFT, 4},  {SDLK_RIGHT, 8},
               {SDLK_RCTRL, 16}, {SDLK_LCTRL, 0}, {SDLK_SPACE, 0}, {SDLK_a, 0}};
  for (const auto& c : cases) EXPECT_EQ(bitForKey(c.key), c.bit) << c.key;
}

// The input polls SDL's real event queue, so these tests start SDL's dummy video driver.
class inputEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // The driver has to be chosen before SDL_Init, which reads the variable when it starts video.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(640, 400, 32, SDL_ANYFORMAT), nullptr) << SDL_GetError();
    SDL_Event drained;
    // Events left over from opening the window would be taken by the first ticks, ahead of those a
    // test pushes.
    while (SDL_PollEvent(&drained)) {
    }
  }
  void TearDown() override { SDL_Quit(); }

  static void push(Uint8 type, SDLKey key = SDLK_UNKNOWN) {
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYUP ? SDL_RELEASED : SDL_PRESSED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
  }
};

TEST_F(inputEvents, onlyAReleaseStoresItsBitOneEventPerTick) {
  input keys;
  push(SDL_KEYDOWN, SDLK_RCTRL);
  push(SDL_KEYUP, SDLK_RCTRL);
  push(SDL_KEYUP, SDLK_LCTRL);
  EXPECT_TRUE(keys.tick());
  EXPECT_EQ(keys.key, 0) << "a key press changes nothing";
  EXPECT_TRUE(keys.tick());
  EXPECT_EQ(keys.key, 16);
  EXPECT_TRUE(keys.tick());
  EXPECT_EQ(keys.key, 0) << "an unmapped release replaces the fire bit";
  keys.key = 8;
  EXPECT_TRUE(keys.tick()) << "an empty queue";
  EXPECT_EQ(keys.key, 8);
}

TEST_F(inputEvents, aChosenFireKeyReplacesRightCtrlAndExtraKeysStayUnmapped) {
  input keys(SDLK_SPACE);
  std::vector<SDLKey> observed;
  keys.onRelease = [&](const SDL_keysym& key) {
    observed.push_back(key.sym);
    return true;
  };
  const struct {
    SDLKey key;
    int32_t bit;
  } releases[] = {{SDLK_SPACE, 16}, {SDLK_RCTRL, 0}, {SDLK_F12, 0}, {SDLK_UP, 1}};
  // Space takes over bit 16, so right Ctrl now gives 0, yet the callback sees all four releases,
  // mapped or not.
  for (const auto& release : releases) {
    push(SDL_KEYUP, release.key);
    keys.tick();
    EXPECT_EQ(keys.key, release.bit) << release.key;
  }
  EXPECT_EQ(observed, (std::vector<SDLKey>{SDLK_SPACE, SDLK_RCTRL, SDLK_F12, SDLK_UP}));
}

TEST_F(inputEvents, gamepadButtonAndHatActOnRelease) {
  input keys;
  auto pushEvent = [](SDL_Event event) { SDL_PushEvent(&event); };
  SDL_Event button{};
  button.type = SDL_JOYBUTTONDOWN;
  button.jbutton.type = SDL_JOYBUTTONDOWN;
  pushEvent(button);
  keys.tick();
  EXPECT_EQ(keys.key, 0) << "pressing the button does nothing";
  button.type = button.jbutton.type = SDL_JOYBUTTONUP;
  pushEvent(button);
  keys.tick();
  EXPECT_EQ(keys.key, 16);

  const struct {
    Uint8 position;
    // A hat event carries only the new position, so the release follows from the one before:
    // moving left keeps the button's 16, centring then gives 4 for left, down keeps that 4, and
    // centring again gives 2.
    int32_t bit;
  } moves[] = {{SDL_HAT_LEFT, 16}, {SDL_HAT_CENTERED, 4}, {SDL_HAT_DOWN, 4}, {SDL_HAT_CENTERED, 2}};
  for (const auto& move : moves) {
    SDL_Event hat{};
    hat.type = hat.jhat.type = SDL_JOYHATMOTION;
    hat.jhat.value = move.position;
    pushEvent(hat);
    keys.tick();
    EXPECT_EQ(keys.key, move.bit) << int(move.position);
  }
}

TEST_F(inputEvents, aQuitRequestMakesTickReturnFalse) {
  input keys;
  push(SDL_QUIT);
  EXPECT_FALSE(keys.tick());
  // The false lasts for one tick: with the queue empty again the result is true, so the caller has
  // to remember the quit.
  EXPECT_TRUE(keys.tick());
}

}  // namespace
}  // namespace Sablewind
