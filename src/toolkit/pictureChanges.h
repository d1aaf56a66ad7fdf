#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "graphics/pngFile.h"
#include "toolkit/pictureCatalogue.h"
#include "toolkit/pictureCataloguePalettes.h"

namespace Sablewind {

// Whether an edited picture shows at a pixel what the reference (a picture as export writes
// it) shows there, both of one size. A pixel of alpha 0 is transparent whatever colour it hides,
// and so is an opaque one of pure blue, the fill value of every picture: transparent is the same
// as transparent, never as opaque. Where the reference is a sprite's key pixel (transparent over
// light grey), opaque light grey is the same too, so that a file in the opaque form export
// --opaque writes reads as unchanged.
bool showSame(const rgbPicture& reference, const rgbPicture& edited, std::size_t pixel);

// The plane values that edited exported files give the stored pictures. Each changed pixel of a
// file goes to the stored pixel it shows: its colour must be in the picture's palette (or, for
// a transparent pixel, be the picture's key colour) in an entry the format can hold; a colour
// the palette lacks is refused naming the nearest entry and the palette file export wrote.
// Pixels of several files that show one stored pixel must agree.
class pictureChanges {
 public:
  // newPalettes: a picture with a palette of its own takes one made of the colours it is given.
  pictureChanges(const pictureCatalogue& catalogue, bool newPalettes);

  // Takes what an edited file changes against the file as exported; the first problem of the
  // file (naming it) goes to problems instead.
  void take(const std::string& name, const rgbPicture& exported, const rgbPicture& edited);

  // The plane values (as storedPicture::raw holds them) of every picture that changes.
  std::map<std::size_t, std::vector<int16_t>> changedPictures() const;

  // A picture's new palette: its colours and its 16 words.
  struct newPalette {
    std::array<paletteEntry, 16> colours{};
    std::array<uint8_t, 32> words{};
  };
  const std::map<std::size_t, newPalette>& newPalettes() const { return palettes_; }

  std::vector<std::string> problems;

 private:
  struct assignment {
    int16_t raw;
    std::string file;
    int x;
    int y;
  };
  // Where a file's pixel lands in a stored picture.
  struct target {
    std::size_t picture;
    int x;
    int y;
  };
  std::optional<target> find(const std::vector<pictureView>& views, int x, int y) const;
  // The problem with the pixel, or none when it is assigned.
  std::optional<std::string> assign(const std::string& name, const rgbPicture& edited, int x, int y,
                                    const target& at);
  std::optional<std::string> repaint(const std::string& name, const rgbPicture& exported,
                                     const rgbPicture& edited, const pictureView& view);

  const pictureCatalogue& catalogue_;
  pictureCataloguePalettes paletteFiles_;  // to name the palette file in a refusal
  bool allowNewPalettes_;
  std::map<std::pair<std::size_t, std::size_t>, assignment> assigned_;
  std::map<std::size_t, std::vector<int16_t>> repainted_;
  std::map<std::size_t, newPalette> palettes_;
};

}  // namespace Sablewind
