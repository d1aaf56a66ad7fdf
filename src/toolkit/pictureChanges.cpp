/*
 * Turns edits made to exported files into new plane values, and where allowed new palettes, for
 * the stored pictures. The caller passes each edited file to take, which either maps the changed
 * pixels one by one into assigned_ or, for a picture with its own palette, rebuilds the whole
 * picture into repainted_ and palettes_. Refusals collect in problems as readable text. Once the
 * files are taken, changedPictures merges both kinds of result over the original values. The
 * catalogue itself is not changed and must outlive the object.
 */
#include "toolkit/pictureChanges.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace Sablewind {

namespace {

constexpr std::size_t kPaletteEntries = 16;

enum class pixelKind { opaque, transparent, partial };

// An opaque pixel of the fill colour counts as transparent here, so the callers need no separate
// test for places where no data reached.
pixelKind kindAt(const rgbPicture& picture, std::size_t pixel) {
  const uint8_t alpha = picture.alphaAt(pixel);
  if (alpha == 0) return pixelKind::transparent;
  if (alpha != 255) return pixelKind::partial;
  return picture.rawAt(pixel) == kFillColour ? pixelKind::transparent : pixelKind::opaque;
}

uint32_t rawOf(const paletteEntry& entry) {
  return uint32_t{entry.red} << 16 | uint32_t{entry.green} << 8 | entry.blue;
}

std::string place(int x, int y) {
  char text[32];
  std::snprintf(text, sizeof text, "(%d, %d)", x, y);
  return text;
}

std::string colourName(uint32_t raw) {
  char text[16];
  std::snprintf(text, sizeof text, "#%06X", raw & 0xFFFFFFu);
  return text;
}

// The plane value that draws colour index `index` in the format: the zero colour is all-zero
// bits; every other index its own bits, when the planes can hold them and they are not all zero.
std::optional<int16_t> rawForIndex(const pictureFormat& format, uint8_t index) {
  if (index == format.zeroColour) return 0;
  // With 3 planes index 5 fits, while index 9 leaves 9 >> 3 = 1 and is refused. Index 0 is refused
  // when it is not the zero colour, because its bits would draw the zero colour instead.
  if (index == 0 || index >> format.planes != 0) return std::nullopt;
  return index;
}

// A palette can make red and green in steps of 16 and blue in steps of 32.
bool paletteCanMake(uint32_t raw) {
  // The mask covers the bits that must be clear: the low four of red and green and the low five of
  // blue. #C02000 passes; a blue of 0x10 does not.
  return (raw & 0x0F0F1F) == 0;
}

// The palette word that makes a colour paletteCanMake holds: bits 8-10 and 7 of red, 4-6 and
// 3 of green, 0-2 of blue.
uint16_t wordOf(uint32_t raw) {
  const unsigned red = raw >> 16 & 0xFF;
  const unsigned green = raw >> 8 & 0xFF;
  const unsigned blue = raw & 0xFF;
  // The top three bits of a channel and its fourth bit go to separate places. #D030A0 gives 0x600
  // and 0x80 for red, 0x10 and 0x08 for green and 5 for blue: 0x069D.
  return static_cast<uint16_t>((red >> 5) << 8 | ((red >> 4) & 1) << 7 | (green >> 5) << 4 |
                               ((green >> 4) & 1) << 3 | blue >> 5);
}

}  // namespace

bool showSame(const rgbPicture& reference, const rgbPicture& edited, std::size_t pixel) {
  const pixelKind before = kindAt(reference, pixel);
  const pixelKind after = kindAt(edited, pixel);
  // Partial transparency has no stored counterpart, so such a pixel counts as unchanged only when
  // both alpha and colour are identical.
  if (before == pixelKind::partial || after == pixelKind::partial)
    return reference.alphaAt(pixel) == edited.alphaAt(pixel) &&
           reference.rawAt(pixel) == edited.rawAt(pixel);
  if (before == pixelKind::opaque)
    return after == pixelKind::opaque && reference.rawAt(pixel) == edited.rawAt(pixel);
  // Only a sprite's key pixels are written transparent over light grey; drawn opaque in that
  // colour they are the key colour still.
  return after == pixelKind::transparent ||
         (reference.rawAt(pixel) == kLightGrey && edited.rawAt(pixel) == kLightGrey);
}

pictureChanges::pictureChanges(const pictureCatalogue& catalogue, bool newPalettes)
    : catalogue_(catalogue), paletteFiles_(catalogue), allowNewPalettes_(newPalettes) {}

