#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graphics/graphicSurface.h"

namespace Sablewind::testing {

// True when every pixel of the row (of the surface as drawn) equals colour.
inline bool rowIs(const graphicSurface& surface, int row, uint32_t colour) {
  for (uint32_t pixel : surface.pixelRow(row)) {
    if (pixel != colour) return false;
  }
  return true;
}

// The warning lines in captured stderr output.
inline int warningLines(const std::string& err) {
  int lines = 0;
  for (std::size_t at = err.find("sablewind: warning: "); at != std::string::npos;
       at = err.find("sablewind: warning: ", at + 1)) {
    ++lines;
  }
  return lines;
}

// Whether two surfaces hold the same pixels.
inline bool samePixels(const graphicSurface& a, const graphicSurface& b) {
  return a.sdlSurface->w == b.sdlSurface->w && a.sdlSurface->h == b.sdlSurface->h &&
         std::equal(a.pixels().begin(), a.pixels().end(), b.pixels().begin());
}

}  // namespace Sablewind::testing
