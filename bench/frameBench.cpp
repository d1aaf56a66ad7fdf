// The per-frame kernels and the magnifier, each over a whole frame, next to the two baselines
// that bound them: a memcpy of one frame and a fill of the back buffer.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "demoBench.h"
#include "engine/display.h"
#include "engine/pictureStretch.h"
#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"
#include "graphics/scale2x.h"

namespace {

using namespace Sablewind;

using bench::frameSurface;
using bench::kFrameBytes;
using bench::kFrameHeight;
using bench::kFramePixels;
using bench::kFrameWidth;
using bench::kGameHeight;
using bench::kGameWidth;
using bench::picturePixels;

void setFrameBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}

void BM_fillFrame(benchmark::State& state) {
  virtualScreen screen;
  for (auto _ : state) {
    screen.fill(kFillColour);
    benchmark::DoNotOptimize(screen.sdlSurface->pixels);
    benchmark::ClobberMemory();
  }
  setFrameBytes(state);
}
BENCHMARK(BM_fillFrame);

// A sprite-like source: half of its pixels are one of the two keys, in runs.
void BM_blitFrame(benchmark::State& state) {
  const auto source = frameSurface(picturePixels(kFramePixels, 0.5, {kFillColour, kLightGrey}, 1));
  virtualScreen screen;
  screen.fill(kFillColour);
  for (auto _ : state) {
    blit(source.get(), 0, 0, screen, kFillColour, kLightGrey);
    benchmark::DoNotOptimize(screen.sdlSurface->pixels);
    benchmark::ClobberMemory();
  }
  setFrameBytes(state);
}
BENCHMARK(BM_blitFrame);

// One pass of the first logo's fade on the demo data set: the logo blitted onto the back
// buffer (its black and blue left out), then the back buffer faded.
void BM_fadePass(benchmark::State& state) {
  auto game = bench::buildDemoEngine();
  const auto* logo = dynamic_cast<const graphicSurface*>(game->firstIntro.get());
  virtualScreen& screen = *game->screen;
  screen.fill(kBlack);
  for (auto _ : state) {
    blitAndFade(logo, screen, 0x333);
    benchmark::DoNotOptimize(screen.sdlSurface->pixels);
    benchmark::ClobberMemory();
  }
  setFrameBytes(state);
}
BENCHMARK(BM_fadePass);

