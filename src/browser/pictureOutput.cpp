// There is no PNG library in the browser build: the page turns the pixels into a PNG through
// a canvas of its own and offers it as a download (a screenshot) or shows it (the dump).
#include "engine/pictureOutput.h"

#include <emscripten.h>

#include <stdexcept>
#include <vector>

#include "graphics/graphicSurface.h"

namespace Sablewind {

namespace {

// clang-format off
EM_JS(int, handPictureToPage, (const char* use, const char* name, const void* rgba, int width,
                               int height), {
  if (!Module.keepPicture) return 0;
  const bytes = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
  Module.keepPicture(UTF8ToString(use), UTF8ToString(name), new ImageData(bytes, width, height));
  return 1;
});
// clang-format on

// The surface's 0x00RRGGBB pixels as opaque R, G, B, A bytes.
std::vector<uint8_t> rgbaOf(const graphicSurface& frame) {
  std::vector<uint8_t> rgba;
  rgba.reserve(frame.pixels().size() * 4);
  for (uint32_t pixel : frame.pixels())
    rgba.insert(rgba.end(), {static_cast<uint8_t>(pixel >> 16), static_cast<uint8_t>(pixel >> 8),
                             static_cast<uint8_t>(pixel), 0xFF});
  return rgba;
}

void handOver(const char* use, const std::string& name, const graphicSurface& frame) {
  const auto rgba = rgbaOf(frame);
  if (handPictureToPage(use, name.c_str(), rgba.data(), frame.sdlSurface->w, frame.sdlSurface->h) ==
      0)
    throw std::runtime_error("the page takes no pictures");
}

}  // namespace

std::string saveScreenshot(const graphicSurface& frame, const std::filesystem::path&,
                           const std::string& baseName) {
  const std::string name = baseName + ".png";
  handOver("screenshot", name, frame);
  return name;
}

void saveDump(const graphicSurface& frame, const std::filesystem::path& path) {
  handOver("dump", path.filename().string(), frame);
}

std::FILE* informationStream() {
  return stdout;
}

}  // namespace Sablewind
