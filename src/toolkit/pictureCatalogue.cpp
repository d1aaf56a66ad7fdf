/*
 * Reads the game's pictures out of the data and records which stored bytes each exported file
 * shows, and can turn plane values back into bytes. The constructor runs the whole collection: it
 * registers the game image, then walks screens, glyphs, text pages, actors and the levels with
 * their rooms. Each step finds the offset of the engine's own source bytes, has bytesOf unpack the
 * file where needed, lets addPicture store the picture once and lets show place it in an exported
 * file. The unpacked bytes must be in the shared map before addPicture is called, since it only
 * looks them up. planesOf goes the opposite way and needs only a stored picture and its plane
 * values.
 */
#include "toolkit/pictureCatalogue.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "authoring/bitplaneWriter.h"
#include "authoring/glyphWriter.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "graphics/animationFrame.h"
#include "graphics/columnStrips.h"
#include "graphics/graphicFont.h"
#include "graphics/pixelKernels.h"
#include "screens/hud.h"
#include "screens/intro.h"
#include "screens/screenPicture.h"
#include "toolkit/assetNames.h"
#include "toolkit/headlessGame.h"
#include "world/actor.h"
#include "world/level.h"
#include "world/room.h"

namespace Sablewind {

namespace {

// A group is the smallest decodable unit: 16 pixels, held as one 16-bit word per plane, so 8 bytes
// with four planes.
constexpr std::size_t kGroupPixels = 16;
constexpr uint16_t kStripWidth = 16;
constexpr uint16_t kGlyphsPerSheetRow = 8;
constexpr uint16_t kScreenWidth = 320;
constexpr uint16_t kScreenHeight = 200;
// Four planes take half a byte per pixel, so a full screen is 320 x 200 / 2 = 32000 bytes.
constexpr std::size_t kScreenPlanesLength = std::size_t{kScreenWidth} * kScreenHeight / 2;
constexpr uint16_t kTitleWidth = 240;
constexpr uint16_t kTitleRows = 89;
constexpr uint16_t kStripRows = 39;
// 240 x 89 pixels at half a byte each; the level strips below follow the same sum, 240 x 39 / 2 =
// 4680. Both must change together with the widths and rows above.
constexpr std::size_t kTitleLength = 10680;
constexpr std::size_t kStripLength = 4680;
constexpr std::size_t kPictureSizesSkip = 8;
const std::string kGameImage = "Game";

// The bytes a picture of the format takes when the data holds all of it.
std::size_t fullLength(const pictureFormat& format) {
  // A glyph has one byte per plane for 8 pixels, the other layouts one word per plane for 16. A
  // 240 x 89 picture in four planes gives 1335 groups of 8 bytes, 10680 in all.
  const std::size_t pixels = std::size_t{format.width} * format.height;
  if (format.layout == planeLayout::glyph) return pixels / 8 * format.planes;
  return pixels / kGroupPixels * 2 * format.planes;
}

// The plane values of bytes in the format, where each lands in the picture.
std::vector<int16_t> rawPixels(std::span<const uint8_t> bytes, const pictureFormat& format) {
  const std::size_t width = format.width;
  // Everything starts as -1, so pixels that the bytes do not reach stay marked as not held.
  std::vector<int16_t> raw(width * format.height, -1);
  std::vector<uint8_t> values;
  if (format.layout == planeLayout::glyph) {
    graphicFont glyph(bytes);
    glyph.decodePlanes(format.planes, 0, bytes);
    values = glyph.indices;
  } else {
    // Only whole groups are decoded; bytes left over after the last one yield no pixels.
    values.resize(bytes.size() / (2 * format.planes) * kGroupPixels);
    decodeGroups(bytes, format.planes, 0, values);
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::size_t x = i % width;
    std::size_t y = i / width;
    if (format.layout == planeLayout::columnStrips) {
      // The groups run down one strip before the next begins. With a height of 40, value 650 is in
      // group 40 at position 10, so it lands in the second strip at x = 16 + 10 = 26, y = 0.
      const std::size_t group = i / kGroupPixels;
      x = group / format.height * kGroupPixels + i % kGroupPixels;
      y = group % format.height;
    }
    // Values that fall outside the format's size are dropped instead of being written past the end
    // of raw.
    if (x < width && y < format.height) raw[y * width + x] = values[i];
  }
  return raw;
}

}  // namespace

byteBuffer planesOf(const storedPicture& picture, const std::vector<int16_t>& raw) {
  const pictureFormat& format = picture.format;
  // Missing bytes at the end of a row-major picture just cut it short, but in the other layouts
  // the values are rearranged, so a partial one cannot be written back from its leading pixels.
  if (!picture.complete && format.layout != planeLayout::rowMajor)
    throw std::logic_error("a sprite or glyph the data holds only in part");
  std::vector<uint8_t> values;
  for (int16_t value : raw) {
    if (value < 0) break;  // a row-major picture's bytes end there
    values.push_back(static_cast<uint8_t>(value));
  }
  if (format.layout == planeLayout::glyph) {
    // The fixed-size span takes kGlyphPixels values without asking how many there are, so raw has
    // to bring a full glyph with no negative value in it.
    const auto glyph =
        writeGlyph(std::span<const uint8_t, kGlyphPixels>(values.data(), kGlyphPixels));
    return byteBuffer(glyph.begin(), glyph.end());
  }
  if (format.layout == planeLayout::columnStrips)
    return writeColumnStripBitplanes(values, format.width, format.height, format.planes);
  // Trims the values to what the stored place holds, so the result does not outgrow it. A 320
  // pixel wide picture with 16000 bytes in four planes keeps 16000 / 8 x 16 = 32000 pixels, its
  // first 100 rows.
  const std::size_t pixels = picture.place.length / (2 * format.planes) * kGroupPixels;
  values.resize(std::min(values.size(), pixels));
  return writeRowMajorBitplanes(values, format.planes);
}

namespace {

// Where the palette shared by the glyphs, titles, items and frames lies.
dataPlace sharedPalette() {
  return {kGameImage, std::nullopt, gameImage::kSharedPalette, gameImage::kPaletteSize};
}

// The zero colour of 0 makes sprite() false for these pictures and leaves plane value 0 as colour
// 0.
pictureFormat rowMajorFormat(uint16_t width, uint16_t height) {
  return {planeLayout::rowMajor, 4, 0, width, height};
}

// The width must be a multiple of 16, because the pixels are stored in whole strips. The nonzero
// zero colour is what makes sprite() true.
pictureFormat spriteFormat(uint16_t width, uint16_t height, unsigned planes) {
  return {planeLayout::columnStrips, planes, kSpriteZeroColour, width, height};
}

// The offset of part inside whole, when it lies there.
std::optional<std::size_t> offsetIn(std::span<const uint8_t> part, std::span<const uint8_t> whole) {
  // Spans of other buffers compare by the total order of pointers.
  const std::less<const uint8_t*> before;
  // The part must lie in whole from its first byte to its last; ending exactly at the end is
  // accepted, running past it is not. An empty part has no place and gives none.
  if (part.empty() || before(part.data(), whole.data()) ||
      before(whole.data() + whole.size(), part.data() + part.size()))
    return std::nullopt;
  return static_cast<std::size_t>(part.data() - whole.data());
}

}  // namespace

// sheetFrames is called only while the catalogue is built and is not kept. The game is left on its
// last level afterwards.
pictureCatalogue::pictureCatalogue(headlessGame& game, const sheetFrameCount& sheetFrames)
    : store_(&game.store()) {
  files.emplace(kGameImage, findNamedFile(*store_, kGameImage));
  // The image is copied without its extra room. The copy begins where the store's image does, so
  // offsets measured in the image hold here too, and one that points into the extra room lies past
  // the end and gets no picture.
  unpacked[{kGameImage, std::nullopt}] =
      byteBuffer(store_->image.begin(),
                 store_->image.begin() + static_cast<std::ptrdiff_t>(store_->unpackedLength));
  // The steps from here on rely on the image entry above: glyphs, actor frames and items are
  // looked up in it without a call to bytesOf.
  addScreens(game);
  addGlyphs(*store_);
  addTextPages(*store_);
  addActors(game, sheetFrames);
  for (int32_t number = 1; number <= headlessGame::kLevels; ++number) addLevel(game, number);
}

const byteBuffer* pictureCatalogue::bytesOf(const storedFile& file,
                                            std::optional<std::size_t> packedAt) {
  // One file can hold many packed files, as the room pictures do, so the name alone would not tell
  // their unpacked bytes apart.
  const auto key = std::make_pair(file.name, packedAt);
  if (auto known = unpacked.find(key); known != unpacked.end()) return &known->second;
  // The file is registered before it is read, so it is listed even when reading or unpacking
  // fails. Failures are not remembered: the next call tries again.
  files.emplace(file.name, file);
  const fileRead read = readStoredFile(*store_, file);
  if (!read.ok()) return nullptr;
  std::span<const uint8_t> packed(*read.bytes);
  // The start is clamped to the file's size because a subspan that begins past the end is
  // undefined; such a start leaves nothing to unpack.
  if (packedAt) packed = packed.subspan(std::min(*packedAt, packed.size()));
  unpackResult result = unpackSignedFile(packed, 0);
  if (!result.ok()) return nullptr;
  result.bytes.resize(result.unpackedLength);
  // Map entries stay where they are as others are added, so callers may keep this pointer while
  // more files are unpacked.
  return &unpacked.emplace(key, std::move(result.bytes)).first->second;
}

std::optional<std::size_t> pictureCatalogue::addPicture(const dataPlace& place,
                                                        const pictureFormat& format,
                                                        const graphicSurface& built,
                                                        std::optional<dataPlace> palettePlace,
                                                        bool ownPalette) {
  // An offset at or past the end is turned away here, which also keeps the subtraction below from
  // wrapping.
  const auto bytes = unpacked.find({place.file, place.packedAt});
  if (bytes == unpacked.end() || place.offset >= bytes->second.size()) return std::nullopt;
  const std::size_t whole = std::min(fullLength(format), place.length);
  const std::size_t unit = format.layout == planeLayout::glyph ? format.planes : 2 * format.planes;
  // Rounds down to whole groups, or to whole plane sets for a glyph. If 1003 bytes remain for a
  // larger four-plane picture, 125 units of 8 give 1000 bytes and 2000 pixels.
  const std::size_t available = std::min(whole, bytes->second.size() - place.offset) / unit * unit;
  if (available == 0) return std::nullopt;
  dataPlace held = place;
  held.length = available;
  // The key uses the length actually held, and the palette is not part of it. A second request for
  // the same bytes and format gets the first picture back, with the palette and colours it was
  // first added with.
  const auto key = std::make_pair(held, format);
  if (auto known = known_.find(key); known != known_.end()) return known->second;
  storedPicture picture;
  picture.place = held;
  picture.format = format;
  picture.palettePlace = std::move(palettePlace);
  picture.ownPalette = ownPalette;
  picture.colours = built.palette;
  picture.raw = rawPixels(std::span(bytes->second).subspan(held.offset, held.length), format);
  // Measured against the format and not the requested length, so a place shorter than its format
  // makes an incomplete picture.
  picture.complete = available == fullLength(format);
  pictures.push_back(std::move(picture));
  known_.emplace(key, pictures.size() - 1);
  return pictures.size() - 1;
}

void pictureCatalogue::show(const std::string& file, std::optional<std::size_t> picture,
                            pictureView view) {
  auto& shown = views[file];  // a file whose pictures the data does not hold has no views
  if (!picture) return;
  // Callers pass 0 as the view's picture; the real index is filled in here.
  view.picture = *picture;
  shown.push_back(view);
}

// Both logos are dereferenced, so the game has to be built with headlessScope::everyPicture.
void pictureCatalogue::addScreens(headlessGame& game) {
  struct screenFile {
    const std::string& exported;
    storedFile file;
    const graphicSurface& built;
  };
  engine& shown = game.engine();
  const screenFile screens[] = {{assetNames::kFirstLogo, findNamedFile(*store_, "Tessary"),
                                 dynamic_cast<graphicSurface&>(*shown.firstIntro)},
                                {assetNames::kSecondLogo, findNamedFile(*store_, "Corvane"),
                                 dynamic_cast<graphicSurface&>(*shown.secondIntro)},
                                {assetNames::kPanel, findNumberedFile(*store_, hud::kPanelFile),
                                 static_cast<graphicImage&>(*shown.hud)}};
  for (const auto& [exported, file, built] : screens) {
    std::optional<std::size_t> picture;
    if (bytesOf(file)) {
      // These pictures carry their palette in their own file, hence the true for ownPalette below;
      // the other kinds pass false.
      const dataPlace palette{file.name, std::nullopt, kScreenPicturePalette,
                              kScreenPicturePaletteBytes};
      picture = addPicture({file.name, std::nullopt, kScreenPicturePlanes, kScreenPlanesLength},
                           rowMajorFormat(kScreenWidth, kScreenHeight), built, palette, true);
    }
    show(exported, picture, {0, 0, 0, kScreenWidth, kScreenHeight, false});
  }
}

void pictureCatalogue::addGlyphs(const gameData& store) {
  const dataPlace palette = sharedPalette();
  const pictureFormat format{planeLayout::glyph, 3, 0, graphicFont::kSize, graphicFont::kSize};
  for (std::size_t glyph = 0; glyph < store.fonts.size(); ++glyph) {
    const auto picture =
        addPicture({kGameImage, std::nullopt, gameImage::kGlyphs + glyph * gameImage::kGlyphSize,
                    gameImage::kGlyphSize},
                   format, *store.fonts[glyph], palette, false);
    // The sheet fills row by row, eight glyphs wide: glyph 10 stands in column 2 of row 1.
    show(assetNames::kGlyphs, picture,
         {0, static_cast<int>(glyph % kGlyphsPerSheetRow * graphicFont::kSize),
          static_cast<int>(glyph / kGlyphsPerSheetRow * graphicFont::kSize), graphicFont::kSize,
          graphicFont::kSize, false});
  }
}

void pictureCatalogue::addTextPages(const gameData& store) {
  for (std::size_t index = 0; index < store.textScreens.size(); ++index) {
    const graphicTextScreen& screen = *store.textScreens[index];
    storedTextPage page;
    page.offset = gameImage::kTextScreens[index];
    page.lines = screen.lines;
    // Without an end mark, or without lines, the length stays empty, so a reader can tell that the
    // page's extent is not known.
    if (screen.end == graphicTextScreen::pageEnd::endMark && !page.lines.empty())
      page.length = screen.length;
    textPages.push_back(std::move(page));
  }
}

void pictureCatalogue::addActors(headlessGame& game, const sheetFrameCount& sheetFrames) {
  engine& shown = game.engine();
  // This enemy exists only to have its animation groups built. It goes away with this function, so
  // what is kept of its frames must be copied, as addPicture does.
  actorEnemy enemy(&shown, 0, 0, 0);
  // The engine's frames point into the store's image.
  const std::span<const uint8_t> image(store_->image);
  const dataPlace palette = sharedPalette();
  const std::pair<actor*, const actorKind*> actors[] = {{shown.player.get(), &actorPlayer::kKind},
                                                        {&enemy, &actorEnemy::kKind}};
  for (const auto& [owner, kind] : actors) {
    const unsigned planes = kind->frameSize == animationFrame::kThreePlaneSize ? 3 : 4;
    const pictureFormat format =
        spriteFormat(animationFrame::kWidth, animationFrame::kHeight, planes);
    for (auto& [groupNumber, group] : owner->groups) {
      for (auto& [setNumber, set] : group.sets) {
        const std::string sheet = assetNames::actorSheet(kind->name, groupNumber, setNumber);
        const std::size_t frames = sheetFrames(sheet);
        // Creates the sheet's entry even when it has no frames and show is never reached.
        views[sheet];
        for (std::size_t frame = 0; frame < frames; ++frame) {
          const animationFrame* built = set.frame(static_cast<uint32_t>(frame));
          // A mirrored frame shows the frame with its number in the frames mirrored.
          std::optional<std::size_t> offset = offsetIn(built->source, image);
          bool mirrored = false;
          if (auto inBlock = offsetIn(built->source, owner->mirroredFrames)) {
            // A mirrored frame's bytes lie in the actor's own block, not in the image, so its
            // number in the block is carried over to the frames it was made from. Byte 2 x
            // frameSize is number 2 and maps to the source offset plus 2 x frameSize. Off a frame
            // boundary, or past the count, it has no picture.
            const std::size_t number = *inBlock / kind->frameSize;
            auto source = offsetIn(owner->mirrorSource, image);
            offset.reset();
            mirrored = true;
            if (source && *inBlock % kind->frameSize == 0 && number < kind->mirroredFrameCount)
              offset = *source + number * kind->frameSize;
          }
          std::optional<std::size_t> picture;
          if (offset)
            picture = addPicture({kGameImage, std::nullopt, *offset, kind->frameSize}, format,
                                 *built, palette, false);
          show(sheet, picture,
               {0, static_cast<int>(frame * animationFrame::kWidth), 0, animationFrame::kWidth,
                animationFrame::kHeight, mirrored});
        }
      }
    }
  }
}

// Where a level's rooms have their pictures: its two room files and the rooms' palette.
struct pictureCatalogue::levelPlaces {
  int32_t number;
  // Belongs to the level the game is on, so it must not be used after the next enterLevel.
  const levelRecord& record;
  std::string picturesFile;
  std::string roomDataFile;
  const byteBuffer* roomData;  // the room data as the catalogue unpacked it, or none
  std::optional<dataPlace> roomPalette;
};

void pictureCatalogue::addLevel(headlessGame& game, int32_t number) {
  level& shown = game.enterLevel(number);
  // The titles come before the record is tested, so a level whose record did not load still gets
  // its title and strip.
  addTitles(shown, number);
  const levelRecord& record = shown.record;
  if (!record.loaded) return;
  const storedFile picturesFile = findNumberedFile(*store_, record.picturesFile);
  const storedFile roomDataFile = findNumberedFile(*store_, record.picturesFile + 1u);
  // Registered here because bytesOf sees this file only for rooms whose background lies in it.
  files.emplace(picturesFile.name, picturesFile);
  levelPlaces places{
      number, record, picturesFile.name, roomDataFile.name, bytesOf(roomDataFile), std::nullopt};
  if (places.roomData && record.paletteAddress >= record.roomDataAddress)
    places.roomPalette =
        dataPlace{roomDataFile.name, std::nullopt, record.paletteAddress - record.roomDataAddress,
                  gameImage::kPaletteSize};

  roomPicturesLayout layout;
  layout.level = number;
  layout.file = picturesFile.name;
  if (auto sizes = gameImage::offsetOfAddress(record.pictureSizesAddress))
    layout.sizesOffset = *sizes + kPictureSizesSkip;
  const byteReader image(unpacked[{kGameImage, std::nullopt}]);
  for (uint16_t roomNumber : game.realRooms()) {
    const auto background = findBackground(record, shown.roomPictures, roomNumber);
    const auto packedAt = offsetIn(background.picture, shown.roomPictures);
    // A room without a background in the file still adds a start, as 0, so that starts and sizes
    // keep one entry per real room in the same order.
    layout.starts.push_back(packedAt.value_or(0));
    // The entries are 16-bit words counted from room 1, so room 3 is read 4 bytes after
    // sizesOffset.
    layout.sizes.push_back(byteReader(image).u16At(layout.sizesOffset + 2 * (roomNumber - 1u)));
    addRoom(places, shown.enterRoom(roomNumber),
            packedAt ? bytesOf(picturesFile, packedAt) : nullptr, packedAt);
  }
  roomPictureFiles.push_back(std::move(layout));
}

void pictureCatalogue::addTitles(const level& shown, int32_t number) {
  const storedFile titles = findNumberedFile(*store_, level::kTitleFile);
  std::optional<std::size_t> title;
  std::optional<std::size_t> strip;
  if (bytesOf(titles)) {
    const dataPlace palette = sharedPalette();
    // The title is the same bytes for every level, so addPicture returns one shared picture; only
    // the strip differs. Level 3's strip starts at 10680 + 2 x 4680 = 20040.
    title =
        addPicture({titles.name, std::nullopt, 0, kTitleLength},
                   rowMajorFormat(kTitleWidth, kTitleRows), *shown.titlePicture, palette, false);
    strip = addPicture(
        {titles.name, std::nullopt,
         kTitleLength + static_cast<std::size_t>(number - 1) * kStripLength, kStripLength},
        rowMajorFormat(kTitleWidth, kStripRows), *shown.levelStrip, palette, false);
  }
  show(assetNames::title(number), title, {0, 0, 0, kTitleWidth, kTitleRows, false});
  show(assetNames::strip(number), strip, {0, 0, 0, kTitleWidth, kStripRows, false});
}

void pictureCatalogue::addRoom(const levelPlaces& places, const room& built,
                               const byteBuffer* background, std::optional<std::size_t> packedAt) {
  const pictureFormat format = rowMajorFormat(room::kWidth, room::kHeight);
  std::optional<std::size_t> picture;
  // The offset is 0 because packedAt already picks out the background, which unpacks to a buffer
  // of its own.
  if (background)
    picture = addPicture({places.picturesFile, packedAt, 0, fullLength(format)}, format, built,
                         places.roomPalette, false);
  show(assetNames::background(places.number, built.number), picture,
       {0, 0, 0, room::kWidth, room::kHeight, false});
  for (std::size_t index = 0; index < built.overlays.size(); ++index) {
    const roomOverlay& overlay = *built.overlays[index];
    // The built surface is twice the stored size in both directions, so it is halved to get the
    // stored pixels.
    const auto width = static_cast<uint16_t>(overlay.width / 2);
    const auto height = static_cast<uint16_t>(overlay.height / 2);
    std::optional<std::size_t> overlayPicture;
    // The overlays point into the level's own unpacked room data.
    const auto& roomData = places.record.roomData;
    // The offset is measured in the level's buffer but used in the catalogue's copy of the same
    // file, so both must be present.
    if (auto offset =
            places.roomData && roomData ? offsetIn(overlay.source, *roomData) : std::nullopt)
      overlayPicture =
          addPicture({places.roomDataFile, std::nullopt, *offset, overlay.source.size()},
                     spriteFormat(width, height, 4), overlay, places.roomPalette, false);
    show(assetNames::overlay(places.number, built.number, index + 1), overlayPicture,
         {0, 0, 0, width, height, false});
  }
  if (!built.item) return;
  const item& shownItem = *built.item;
  const auto width = static_cast<uint16_t>(shownItem.columns * kStripWidth);
  std::optional<std::size_t> itemPicture;
  if (auto offset = offsetIn(shownItem.source, store_->image))
    itemPicture =
        addPicture({kGameImage, std::nullopt, *offset, shownItem.source.size()},
                   spriteFormat(width, shownItem.rows, 4), shownItem, sharedPalette(), false);
  // The strips may be wider than what the item shows: three columns store 48 pixels, but a surface
  // 80 wide shows only 40 of them.
  show(assetNames::item(places.number, built.number), itemPicture,
       {0, 0, 0, std::min<int>(width, shownItem.width / 2), shownItem.rows, false});
}

}  // namespace Sablewind
