/*
 * Builds a game from the data folders, takes the pictures that its engine, levels and rooms hold,
 * and hands them by name to a sink, which decides what becomes of them. The exporter walks
 * screens, actor sheets and levels, moving one game along as it goes, so what it reads depends on
 * the level entered last. Exporting to a folder runs that walk more than once: first over the
 * actor sheets alone, to learn their frame counts for the picture catalogue, then in full with a
 * sink that encodes PNG files. The palettes used by those pictures and the index page can only be
 * written after that last walk.
 */
#include "toolkit/assetExport.h"

#include <algorithm>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

#include "data/gameImage.h"
#include "graphics/animationFrame.h"
#include "graphics/blit.h"
#include "graphics/columnStrips.h"
#include "graphics/graphicFont.h"
#include "graphics/graphicTextScreen.h"
#include "graphics/pngFile.h"
#include "screens/hud.h"
#include "toolkit/actorTables.h"
#include "toolkit/assetExportFolder.h"
#include "toolkit/assetExportIndex.h"
#include "toolkit/assetNames.h"
#include "toolkit/headlessGame.h"
#include "toolkit/pictureCatalogue.h"
#include "toolkit/pictureCataloguePalettes.h"
#include "toolkit/textPageFile.h"
#include "world/actor.h"
#include "world/level.h"
#include "world/room.h"

namespace Sablewind {

namespace {

// The row count is derived from this and the number of fonts, so 64 glyphs give 8 rows.
constexpr uint16_t kGlyphsPerSheetRow = 8;
// The data holds no frame count: a set's frames are taken to be its index entries up to the
// next table the image is known to hold, as long as each names a frame inside its frame data,
// and no more than this many.
constexpr std::size_t kSheetFrameLimit = 64;

// A built picture drawn again from its colour indices and palette at its stored size.
class storedSizePicture : public graphicSurface {
 public:
  // The base is sized before any pixel is drawn: a doubled 640 x 400 picture gives a 320 x 200
  // surface, an undoubled one keeps its sides.
  explicit storedSizePicture(const graphicSurface& built)
      : graphicSurface(storedSide(built.width, built.doubled),
                       storedSide(built.height, built.doubled)) {
    palette = built.palette;
    indices = built.indices;
    // The indices come from a picture already decoded, and decode below does nothing, so the
    // surface has to count as decoded from the start.
    decoded = true;
  }
  // The indices are those of the built picture, decoded already.
  void decode(std::span<const uint8_t>) override {}

 private:
  static uint16_t storedSide(uint16_t side, bool doubled) {
    return doubled ? static_cast<uint16_t>(side / 2) : side;
  }
};

// How a picture lays out its indices: row after row, or in column strips of a height (the
// sprites).
struct pictureLayout {
  std::optional<uint16_t> stripHeight;  // none: row-major
};

// Which raw pixels a file shows transparent.
enum class pictureKind { stored, sprite, screen };
// Row-major pictures have one see-through value, the fill colour that marks pixels nothing was
// drawn into.
constexpr uint32_t kStoredKeys[] = {kFillColour};
// Sprites show light grey transparent as well as the fill colour.
constexpr uint32_t kSpriteKeys[] = {kFillColour, kLightGrey};

// The built picture drawn again at its stored size in its layout.
std::unique_ptr<graphicSurface> storedSizeCopy(const graphicSurface& built, pictureLayout layout) {
  // The layout must be the one the indices were decoded in: strip-ordered indices drawn row by row
  // would scatter the picture's columns.
  auto stored = std::make_unique<storedSizePicture>(built);
  if (layout.stripHeight) {
    renderColumnStrips(*stored, *layout.stripHeight, false);
  } else {
    stored->render(false);
  }
  return stored;
}

// levelPart finds a level's part by adding to level1, which needs the level parts to be
// consecutive and last in the enum. A level added to the game without its part stops the build
// here.
static_assert(kExportParts == static_cast<std::size_t>(exportPart::level1) + headlessGame::kLevels);

// Walks one game and passes each picture to the sink. The frame counts of the actor sheets rest on
// tableStarts_, which exportActors fills before it exports an actor.
class assetExporter {
 public:
  assetExporter(headlessGame& game, const exportOptions& options, const assetSink& sink)
      : game_(game), engine_(game.engine()), store_(game.store()), options_(options), sink_(sink) {}

