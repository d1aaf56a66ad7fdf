#include "graphics/blit.h"

#include <algorithm>
#include <array>

#include "graphics/graphicSurface.h"
#include "graphics/pixelKernels.h"

namespace Sablewind {

namespace {

// The part of the destination the source lands on: where its first row and column land, and as
// many of its rows and columns as the destination holds from there. Positions refer to the
// source's unmagnified picture, so a magnified source doubles them, in 16 bits like the
// positions themselves.
pixelArea place(const SDL_Surface& source, uint16_t row, uint16_t column, bool doubled,
                const SDL_Surface& destination) {
  if (doubled) {
    row = static_cast<uint16_t>(row * 2);
    column = static_cast<uint16_t>(column * 2);
  }
  pixelArea placement{row, column, 0, 0};
  placement.rows = std::max(0, std::min(source.h, destination.h - placement.top));
  placement.columns = std::max(0, std::min(source.w, destination.w - placement.left));
  return placement;
}

// The whole surface as a block (createSurface lays rows out back to back). A destination's
// pixels are taken through pixels(), which forgets the runs it kept as a source.
pixelBlock<uint32_t> blockOf(graphicSurface& surface) {
  const SDL_Surface& sdl = *surface.sdlSurface;
  return {surface.pixels().data(), static_cast<std::size_t>(sdl.w), static_cast<std::size_t>(sdl.h),
          static_cast<std::size_t>(sdl.w)};
}

pixelBlock<const uint32_t> blockOf(const graphicSurface& surface) {
  const SDL_Surface& sdl = *surface.sdlSurface;
  return {surface.pixels().data(), static_cast<std::size_t>(sdl.w), static_cast<std::size_t>(sdl.h),
          static_cast<std::size_t>(sdl.w)};
}

// The keyed blit of the source block from row top and column left of source on, through the
// source's runs where it has them.
void blitFrom(const graphicSurface& source, pixelBlock<uint32_t> to,
              pixelBlock<const uint32_t> from, std::size_t top, std::size_t left, uint32_t firstKey,
              uint32_t secondKey) {
  if (const keyedRuns* runs = source.runsFor(firstKey, secondKey))
    blitRunsBlock(to, from, runs->table(), top, left, firstKey, secondKey);
  else
    blitBlock(to, from, firstKey, secondKey);
}

// The pixels a source draws at the top-left corner: none for a null source.
pixelBlock<const uint32_t> drawnBlock(const graphicSurface* source) {
  return source ? blockOf(*source) : pixelBlock<const uint32_t>{};
}

// The part of area inside the rows and columns from row 0, column 0 on: empty where they do not
// meet.
pixelArea cutTo(const pixelArea& area, std::size_t rows, std::size_t columns) {
  const auto limit = [](int value, std::size_t most) {
    return static_cast<int>(std::min(static_cast<std::size_t>(std::max(value, 0)), most));
  };
  const int top = limit(area.top, rows);
  const int left = limit(area.left, columns);
  const int bottom = limit(area.top + area.rows, rows);
  const int right = limit(area.left + area.columns, columns);
  if (top >= bottom || left >= right) return {};
  return {top, left, bottom - top, right - left};
}

// The part of block inside area: none where they do not meet.
template <typename pixel>
pixelBlock<pixel> partOf(pixelBlock<pixel> block, const pixelArea& area) {
  const pixelArea part = cutTo(area, block.rows, block.columns);
  if (part.empty()) return {};
  const auto row = static_cast<std::size_t>(part.top);
  const auto column = static_cast<std::size_t>(part.left);
  return {block.first + row * block.stride + column, block.stride,
          static_cast<std::size_t>(part.rows), static_cast<std::size_t>(part.columns)};
}

// The destination around a part left out of it, as up to four areas: the whole rows above and
// below the part, and beside it the columns to its left and to its right.
std::array<pixelArea, 4> areasAround(const pixelArea& leftOut, int rows, int columns) {
  const int right = leftOut.left + leftOut.columns;
  const int bottom = leftOut.top + leftOut.rows;
  return {pixelArea{0, 0, leftOut.top, columns},
          pixelArea{leftOut.top, 0, leftOut.rows, leftOut.left},
          pixelArea{leftOut.top, right, leftOut.rows, columns - right},
          pixelArea{bottom, 0, rows - bottom, columns}};
}

// The destination block the placed source lands on, and the area it covers.
template <typename blockKernel>
pixelArea copyBlock(const graphicSurface* source, uint16_t row, uint16_t column,
                    graphicSurface& destination, blockKernel kernel) {
  if (source == nullptr) return {};
  const pixelArea covered =
      place(*source->sdlSurface, row, column, source->doubled, *destination.sdlSurface);
  if (covered.empty()) return {};
  kernel(partOf(blockOf(destination), covered), blockOf(*source));
  return covered;
}

}  // namespace

pixelArea pixelArea::joined(const pixelArea& other) const {
  if (other.empty()) return *this;
  if (empty()) return other;
  const int firstRow = std::min(top, other.top);
  const int firstColumn = std::min(left, other.left);
  return {firstRow, firstColumn, std::max(top + rows, other.top + other.rows) - firstRow,
          std::max(left + columns, other.left + other.columns) - firstColumn};
}

pixelArea blit(const graphicSurface* source, uint16_t row, uint16_t column,
               graphicSurface& destination, uint32_t firstKey, uint32_t secondKey) {
  return copyBlock(source, row, column, destination,
                   [=](pixelBlock<uint32_t> to, pixelBlock<const uint32_t> from) {
                     blitFrom(*source, to, from, 0, 0, firstKey, secondKey);
                   });
}

pixelArea eraseBlit(const graphicSurface* source, uint16_t row, uint16_t column,
                    graphicSurface& destination) {
  return copyBlock(source, row, column, destination, eraseBlock);
}

void blitArea(const graphicSurface& source, const pixelArea& area, graphicSurface& destination,
              uint32_t firstKey, uint32_t secondKey) {
  const pixelArea part = cutTo(
      area, static_cast<std::size_t>(std::min(source.sdlSurface->h, destination.sdlSurface->h)),
      static_cast<std::size_t>(std::min(source.sdlSurface->w, destination.sdlSurface->w)));
  if (part.empty()) return;
  blitFrom(source, partOf(blockOf(destination), part), partOf(blockOf(source), part),
           static_cast<std::size_t>(part.top), static_cast<std::size_t>(part.left), firstKey,
           secondKey);
}

// The fill and the blit in one pass: the destination pixels the source covers come from the
// source (the fill value where it is a key), the others are filled.
void fillAndBlit(const graphicSurface* source, graphicSurface& destination, uint32_t fillValue,
                 uint32_t firstKey, uint32_t secondKey, const pixelArea& leftOut) {
  const pixelBlock<uint32_t> to = blockOf(destination);
  const pixelBlock<const uint32_t> drawn = drawnBlock(source);
  const pixelArea kept = cutTo(leftOut, to.rows, to.columns);
  if (kept.empty()) {
    fillAndBlitBlock(to, drawn, fillValue, firstKey, secondKey);
    return;
  }
  for (const pixelArea& around :
       areasAround(kept, static_cast<int>(to.rows), static_cast<int>(to.columns))) {
    if (!around.empty())
      fillAndBlitBlock(partOf(to, around), partOf(drawn, around), fillValue, firstKey, secondKey);
  }
}

pixelArea keylessArea(const graphicSurface* source, uint16_t row, uint16_t column,
                      const graphicSurface& destination, uint32_t firstKey, uint32_t secondKey) {
  const keyedRuns* runs = source ? source->foundRunsFor(firstKey, secondKey) : nullptr;
  if (runs == nullptr) return {};
  const pixelArea placement =
      place(*source->sdlSurface, row, column, source->doubled, *destination.sdlSurface);
  const keyedRuns::rowStretch keyless = runs->longestKeylessStretch();
  const int first = static_cast<int>(keyless.first);
  const int rows = std::min(static_cast<int>(keyless.count), placement.rows - first);
  if (rows <= 0 || placement.columns == 0) return {};
  return {placement.top + first, placement.left, rows, placement.columns};
}

void fade(graphicSurface& surface, uint16_t fadeLevel) {
  fadeRun(surface.pixels(), fadeLevel);
}

// One pass over the destination: the rows and columns the source covers are drawn and faded
// together, the rest only faded. Every pixel's fade depends on that pixel alone, so this is
// the blit followed by the fade.
void blitAndFade(const graphicSurface* source, graphicSurface& destination, uint16_t fadeLevel) {
  const keyedRuns* runs = source ? source->runsFor(kBlack, kFillColour) : nullptr;
  if (runs)
    blitAndFadeRunsBlock(blockOf(destination), drawnBlock(source), runs->table(), kBlack,
                         kFillColour, fadeLevel);
  else
    blitAndFadeBlock(blockOf(destination), drawnBlock(source), kBlack, kFillColour, fadeLevel);
}

}  // namespace Sablewind
