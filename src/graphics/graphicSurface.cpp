/*
 * Turns planar source data and a 16-entry palette into 32-bit pixels in an SDL surface, and
 * remembers which stretches of them a keyed blit copies. Data goes from decodePlanes into colour
 * indices, from drawRowMajor through the mapped palette into the surface, and from doubleSize into
 * a surface of twice the size. The palette must be loaded before rendering, because colours are
 * mapped while drawing and a later palette change leaves the pixels as they are. Cached runs
 * describe unchanged pixels only, so handing out writable pixels drops them.
 */
#include "graphics/graphicSurface.h"

#include <algorithm>

#include "graphics/pixelKernels.h"
#include "graphics/scale2x.h"

namespace Sablewind {

namespace {

constexpr unsigned kMaxPlanes = 4;
constexpr std::size_t kGroupPixels = 16;
constexpr std::size_t kPaletteEntries = 16;
// A surface blitted with more key pairs than this keeps the runs (and the first blits waiting
// for runs) of the latest ones.
constexpr std::size_t kMostRunTables = 2;

}  // namespace

// Each shift brings a 3-bit channel to bits 5 to 7 of its byte; the wider masks of red and green
// let their brightening bit through at bit 4. 0x0777 gives 0xE0 three times, and 0x0780 gives red
// 0xF0 with green and blue 0.
paletteEntry paletteEntryFromWord(uint16_t word) {
  return {static_cast<uint8_t>((word >> 3) & 0xF0), static_cast<uint8_t>((word << 1) & 0xF0),
          static_cast<uint8_t>((word << 5) & 0xE0)};
}

graphicSurface::graphicSurface(uint16_t width, uint16_t height, std::span<const uint8_t> source)
    : source(source), width(width), height(height), sdlSurface(createSurface(width, height)) {}

void graphicSurface::setPalette(std::span<const uint8_t> words) {
  const std::size_t count = std::min(kPaletteEntries, words.size() / 2);
  for (std::size_t entry = 0; entry < count; ++entry)
    palette[entry] =
        paletteEntryFromWord(static_cast<uint16_t>(words[2 * entry] << 8 | words[2 * entry + 1]));
}

void graphicSurface::decodePlanes(unsigned planeCount, uint8_t zeroColour,
                                  std::span<const uint8_t> planes) {
  const bool validPlaneCount = planeCount >= 1 && planeCount <= kMaxPlanes;
  const std::size_t groupSize = 2 * std::size_t{planeCount};
  // The plane count is tested first, so a count of 0 never reaches the division. With 3 planes, 24
  // bytes make 4 groups of 6 and so 64 indices, one 8 x 8 glyph.
  const std::size_t groups = validPlaneCount ? planes.size() / groupSize : 0;
  indices.resize(groups * kGroupPixels);
  decodeGroups(planes, planeCount, zeroColour, indices);
  fill(kFillColour);
  decoded = true;
}

void graphicSurface::ensureDecoded() {
  if (!decoded && !source.empty()) decode(source);
}

void graphicSurface::renderFromRow(uint16_t startRow, bool doubleIt) {
  ensureDecoded();
  fill(kFillColour);
  drawRowMajor(indices, startRow);
  if (doubleIt) doubleSize();
}

void graphicSurface::drawRowMajor(std::span<const uint8_t> rowMajorIndices, int startRow) {
  const auto colours = mappedPalette();
  const auto rowLength = static_cast<std::size_t>(sdlSurface->w);
  std::span<const uint8_t> remaining = rowMajorIndices;
  // Too few indices leave the rest of the surface, even part of a row, as it was filled; surplus
  // ones are dropped at the last row.
  for (int row = startRow; row < sdlSurface->h && !remaining.empty(); ++row) {
    const auto rowIndices = remaining.first(std::min(rowLength, remaining.size()));
    mapIndices(pixelRow(row), rowIndices, colours);
    remaining = remaining.subspan(rowIndices.size());
  }
}

void graphicSurface::doubleSize() {
  forgetRuns();
  surfacePointer magnified = createSurface(2 * sdlSurface->w, 2 * sdlSurface->h);
  scale2xPicture(magnified->pixels, static_cast<std::size_t>(magnified->pitch), sdlSurface->pixels,
                 static_cast<std::size_t>(sdlSurface->pitch), sdlSurface->format->BytesPerPixel,
                 static_cast<unsigned>(sdlSurface->w), static_cast<unsigned>(sdlSurface->h));
  // The old surface is the source of the magnification, so it is replaced only once scale2xPicture
  // has read it.
  sdlSurface = std::move(magnified);
  width = static_cast<uint16_t>(sdlSurface->w);
  height = static_cast<uint16_t>(sdlSurface->h);
  doubled = true;
}

// The rows lie back to back (createSurface makes sure of it). SDL's own fill bypasses the
// cache, and the back buffer it fills is read again straight away by the blits.
void graphicSurface::fill(uint32_t raw) {
  fillRun(pixels(), raw);
}

// The runs are dropped when the span is handed out, not when it is written through, so take a new
// span after a blit that may have found runs.
std::span<uint32_t> graphicSurface::pixels() {
  forgetRuns();
  return {static_cast<uint32_t*>(sdlSurface->pixels),
          static_cast<std::size_t>(sdlSurface->w) * static_cast<std::size_t>(sdlSurface->h)};
}

std::span<const uint32_t> graphicSurface::pixels() const {
  return {static_cast<const uint32_t*>(sdlSurface->pixels),
          static_cast<std::size_t>(sdlSurface->w) * static_cast<std::size_t>(sdlSurface->h)};
}

std::span<uint32_t> graphicSurface::pixelRow(int row) {
  forgetRuns();
  // The pitch counts bytes, so the row is stepped to on a byte pointer before the cast to pixels.
  auto* first = static_cast<uint8_t*>(sdlSurface->pixels) +
                static_cast<std::size_t>(row) * static_cast<std::size_t>(sdlSurface->pitch);
  return {reinterpret_cast<uint32_t*>(first), static_cast<std::size_t>(sdlSurface->w)};
}

std::span<const uint32_t> graphicSurface::pixelRow(int row) const {
  const auto* first = static_cast<const uint8_t*>(sdlSurface->pixels) +
                      static_cast<std::size_t>(row) * static_cast<std::size_t>(sdlSurface->pitch);
  return {reinterpret_cast<const uint32_t*>(first), static_cast<std::size_t>(sdlSurface->w)};
}

uint32_t graphicSurface::pixelAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= sdlSurface->w || row >= sdlSurface->h)
    throw std::out_of_range("pixel outside the surface");
  return pixelRow(row)[static_cast<std::size_t>(column)];
}

