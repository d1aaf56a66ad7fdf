// What import reads from the user: an edited picture and a text page file, against the demo
// data set (SABLEWIND_FUZZ_DATA) as export --native writes it.
//   bytes 0-1  which exported picture the rest stands for (a big-endian index into the sorted
//              names, taken modulo their number)
//   then    the bytes of a PNG file, read as that picture and taken as its edit; the same bytes
//           also as a text page file
// A picture of the exported size goes through the colour mapping, and every picture it
// changes is written back to its bytes, which must fill exactly the place they came from. A
// text page that parses must read back the same after it is written as a text page file.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/dataError.h"
#include "fuzzSupport.h"
#include "graphics/pngFile.h"
#include "toolkit/assetExport.h"
#include "toolkit/headlessGame.h"
#include "toolkit/pictureCatalogue.h"
#include "toolkit/pictureChanges.h"
#include "toolkit/textPageFile.h"

namespace {

using namespace Sablewind;

struct demoPictures {
  std::map<std::string, rgbPicture> exported;
  std::vector<std::string> names;
  std::unique_ptr<headlessGame> game;
  std::unique_ptr<pictureCatalogue> catalogue;
};

const demoPictures* demo() {
  static const std::unique_ptr<demoPictures> pictures = []() -> std::unique_ptr<demoPictures> {
    auto directory = fuzz::demoDirectory();
    if (!directory) return nullptr;
    auto made = std::make_unique<demoPictures>();
    assetSink sink;
    sink.picture = [&](const std::string& name, const rgbPicture& picture) {
      made->exported[name] = picture;
      made->names.push_back(name);
    };
    renderAssets(*directory, {.native = true, .opaque = false}, sink);
    std::sort(made->names.begin(), made->names.end());
    made->game = std::make_unique<headlessGame>(*directory);
    const auto& exported = made->exported;
    made->catalogue = std::make_unique<pictureCatalogue>(
        *made->game, [&exported](const std::string& name) -> std::size_t {
          const auto sheet = exported.find(name);
          return sheet == exported.end() ? 0 : static_cast<std::size_t>(sheet->second.width) / 32;
        });
    return made;
  }();
  return pictures.get();
}

void takePicture(const demoPictures& pictures, const std::string& name,
                 const std::vector<uint8_t>& png) {
  const auto path = fuzz::scratchDirectory() / "edited.png";
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  rgbPicture edited;
  try {
    edited = readPng(path);
  } catch (const std::runtime_error&) {
    return;  // import names the file and the reason
  }
  const rgbPicture& exported = pictures.exported.at(name);
  if (edited.width != exported.width || edited.height != exported.height) return;
  pictureChanges changes(*pictures.catalogue, (png.size() & 1) != 0);
  changes.take(name, exported, edited);
  for (const auto& [index, raw] : changes.changedPictures()) {
    const storedPicture& picture = pictures.catalogue->pictures[index];
    fuzz::check(planesOf(picture, raw).size() == picture.place.length,
                "a changed picture's bytes do not fill its place");
  }
}

void takeText(const std::vector<uint8_t>& bytes) {
  const std::string file(bytes.begin(), bytes.end());
  std::vector<textRecord> lines;
  try {
    lines = parseTextPage(file);
  } catch (const std::invalid_argument&) {
    return;
  }
  fuzz::check(parseTextPage(formatTextPage(0, lines)) == lines,
              "a text page does not read back as written");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::vector<uint8_t> rest(data + 2, data + size);
  takeText(rest);
  const demoPictures* pictures = demo();
  if (!pictures || pictures->names.empty()) return 0;
  const std::size_t selected = std::size_t{data[0]} << 8 | data[1];
  takePicture(*pictures, pictures->names[selected % pictures->names.size()], rest);
  return 0;
}
