/*
 * Turns a packed screen picture file into a rendered picture, or into a blank one with a warning.
 */
#include "screens/screenPicture.h"

#include "data/byteReader.h"
#include "data/dataWarning.h"
#include "data/packedFile.h"

namespace Sablewind {

namespace {

// The unpacked picture, or the reason why there is none.
unpackResult unpackScreenPicture(const fileRead& file, uint32_t extraRoom) {
  // The bytes are touched only when the read succeeded; otherwise the read's problem becomes the
  // unpack error, so both kinds of failure end in the same warning.
  if (file.ok()) return unpackSignedFile(*file.bytes, extraRoom);
  unpackResult missing;
  missing.error = file.problem;
  return missing;
}

}  // namespace

void loadScreenPicture(graphicImage& picture, const fileRead& file, uint32_t extraRoom,
                       const std::string& fileName) {
  const unpackResult unpacked = unpackScreenPicture(file, extraRoom);
  if (unpacked.ok()) {
    const byteReader bytes(unpacked.bytes);
    // The length asked for is 128 more than remains after the offset, so this relies on
    // availableAt stopping at the end.
    picture.decodePlanes(4, 0, bytes.availableAt(kScreenPicturePlanes, bytes.size()));
    picture.setPalette(bytes.availableAt(kScreenPicturePalette, kScreenPicturePaletteBytes));
  } else {
    warnAboutData(fileName, unpacked.error);
  }
  picture.render(true);
}

}  // namespace Sablewind
