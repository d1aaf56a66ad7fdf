#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"
#include "toolkit/pictureCatalogue.h"

namespace Sablewind {

// The palettes the exported pictures are drawn with, each with the name of the GIMP palette file
// (.gpl) that export writes for it: "level-2-palette.gpl" for a palette that pictures of one
// level alone use (its rooms), "panel-palette.gpl" for one that a single file uses (a logo, the
// panel), "shared-palette.gpl" for one that pictures of several levels use (the titles, items,
// frames and glyphs); a later palette that would take a name already given gets "-2", "-3", ...
class pictureCataloguePalettes {
 public:
  struct palette {
    std::string file;
    std::array<paletteEntry, 16> colours{};
    std::optional<dataPlace> place;     // where its words are stored, when they are
    std::vector<std::string> pictures;  // the exported files drawn with it
  };

  explicit pictureCataloguePalettes(const pictureCatalogue& catalogue);

  std::vector<palette> palettes;
  // The palette of each exported file whose stored pictures are all drawn with one.
  std::map<std::string, std::size_t> byFile;

  // The palette of a stored picture, when a file is drawn with it.
  const palette* ofPicture(std::size_t picture) const;
  // The GIMP palette file's text.
  static std::string gimpPalette(const palette& shown);
  // The exported file as palette indices into its palette in order, the sprites' key colour
  // (light grey) transparent; a transparent pixel that no entry holds (pure blue, where no data
  // reached, in a picture without a key colour) takes an entry after the palette. None when the
  // file has no palette of its own or shows a colour that the palette does not hold.
  std::optional<indexedPicture> indexed(const std::string& name, const rgbPicture& picture) const;

 private:
  const pictureCatalogue& catalogue_;
  std::map<std::size_t, std::size_t> byPicture_;
};

}  // namespace Sablewind