uint32_t graphicSurface::mapIndex(uint8_t index) const {
  const paletteEntry& colour = palette[index & 0xF];
  return mapColour(*sdlSurface, colour.red, colour.green, colour.blue);
}

std::array<uint32_t, 16> graphicSurface::mappedPalette() const {
  std::array<uint32_t, 16> colours{};
  for (std::size_t entry = 0; entry < kPaletteEntries; ++entry)
    colours[entry] = mapIndex(static_cast<uint8_t>(entry));
  return colours;
}

const keyedRuns* graphicSurface::foundRunsFor(uint32_t firstKey, uint32_t secondKey) const {
  for (const keyedRuns& found : runs_)
    if (found.keyedBy(firstKey, secondKey)) return &found;
  return nullptr;
}

// The first blit with a key pair only notes the pair, the second finds its runs, and later ones
// reuse them. The pointer returned holds until runs are next added or forgotten.
const keyedRuns* graphicSurface::runsFor(uint32_t firstKey, uint32_t secondKey) const {
  if (const keyedRuns* found = foundRunsFor(firstKey, secondKey)) return found;
  const auto seen = std::find_if(blittedWith_.begin(), blittedWith_.end(), [&](keyPair keys) {
    return sameKeys(firstKey, secondKey, keys.first, keys.second);
  });
  if (seen == blittedWith_.end()) {
    if (blittedWith_.size() == kMostRunTables) blittedWith_.erase(blittedWith_.begin());
    blittedWith_.push_back({firstKey, secondKey});
    return nullptr;
  }
  // The pair leaves the waiting list as it gains runs, so it is never in both lists.
  blittedWith_.erase(seen);
  if (runs_.size() == kMostRunTables) runs_.erase(runs_.begin());
  // In this const method the const overload of pixels() is chosen; the other one would clear the
  // runs being collected here.
  const auto all = pixels();
  runs_.emplace_back(pixelBlock<const uint32_t>{all.data(), static_cast<std::size_t>(sdlSurface->w),
                                                static_cast<std::size_t>(sdlSurface->h),
                                                static_cast<std::size_t>(sdlSurface->w)},
                     firstKey, secondKey);
  return &runs_.back();
}

void graphicSurface::forgetRuns() {
  runs_.clear();
  // The waiting pairs go too, so after a change it again takes two blits before runs are found.
  blittedWith_.clear();
}

}  // namespace Sablewind
