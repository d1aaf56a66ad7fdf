#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <sstream>

#include "engine/display.h"
#include "engine/pictureStretch.h"
#include "engine/windowLayout.h"
#include "graphics/graphicSurface.h"

namespace Sablewind {
namespace {

uint32_t pixelOf(const SDL_Surface& surface, int x, int y) {
  return static_cast<const uint32_t*>(surface.pixels)[y * surface.pitch / 4 + x];
}

void fillWith(SDL_Surface& surface, const std::function<uint32_t(int, int)>& value) {
  for (int y = 0; y < surface.h; ++y)
    for (int x = 0; x < surface.w; ++x)
      static_cast<uint32_t*>(surface.pixels)[y * surface.pitch / 4 + x] = value(x, y);
}

// Compares the whole window with the picture magnified by the layout's whole factor on black;
// returns the first pixel that differs, as text, or nothing.
std::string firstFault(const SDL_Surface& window, const SDL_Surface& picture,
                       const windowLayout& layout) {
  const int factor = layout.shown.width / picture.w;
  for (int y = 0; y < window.h; ++y) {
    for (int x = 0; x < window.w; ++x) {
      const int column = x >= layout.x ? (x - layout.x) / factor : -1;
      const int row = y >= layout.y ? (y - layout.y) / factor : -1;
      const bool inside = column >= 0 && column < picture.w && row >= 0 && row < picture.h;
      const uint32_t expected = inside ? pixelOf(picture, column, row) : 0;
      if (pixelOf(window, x, y) != expected) {
        std::ostringstream where;
        where << "(" << x << ", " << y << ")";
        return where.str();
      }
    }
  }
  return {};
}

TEST(windowLayout, magnifiesEveryPixelIntoASquareWhereTheLayoutPlacesIt) {
  auto picture = createSurface(3, 2);
  fillWith(*picture, [](int x, int y) { return 0x100000u * (y + 1) + 0x10u * (x + 1); });
  for (int factor : {1, 2, 3}) {
    auto window = createSurface(3 * factor + 5, 2 * factor + 4);
    fillWith(*window, [](int, int) { return 0u; });
    const windowLayout layout{{window->w, window->h}, {3 * factor, 2 * factor}, 2, 3};
    pictureStretch({3, 2}, layout, 4).draw(*picture, *window);
    EXPECT_EQ(firstFault(*window, *picture, layout), "") << "factor " << factor;
  }
}

TEST(windowLayout, drawsNothingWhereThePictureWouldNotFit) {
  auto picture = createSurface(4, 4);
  fillWith(*picture, [](int, int) { return 0xABCDEFu; });
  auto window = createSurface(9, 9);
  for (const windowLayout& layout :
       {windowLayout{{9, 9}, {12, 12}, 0, 0}, windowLayout{{9, 9}, {8, 8}, 2, 0},
        windowLayout{{9, 9}, {4, 4}, 6, 6}, windowLayout{{9, 9}, {0, 0}, 0, 0},
        windowLayout{{9, 9}, {4, 4}, -1, 0},
        windowLayout{{9, 9}, {8, 10}, 0, 0, aspectMode::nearestRows},
        windowLayout{{9, 9}, {9, 10}, 0, 0, aspectMode::smooth}}) {
    fillWith(*window, [](int, int) { return 0u; });
    pictureStretch({4, 4}, layout, 4).draw(*picture, *window);
    bool untouched = true;
    for (int y = 0; y < 9; ++y)
      for (int x = 0; x < 9; ++x) untouched = untouched && pixelOf(*window, x, y) == 0;
    EXPECT_TRUE(untouched) << layout.shown.width << "x" << layout.shown.height << " at " << layout.x
                           << ", " << layout.y;
  }
  // Nor when the picture is not of the size the tables were made for.
  auto other = createSurface(5, 4);
  pictureStretch({4, 4}, windowLayout{{9, 9}, {8, 8}, 0, 0}, 4).draw(*other, *window);
  EXPECT_EQ(pixelOf(*window, 0, 0), 0u);
}

TEST(windowLayout, thePictureIsCentredAtTheLargestWholeFactor) {
  const struct {
    screenArea window;
    int largest, factor, x, y;
  } cases[] = {
      {{1280, 800}, 2, 2, 0, 0},      {{1400, 900}, 99, 2, 60, 50},
      {{1024, 768}, 99, 1, 192, 184}, {{2560, 1440}, 99, 3, 320, 120},
      {{3840, 2160}, 99, 5, 320, 80}, {{1920, 1200}, 2, 2, 320, 200},
      {{640, 400}, 8, 1, 0, 0},       {{600, 300}, 8, 1, 0, 0},
  };
  for (const auto& c : cases) {
    auto layout = pictureLayout(c.window, c.largest);
    EXPECT_EQ(layout.shown, shownSize(c.factor, aspectMode::square))
        << c.window.width << "x" << c.window.height;
    EXPECT_EQ(layout.x, c.x) << c.window.width << "x" << c.window.height;
    EXPECT_EQ(layout.y, c.y) << c.window.width << "x" << c.window.height;
  }
}

TEST(windowLayout, inTheProportionsOfA43ScreenThePictureIsLetterboxed) {
  const struct {
    screenArea window;
    int largest;
    aspectMode aspect;
    screenArea shown;
    int x, y;
  } cases[] = {
      // Nearest rows: 640 x 480 times the largest whole factor that fits.
      {{640, 480}, 1, aspectMode::nearestRows, {640, 480}, 0, 0},
      {{1920, 1440}, 3, aspectMode::nearestRows, {1920, 1440}, 0, 0},
      {{1920, 1080}, 99, aspectMode::nearestRows, {1280, 960}, 320, 60},
      {{1400, 900}, 99, aspectMode::nearestRows, {640, 480}, 380, 210},
      {{2560, 1440}, 99, aspectMode::nearestRows, {1920, 1440}, 320, 0},
      // Smooth: the largest 4:3 area that fits, at most largest times 640 x 480.
      {{1920, 1080}, 99, aspectMode::smooth, {1440, 1080}, 240, 0},
      {{1920, 1200}, 99, aspectMode::smooth, {1600, 1200}, 160, 0},
      {{1280, 1024}, 99, aspectMode::smooth, {1280, 960}, 0, 32},
      {{1366, 768}, 99, aspectMode::smooth, {1024, 768}, 171, 0},
      {{1280, 960}, 2, aspectMode::smooth, {1280, 960}, 0, 0},
      {{1920, 1440}, 1, aspectMode::smooth, {640, 480}, 640, 480},
  };
  for (const auto& c : cases) {
    auto layout = pictureLayout(c.window, c.largest, c.aspect);
    const auto label = std::to_string(c.window.width) + "x" + std::to_string(c.window.height);
    EXPECT_EQ(layout.shown, c.shown) << label;
    EXPECT_EQ(layout.x, c.x) << label;
    EXPECT_EQ(layout.y, c.y) << label;
    EXPECT_EQ(layout.aspect, c.aspect) << label;
  }
}

TEST(windowScale, fitsTheUsableDesktopWithRoomForTheWindowFrame) {
  const struct {
    int requested;
    screenArea usable;
    int factor;
    bool warns;
  } cases[] = {
      {0, {1920, 1053}, 2, false},  // auto below a panel
      {0, {1920, 1200}, 2, false},  // 3 would leave no room for the title bar
      {0, {2560, 1413}, 3, false}, {0, {1280, 770}, 1, false},  {0, {10000, 10000}, 8, false},
      {0, {320, 200}, 1, false},   {2, {1920, 1053}, 2, false}, {1, {800, 600}, 1, false},
      {3, {1920, 1053}, 2, true},  {8, {2600, 1500}, 3, true},  {2, {800, 600}, 1, true},
  };
  for (const auto& c : cases) {
    auto chosen = chooseWindowScale(c.requested, c.usable, display::kLargestScale);
    const auto label = std::to_string(c.requested) + " on " + std::to_string(c.usable.width) + "x" +
                       std::to_string(c.usable.height);
    EXPECT_EQ(chosen.factor, c.factor) << label;
    EXPECT_EQ(chosen.warning.has_value(), c.warns) << label;
  }
  // A 4:3 window is 480 rows high a factor: 2560 x 1413 takes 3 square, 2 in proportion.
  const screenArea tall = shownSize(1, aspectMode::nearestRows);
  EXPECT_EQ(chooseWindowScale(0, {2560, 1413}, display::kLargestScale, tall).factor, 2);
  EXPECT_TRUE(chooseWindowScale(3, {2560, 1413}, display::kLargestScale, tall).warning);
  EXPECT_EQ(chooseWindowScale(0, {1920, 1500}, display::kLargestScale, tall).factor, 2);
  auto reduced = chooseWindowScale(3, {1920, 1053}, display::kLargestScale);
  EXPECT_EQ(*reduced.warning,
            "--scale 3 does not fit the desktop (1920 x 1053 usable); using --scale 2");
}

// The display with SDL's dummy driver: its window is plain memory, which shows what a real
// window would be given (a window's 640 x 400 picture, which SDL magnifies itself, or the
// whole desktop in fullscreen).
class dummyDisplay : public ::testing::Test {
 protected:
  void TearDown() override { SDL_Quit(); }