// A game screen of the given pixels magnified into a surface of twice its size, as doubleSize
// does it; by default runs of random colours (a third of them black or the fill), whose rows
// know nothing of each other.
template <typename magnifier>
void magnifyGameScreen(benchmark::State& state, magnifier magnify,
                       const std::vector<uint32_t>& pixels = picturePixels(
                           std::size_t{kGameWidth} * kGameHeight, 0.3, {kBlack, kFillColour}, 3)) {
  graphicImage source(kGameWidth, kGameHeight);
  std::copy(pixels.begin(), pixels.end(), source.pixels().begin());
  graphicImage destination(2 * kGameWidth, 2 * kGameHeight);
  for (auto _ : state) {
    magnify(destination.pixels().data(), source.pixels().data());
    benchmark::DoNotOptimize(destination.sdlSurface->pixels);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}

void BM_scale2x(benchmark::State& state) {
  magnifyGameScreen(state, [](uint32_t* out, const uint32_t* in) {
    scale2xPicture(out, 2 * kGameWidth * 4, in, kGameWidth * 4, 4, kGameWidth, kGameHeight);
  });
}
BENCHMARK(BM_scale2x);

// The same on a picture of the game's own kind: the demo data set's first logo.
void BM_scale2xLogo(benchmark::State& state) {
  magnifyGameScreen(
      state,
      [](uint32_t* out, const uint32_t* in) {
        scale2xPicture(out, 2 * kGameWidth * 4, in, kGameWidth * 4, 4, kGameWidth, kGameHeight);
      },
      bench::storedLogoPixels());
}
BENCHMARK(BM_scale2xLogo);

void BM_pixelDouble(benchmark::State& state) {
  magnifyGameScreen(state, [](uint32_t* out, const uint32_t* in) {
    bench::pixelDouble(out, in, kGameWidth, kGameHeight);
  });
}
BENCHMARK(BM_pixelDouble);

// The same doubling in whole vectors: the baseline of the Scale2x goal.
void BM_pixelDoubleVector(benchmark::State& state) {
  magnifyGameScreen(state, [](uint32_t* out, const uint32_t* in) {
    bench::pixelDoubleVector(out, in, kGameWidth, kGameHeight);
  });
}
BENCHMARK(BM_pixelDoubleVector);

// A frame's pixels into a PNG's row bytes, as the export hands over each picture: half of the
// pixels one of the two keys, in runs.
void BM_splitFrame(benchmark::State& state) {
  const auto pixels = picturePixels(kFramePixels, 0.5, {kFillColour, kLightGrey}, 2);
  const uint32_t keys[] = {kFillColour, kLightGrey};
  for (auto _ : state) {
    const rgbPicture picture = pictureOfPixels(pixels, kFrameWidth, kFrameHeight, keys);
    benchmark::DoNotOptimize(picture.rgb.data());
  }
  setFrameBytes(state);
}
BENCHMARK(BM_splitFrame);

// Two frames in turn, so that every present draws: a frame equal to the last one shown is not
// presented (BM_presentSame).
void presentTwoFramesInTurn(benchmark::State& state, display& window) {
  const auto first = frameSurface(picturePixels(kFramePixels, 0.1, {kFillColour}, 4));
  const auto second = frameSurface(picturePixels(kFramePixels, 0.1, {kFillColour}, 5));
  bool odd = false;
  for (auto _ : state) {
    window.present((odd = !odd) ? *first : *second);
    benchmark::ClobberMemory();
  }
  setFrameBytes(state);
}

// SDL's copy of the back buffer into the window's picture, its copy into the window surface
// and the window update, with SDL's dummy video driver: what presenting costs apart from any
// real screen. The argument is the window's factor, which SDL magnifies (here in software).
void BM_presentDummy(benchmark::State& state) {
  display window(displaySettings{true, static_cast<int>(state.range(0)), false, "sablewind-bench"});
  presentTwoFramesInTurn(state, window);
}
BENCHMARK(BM_presentDummy)->Arg(1)->Arg(3);

// What a still picture costs: the frame compared with the one shown, and nothing presented.
void BM_presentSame(benchmark::State& state) {
  display window(displaySettings{true, 1, false, "sablewind-bench"});
  const auto frame = frameSurface(picturePixels(kFramePixels, 0.1, {kFillColour}, 4));
  window.present(*frame);
  for (auto _ : state) {
    window.present(*frame);
    benchmark::ClobberMemory();
  }
  setFrameBytes(state);
}
BENCHMARK(BM_presentSame);

constexpr aspectMode kAspects[] = {aspectMode::square, aspectMode::nearestRows, aspectMode::smooth};

// The same in the proportions of a 4:3 screen: the window is a mode of the shown size (640 x
// 480 times the factor) into which the engine stretches the picture, nearest rows (mode 1) or
// sharp bilinear (mode 2); SDL only copies it. Against BM_presentDummy of the same factor.
void BM_presentInProportion(benchmark::State& state) {
  display window(displaySettings{true, static_cast<int>(state.range(0)), false, "sablewind-bench",
                                 kAspects[state.range(1)]});
  presentTwoFramesInTurn(state, window);
}
BENCHMARK(BM_presentInProportion)->ArgNames({"scale", "mode"})->ArgsProduct({{1, 3}, {1, 2}});

// The engine's part of that present alone: the 640 x 400 picture stretched into a surface of
// the shown size, without SDL. Against BM_memcpyFrame.
void BM_stretchInProportion(benchmark::State& state) {
  const int factor = static_cast<int>(state.range(0));
  const aspectMode aspect = kAspects[state.range(1)];
  const screenArea shown = shownSize(factor, aspect);
  const auto picture = frameSurface(picturePixels(kFramePixels, 0.1, {kFillColour}, 5));
  const surfacePointer window = createSurface(shown.width, shown.height);
  pictureStretch stretch({kFrameWidth, kFrameHeight}, windowLayout{shown, shown, 0, 0, aspect}, 4);
  for (auto _ : state) {
    stretch.draw(*picture->sdlSurface, *window);
    benchmark::DoNotOptimize(window->pixels);
    benchmark::ClobberMemory();
  }
  setFrameBytes(state);
}
BENCHMARK(BM_stretchInProportion)->ArgNames({"scale", "mode"})->ArgsProduct({{1, 3}, {1, 2}});

}  // namespace