std::optional<pictureChanges::target> pictureChanges::find(const std::vector<pictureView>& views,
                                                           int x, int y) const {
  for (const pictureView& view : views) {
    // The first view that covers the pixel decides. If its picture has no data there, the search
    // ends without a target and later views are not tried.
    if (x < view.x || x >= view.x + view.width || y < view.y || y >= view.y + view.height) continue;
    // In a mirrored view 16 wide that starts at 8, file column 10 shows stored column 15 - 2 = 13.
    const int column = view.mirrored ? view.width - 1 - (x - view.x) : x - view.x;
    const int row = y - view.y;
    if (catalogue_.pictures[view.picture].rawAt(column, row) < 0) return std::nullopt;
    return target{view.picture, column, row};
  }
  return std::nullopt;
}

void pictureChanges::take(const std::string& name, const rgbPicture& exported,
                          const rgbPicture& edited) {
  const auto views = catalogue_.views.find(name);
  if (views == catalogue_.views.end()) {
    problems.push_back(name + ": import cannot take this file back");
    return;
  }
  // A new palette is possible only when the file shows a single picture that owns its palette;
  // otherwise other pictures would change colour with it. The other files must make do with the
  // palettes they have.
  if (allowNewPalettes_ && views->second.size() == 1 &&
      catalogue_.pictures[views->second.front().picture].ownPalette) {
    if (auto problem = repaint(name, exported, edited, views->second.front()))
      problems.push_back(*problem);
    return;
  }
  for (int y = 0; y < edited.height; ++y) {
    for (int x = 0; x < edited.width; ++x) {
      // One index serves both pictures, so the edited file must have the size of the exported one.
      if (showSame(exported, edited, static_cast<std::size_t>(y) * edited.width + x)) continue;
      const auto at = find(views->second, x, y);
      auto problem = at ? assign(name, edited, x, y, *at)
                        : name + ": the pixel at " + place(x, y) +
                              " shows nothing the data stores, so it must stay as export wrote it";
      // The first problem ends the file, but pixels assigned before it stay in assigned_ and still
      // show in changedPictures, so check problems before using the results.
      if (problem) {
        problems.push_back(*problem);
        return;
      }
    }
  }
}