  static void paint(virtualScreen& backBuffer, const std::function<uint32_t(int, int)>& value) {
    fillWith(*backBuffer.sdlSurface, value);
  }
};

uint32_t pattern(int x, int y) {
  return static_cast<uint32_t>(x * 2654435761u ^ y * 40503u) & 0x00FEFEFE;  // never white
}

TEST_F(dummyDisplay, aWindowShowsTheBackBufferAndKeyedPixelsKeepWhatWasShown) {
  display window(displaySettings{true, 3, false, "test"});
  ASSERT_TRUE(window.ok);
  ASSERT_EQ(window.surface->w, 640);
  ASSERT_EQ(window.surface->h, 400);
  EXPECT_EQ(window.scale, 3);
  virtualScreen backBuffer;
  paint(backBuffer, pattern);
  window.present(backBuffer);
  EXPECT_EQ(firstFault(*window.surface, *backBuffer.sdlSurface, window.layout()), "");

  // Pure white is the back buffer's colour key: the window keeps what it showed there.
  paint(backBuffer, [](int x, int y) { return x < 320 ? 0xFFFFFFu : pattern(y, x); });
  window.present(backBuffer);
  auto expected = createSurface(640, 400);
  fillWith(*expected, [](int x, int y) { return x < 320 ? pattern(x, y) : pattern(y, x); });
  EXPECT_EQ(firstFault(*window.surface, *expected, window.layout()), "");
}

TEST_F(dummyDisplay, fullscreenCentresThePictureOnTheDesktopAndKeepsWhatWasShown) {
  display window(displaySettings{true, 2, false, "test"});
  ASSERT_TRUE(window.ok);
  virtualScreen backBuffer;
  paint(backBuffer, pattern);
  window.present(backBuffer);

  window.toggleFullscreen();
  ASSERT_TRUE(window.ok);
  EXPECT_TRUE(window.fullscreen());
  const screenArea desktop = {window.surface->w, window.surface->h};
  EXPECT_GE(desktop.width, 640);
  // An all-white back buffer draws nothing: the window shows the picture it showed before.
  paint(backBuffer, [](int, int) { return 0xFFFFFFu; });
  window.present(backBuffer);
  auto shown = createSurface(640, 400);
  fillWith(*shown, pattern);
  EXPECT_EQ(window.layout().x, (desktop.width - window.layout().shown.width) / 2);
  EXPECT_EQ(firstFault(*window.surface, *shown, window.layout()), "");

  window.toggleFullscreen();
  EXPECT_FALSE(window.fullscreen());
  EXPECT_EQ(window.surface->w, 640);
  window.present(backBuffer);
  EXPECT_EQ(firstFault(*window.surface, *shown, window.layout()), "");
}

// Every pixel of the window picture equals the same pixel of a 32-bit xRGB picture.
bool samePixels(const SDL_Surface& a, const SDL_Surface& b, int left = 0, int top = 0) {
  for (int y = 0; y < b.h; ++y)
    for (int x = 0; x < b.w; ++x)
      if (pixelOf(a, left + x, top + y) != pixelOf(b, x, y)) return false;
  return true;
}

TEST_F(dummyDisplay, aWindowInProportionIsTheShownSizeAndShowsEveryRowOfTheBackBuffer) {
  display window(displaySettings{true, 1, false, "test", aspectMode::nearestRows});
  ASSERT_TRUE(window.ok);
  ASSERT_EQ(window.surface->w, 640);
  ASSERT_EQ(window.surface->h, 480);
  virtualScreen backBuffer;
  paint(backBuffer, pattern);
  window.present(backBuffer);
  const auto rows = nearestTaps(400, 480);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      ASSERT_EQ(pixelOf(*window.surface, x, y), pattern(x, rows[y].first)) << x << ", " << y;
  // The picture as shown is the window's whole picture.
  const auto shown = window.shownPicture();
  ASSERT_EQ(shown->sdlSurface->w, 640);
  ASSERT_EQ(shown->sdlSurface->h, 480);
  EXPECT_TRUE(samePixels(*window.surface, *shown->sdlSurface));

  // Keyed pixels keep what was shown, in every shown row they stand for.
  paint(backBuffer, [](int x, int y) { return y < 200 ? 0xFFFFFFu : pattern(y, x); });
  window.present(backBuffer);
  for (int y = 0; y < 480; y += 3) {
    const int row = rows[y].first;
    EXPECT_EQ(pixelOf(*window.surface, 17, y), row < 200 ? pattern(17, row) : pattern(row, 17))
        << y;
  }
}

TEST_F(dummyDisplay, theShownPictureIsAtTheSizeAUserSees) {
  virtualScreen backBuffer;
  paint(backBuffer, pattern);
  // A square window is magnified by SDL: shown at twice 640 x 400, every pixel a square.
  {
    display window(displaySettings{true, 2, false, "test"});
    window.present(backBuffer);
    const auto shown = window.shownPicture();
    ASSERT_EQ(shown->sdlSurface->w, 1280);
    ASSERT_EQ(shown->sdlSurface->h, 800);
    EXPECT_EQ(firstFault(*shown->sdlSurface, *backBuffer.sdlSurface,
                         windowLayout{{1280, 800}, {1280, 800}, 0, 0}),
              "");
  }
  SDL_Quit();
  // Smooth in proportion: the window's picture; in fullscreen without the border.
  display window(displaySettings{true, 2, false, "test", aspectMode::smooth});
  ASSERT_EQ(window.surface->w, 1280);
  ASSERT_EQ(window.surface->h, 960);
  window.present(backBuffer);
  EXPECT_TRUE(samePixels(*window.surface, *window.shownPicture()->sdlSurface));
  window.toggleFullscreen();
  ASSERT_TRUE(window.ok);
  window.present(backBuffer);
  const windowLayout& layout = window.layout();
  const auto shown = window.shownPicture();
  EXPECT_EQ(shown->sdlSurface->w, layout.shown.width);
  EXPECT_EQ(shown->sdlSurface->h, layout.shown.height);
  EXPECT_EQ(layout.shown.width * 3, layout.shown.height * 4);
  EXPECT_TRUE(samePixels(*window.surface, *shown->sdlSurface, layout.x, layout.y));
  EXPECT_FALSE(window.hidden()) << "a headless window is never out of sight";
}

// A window event as SDL 2 beneath the SDL 1.2 layer reports it (the layer's queue drops it).
bool pushWindowEvent(uint8_t event) {
  void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (sdl2 == nullptr) return false;
  auto push = reinterpret_cast<int (*)(void*)>(dlsym(sdl2, "SDL_PushEvent"));
  struct {
    uint32_t type = 0x200, timestamp = 0, windowId = 0;
    uint8_t event = 0, padding[3] = {};
    int32_t data1 = 0, data2 = 0;
    uint8_t rest[32] = {};
  } windowEvent;
  windowEvent.event = event;
  const bool pushed = push != nullptr && push(&windowEvent) >= 0;
  dlclose(sdl2);
  return pushed;
}

// A frame that leaves the window's picture as it is goes unpresented; the first frame, a new
// mode and an expose draw whatever the frame. What the window shows is right throughout.
TEST_F(dummyDisplay, presentsOnlyFramesThatChangeTheWindowUnlessItMustBeDrawnAgain) {
  display window(displaySettings{true, 2, false, "test"});
  ASSERT_TRUE(window.ok);
  virtualScreen backBuffer;  // black, as the window's picture starts
  struct step {
    const char* what;
    std::function<void()> before;
    std::size_t presented;  // in all, after the step's present
  };
  const step steps[] = {
      {"the first frame", [] {}, 1},
      {"the same frame", [] {}, 1},
      {"all key pixels", [&] { paint(backBuffer, [](int, int) { return 0xFFFFFFu; }); }, 1},
      {"one pixel changed",
       [&] {
         paint(backBuffer,
               [](int x, int y) { return x == 639 && y == 399 ? 0x123456u : 0xFFFFFFu; });
       },
       2},
      {"the same again", [] {}, 2},
      {"into fullscreen", [&] { window.toggleFullscreen(); }, 3},
      {"back into a window", [&] { window.toggleFullscreen(); }, 4},
      {"the pointer entering the window", [] { pushWindowEvent(10); }, 4},
      {"an expose", [] { ASSERT_TRUE(pushWindowEvent(3)); }, 5},
      {"a restore", [] { ASSERT_TRUE(pushWindowEvent(9)); }, 6},
      {"the same after those", [] {}, 6},
  };
  auto shown = createSurface(640, 400);
  for (const step& next : steps) {
    next.before();
    window.present(backBuffer);
    EXPECT_EQ(window.presentedFrames(), next.presented) << next.what;
    // Black but for the one pixel changed.
    static_cast<uint32_t*>(shown->pixels)[399 * shown->pitch / 4 + 639] =
        window.presentedFrames() >= 2 ? 0x123456u : 0;
    EXPECT_EQ(firstFault(*window.surface, *shown, window.layout()), "") << next.what;
  }
}

}  // namespace

// The blocks SDL holds, when SDL 1.2 here is the layer over SDL 2, which counts them.
std::optional<int> sdlAllocations() {
  void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (sdl2 == nullptr) return std::nullopt;
  auto count = reinterpret_cast<int (*)()>(dlsym(sdl2, "SDL_GetNumAllocations"));
  if (count == nullptr) return std::nullopt;
  return count();
}

// The tools and the tests build engine after engine: a display made while SDL still shows the
// window in the mode it asks for takes that window instead of setting the mode again, which
// left some of SDL's memory behind every time. It shows the picture as before, and a display
// that asks for another mode gets it.
TEST_F(dummyDisplay, displaysMadeOneAfterAnotherLeaveNothingOfSdlsBehind) {
  { display first(displaySettings{true, 2, false, "test"}); }
  const std::optional<int> before = sdlAllocations();
  if (!before) GTEST_SKIP() << "SDL does not count its blocks";
  for (int made = 0; made < 3; ++made) display again(displaySettings{true, 2, false, "test"});
  EXPECT_EQ(sdlAllocations(), before);

  display shown(displaySettings{true, 2, false, "test"});
  ASSERT_TRUE(shown.ok);
  virtualScreen backBuffer;
  paint(backBuffer, pattern);
  shown.present(backBuffer);
  EXPECT_EQ(firstFault(*shown.surface, *backBuffer.sdlSurface, shown.layout()), "");
  shown.toggleFullscreen();
  ASSERT_TRUE(shown.ok);
  display windowed(displaySettings{true, 2, false, "test"});
  ASSERT_TRUE(windowed.ok);
  EXPECT_EQ(windowed.surface->w, 640);
  EXPECT_EQ(windowed.surface->flags & SDL_FULLSCREEN, 0u);
}

}  // namespace Sablewind
