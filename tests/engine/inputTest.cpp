#include "engine/input.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace Sablewind {
namespace {

TEST(keyTable, mapsTheFiveKeysAndNothingElse) {
  const struct {
    SDLKey key;
    int32_t bit;
  } cases[] = {{SDLK_UP, 1},    {SDLK_DOWN, 2},  {SDLK_LEFT, 4},   {SDLK_RIGHT, 8},
               {SDLK_RCTRL, 16}, {SDLK_LCTRL, 0}, {SDLK_SPACE, 0}, {SDLK_a, 0}};
  for (const auto& c : cases) EXPECT_EQ(bitForKey(c.key), c.bit) << c.key;
}

// The input polls SDL's real event queue, so these tests start SDL's dummy video driver.
class inputEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    ASSERT_NE(SDL_SetVideoMode(640, 400, 32, SDL_ANYFORMAT), nullptr) << SDL_GetError();
    SDL_Event drained;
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

TEST_F(inputEvents, aQuitRequestMakesTickReturnFalse) {
  input keys;
  push(SDL_QUIT);
  EXPECT_FALSE(keys.tick());
  EXPECT_TRUE(keys.tick());
}

}  // namespace
}  // namespace Sablewind
