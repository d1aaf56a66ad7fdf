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

template <typename rowKernel>
pixelArea copyRows(const graphicSurface* source, uint16_t row, uint16_t column,
                   graphicSurface& destination, rowKernel kernel) {
  if (source == nullptr) return {};
  const clippedPlacement placement =
      place(*source->sdlSurface, row, column, source->doubled, *destination.sdlSurface);
  if (placement.rows == 0 || placement.columns == 0) return {};
  const auto length = static_cast<std::size_t>(placement.columns);
  for (int y = 0; y < placement.rows; ++y)
    kernel(destination.pixelRow(placement.row + y)
               .subspan(static_cast<std::size_t>(placement.column), length),
           source->pixelRow(y).first(length));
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
  return copyRows(source, row, column, destination,
                  [=](std::span<uint32_t> to, std::span<const uint32_t> from) {
                    blitRow(to, from, firstKey, secondKey);
                  });
}

pixelArea eraseBlit(const graphicSurface* source, uint16_t row, uint16_t column,
                    graphicSurface& destination) {
  return copyRows(source, row, column, destination, eraseRow);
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
  const auto first = static_cast<std::size_t>(left);
  const auto length = static_cast<std::size_t>(right - left);
  for (int y = top; y < bottom; ++y)
    blitRow(destination.pixelRow(y).subspan(first, length),
            source.pixelRow(y).subspan(first, length), firstKey, secondKey);
}

void fade(graphicSurface& surface, uint16_t fadeLevel) {
  fadeRun(surface.pixels(), fadeLevel);
}

// One pass over the destination: the rows and columns the source covers are drawn and faded
// together, the rest only faded. Every pixel's fade depends on that pixel alone, so this is
// the blit followed by the fade.
void blitAndFade(const graphicSurface* source, graphicSurface& destination, uint16_t fadeLevel) {
  const clippedPlacement placement =
      source ? place(*source->sdlSurface, 0, 0, source->doubled, *destination.sdlSurface)
             : clippedPlacement{};
  const auto columns = static_cast<std::size_t>(placement.columns);
  for (int y = 0; y < destination.sdlSurface->h; ++y) {
    const std::span<uint32_t> row = destination.pixelRow(y);
    if (y < placement.rows) {
      blitAndFadeRow(row.first(columns), source->pixelRow(y).first(columns), kBlack, kFillColour,
                     fadeLevel);
      fadeRun(row.subspan(columns), fadeLevel);
    } else {
      fadeRun(row, fadeLevel);
    }
  }
}

}  // namespace Sablewind
