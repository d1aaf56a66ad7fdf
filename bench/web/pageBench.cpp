// The page's benchmark mode: the frame table of scripts/bench, measured in the browser on the
// demo data set that the page puts at the path given as the first argument. Each figure is the
// median time of one call over five batches of at least 50 ms, and each ratio is against a
// baseline measured in the same page (a memcpy of one frame, or the vectorised pixel doubling of
// the game screen for Scale2x).

#include <hwy/highway.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "benchFixtures.h"
#include "browser/canvasPixels.h"
#include "graphics/blit.h"
#include "graphics/graphicSurface.h"
#include "graphics/scale2x.h"

namespace {

using namespace Sablewind;
using namespace Sablewind::bench;

// Keeps the compiler from dropping work whose result nothing else reads.
volatile uint32_t sink = 0;

double secondsFor(const std::function<void()>& work, std::size_t calls) {
  const auto start = std::chrono::steady_clock::now();
  for (std::size_t i = 0; i < calls; ++i) work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double secondsPerCall(const std::function<void()>& work) {
  constexpr double kBatchSeconds = 0.05;
  constexpr int kBatches = 5;
  work();
  std::size_t calls = 1;
  while (secondsFor(work, calls) < kBatchSeconds) calls *= 2;
  std::vector<double> batches;
  for (int batch = 0; batch < kBatches; ++batch)
    batches.push_back(secondsFor(work, calls) / static_cast<double>(calls));
  std::sort(batches.begin(), batches.end());
  return batches[kBatches / 2];
}

struct row {
  std::string name;
  std::function<void()> work;
  double goal = 0;       // as a ratio to the baseline; 0: no goal
  std::string baseline;  // the row the goal is measured against
  double seconds = 0;
};

const row& rowNamed(const std::vector<row>& rows, const std::string& name) {
  return *std::find_if(rows.begin(), rows.end(), [&](const row& r) { return r.name == name; });
}

void printTable(const std::vector<row>& rows) {
  const double memcpySeconds = rowNamed(rows, "BM_memcpyFrame").seconds;
  std::printf("kernels: Highway's %s target (WebAssembly SIMD128)\n",
              hwy::TargetName(HWY_STATIC_TARGET));
  std::printf("%-20s %12s %10s  %s\n", "benchmark", "time", "x memcpy", "goal");
  for (const auto& entry : rows) {
    std::string goal;
    if (entry.goal > 0) {
      const double ratio = entry.seconds / rowNamed(rows, entry.baseline).seconds;
      char text[96];
      std::snprintf(text, sizeof text, "<= %.1fx %s: %.2fx, %s", entry.goal,
                    entry.baseline.substr(3).c_str(), ratio,
                    ratio <= entry.goal ? "met" : "NOT met");
      goal = text;
    }
    std::printf("%-20s %9.1f us %9.2fx  %s\n", entry.name.c_str(), entry.seconds * 1e6,
                entry.seconds / memcpySeconds, goal.c_str());
  }
}

int runBenchmarks(const std::string& dataDirectory) {
  std::vector<uint8_t> from(kFrameBytes, 7), to(kFrameBytes);
  virtualScreen screen;
  const auto sprite = frameSurface(picturePixels(kFramePixels, 0.5, {kFillColour, kLightGrey}, 1));
  graphicImage gameScreen(kGameWidth, kGameHeight);
  const auto screenPixels =
      picturePixels(std::size_t{kGameWidth} * kGameHeight, 0.3, {kBlack, kFillColour}, 3);
  std::copy(screenPixels.begin(), screenPixels.end(), gameScreen.pixels().begin());
  graphicImage magnified(2 * kGameWidth, 2 * kGameHeight);
  std::vector<uint32_t> canvas(kFramePixels);

  auto fadeGame = buildEngine(dataDirectory);
  const auto* logo = dynamic_cast<const graphicSurface*>(fadeGame->firstIntro.get());
  auto game = buildEngine(dataDirectory);
  if (!showBusiestRoom(*game)) {
    std::fprintf(stderr,
                 "sablewind-bench: the demo level has no room with overlays, an item "
                 "and an enemy\n");
    return 1;
  }
  for (int pass = 0; pass < 64; ++pass) game->gameStep();

  std::vector<row> rows = {
      {"BM_memcpyFrame",
       [&] {
         std::memcpy(to.data(), from.data(), kFrameBytes);
         sink = sink + to[sink % kFrameBytes];
       },
       0, ""},
      {"BM_fillFrame", [&] { screen.fill(kFillColour); }, 0, ""},
      {"BM_blitFrame", [&] { blit(sprite.get(), 0, 0, screen, kFillColour, kLightGrey); }, 1.5,
       "BM_memcpyFrame"},
      {"BM_fadePass", [&] { blitAndFade(logo, *fadeGame->screen, 0x333); }, 2.0, "BM_memcpyFrame"},
      {"BM_scale2x",
       [&] {
         scale2xPicture(magnified.pixels().data(), 2 * kGameWidth * 4, gameScreen.pixels().data(),
                        kGameWidth * 4, 4, kGameWidth, kGameHeight);
       },
       1.5, "BM_pixelDoubleVector"},
      {"BM_pixelDouble",
       [&] {
         pixelDouble(magnified.pixels().data(), gameScreen.pixels().data(), kGameWidth,
                     kGameHeight);
       },
       0, ""},
      {"BM_pixelDoubleVector",
       [&] {
         pixelDoubleVector(magnified.pixels().data(), gameScreen.pixels().data(), kGameWidth,
                           kGameHeight);
       },
       0, ""},
      {"BM_gameStep", [&] { game->gameStep(); }, 3.0, "BM_memcpyFrame"},
      // The page's present: the room's frame into the canvas's bytes, and whether it changed.
      {"BM_canvasFrame",
       [&] { sink = sink + browser::convertToCanvas(game->screen->pixels(), canvas); }, 0, ""},
  };
  for (auto& entry : rows) entry.seconds = secondsPerCall(entry.work);
  printTable(rows);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sablewind-bench DATA_DIRECTORY\n");
    return 2;
  }
  try {
    return runBenchmarks(argv[1]);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "sablewind-bench: %s\n", error.what());
    return 1;
  }
}
