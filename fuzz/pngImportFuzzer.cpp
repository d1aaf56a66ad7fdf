// The PNG import behind "sablewind-tool import-picture": the bytes as a PNG file, its header's
// size read without decoding, then decoded; a 320 x 200 picture is reduced to the palette,
// written as a packed screen picture and read back as the engine reads the logos. The palette
// reduction of a picture of any size runs on a small crop of it as well.
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

#include "authoring/pictureImport.h"
#include "authoring/screenPictureWriter.h"
#include "data/packedFile.h"
#include "fuzzSupport.h"
#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"
#include "screens/screenPicture.h"

namespace {

using namespace Sablewind;
using fuzz::check;

constexpr int kCropSide = 32;

void checkReduced(const palettePicture& reduced, const rgbPicture& picture) {
  check(!reduced.palette.empty() && reduced.palette.size() <= 16, "not 1 to 16 colours");
  check(reduced.indices.size() == static_cast<std::size_t>(picture.width) * picture.height,
        "not one index a pixel");
  for (uint8_t index : reduced.indices)
    check(index < reduced.palette.size(), "index past the palette");
}

// The screen picture file the tool writes, unpacked and decoded by the engine's own loader,
// gives back the indices of the reduced picture.
void checkScreenPicture(const palettePicture& reduced) {
  static constexpr packLayer kLayers[] = {packLayer::reinterleave, packLayer::lz};
  const byteBuffer file = writeScreenPictureFile(reduced, kLayers);
  graphicImage shown(320, 200);
  loadScreenPicture(shown, {file, {}}, 4096, "fuzz");
  check(shown.indices.size() >= reduced.indices.size() &&
            std::equal(reduced.indices.begin(), reduced.indices.end(), shown.indices.begin()),
        "the imported picture does not read back");
}

rgbPicture crop(const rgbPicture& picture) {
  rgbPicture part{std::min(picture.width, kCropSide), std::min(picture.height, kCropSide), {}};
  for (int row = 0; row < part.height; ++row) {
    const auto* start = picture.rgb.data() + static_cast<std::size_t>(row) * picture.width * 3;
    part.rgb.insert(part.rgb.end(), start, start + static_cast<std::size_t>(part.width) * 3);
  }
  return part;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  const auto header = pngHeaderSize(bytes);
  rgbPicture picture;
  try {
    picture = decodePng(bytes);
  } catch (const std::runtime_error&) {
    return 0;
  }
  check(header && header->width == picture.width && header->height == picture.height,
        "the decoded size is not the header's");
  check(picture.rgb.size() == static_cast<std::size_t>(picture.width) * picture.height * 3,
        "not three bytes a pixel");
  if (picture.width == 320 && picture.height == 200) {
    const palettePicture reduced = reduceToPalette(picture);
    checkReduced(reduced, picture);
    checkScreenPicture(reduced);
  } else if (picture.width > 0 && picture.height > 0) {
    const rgbPicture part = crop(picture);
    checkReduced(reduceToPalette(part), part);
  }
  return 0;
}