namespace {

// The palette entry a changed pixel takes: the first of its colour, the zero colour first, and
// the plane value of the first such entry the format can hold.
struct rawChoice {
  std::optional<uint8_t> matched;
  std::optional<int16_t> raw;
};

rawChoice chooseRaw(const storedPicture& picture, bool key, uint32_t colour) {
  // The zero colour leads the order: with zero colour 13 it is 13, 0, 1 and so on up to 15 without
  // a second 13. When several entries share a colour, the zero colour therefore wins.
  std::vector<uint8_t> order{picture.format.zeroColour};
  for (uint8_t index = 0; index < kPaletteEntries; ++index)
    if (index != picture.format.zeroColour) order.push_back(index);
  rawChoice choice;
  for (uint8_t index : order) {
    const uint32_t entry = rawOf(picture.colours[index]);
    // For a key pixel the colour given is ignored and only light grey entries of a sprite match;
    // in other pictures nothing does, and both fields stay empty.
    if (key ? !(picture.sprite() && entry == kLightGrey) : entry != colour) continue;
    if (!choice.matched) choice.matched = index;
    // A match the format cannot hold does not end the search. If entries 0 and 5 share the colour
    // and the zero colour is 13, matched is 0, kept for the message, while raw becomes 5.
    if ((choice.raw = rawForIndex(picture.format, index))) break;
  }
  return choice;
}

// Why a transparent pixel has no plane value in the picture: it has no key colour. Only a
// sprite has one, light grey, and only when its palette has that colour in an entry it can hold.
std::string noKeyColour(const storedPicture& picture, const rawChoice& choice,
                        const std::string& where) {
  const std::string refusal = where + " is transparent, but the picture has no key colour";
  if (!picture.sprite()) return refusal;
  if (!choice.matched) return refusal + " (its palette has no light grey, the sprites' key colour)";
  // Here light grey was found, but none of its entries has a plane value; the text names the first
  // one.
  return refusal + " (light grey, the sprites' key colour, is palette entry " +
         std::to_string(*choice.matched) + ", which " +
         (*choice.matched == 0
              ? std::string("a sprite cannot hold")
              : "a picture of " + std::to_string(picture.format.planes) + " planes cannot hold") +
         ")";
}

// The entry the picture can take whose colour lies nearest (in RGB) to the colour, and the
// palette file that holds the palette: "; the nearest it can take is entry 9, #C02000, of
// shared-palette.gpl".
std::string nearestEntry(const storedPicture& picture, uint32_t colour,
                         const pictureCataloguePalettes::palette* palette) {
  std::optional<uint8_t> nearest;
  int nearestDistance = 0;
  for (uint8_t index = 0; index < kPaletteEntries; ++index) {
    const uint32_t entry = rawOf(picture.colours[index]);
    // A sprite's light grey is left out because a pixel given that entry would become transparent
    // instead of taking a near colour.
    if (!rawForIndex(picture.format, index) || (picture.sprite() && entry == kLightGrey)) continue;
    int distance = 0;
    for (int shift : {16, 8, 0}) {
      const int difference =
          static_cast<int>(entry >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF);
      distance += difference * difference;
    }
    // The distance is the sum of squared channel differences: #C83000 against #C02000 gives 64 +
    // 256 = 320. On a tie the lower entry stays.
    if (nearest && distance >= nearestDistance) continue;
    nearest = index;
    nearestDistance = distance;
  }
  // An empty text lets the caller append the result without a test.
  if (!nearest) return "";
  return "; the nearest it can take is entry " + std::to_string(*nearest) + ", " +
         colourName(rawOf(picture.colours[*nearest])) +
         (palette ? ", of " + palette->file : std::string());
}

// Why a pixel's colour has no plane value in the picture.
std::string unheldColour(const storedPicture& picture, const rawChoice& choice, bool transparent,
                         uint32_t colour, const std::string& name, int x, int y,
                         const pictureCataloguePalettes::palette* palette) {
  if (transparent) return noKeyColour(picture, choice, name + ": the pixel at " + place(x, y));
  const std::string what = name + ": the colour " + colourName(colour) + " at " + place(x, y);
  if (!choice.matched)
    return what + " is not in the picture's palette" + nearestEntry(picture, colour, palette) +
           (picture.ownPalette ? " (--palette lets the picture take a new one)" : "");
  return what + " is palette entry " + std::to_string(*choice.matched) + ", which " +
         (*choice.matched == 0 && picture.sprite()
              ? std::string("a sprite cannot hold (its all-zero pixels draw entry 13)")
              : "a picture of " + std::to_string(picture.format.planes) + " planes cannot hold");
}

// The picture's palette with the colours used: entries whose colour is still used keep it (and
// their word); the new colours take the others in order.
pictureChanges::newPalette paletteWith(const storedPicture& picture, std::span<const uint8_t> words,
                                       const std::set<uint32_t>& used) {
  pictureChanges::newPalette palette;
  palette.colours = picture.colours;
  // All 32 bytes are copied, so words must hold at least that many; entries that keep their colour
  // thereby keep their exact stored word.
  std::copy_n(words.begin(), palette.words.size(), palette.words.begin());
  std::vector<uint8_t> free;
  for (uint8_t index = 0; index < kPaletteEntries; ++index)
    if (!used.contains(rawOf(palette.colours[index]))) free.push_back(index);
  auto next = free.begin();
  // The set runs in ascending colour value, so the same colours fill the free entries the same way
  // wherever they lie in the picture.
  for (uint32_t colour : used) {
    if (std::any_of(palette.colours.begin(), palette.colours.end(),
                    [&](const paletteEntry& entry) { return rawOf(entry) == colour; }))
      continue;
    const uint8_t index = *next++;
    palette.colours[index] = {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                              static_cast<uint8_t>(colour)};
    const uint16_t word = wordOf(colour);
    // Words are stored high byte first: 0x069D becomes 06 9D.
    palette.words[2 * index] = static_cast<uint8_t>(word >> 8);
    palette.words[2 * index + 1] = static_cast<uint8_t>(word);
  }
  return palette;
}

// The plane values that draw the given colours with the palette; a pixel whose colour its
// entry still has keeps its value.
std::vector<int16_t> reindexed(const storedPicture& picture,
                               const pictureChanges::newPalette& palette,
                               const std::vector<uint32_t>& given) {
  std::vector<int16_t> raw = picture.raw;
  for (std::size_t pixel = 0; pixel < raw.size(); ++pixel) {
    // A negative value marks a pixel without data and stays as it is. Keeping values that still
    // draw the right colour limits the change to pixels that need it.
    if (raw[pixel] < 0 || rawOf(palette.colours[picture.indexOf(raw[pixel])]) == given[pixel])
      continue;
    for (uint8_t index = 0; index < kPaletteEntries; ++index) {
      if (rawOf(palette.colours[index]) != given[pixel]) continue;
      raw[pixel] = *rawForIndex(picture.format, index);
      break;
    }
  }
  return raw;
}

}  // namespace

