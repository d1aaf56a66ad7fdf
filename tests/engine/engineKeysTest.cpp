/*
 * Feeds made-up SDL key events to a headless engine and checks what its input and its display make
 * of them. SetUp builds the engine, send() queues one event and runs one input tick, and a test
 * then reads the input's key or the display's mode. One engine lives through a whole test, so the
 * steps of a test build on each other.
 */
#include <gtest/gtest.h>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"

namespace Sablewind {
namespace {

// The keys beside the key table, through a headless engine on the demo data set.
class engineKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    game = std::make_unique<engine>(1, engineSettings{SABLEWIND_DEMO_DATA, true});
    // Events left over from the engine's start would otherwise be taken by the first tick along
    // with the test's own.
    SDL_Event drained;
    while (SDL_PollEvent(&drained)) {
    }
  }
  void TearDown() override {
    // The engine must go first, while the SDL it was built on is still running.
    game.reset();
    SDL_Quit();
  }

  // Pushes a key event as SDL sends it, with the modifiers held at that moment, and lets the
  // input take it.
  bool send(Uint8 type, SDLKey key, SDLMod held = KMOD_NONE) {
    SDL_Event event{};
    event.type = event.key.type = type;
    event.key.state = type == SDL_KEYUP ? SDL_RELEASED : SDL_PRESSED;
    event.key.keysym.sym = key;
    event.key.keysym.mod = held;
    SDL_PushEvent(&event);
    // False means that the run is to end, as the release of Esc shows.
    return game->input->tick();
  }

  std::unique_ptr<engine> game;
};

TEST_F(engineKeys, altEnterTogglesAsEnterGoesDownWhicheverKeyIsLetGoFirst) {
  const struct {
    Uint8 type;
    SDLKey key;
    SDLMod held;
    bool fullscreen;
  } steps[] = {
      {SDL_KEYDOWN, SDLK_LALT, KMOD_NONE, false},   {SDL_KEYDOWN, SDLK_RETURN, KMOD_LALT, true},
      {SDL_KEYUP, SDLK_LALT, KMOD_NONE, true},      {SDL_KEYUP, SDLK_RETURN, KMOD_NONE, true},
      {SDL_KEYDOWN, SDLK_RALT, KMOD_NONE, true},    {SDL_KEYDOWN, SDLK_KP_ENTER, KMOD_RALT, false},
      {SDL_KEYUP, SDLK_KP_ENTER, KMOD_RALT, false}, {SDL_KEYUP, SDLK_RALT, KMOD_NONE, false},
      {SDL_KEYDOWN, SDLK_RETURN, KMOD_NONE, false}, {SDL_KEYUP, SDLK_RETURN, KMOD_LALT, false},
  };
  // Only a press of Enter with Alt held changes the mode: step 2 turns fullscreen on, step 6 turns
  // it off with the other Alt and the keypad's Enter. The last step releases Enter with Alt held
  // and must change nothing.
  for (const auto& step : steps) {
    EXPECT_TRUE(send(step.type, step.key, step.held));
    EXPECT_EQ(game->display->fullscreen(), step.fullscreen)
        << (step.type == SDL_KEYUP ? "release of " : "press of ") << step.key;
    EXPECT_EQ(game->input->key, 0) << "Enter and Alt are unmapped keys to the level";
  }
}

TEST_F(engineKeys, releasingEscEndsTheRunAndTheLevelSeesAnUnmappedKey) {
  // A key set beforehand tells "left alone" (still fire after the press) from "unmapped" (0 after
  // the release).
  game->input->key = kKeyFire;
  EXPECT_TRUE(send(SDL_KEYDOWN, SDLK_ESCAPE)) << "pressing Esc does nothing";
  EXPECT_EQ(game->input->key, kKeyFire);
  EXPECT_FALSE(send(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_EQ(game->input->key, 0);
}

}  // namespace
}  // namespace Sablewind
