#include "graphics/blit.h"

#include <algorithm>

#include "graphics/graphicSurface.h"
#include "graphics/pixelKernels.h"

namespace Sablewind {

namespace {

// The part of a source row that lands on the destination, and where it starts there.
struct clippedPlacement {
  int row = 0;
  int column = 0;
  int rows = 0;
  int columns = 0;
};

// Positions refer to the source's unmagnified picture, so a magnified source doubles them,
// in 16 bits like the positions themselves.
clippedPlacement place(const SDL_Surface& source, uint16_t row, uint16_t column, bool doubled,
                       const SDL_Surface& destination) {
  if (doubled) {
    row = static_cast<uint16_t>(row * 2);
    column = static_cast<uint16_t>(column * 2);
  }
  clippedPlacement placement{row, column, 0, 0};
  placement.rows = std::max(0, std::min(source.h, destination.h - placement.row));
  placement.columns = std::max(0, std::min(source.w, destination.w - placement.column));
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

// The part of block from row top and column left on, as far as the block goes.
template <typename pixel>
pixelBlock<pixel> from(pixelBlock<pixel> block, int top, int left) {
  const auto row = static_cast<std::size_t>(top);
  const auto column = static_cast<std::size_t>(left);
  return {block.first + row * block.stride + column, block.stride, block.rows - row,
          block.columns - column};
}

// The destination block the placed source lands on, and the area it covers.
template <typename blockKernel>
pixelArea copyBlock(const graphicSurface* source, uint16_t row, uint16_t column,
                    graphicSurface& destination, blockKernel kernel) {
  if (source == nullptr) return {};
  const clippedPlacement placement =
      place(*source->sdlSurface, row, column, source->doubled, *destination.sdlSurface);
  if (placement.rows == 0 || placement.columns == 0) return {};
  kernel(from(blockOf(destination), placement.row, placement.column), blockOf(*source));
  return {placement.row, placement.column, placement.rows, placement.columns};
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
  const int top = std::max(area.top, 0);
  const int left = std::max(area.left, 0);
  const int bottom =
      std::min({area.top + area.rows, source.sdlSurface->h, destination.sdlSurface->h});
  const int right =
      std::min({area.left + area.columns, source.sdlSurface->w, destination.sdlSurface->w});
  if (top >= bottom || left >= right) return;
  auto to = from(blockOf(destination), top, left);
  to.rows = static_cast<std::size_t>(bottom - top);
  to.columns = static_cast<std::size_t>(right - left);
  blitFrom(source, to, from(blockOf(source), top, left), static_cast<std::size_t>(top),
           static_cast<std::size_t>(left), firstKey, secondKey);
}

// The fill and the blit in one pass: the destination pixels the source covers come from the
// source (the fill value where it is a key), the others are filled.
void fillAndBlit(const graphicSurface* source, graphicSurface& destination, uint32_t fillValue,
                 uint32_t firstKey, uint32_t secondKey) {
  fillAndBlitBlock(blockOf(destination), drawnBlock(source), fillValue, firstKey, secondKey);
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
