// Checks the surfaces' memory that the fuzz targets keep across executions (keptSurfaceMemory.h):
//   sablewind-fuzz-memory-check reuse
//       exits 0 when the pixels of a surface released in one execution are not handed out again
//       in it, but are in the next one; 1 otherwise
//   sablewind-fuzz-memory-check use-after-release
//       reads the pixels of a surface released earlier in the execution, after another surface
//       of its size was made: AddressSanitizer must end the program reporting the read
//   sablewind-fuzz-memory-check overflow
//       reads a row past the end of a surface's pixels (SDL pads a surface's pixels to its SIMD
//       alignment, so the first bytes past them are still its own): AddressSanitizer must end
//       the program reporting the read
//   sablewind-fuzz-memory-check kernel-overflow
//       fills a row more than a surface holds through a pixel kernel, which the targets build
//       without AddressSanitizer: the program must end with a fault (reported as a SEGV)
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "graphics/graphicSurface.h"
#include "graphics/pixelKernels.h"
#include "keptSurfaceMemory.h"

namespace {

using namespace Sablewind;

// 640 x 400 pixels, far past the sizes AddressSanitizer keeps in its own size classes.
constexpr int kWidth = 640;
constexpr int kHeight = 400;

const void* pixelsOfNewSurface(int width, int height) {
  return createSurface(width, height)->pixels;
}

// Two surfaces made and released one after the other in one execution get pixels of their own;
// a surface of the next execution gets the pixels of one of them. So for the back buffer's size
// and for a magnified animation frame's, which AddressSanitizer's size classes would hold.
bool reusedInNextExecution(int width, int height) {
  fuzz::startExecution();
  const void* first = pixelsOfNewSurface(width, height);
  const void* second = pixelsOfNewSurface(width, height);
  fuzz::startExecution();
  const void* third = pixelsOfNewSurface(width, height);
  const bool reusedTooSoon = second == first;
  const bool reusedLater = third == first || third == second;
  std::printf(
      "%d x %d: released pixels handed out again in the same execution: %s; in the next: %s\n",
      width, height, reusedTooSoon ? "yes" : "no", reusedLater ? "yes" : "no");
  return !reusedTooSoon && reusedLater;
}

int checkReuse() {
  const bool large = reusedInNextExecution(kWidth, kHeight);
  const bool frame = reusedInNextExecution(64, 88);
  return large && frame ? 0 : 1;
}

int readAfterRelease() {
  fuzz::startExecution();
  surfacePointer surface = createSurface(kWidth, kHeight);
  const auto* pixels = static_cast<const volatile uint32_t*>(surface->pixels);
  surface.reset();
  surfacePointer other = createSurface(kWidth, kHeight);
  std::printf("read after release: %u\n", static_cast<unsigned>(pixels[kWidth]));
  return 1;  // not reported
}

int readPastEnd() {
  fuzz::startExecution();
  surfacePointer surface = createSurface(kWidth, kHeight);
  const auto* pixels = static_cast<const volatile uint8_t*>(surface->pixels);
  const std::size_t rowPastEnd = static_cast<std::size_t>(surface->pitch) * (surface->h + 1);
  std::printf("read past the end: %u\n", static_cast<unsigned>(pixels[rowPastEnd]));
  return 1;  // not reported
}

std::span<uint32_t> pixelsOf(SDL_Surface& surface, int rows) {
  return {static_cast<uint32_t*>(surface.pixels), static_cast<std::size_t>(surface.w * rows)};
}

int fillPastEnd() {
  fuzz::startExecution();
  surfacePointer surface = createSurface(kWidth, kHeight);
  fillRun(pixelsOf(*surface, surface->h + 1), 0);
  std::printf("a kernel filled a row past the end\n");
  return 1;  // not reported
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr,
                 "usage: sablewind-fuzz-memory-check reuse|use-after-release|overflow|"
                 "kernel-overflow\n");
    return 2;
  }
  if (SDL_Init(0) != 0) return 1;
  if (std::strcmp(argv[1], "reuse") == 0) return checkReuse();
  if (std::strcmp(argv[1], "use-after-release") == 0) return readAfterRelease();
  if (std::strcmp(argv[1], "overflow") == 0) return readPastEnd();
  if (std::strcmp(argv[1], "kernel-overflow") == 0) return fillPastEnd();
  return 2;
}
