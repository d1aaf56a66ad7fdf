#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/gameData.h"
#include "graphics/graphicSurface.h"
#include "graphics/graphicTextScreen.h"
#include "toolkit/dataFiles.h"

namespace Sablewind {

class headlessGame;
class level;
class room;

// Where bytes of the data lie: in the unpacked bytes of a data file (named as the engine asks
// for it: "Game", "$00000016"), or of the packed file that starts at packedAt inside it (a room
// background in its room pictures file).
struct dataPlace {
  std::string file;
  std::optional<std::size_t> packedAt;
  std::size_t offset = 0;
  std::size_t length = 0;
  auto operator<=>(const dataPlace&) const = default;
};

// How a stored picture's bytes hold its pixels: interleaved bitplanes row after row, in column
// strips of 16 pixels as high as the picture, or as a glyph (a byte per plane and row).
enum class planeLayout { rowMajor, columnStrips, glyph };

struct pictureFormat {
  planeLayout layout = planeLayout::rowMajor;
  unsigned planes = 4;
  uint8_t zeroColour = 0;  // the colour index of a pixel whose plane bits are all zero
  uint16_t width = 0;      // column strips: 16 times the strips
  uint16_t height = 0;
  auto operator<=>(const pictureFormat&) const = default;
};

// A picture as the data stores it: its place and format, its plane values ("raw" values: the
// index a pixel's bits make, before the zero colour replaces 0) and the palette it is drawn
// with. The sprites (overlays, items, actor frames; zero colour 13) leave out light grey when
// they are drawn, so that colour is their key colour; no other picture has one.
struct storedPicture {
  dataPlace place;
  pictureFormat format;
  std::optional<dataPlace> palettePlace;   // its 16 palette words, when they are stored
  bool ownPalette = false;                 // the palette belongs to this picture alone
  std::array<paletteEntry, 16> colours{};  // as the engine draws them
  std::vector<int16_t> raw;  // width x height, row after row; -1 where the bytes hold no pixel
  bool complete = false;     // the bytes hold every pixel of the format

  bool sprite() const { return format.zeroColour != 0; }
  int16_t rawAt(int x, int y) const {
    return raw[static_cast<std::size_t>(y) * format.width + static_cast<std::size_t>(x)];
  }
  // The colour index the engine draws a plane value with.
  uint8_t indexOf(int16_t rawValue) const {
    return rawValue == 0 ? format.zeroColour : static_cast<uint8_t>(rawValue);
  }
};

// The picture's bytes with the given plane values (width x height, as raw holds them): the
// inverse of how the catalogue reads them. Only a complete picture can be written, except a
// row-major one, whose pixels the bytes hold as far as they go.
byteBuffer planesOf(const storedPicture& picture, const std::vector<int16_t>& raw);

// Where a stored picture shows in an exported file: its pixel (px, py) lands at (x + px, y + py),
// or at (x + width - 1 - px, y + py) when mirrored; only its first width x height pixels show.
struct pictureView {
  std::size_t picture = 0;  // in pictureCatalogue::pictures
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool mirrored = false;
};

// A text page at its fixed place in the game image: its lines, and the bytes they take there
// from the first line to the end mark, when the mark lies in the image.
struct storedTextPage {
  std::size_t offset = 0;
  std::optional<std::size_t> length;
  std::vector<textRecord> lines;
};

// How a level's room pictures file holds the backgrounds: each real room's picture starts at a
// multiple of 512 bytes given by the size entries (in the game image) of the rooms before it.
struct roomPicturesLayout {
  int32_t level = 0;
  std::string file;
  std::size_t sizesOffset = 0;      // image offset of room 1's size entry
  std::vector<std::size_t> starts;  // where each real room's picture starts, room 1 first
  std::vector<uint16_t> sizes;      // the entries of the real rooms, room 1 first
};

// Every picture that export writes, as the engine reads it from the data: which stored pictures
// each file shows and where, the text pages, and the data files that hold them.
class pictureCatalogue {
 public:
  // The number of frames in an actor's sheet, by the sheet's file name (the width export gave
  // it, in frames).
  using sheetFrameCount = std::function<std::size_t(const std::string& sheet)>;

  // Builds every level in turn on the game.
  pictureCatalogue(headlessGame& game, const sheetFrameCount& sheetFrames);

  std::vector<storedPicture> pictures;
  std::map<std::string, std::vector<pictureView>> views;  // by exported file name
  std::vector<storedTextPage> textPages;                  // index 0 to 7
  std::vector<roomPicturesLayout> roomPictureFiles;       // by level, the levels that have one
  std::map<std::string, storedFile> files;                // every file a picture lies in
  // The unpacked bytes (without extra room) of the places that pictures lie in, by file and
  // packedAt.
  std::map<std::pair<std::string, std::optional<std::size_t>>, byteBuffer> unpacked;
  // The store the data was read through.
  const gameData& store() const { return *store_; }

 private:
  struct levelPlaces;
  void addScreens(headlessGame& game);
  void addGlyphs(const gameData& store);
  void addTextPages(const gameData& store);
  void addActors(headlessGame& game, const sheetFrameCount& sheetFrames);
  void addLevel(headlessGame& game, int32_t number);
  void addTitles(const level& shown, int32_t number);
  // The room's background (the unpacked picture at packedAt of its pictures file, or none),
  // overlays and item.
  void addRoom(const levelPlaces& places, const room& built, const byteBuffer* background,
               std::optional<std::size_t> packedAt);
  // The unpacked bytes of the file (or of the packed file at packedAt in it), read and kept
  // on first use; none when the file is missing or does not unpack.
  const byteBuffer* bytesOf(const storedFile& file, std::optional<std::size_t> packedAt = {});
  // The picture at place in format (added once, however many files show it), or none when
  // the place holds no whole group of pixels.
  std::optional<std::size_t> addPicture(const dataPlace& place, const pictureFormat& format,
                                        const graphicSurface& built,
                                        std::optional<dataPlace> palettePlace, bool ownPalette);
  void show(const std::string& file, std::optional<std::size_t> picture, pictureView view);

  const gameData* store_ = nullptr;
  std::map<std::pair<dataPlace, pictureFormat>, std::size_t> known_;
};

}  // namespace Sablewind