std::optional<std::string> pictureChanges::assign(const std::string& name, const rgbPicture& edited,
                                                  int x, int y, const target& at) {
  const std::size_t pixel = static_cast<std::size_t>(y) * edited.width + x;
  const storedPicture& picture = catalogue_.pictures[at.picture];
  const pixelKind kind = kindAt(edited, pixel);
  const std::string where = name + ": the pixel at " + place(x, y);
  if (kind == pixelKind::partial)
    return where + " is partly transparent (alpha " + std::to_string(edited.alphaAt(pixel)) +
           "); a pixel is either opaque or transparent";
  // A picture held only in part can take changes in the row-major layout alone.
  if (!picture.complete && picture.format.layout != planeLayout::rowMajor)
    return where + " lies in a picture the data holds only in part; it cannot change";
  const uint32_t colour = edited.rawAt(pixel);
  // Opaque light grey in a sprite means the key colour too, so files with and without transparency
  // lead to the same plane value.
  const bool key = kind == pixelKind::transparent || (picture.sprite() && colour == kLightGrey);
  const rawChoice choice = chooseRaw(picture, key, colour);
  if (!choice.raw)
    return unheldColour(picture, choice, kind == pixelKind::transparent, colour, name, x, y,
                        paletteFiles_.ofPicture(at.picture));
  // The second half of the key is the pixel's position in raw, row by row at the format's width,
  // which changedPictures uses directly as an index.
  const auto cell =
      std::make_pair(at.picture, static_cast<std::size_t>(at.y) * picture.format.width + at.x);
  auto [known, added] = assigned_.try_emplace(cell, assignment{*choice.raw, name, x, y});
  // Plane values are compared, and the first pixel's file and place are kept to name it here. Only
  // changed pixels reach this point, so a file that leaves the shared pixel as exported does not
  // conflict with one that edits it.
  if (!added && known->second.raw != *choice.raw)
    return where + " and the pixel at " + place(known->second.x, known->second.y) + " of " +
           known->second.file + " show one stored pixel, but in different colours";
  return std::nullopt;
}

std::optional<std::string> pictureChanges::repaint(const std::string& name,
                                                   const rgbPicture& exported,
                                                   const rgbPicture& edited,
                                                   const pictureView& view) {
  const storedPicture& picture = catalogue_.pictures[view.picture];
  // The colour each stored pixel is given.
  std::vector<uint32_t> given(picture.raw.size(), 0);
  std::set<uint32_t> used;
  for (int y = 0; y < edited.height; ++y) {
    for (int x = 0; x < edited.width; ++x) {
      const std::size_t pixel = static_cast<std::size_t>(y) * edited.width + x;
      // File coordinates serve directly as stored ones, so the view must start at the file's
      // corner and not be mirrored. The bounds are tested first so that rawAt is asked only about
      // pixels within the view.
      const bool inside = x < view.width && y < view.height && picture.rawAt(x, y) >= 0;
      const std::string where = name + ": the pixel at " + place(x, y);
      if (!inside) {
        if (!showSame(exported, edited, pixel))
          return where + " shows nothing the data stores, so it must stay as export wrote it";
        continue;
      }
      if (const pixelKind kind = kindAt(edited, pixel); kind != pixelKind::opaque)
        return where + (kind == pixelKind::transparent ? " is" : " is partly") +
               " transparent, but the picture has no key colour";
      const uint32_t colour = edited.rawAt(pixel);
      // This holds for unedited pixels as well, since the palette is rebuilt from all the colours
      // the picture shows.
      if (!paletteCanMake(colour))
        return name + ": the colour " + colourName(colour) + " at " + place(x, y) +
               " is not one a palette can make (red and green in steps of 16, blue of 32)";
      given[static_cast<std::size_t>(y) * picture.format.width + x] = colour;
      used.insert(colour);
    }
  }
  if (used.size() > kPaletteEntries)
    return name + ": " + std::to_string(used.size()) + " colours; a picture holds 16";
  // A picture that comes here must have a stored palette: its place is read without a test, and
  // its words supply those of the entries that stay.
  const dataPlace& words = *picture.palettePlace;
  const newPalette palette =
      paletteWith(picture,
                  std::span(catalogue_.unpacked.at({words.file, words.packedAt}))
                      .subspan(words.offset, words.length),
                  used);
  // Results are stored only after the checks above, so a refused file leaves nothing behind from
  // this path.
  repainted_[view.picture] = reindexed(picture, palette, given);
  if (palette.colours != picture.colours) palettes_[view.picture] = palette;
  return std::nullopt;
}

std::map<std::size_t, std::vector<int16_t>> pictureChanges::changedPictures() const {
  std::map<std::size_t, std::vector<int16_t>> changed = repainted_;
  for (const auto& [cell, given] : assigned_) {
    // The original values are copied in only for a picture not yet in the map, so further pixels,
    // and those over a repainted picture, build on what is there.
    auto [entry, added] = changed.try_emplace(cell.first, catalogue_.pictures[cell.first].raw);
    entry->second[cell.second] = given.raw;
  }
  // Edits that end at the original values are dropped. A repaint that only recolours entries can
  // leave the plane values alone; that picture then appears in newPalettes() but not here.
  std::erase_if(changed, [&](const auto& entry) {
    return entry.second == catalogue_.pictures[entry.first].raw;
  });
  return changed;
}

}  // namespace Sablewind
