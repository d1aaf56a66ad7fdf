/*
 * Groups the exported files by the palette they are drawn with, gives each group a palette file
 * name, and turns a true-colour picture back into palette indices. The constructor groups in one
 * pass over the catalogue's views and then hands out the names. byFile and byPicture_ hold
 * positions in palettes, so reordering or shortening palettes afterwards would break the lookups.
 * The catalogue is kept by reference and must outlive the object.
 */
#include "toolkit/pictureCataloguePalettes.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace Sablewind {

namespace {

constexpr std::size_t kEntries = 16;

uint32_t rawOf(const paletteEntry& entry) {
  return uint32_t{entry.red} << 16 | uint32_t{entry.green} << 8 | entry.blue;
}

// "level-3" when every name begins with one level's prefix.
std::optional<std::string> levelOf(const std::vector<std::string>& names) {
  std::optional<std::string> level;
  for (const std::string& name : names) {
    // The search starts past the six characters of "level-": for "level-3-room.png" it stops at 7,
    // and the prefix is "level-3". An empty list of names yields no level.
    const auto end = name.find('-', 6);
    if (!name.starts_with("level-") || end == std::string::npos) return std::nullopt;
    const std::string prefix = name.substr(0, end);
    if (level && *level != prefix) return std::nullopt;
    level = prefix;
  }
  return level;
}

std::string stemOf(const std::string& name) {
  return name.substr(0, name.rfind('.'));
}

std::string baseName(const std::vector<std::string>& users) {
  // The level is tried first, so a single file of level 2 gives "level-2-palette" and not a name
  // made from its own stem.
  if (auto level = levelOf(users)) return *level + "-palette";
  if (users.size() == 1) return stemOf(users.front()) + "-palette";
  return "shared-palette";
}

}  // namespace

pictureCataloguePalettes::pictureCataloguePalettes(const pictureCatalogue& catalogue)
    : catalogue_(catalogue) {
  // Palettes are told apart by their colours and where they are stored.
  std::map<std::pair<std::optional<dataPlace>, std::array<uint32_t, kEntries>>, std::size_t> known;
  for (const auto& [name, views] : catalogue.views) {
    if (views.empty()) continue;
    const storedPicture& first = catalogue.pictures[views.front().picture];
    const bool one = std::all_of(views.begin(), views.end(), [&](const pictureView& view) {
      const storedPicture& picture = catalogue.pictures[view.picture];
      return picture.colours == first.colours && picture.palettePlace == first.palettePlace;
    });
    if (!one) continue;
    std::array<uint32_t, kEntries> colours{};
    std::transform(first.colours.begin(), first.colours.end(), colours.begin(), rawOf);
    // The index offered is the one the next palette will get, so this must come before push_back;
    // a palette already known keeps its earlier index.
    auto [entry, added] = known.try_emplace({first.palettePlace, colours}, palettes.size());
    if (added) palettes.push_back({"", first.colours, first.palettePlace, {}});
    palettes[entry->second].pictures.push_back(name);
    byFile[name] = entry->second;
    for (const pictureView& view : views) byPicture_[view.picture] = entry->second;
  }
  std::set<std::string> taken;
  for (palette& each : palettes) {
    const std::string base = baseName(each.pictures);
    each.file = base + ".gpl";
    // Names go out in the order of palettes: the second palette to want shared-palette.gpl becomes
    // shared-palette-2.gpl.
    for (int number = 2; taken.contains(each.file); ++number)
      each.file = base + "-" + std::to_string(number) + ".gpl";
    taken.insert(each.file);
  }
}

const pictureCataloguePalettes::palette* pictureCataloguePalettes::ofPicture(
    std::size_t picture) const {
  const auto found = byPicture_.find(picture);
  return found == byPicture_.end() ? nullptr : &palettes[found->second];
}

// GIMP's palette format: a header, then "R G B<tab>NAME" an entry, in the palette's order.
std::string pictureCataloguePalettes::gimpPalette(const palette& shown) {
  std::string text = "GIMP Palette\nName: " + stemOf(shown.file) + "\nColumns: 16\n#\n";
  for (std::size_t index = 0; index < shown.colours.size(); ++index) {
    const paletteEntry& colour = shown.colours[index];
    // The longest line, for a light grey entry with a two-digit index, has 64 characters and so
    // fits with its terminator.
    char line[96];
    std::snprintf(line, sizeof line, "%3u %3u %3u\tentry %zu%s\n", colour.red, colour.green,
                  colour.blue, index,
                  rawOf(colour) == kLightGrey ? " (in a sprite: the key colour, transparent)" : "");
    text += line;
  }
  return text;
}

std::optional<indexedPicture> pictureCataloguePalettes::indexed(const std::string& name,
                                                                const rgbPicture& picture) const {
  const auto found = byFile.find(name);
  if (found == byFile.end()) return std::nullopt;
  const palette& shown = palettes[found->second];
  const bool sprite = catalogue_.pictures[catalogue_.views.at(name).front().picture].sprite();
  indexedPicture indexed{picture.width, picture.height, {}, {}, {}};
  indexed.colours.assign(shown.colours.begin(), shown.colours.end());
  std::vector<uint8_t> alpha(kEntries, 255);
  std::optional<uint8_t> key;
  for (uint8_t index = 0; index < kEntries; ++index) {
    // Without an alpha channel light grey stays an ordinary opaque entry. With one, all light grey
    // entries of a sprite turn transparent and the first serves as the key.
    if (!sprite || !picture.hasAlpha() || rawOf(shown.colours[index]) != kLightGrey) continue;
    alpha[index] = 0;
    if (!key) key = index;
  }
  // The entry after the palette, pure blue, for what no entry holds: where no data reached.
  auto filler = [&](uint8_t opacity) -> uint8_t {
    // Entry 16 is appended once, by the first call, whose opacity then holds for the whole
    // picture.
    if (indexed.colours.size() == kEntries) {
      indexed.colours.push_back({0, 0, 255});
      alpha.push_back(opacity);
    }
    return static_cast<uint8_t>(kEntries);
  };
  const std::size_t pixels = static_cast<std::size_t>(picture.width) * picture.height;
  indexed.indices.resize(pixels);
  for (std::size_t pixel = 0; pixel < pixels; ++pixel) {
    const uint8_t opacity = picture.alphaAt(pixel);
    const uint32_t raw = picture.rawAt(pixel);
    if (opacity != 0 && opacity != 255) return std::nullopt;
    if (opacity == 0) {
      indexed.indices[pixel] = key ? *key : filler(0);
      continue;
    }
    // Transparent entries are passed over, so that an opaque pixel does not turn into a key pixel.
    uint8_t index = 0;
    while (index < kEntries && (alpha[index] == 0 || rawOf(shown.colours[index]) != raw)) ++index;
    if (index == kEntries && raw != kFillColour) return std::nullopt;
    indexed.indices[pixel] = index < kEntries ? index : filler(255);
  }
  if (indexed.colours.size() > kEntries && alpha.back() != (picture.hasAlpha() ? 0 : 255))
    return std::nullopt;
  while (!alpha.empty() && alpha.back() == 255) alpha.pop_back();
  // The trailing opaque values are gone by now: a key at entry 7 alone leaves eight values. PNG
  // reads entries without a value as opaque.
  indexed.alpha = std::move(alpha);
  return indexed;
}

}  // namespace Sablewind
