#include "engine/pictureOutput.h"

#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"

namespace Sablewind {

std::string saveScreenshot(const graphicSurface& frame, const std::filesystem::path& folder,
                           const std::string& baseName) {
  auto path = folder / (baseName + ".png");
  // Two screenshots in the same second get a counter rather than overwrite each other.
  for (int counter = 2; std::filesystem::exists(path); ++counter)
    path = folder / (baseName + "-" + std::to_string(counter) + ".png");
  writePng(path, pictureOfSurface(frame));
  return path.string();
}

void saveDump(const graphicSurface& frame, const std::filesystem::path& path) {
  writePng(path, pictureOfSurface(frame));
}

}  // namespace Sablewind