  // Both sheet parts share one call, since they need the same table starts; exportActors then
  // tests each part again to pick the actors.
  void exportAll() {
    if (wanted(exportPart::screens)) exportScreens();
    if (wanted(exportPart::playerSheets) || wanted(exportPart::enemySheets)) exportActors();
    for (int32_t number = 1; number <= headlessGame::kLevels; ++number)
      if (wanted(levelPart(number))) exportLevel(number);
  }

 private:
  // With no part named, everything is wanted; otherwise just the one that matches.
  bool wanted(exportPart part) const { return !options_.only || *options_.only == part; }
  static exportPart levelPart(int32_t number) {
    // Levels count from 1, so level 3 is level1 + 2.
    return static_cast<exportPart>(static_cast<int32_t>(exportPart::level1) + number - 1);
  }
  void exportScreens();
  void exportGlyphs();
  void exportActors();
  void exportActor(actor& shown, const actorKind& kind, const std::string& name);
  std::size_t framesOfSet(const animationSet& set, const actor& owner, const actorKind& kind) const;
  void exportLevel(int32_t number);
  void exportRoom(room& shown, int32_t levelNumber);

  // Writes the picture as the engine shows it, or at its stored size with the layout.
  void writePicture(const std::string& name, const graphicSurface& built, pictureLayout layout);
  void write(const std::string& name, const graphicSurface& surface, pictureKind kind);
  std::vector<std::size_t> knownTableStarts(std::initializer_list<const actor*> actors) const;

