// The per-frame kernels and the magnifier, each over a whole frame, next to the two baselines
// that bound them: a memcpy of one frame and a fill of the back buffer.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "demoBench.h"
#include "engine/display.h"
#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "graphics/scale2x.h"

namespace {

using namespace Sablewind;

constexpr int kFrameWidth = virtualScreen::kWidth;
constexpr int kFrameHeight = virtualScreen::kHeight;
constexpr std::size_t kFramePixels = std::size_t{kFrameWidth} * kFrameHeight;
constexpr std::size_t kFrameBytes = kFramePixels * 4;

// A colour of the palette grid (each channel a 3-bit value x 32), never black or a key.
uint32_t paletteColour(std::mt19937& random) {
  for (;;) {
    const uint32_t word = random() & 0x777;
    const uint32_t pixel = (word >> 8) << 21 | ((word >> 4) & 7) << 13 | (word & 7) << 5;
    if (pixel != kBlack && pixel != kLightGrey) return pixel;
  }
}

// Pixels in runs, as pictures have them: each run one colour, keyed with the given odds.
std::vector<uint32_t> picturePixels(std::size_t count, double keyedShare,
                                    std::vector<uint32_t> keys, uint32_t seed) {
  std::mt19937 random(seed);
  std::bernoulli_distribution keyed(keyedShare);
  std::uniform_int_distribution<std::size_t> runLength(1, 24);
  std::uniform_int_distribution<std::size_t> whichKey(0, keys.size() - 1);
  std::vector<uint32_t> pixels;
  pixels.reserve(count);
  while (pixels.size() < count) {
    const uint32_t value = keyed(random) ? keys[whichKey(random)] : paletteColour(random);
    pixels.insert(pixels.end(), std::min(runLength(random), count - pixels.size()), value);
  }
  return pixels;
}

std::unique_ptr<graphicImage> frameSurface(const std::vector<uint32_t>& pixels) {
  auto surface = std::make_unique<graphicImage>(kFrameWidth, kFrameHeight);
  std::copy(pixels.begin(), pixels.end(), surface->pixels().begin());
  return surface;
}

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

constexpr unsigned kGameWidth = 320;
constexpr unsigned kGameHeight = 200;

// Each pixel as a 2 x 2 block: the least a magnifier to twice the size has to write.
void pixelDouble(uint32_t* out, const uint32_t* in, unsigned width, unsigned height) {
  for (unsigned y = 0; y < height; ++y) {
    uint32_t* upper = out + std::size_t{4} * width * y;
    uint32_t* lower = upper + 2 * width;
    const uint32_t* row = in + std::size_t{width} * y;
    for (unsigned x = 0; x < width; ++x) {
      upper[2 * x] = row[x];
      upper[2 * x + 1] = row[x];
    }
    std::copy(upper, upper + 2 * width, lower);
  }
}

// The game screen magnified into a surface of twice its size, as doubleSize does it.
template <typename magnifier>
void magnifyGameScreen(benchmark::State& state, magnifier magnify) {
  graphicImage source(kGameWidth, kGameHeight);
  const std::vector<uint32_t> pixels =
      picturePixels(std::size_t{kGameWidth} * kGameHeight, 0.3, {kBlack, kFillColour}, 3);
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

void BM_pixelDouble(benchmark::State& state) {
  magnifyGameScreen(state, [](uint32_t* out, const uint32_t* in) {
    pixelDouble(out, in, kGameWidth, kGameHeight);
  });
}
BENCHMARK(BM_pixelDouble);

// SDL's copy of the back buffer into the window's picture, its copy into the window surface
// and the window update, with SDL's dummy video driver: what presenting costs apart from any
// real screen. The argument is the window's factor, which SDL magnifies (here in software).
void BM_presentDummy(benchmark::State& state) {
  display window(displaySettings{true, static_cast<int>(state.range(0)), false, "sablewind-bench"});
  const auto frame = frameSurface(picturePixels(kFramePixels, 0.1, {kFillColour}, 4));
  for (auto _ : state) {
    window.present(*frame);
    benchmark::ClobberMemory();
  }
  setFrameBytes(state);
}
BENCHMARK(BM_presentDummy)->Arg(1)->Arg(3);

}  // namespace
