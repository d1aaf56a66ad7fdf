/*
 * Gives the import and export tests data folders and pictures as in-memory maps that compare with
 * a plain equality check, and lets them read or change single pixels. Pictures come from a native
 * render through a sink, so no PNG is written. The pixel functions all number pixels row by row,
 * and callers must keep x and y inside the picture.
 */
#include "toolkit/importTesting.h"

#include <stdexcept>

#include "data/packedFile.h"
#include "support/temporaryDirectory.h"
#include "toolkit/assetExport.h"
#include "toolkit/demoCopy.h"

namespace Sablewind::testing {

std::map<std::string, std::vector<uint8_t>> filesBelow(const std::filesystem::path& folder) {
  std::map<std::string, std::vector<uint8_t>> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // Keys use forward slashes and are relative to the folder, so trees in different places
    // compare equal. Folders get no entry, so an empty one goes unnoticed.
    files[entry.path().lexically_relative(folder).generic_string()] = fileBytes(entry.path());
  }
  return files;
}

std::vector<uint8_t> unpackedBytes(const std::vector<uint8_t>& file, std::size_t offset) {
  unpackResult result = unpackSignedFile(std::span(file).subspan(offset), 0);
  if (!result.ok()) throw std::runtime_error("does not unpack: " + result.error);
  // Cuts off the extra room behind the unpacked data, which would otherwise count in comparisons.
  result.bytes.resize(result.unpackedLength);
  return result.bytes;
}

std::map<std::string, rgbPicture> exportedPictures(const dataFolders& data) {
  std::map<std::string, rgbPicture> pictures;
  assetSink sink;
  sink.picture = [&](const std::string& name, const rgbPicture& picture) {
    pictures[name] = picture;
  };
  renderAssets(data, {.native = true, .opaque = false}, sink);
  return pictures;
}

const std::map<std::string, rgbPicture>& demoExport() {
  static const auto pictures = exportedPictures(demoDataDirectory());
  return pictures;
}

uint32_t pixelAt(const rgbPicture& picture, int x, int y) {
  return picture.rawAt(static_cast<std::size_t>(y) * picture.width + x);
}

bool transparentAt(const rgbPicture& picture, int x, int y) {
  return picture.alphaAt(static_cast<std::size_t>(y) * picture.width + x) == 0;
}

void setPixel(rgbPicture& picture, int x, int y, uint32_t raw, uint8_t alpha) {
  const std::size_t pixel = static_cast<std::size_t>(y) * picture.width + x;
  // The colour is 0xRRGGBB: 0xC82404 is stored as 200, 36, 4.
  picture.rgb[3 * pixel] = static_cast<uint8_t>(raw >> 16);
  picture.rgb[3 * pixel + 1] = static_cast<uint8_t>(raw >> 8);
  picture.rgb[3 * pixel + 2] = static_cast<uint8_t>(raw);
  // An opaque picture gets an alpha plane only once a pixel needs one, with all others staying at
  // 255.
  if (alpha != 255 && picture.alpha.empty())
    picture.alpha.assign(static_cast<std::size_t>(picture.width) * picture.height, 255);
  if (!picture.alpha.empty()) picture.alpha[pixel] = alpha;
}

uint32_t otherColour(const rgbPicture& picture, int x, int y) {
  const uint32_t current = pixelAt(picture, x, y);
  // The first match in row order wins, so the same picture and position give the same colour on
  // each run.
  for (int row = 0; row < picture.height; ++row)
    for (int column = 0; column < picture.width; ++column)
      if (!transparentAt(picture, column, row) && pixelAt(picture, column, row) != current)
        return pixelAt(picture, column, row);
  throw std::runtime_error("a picture of one colour");
}

}  // namespace Sablewind::testing
