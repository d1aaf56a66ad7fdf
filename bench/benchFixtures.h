#pragma once

// What the native benchmarks and the page's benchmarks measure on alike: sprite-like and
// picture-like pixels, the least a magnifier has to write, and an engine on a data set.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "graphics/graphicSurface.h"

namespace Sablewind::bench {

constexpr int kFrameWidth = virtualScreen::kWidth;
constexpr int kFrameHeight = virtualScreen::kHeight;
constexpr std::size_t kFramePixels = std::size_t{kFrameWidth} * kFrameHeight;
constexpr std::size_t kFrameBytes = kFramePixels * 4;
// The game's screen, before magnification.
constexpr unsigned kGameWidth = 320;
constexpr unsigned kGameHeight = 200;

// Pixels in runs, as pictures have them: each run one colour of the palette grid, or (with the
// given odds) one of the keys.
std::vector<uint32_t> picturePixels(std::size_t count, double keyedShare,
                                    std::vector<uint32_t> keys, uint32_t seed);

// A 640 x 400 surface holding the pixels.
std::unique_ptr<graphicImage> frameSurface(const std::vector<uint32_t>& pixels);

// Each pixel as a 2 x 2 block: the least a magnifier to twice the size has to write. This one
// does a pixel an iteration (its unsigned index and pointers that may alias keep the compiler
// from vectorising it); pixelDoubleVector writes the same in whole vectors, the fair baseline
// of a vector magnifier.
void pixelDouble(uint32_t* out, const uint32_t* in, unsigned width, unsigned height);
void pixelDoubleVector(uint32_t* out, const uint32_t* in, std::size_t width, std::size_t height);

// A headless engine on the data directory, unpaced, with everything built that the engine
// builds before its first frame.
std::unique_ptr<engine> buildEngine(const std::string& dataDirectory, int32_t levelNumber = 1);

// Makes the level show the first of its rooms that has overlays, an item and an enemy, past
// its title picture, as the game step draws it. False when the level has no such room.
bool showBusiestRoom(engine& game);

}  // namespace Sablewind::bench
