#include "screens/screenPicture.h"

#include <iostream>

#include "data/byteReader.h"
#include "data/packedFile.h"

namespace Sablewind {

namespace {

unpackResult failure(std::string reason) {
  unpackResult result;
  result.error = std::move(reason);
  return result;
}

// The unpacked picture, or the reason why there is none.
unpackResult unpackScreenPicture(const std::optional<byteBuffer>& file, uint32_t extraRoom) {
  if (!file) return failure("missing");
  if (!hasPackedSignature(*file)) return failure("not a packed file");
  unpackResult unpacked = unpackFile(*file, extraRoom);
  if (unpacked.ok() && unpacked.layers == 0) return failure("packed file with no layers");
  return unpacked;
}

void warnAboutFile(const std::string& file, const std::string& reason) {
  std::cerr << "sablewind: warning: " << file << ": " << reason << '\n';
}

}  // namespace

void loadScreenPicture(graphicImage& picture, const std::optional<byteBuffer>& file,
                       uint32_t extraRoom, const std::string& fileName) {
  const unpackResult unpacked = unpackScreenPicture(file, extraRoom);
  if (unpacked.ok()) {
    const byteReader bytes(unpacked.bytes);
    picture.decodePlanes(4, 0, bytes.availableAt(kScreenPicturePlanes, bytes.size()));
    picture.setPalette(bytes.availableAt(kScreenPicturePalette, kScreenPicturePaletteBytes));
  } else {
    warnAboutFile(fileName, unpacked.error);
  }
  picture.render(true);
}

}  // namespace Sablewind
