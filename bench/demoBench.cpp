/*
 * Supplies the benchmarks with a demo data set in a temporary folder, engines built on it, a
 * scripted walk through the rooms and a count of surface memory. The folder is written on the
 * first request for its path, and every engine built here reads from it. One schedule of release
 * passes drives both the walk inside the process and the command-line options printed for a
 * separate run, so the two stay in step. The memory count only reads the engine, so its result
 * depends on how far the engine has run.
 */
#include "demoBench.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "authoring/demo/demoDataSet.h"
#include "authoring/demo/demoLevels.h"
#include "data/gameData.h"
#include "engine/display.h"
#include "engine/input.h"
#include "engine/scriptedEvents.h"
#include "graphics/graphicFont.h"
#include "graphics/graphicTextScreen.h"
#include "screens/hud.h"
#include "world/actor.h"
#include "world/level.h"
#include "world/room.h"

namespace Sablewind::bench {

namespace {

// The folder and everything in it go when the process ends.
class demoFolder {
 public:
  demoFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sablewind-bench-XXXXXX");
    // mkdtemp replaces the X's in the string itself, so the path is taken from it only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
    demo::writeDemoDataSet(path_);
  }
  ~demoFolder() {
    // With an error code remove_all reports a failed removal instead of throwing, which in a
    // destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy's destructor would delete the folder while the other object still names it.
  demoFolder(const demoFolder&) = delete;
  demoFolder& operator=(const demoFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The logos take 217 and 326 passes; the first release ends the title picture, each later one
// steps to the next room, one more than the level has rooms to show that the last one stays.
constexpr uint32_t kFirstRelease = 600;
constexpr uint32_t kPassesBetweenReleases = 10;

uint32_t releaseCount() {
  return static_cast<uint32_t>(demo::demoLevels().front().rooms.size()) + 1;
}

// With 3 rooms there are 4 releases, at passes 600, 610, 620 and 630, and 640 passes in all, which
// leaves passes after the last release for it to take effect.
uint32_t passCount() {
  return kFirstRelease + releaseCount() * kPassesBetweenReleases;
}

bool isReleasePass(uint32_t pass) {
  // The lower bound is tested first because the unsigned subtraction would wrap below 600. The
  // last test excludes pass 640 in the example of 3 rooms: 40 / 10 is 4, not below 4.
  return pass >= kFirstRelease && (pass - kFirstRelease) % kPassesBetweenReleases == 0 &&
         (pass - kFirstRelease) / kPassesBetweenReleases < releaseCount();
}

void pushFireRelease() {
  pushKeyRelease(SDLK_RCTRL);
}

std::size_t bytesOf(const graphicSurface* surface) {
  if (surface == nullptr || !surface->sdlSurface) return 0;
  return std::size_t{4} * static_cast<std::size_t>(surface->sdlSurface->w) *
         static_cast<std::size_t>(surface->sdlSurface->h);
}

std::size_t actorBytes(const actor* shown) {
  if (shown == nullptr) return 0;
  std::size_t bytes = 0;
  for (const auto& [groupNumber, group] : shown->groups)
    for (const auto& [setNumber, set] : group.sets)
      for (const auto& [frameNumber, frame] : set.frames) bytes += bytesOf(frame.get());
  return bytes;
}

std::size_t roomBytes(const room& shown) {
  // The room is itself a surface, its background, and is counted along with what it holds; a
  // missing item or enemy adds 0.
  std::size_t bytes = bytesOf(&shown) + bytesOf(shown.item.get()) + actorBytes(shown.enemy.get());
  for (const auto& overlay : shown.overlays) bytes += bytesOf(overlay.get());
  return bytes;
}

}  // namespace

const std::string& demoDataDirectory() {
  static const demoFolder folder;
  return folder.path();
}

std::unique_ptr<engine> buildDemoEngine(int32_t levelNumber) {
  return buildEngine(demoDataDirectory(), levelNumber);
}

// The decoded indices run on past the screen's rows; the picture is their first rows.
std::vector<uint32_t> storedLogoPixels() {
  const auto game = buildDemoEngine();
  const auto& logo = dynamic_cast<const graphicSurface&>(*game->firstIntro);
  const std::size_t count = std::size_t{kGameWidth} * kGameHeight;
  // Taking the first count indices below is undefined on a shorter span, hence the check.
  if (logo.indices.size() < count)
    throw std::runtime_error("the demo data set's first logo is not a whole screen");
  const auto colours = logo.mappedPalette();
  std::vector<uint32_t> pixels;
  pixels.reserve(count);
  for (const uint8_t index : std::span(logo.indices).first(count))
    pixels.push_back(index < colours.size() ? colours[index] : kFillColour);
  return pixels;
}

void runThroughEveryRoom(engine& game) {
  game.run(passCount(), [](uint32_t pass) {
    if (isReleasePass(pass)) pushFireRelease();
  });
}

std::string scriptArguments() {
  std::string arguments = "--frames " + std::to_string(passCount());
  for (uint32_t pass = 1; pass <= passCount(); ++pass)
    if (isReleasePass(pass)) arguments += " --release " + std::to_string(pass) + ":rctrl";
  return arguments;
}

std::size_t keptSurfaceBytes(const engine& game) {
  std::size_t bytes = bytesOf(game.screen.get());
  if (game.display) bytes += game.display->surfaceBytes();
  if (game.hud)
    bytes += bytesOf(game.hud.get()) + bytesOf(game.hud->playerLayer.get()) +
             bytesOf(game.hud->enemyLayer.get());
  // The pointer form of the cast gives null for an intro that is gone or is no surface, and
  // bytesOf counts null as 0.
  for (const auto* intro : {game.firstIntro.get(), game.secondIntro.get()})
    bytes += bytesOf(dynamic_cast<const graphicSurface*>(intro));
  if (game.store) {
    for (const auto& font : game.store->fonts) bytes += bytesOf(font.get());
    for (const auto& screen : game.store->textScreens) bytes += bytesOf(screen.get());
  }
  bytes += actorBytes(game.player.get());
  if (game.level) {
    bytes += bytesOf(game.level->titlePicture.get()) + bytesOf(game.level->levelStrip.get());
    for (const auto& built : game.level->rooms) bytes += roomBytes(*built);
  }
  return bytes;
}

}  // namespace Sablewind::bench