  // The game, its engine and store, and the sink are held by reference and must outlive the
  // exporter; the options are a copy.
  headlessGame& game_;
  Sablewind::engine& engine_;
  gameData& store_;
  exportOptions options_;
  const assetSink& sink_;
  std::vector<std::size_t> tableStarts_;
};

void assetExporter::write(const std::string& name, const graphicSurface& surface,
                          pictureKind kind) {
  // The span stays empty, with no pixel keyed out, for opaque output and for the screen kind,
  // where a finished frame is shown as it stands.
  std::span<const uint32_t> transparent;
  if (!options_.opaque && kind == pictureKind::stored) transparent = kStoredKeys;
  if (!options_.opaque && kind == pictureKind::sprite) transparent = kSpriteKeys;
  // The picture callback is called without a test, so a sink must set it; the text callback may be
  // left empty.
  sink_.picture(name, pictureOfSurface(surface, transparent));
}

void assetExporter::writePicture(const std::string& name, const graphicSurface& built,
                                 pictureLayout layout) {
  // Having a strip height is what marks a sprite, even at magnified size; its value matters only
  // when the picture is drawn again below.
  const pictureKind kind = layout.stripHeight ? pictureKind::sprite : pictureKind::stored;
  // A picture that was never doubled already has its stored size and is written directly.
  if (options_.native && built.doubled) {
    write(name, *storedSizeCopy(built, layout), kind);
  } else {
    write(name, built, kind);
  }
}

void assetExporter::exportScreens() {
  const pictureLayout rowMajor;
  // A cast to a reference throws std::bad_cast when the object is no graphicSurface, so a wrong
  // type cannot pass as a null picture.
  writePicture(assetNames::kFirstLogo, dynamic_cast<graphicSurface&>(*engine_.firstIntro),
               rowMajor);
  writePicture(assetNames::kSecondLogo, dynamic_cast<graphicSurface&>(*engine_.secondIntro),
               rowMajor);
  writePicture(assetNames::kPanel, static_cast<graphicImage&>(*engine_.hud), rowMajor);
  exportGlyphs();
  for (std::size_t index = 0; index < store_.textScreens.size(); ++index) {
    // Text pages skip writePicture, so the native option does not change their size.
    write(assetNames::textPagePicture(index), *store_.textScreens[index], pictureKind::stored);
    if (sink_.text)
      sink_.text(
          assetNames::textPageText(index),
          formatTextPage(index, store_.textScreens[index]->lines,
                         store_.textScreens[index]->end == graphicTextScreen::pageEnd::endMark));
  }
}

// The 64 glyphs in rows of eight, magnified as a text page is unless stored sizes are asked.
void assetExporter::exportGlyphs() {
  const uint16_t side = graphicFont::kSize;
  // Rounded up, so that a last row that is not full still gets its place: 64 glyphs give 71 / 8 =
  // 8 rows, 65 would give 9.
  const auto rows =
      static_cast<uint16_t>((store_.fonts.size() + kGlyphsPerSheetRow - 1) / kGlyphsPerSheetRow);
  graphicImage sheet(kGlyphsPerSheetRow * side, static_cast<uint16_t>(rows * side));
  // Pixels that no glyph covers keep the fill colour, which write then shows transparent. Glyph 13
  // lands in row 13 / 8 = 1, column 13 % 8 = 5.
  sheet.fill(kFillColour);
  for (std::size_t glyph = 0; glyph < store_.fonts.size(); ++glyph)
    blit(store_.fonts[glyph].get(), static_cast<uint16_t>(glyph / kGlyphsPerSheetRow * side),
         static_cast<uint16_t>(glyph % kGlyphsPerSheetRow * side), sheet, kFillColour, kFillColour);
  if (!options_.native) sheet.doubleSize();
  write(assetNames::kGlyphs, sheet, pictureKind::stored);
}

void assetExporter::exportActors() {
  // The enemy lives in this function only to lend its animation sets; it has to exist before the
  // table starts are gathered, since its sets add to them.
  actorEnemy enemy(&engine_, 0, 0, 0);
  // Both actors are passed even when one kind of sheet is wanted, so a set's frame count is the
  // same whichever part is exported.
  tableStarts_ = knownTableStarts({engine_.player.get(), &enemy});
  if (wanted(exportPart::playerSheets)) exportActor(*engine_.player, actorPlayer::kKind, "player");
  if (wanted(exportPart::enemySheets)) exportActor(enemy, actorEnemy::kKind, "enemy");
}

void assetExporter::exportActor(actor& shown, const actorKind& kind, const std::string& name) {
  const pictureLayout strips{animationFrame::kStripHeight};
  for (auto& [groupNumber, group] : shown.groups) {
    for (auto& [setNumber, set] : group.sets) {
      // Settled first because the sheet's width follows from it; the count is at least 1, so a
      // sheet is never without a frame.
      const std::size_t frames = framesOfSet(set, shown, kind);
      const uint16_t scale = options_.native ? 1 : 2;
      graphicImage sheet(static_cast<uint16_t>(frames * animationFrame::kWidth * scale),
                         static_cast<uint16_t>(animationFrame::kHeight * scale));
      sheet.fill(kFillColour);
      for (std::size_t frame = 0; frame < frames; ++frame) {
        const animationFrame* built = set.frame(static_cast<uint32_t>(frame));
        const auto column = static_cast<uint16_t>(frame * animationFrame::kWidth);
        if (options_.native) {
          // The temporary copy lives until the end of this statement, long enough for the blit
          // that reads it through the bare pointer.
          blit(storedSizeCopy(*built, strips).get(), 0, column, sheet, kFillColour, kFillColour);
        } else {
          blit(built, 0, column, sheet, kFillColour, kFillColour);
        }
      }
      write(assetNames::actorSheet(name, groupNumber, setNumber), sheet, pictureKind::sprite);
    }
  }
}

// Where the actors' frame indexes, set tables and frame data begin in the image, and the
// image's fixed places: a frame index ends at the next of them.
std::vector<std::size_t> assetExporter::knownTableStarts(
    std::initializer_list<const actor*> actors) const {
  // The fixed places matter as bounds: without them a set lying just before one would count that
  // place's bytes as frame indexes.
  std::vector<std::size_t> starts = {
      gameImage::kPlayerDescriptors,     gameImage::kEnemyDescriptors,
      gameImage::kEnemyBarPiece,         gameImage::kEnemyPlacementAddresses,
      gameImage::kEnemyPlacementStrides, gameImage::kLevelRecords,
      gameImage::kPlayerStarts,          gameImage::kSharedPalette,
      gameImage::kPlayerBarTable,        gameImage::kGlyphs};
  starts.insert(starts.end(), std::begin(gameImage::kTextScreens),
                std::end(gameImage::kTextScreens));
  const byteReader image = store_.imageReader();
  for (const actorKind* kind : {&actorPlayer::kKind, &actorEnemy::kKind}) {
    for (const actorGroupTables& group : readActorGroups(image, *kind)) {
      // An address that maps to no image offset is left out and bounds nothing.
      if (auto table = gameImage::offsetOfAddress(group.setTableAddress)) starts.push_back(*table);
      // A mirror mark names no place in the image.
      if (auto frames = gameImage::offsetOfAddress(group.frameDataAddress);
          frames && !group.mirrored)
        starts.push_back(*frames);
    }
  }
  // The frame indexes are views into the image, so the distance from its first byte is their
  // offset. Sets with an empty index have no such offset and are skipped.
  const uint8_t* imageStart = store_.image.data();
  for (const actor* owner : actors) {
    for (const auto& [number, group] : owner->groups)
      for (const auto& [setNumber, set] : group.sets)
        if (!set.frameIndex.empty())
          starts.push_back(static_cast<std::size_t>(set.frameIndex.data() - imageStart));
  }
  // framesOfSet searches with std::upper_bound, which needs ascending order. Duplicates do no
  // harm, as the search steps over equal values.
  std::sort(starts.begin(), starts.end());
  return starts;
}

// Counts a set's frames by finding the next known table after its index, then cutting the run at
// the first entry that names no frame inside the data. Frame 0 is taken unchecked, so the result
// is from 1 to kSheetFrameLimit.
std::size_t assetExporter::framesOfSet(const animationSet& set, const actor& owner,
                                       const actorKind& kind) const {
  if (set.frameIndex.empty() || set.frameData.empty()) return 1;
  const uint8_t* imageStart = store_.image.data();
  const auto index = static_cast<std::size_t>(set.frameIndex.data() - imageStart);
  // The set's own start is in the list, so the search must be for the first value strictly
  // greater; an equal one would end the set at once.
  const auto next = std::upper_bound(tableStarts_.begin(), tableStarts_.end(), index);
  const std::size_t end =
      std::min(next == tableStarts_.end() ? store_.unpackedLength : *next, store_.unpackedLength);
  // Entries are two bytes each: an index at 1000 with the next table at 1021 has 21 / 2 = 10
  // entries, the odd byte dropped. Testing end > index first keeps the unsigned subtraction from
  // wrapping.
  const std::size_t entries =
      std::clamp<std::size_t>(end > index ? (end - index) / 2 : 0, 1, kSheetFrameLimit);
  // Mirrored frames lie in the actor's own buffer, not in the image, so no image offset can be
  // formed for them; their numbers are checked against the kind's mirrored frame count instead.
  const bool mirrored = set.frameData.data() == owner.mirroredFrames.data();
  const byteReader image(std::span<const uint8_t>(store_.image).first(store_.unpackedLength));
  for (std::size_t frame = 1; frame < entries; ++frame) {
    const std::size_t entry = index + 2 * frame;
    if (!image.fits(entry, 2)) return frame;
    const uint16_t number = byteReader(image).u16At(entry);
    const bool inside =
        mirrored ? number < kind.mirroredFrameCount
                 : image.fits(static_cast<std::size_t>(set.frameData.data() - imageStart) +
                                  std::size_t{number} * kind.frameSize,
                              kind.frameSize);
    // The first bad entry ends the set, even if later ones would pass: a bad entry 5 leaves frames
    // 0 to 4, five in all.
    if (!inside) return frame;
  }
  return entries;
}

void assetExporter::exportLevel(int32_t number) {
  // realRooms below is given no level number, so the game has to be in this level before the rooms
  // are listed.
  level& shown = game_.enterLevel(number);
  if (options_.native) {
    // Stored, the title picture and the strip are two pictures; the level lays one into the
    // other only when it magnifies them.
    storedSizePicture title(*shown.titlePicture);
    title.render(false);
    write(assetNames::title(number), title, pictureKind::stored);
  } else {
    write(assetNames::title(number), *shown.titlePicture, pictureKind::stored);
  }
  // The empty layout has no strip height, which makes the picture row-major.
  writePicture(assetNames::strip(number), *shown.levelStrip, {});
  for (uint16_t roomNumber : game_.realRooms(options_.roomLimit))
    exportRoom(shown.enterRoom(roomNumber), number);
}

void assetExporter::exportRoom(room& shown, int32_t levelNumber) {
  const uint16_t number = shown.number;
  writePicture(assetNames::background(levelNumber, number), static_cast<graphicImage&>(shown), {});
  // The whole overlay is a single strip of its stored height, half the built one: 96 built rows
  // make a strip of 48. File numbers start at 1, hence index + 1.
  for (std::size_t index = 0; index < shown.overlays.size(); ++index) {
    const roomOverlay& overlay = *shown.overlays[index];
    writePicture(assetNames::overlay(levelNumber, number, index + 1), overlay,
                 {static_cast<uint16_t>(overlay.height / 2)});
  }
  if (shown.item)
    writePicture(assetNames::item(levelNumber, number), *shown.item,
                 {static_cast<uint16_t>(shown.item->height / 2)});
  // Composing draws into the engine's back buffer, which the next room draws over, so it is
  // written out straight away.
  game_.composeRoom(shown);
  write(assetNames::composedRoom(levelNumber, number), *engine_.screen, pictureKind::screen);
}

}  // namespace

// The game is built here and dropped on return, so separate calls share no level or room state.
void renderAssets(const dataFolders& data, const exportOptions& options, const assetSink& sink) {
  headlessGame game(data);
  assetExporter exporter(game, options, sink);
  exporter.exportAll();
}

namespace {

// Frame counts are kept just for names with this marker; if the sheets' names lost it, the
// catalogue would be told 0 frames for them.
bool isSheet(const std::string& name) {
  return name.find("-group-") != std::string::npos;
}

// The stored pictures of the data and where the files show them; the sheets' frame counts are
// those export gives them. Each step builds a game of its own, one at a time.
std::unique_ptr<pictureCatalogue> catalogueOf(const dataFolders& data) {
  // Exported at native size, a sheet is exactly frames x kWidth wide, so dividing gives the count
  // back. At the doubled size the same division would give twice as many.
  std::map<std::string, std::size_t> frames;
  assetSink sink;
  sink.picture = [&](const std::string& name, const rgbPicture& picture) {
    if (isSheet(name))
      frames[name] = static_cast<std::size_t>(picture.width) / animationFrame::kWidth;
  };
  // The only option holds a single part, so the two kinds of sheet take a run each.
  for (exportPart part : {exportPart::playerSheets, exportPart::enemySheets})
    renderAssets(data, {.native = true, .only = part}, sink);
  headlessGame game(data);
  return std::make_unique<pictureCatalogue>(game, [&](const std::string& name) -> std::size_t {
    const auto found = frames.find(name);
    // A name that was not exported as a sheet answers 0.
    return found == frames.end() ? 0 : found->second;
  });
}

}  // namespace

// The names are the exporter's own: a link found under one is replaced, never followed, so that
// nothing is written outside the output folder.
std::vector<std::string> exportAssets(const dataFolders& data,
                                      const std::filesystem::path& outDirectory,
                                      const exportOptions& options,
                                      const exportProgress& progress) {
  // Catalogue, palettes and game are all built before begin is called, so data that fails to load
  // throws before that step.
  assetExportFolder folder(data, outDirectory, options.replace);
  const std::unique_ptr<pictureCatalogue> catalogue = catalogueOf(data);
  const pictureCataloguePalettes palettes(*catalogue);
  headlessGame game(data);
  folder.begin();
  std::vector<std::string> written;
  // Files of all kinds pass through here. A name is recorded after its write returns, so progress
  // counts from 1 and reports finished files.
  auto write = [&](const std::string& name, std::span<const uint8_t> bytes) {
    folder.write(name, bytes);
    written.push_back(name);
    if (progress) progress(written.size(), name);
  };
  auto writeText = [&](const std::string& name, const std::string& text) {
    write(name, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  };
  assetExportIndex index;
  std::set<std::size_t> shownPalettes;
  assetSink sink;
  sink.picture = [&](const std::string& name, const rgbPicture& picture) {
    const auto palette = palettes.byFile.find(name);
    // Palette-indexed output is tried at stored size only; when there is none for the picture, it
    // is encoded from its RGB pixels.
    const auto indexed = options.native ? palettes.indexed(name, picture) : std::nullopt;
    write(name, indexed ? encodePng(*indexed) : encodePng(picture));
    // The index receives a pointer into palettes, which therefore has to stay unchanged until the
    // page is made; a picture without a known palette gets null.
    index.add({name, picture.width, picture.height,
               palette == palettes.byFile.end() ? nullptr : &palettes.palettes[palette->second]});
    // A set, so a palette shared by several pictures is written once, and one that no exported
    // picture uses is not written.
    if (palette != palettes.byFile.end()) shownPalettes.insert(palette->second);
  };
  sink.text = writeText;
  assetExporter exporter(game, options, sink);
  exporter.exportAll();
  for (std::size_t shown : shownPalettes)
    writeText(palettes.palettes[shown].file,
              pictureCataloguePalettes::gimpPalette(palettes.palettes[shown]));
  // Made last, when the index has received all the pictures.
  writeText(assetNames::kIndexPage, index.page(options.native));
  folder.finish();
  // Names in the order written: pictures and text pages, then palettes, then the index page.
  return written;
}

}  // namespace Sablewind
