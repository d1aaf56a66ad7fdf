#include "fuzzSupport.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "authoring/packer.h"
#include "data/byteReader.h"
#include "data/dataError.h"
#include "data/gameData.h"
#include "engine/display.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/pacing.h"
#include "engine/scriptedEvents.h"
#include "graphics/graphicSurface.h"
#include "keptSurfaceMemory.h"
#include "screens/hud.h"
#include "screens/intro.h"
#include "world/actor.h"
#include "world/level.h"

namespace Sablewind::fuzz {

namespace {

constexpr std::size_t kMostNameParts = 2;
// The longest data a re-interleave block holds: whole 160-byte lines within its 24-bit length.
constexpr std::size_t kLongestWrapped = 0xFFFFFF / 160 * 160;
constexpr char kSeparator = '\\';

bool isNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' ||
         c == '.' || c == '_' || c == '-';
}

// The name as a relative host path, or none when it is not a plain name below the directory.
std::optional<std::filesystem::path> relativePath(const std::string& name) {
  std::filesystem::path path;
  std::size_t parts = 0;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find(kSeparator, start);
    if (end == std::string::npos) end = name.size();
    const std::string part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." ||
        !std::all_of(part.begin(), part.end(), isNameCharacter) || ++parts > kMostNameParts)
      return std::nullopt;
    path /= part;
    start = end + 1;
  }
  return path;
}

std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

void writeBytes(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write " + path.string());
}

// Every data file is stamped with this modification time once written. Writing to a file, or
// cutting it, stamps it with the current time, so an unchanged stamp and length show the file
// unchanged without reading it again (the tick-coarse current time alone could not: the engine
// runs within the same tick as the writing).
constexpr timespec kWrittenStamp{1, 0};

void stampWritten(const std::filesystem::path& path) {
  const timespec times[2] = {kWrittenStamp, kWrittenStamp};
  if (utimensat(AT_FDCWD, path.c_str(), times, 0) != 0) fail("cannot stamp " + path.string());
}

bool hasWrittenStamp(const struct stat& status) {
  return status.st_mtim.tv_sec == kWrittenStamp.tv_sec &&
         status.st_mtim.tv_nsec == kWrittenStamp.tv_nsec;
}

bool isUnchanged(const std::filesystem::path& path, std::size_t length) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         static_cast<std::size_t>(status.st_size) == length && hasWrittenStamp(status);
}

// Adding, removing or renaming an entry of a folder stamps the folder with the current time:
// folders that keep the written stamp hold the same entries.
bool isUnchangedFolder(const std::filesystem::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && hasWrittenStamp(status);
}

// The directory and every folder below it that holds a written file.
std::vector<std::filesystem::path> foldersOf(
    const std::filesystem::path& directory,
    const std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>>& written) {
  std::vector<std::filesystem::path> folders{directory};
  for (const auto& entry : written)
    for (auto folder = entry.first.parent_path(); folder != directory;
         folder = folder.parent_path())
      if (std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
  return folders;
}

void drainEvents() {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
  }
}

void pushFireRelease() {
  pushKeyRelease(SDLK_RCTRL);
}

// The parts of a run that do not depend on the data, built once for the process: the back
// buffer, the headless window and the input. Opening the window again for every run would set
// a video mode each time, of which SDL keeps a little memory that libFuzzer takes for a leak
// to look for after every new input. The engine is made on a data directory whose "Game" is
// one zero byte (a file of no layers); every run builds its own store, panel and the rest.
engine& engineShell() {
  static engine* const shell = [] {
    const auto directory = scratchDirectory() / "shell";
    writeBytes(directory / "Game", std::vector<uint8_t>{0});
    engineSettings settings;
    settings.dataDirectory = directory.string();
    settings.headless = true;
    auto* made = new engine(1, settings);  // kept to the end, as SDL is
    // Presenting hands the same 640 x 400 back buffer to SDL whatever the data held; leaving
    // it out makes a run three times faster. Everything else of the pass runs.
    made->display->ok = false;
    made->hud.reset();
    made->store.reset();
    return made;
  }();
  return *shell;
}

std::unique_ptr<actorPlayer>& keptPlayer() {
  static auto* const kept = new std::unique_ptr<actorPlayer>;  // kept to the end, as SDL is
  return *kept;
}

// What the level and the passes change of a player.
struct playerState {
  uint16_t setNumber, frameNumber, groupNumber, x, y;
  int16_t health;
  explicit playerState(const actorPlayer& player)
      : setNumber(player.setNumber),
        frameNumber(player.frameNumber),
        groupNumber(player.groupNumber),
        x(player.x),
        y(player.y),
        health(player.health) {}
  void restore(actorPlayer& player) const {
    player.setNumber = setNumber;
    player.frameNumber = frameNumber;
    player.groupNumber = groupNumber;
    player.x = x;
    player.y = y;
    player.health = health;
  }
};

// The kept player, built on the first call on the store's image; later calls give it back as a
// new player stands. (Its warning about a group that does not exist is given once only.)
std::unique_ptr<actorPlayer> takeKeptPlayer(engine& game, gameData& store) {
  auto& kept = keptPlayer();
  if (!kept) {
    dataStore = &store;
    kept = std::make_unique<actorPlayer>(&game);
    kept->preload();
  }
  static const playerState fresh(*kept);
  fresh.restore(*kept);
  return std::move(kept);
}

void removeScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(scratchDirectory(), ignored);
}

}  // namespace

dataSet decodeDataSet(std::span<const uint8_t> input) {
  byteReader reader(input);
  dataSet set;
  set.levelArgument = reader.u8() % 7;
  const uint8_t fire = reader.u8();
  set.firePeriod = firePeriodOf(fire);
  set.wholeIntros = fire == kWholeIntros;
  while (reader.ok() && reader.remaining() > 0) {
    dataFile file;
    auto name = reader.take(reader.u8());
    file.name.assign(name.begin(), name.end());
    file.wrapUnpacked = reader.u8() == kFormUnpacked;
    const uint32_t length = reader.u24();
    if (!reader.ok()) break;
    auto bytes = reader.bytes().subspan(reader.position(),
                                        std::min<std::size_t>(length, reader.remaining()));
    reader.skip(bytes.size());
    file.bytes.assign(bytes.begin(), bytes.end());
    set.files.push_back(std::move(file));
  }
  return set;
}

std::vector<uint8_t> encodeDataSet(const dataSet& set) {
  std::vector<uint8_t> bytes;
  bytes.push_back(static_cast<uint8_t>(set.levelArgument % 7));
  bytes.push_back(set.wholeIntros ? kWholeIntros
                                  : static_cast<uint8_t>((set.firePeriod - kShortestFirePeriod) %
                                                         kFirePeriods));
  for (const dataFile& file : set.files) {
    if (file.name.size() > 255 || file.bytes.size() > 0xFFFFFF)
      fail("file too large for the fuzz input: " + file.name);
    bytes.push_back(static_cast<uint8_t>(file.name.size()));
    bytes.insert(bytes.end(), file.name.begin(), file.name.end());
    bytes.push_back(file.wrapUnpacked ? kFormUnpacked : kFormAsIs);
    const auto length = static_cast<uint32_t>(file.bytes.size());
    for (int shift = 16; shift >= 0; shift -= 8)
      bytes.push_back(static_cast<uint8_t>(length >> shift));
    bytes.insert(bytes.end(), file.bytes.begin(), file.bytes.end());
  }
  return bytes;
}

std::vector<uint8_t> wrapUnpacked(std::span<const uint8_t> data) {
  const packLayer layers[] = {packLayer::reinterleave};
  return writePackedFile(data, layers);
}

std::vector<dataFile> readDataDirectory(const std::filesystem::path& directory) {
  std::vector<dataFile> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory)) {
    if (!entry.is_regular_file()) continue;
    std::string name;
    for (const auto& part : std::filesystem::relative(entry.path(), directory)) {
      if (!name.empty()) name += kSeparator;
      name += part.string();
    }
    files.push_back({name, false, readBytes(entry.path())});
  }
  std::sort(files.begin(), files.end(),
            [](const dataFile& a, const dataFile& b) { return a.name < b.name; });
  return files;
}

const std::filesystem::path& scratchDirectory() {
  static const std::filesystem::path directory = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "sablewind-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) fail("cannot create a scratch directory");
    return std::filesystem::path(pattern);
  }();
  static const bool removedAtExit = [] { return std::atexit(removeScratchDirectory) == 0; }();
  (void)removedAtExit;
  return directory;
}

std::filesystem::path freshDirectory(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    std::filesystem::remove_all(entry.path());
  return directory;
}

std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> writeDataFiles(
    const std::filesystem::path& directory, const std::vector<dataFile>& files) {
  std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> written;
  for (const dataFile& file : files) {
    auto path = relativePath(file.name);
    if (!path) continue;
    const bool wrap = file.wrapUnpacked && file.bytes.size() <= kLongestWrapped;
    std::vector<uint8_t> bytes = wrap ? wrapUnpacked(file.bytes) : file.bytes;
    const auto full = directory / *path;
    // A name used before as a folder (or below a file) cannot be written: the file is left out.
    std::error_code error;
    std::filesystem::create_directories(full.parent_path(), error);
    if (error || std::filesystem::is_directory(full)) continue;
    writeBytes(full, bytes);
    stampWritten(full);
    std::erase_if(written, [&](const auto& earlier) { return earlier.first == full; });
    written.emplace_back(full, std::move(bytes));
  }
  for (const auto& folder : foldersOf(directory, written)) stampWritten(folder);
  return written;
}

void checkUnchanged(
    const std::filesystem::path& directory,
    const std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>>& written) {
  for (const auto& folder : foldersOf(directory, written))
    check(isUnchangedFolder(folder), "the run added or removed a file in the data directory");
  for (const auto& [path, bytes] : written)
    check(isUnchanged(path, bytes.size()), "the run changed a file in the data directory");
}

void runEngine(gameData& store, const engineRun& run) {
  startExecution();
  setPacing(pacingRule::none);
  // The fade levels are class-wide and a run may stop in the middle of a fade.
  introTessary::resetFadeLevel();
  intro::resetFadeLevel();
  engine& game = engineShell();
  dataStore = &store;
  game.levelNumber = engine::clampLevel(run.levelArgument);
  game.quit = false;
  game.count = 0;
  game.input->key = 0;
  game.screen->fill(kBlack);  // as a new back buffer
  drainEvents();
  if (run.keepPanel && game.hud) {
    game.hud->resetBarLayers();
  } else {
    game.hud = std::make_unique<hud>(&game);
  }
  if (run.introPasses != 0) {
    game.build();
    // Each logo's first passes build its picture into the fade; the hundreds of passes after
    // them repeat the same fade with other levels. Each is ended after its passes.
    for (auto* sequence : {&game.firstIntro, &game.secondIntro}) {
      game.run(run.introPasses);
      sequence->reset();
    }
  } else if (run.player == engineRun::playerPart::kept) {
    game.player = takeKeptPlayer(game, *run.keptPlayerStore);
    dataStore = &store;
    game.level = std::make_unique<level>(&game, game.levelNumber);
  } else {
    // The logos read their own files only: without their passes, what the engine builds
    // after them.
    game.player = std::make_unique<actorPlayer>(&game);
    game.player->preload();
    if (run.player == engineRun::playerPart::alone) {
      game.player->tick();
      game.player->currentFrame();
    } else {
      game.level = std::make_unique<level>(&game, game.levelNumber);
    }
  }
  if (game.level) {
    game.run(run.gamePasses, [&](uint32_t pass) {
      if (pass % run.firePeriod == 0) pushFireRelease();
    });
  }
  // Nothing built from the data outlives the run, torn down in the engine's own order.
  if (run.player == engineRun::playerPart::kept) {
    keptPlayer() = std::move(game.player);
  } else {
    game.player.reset();
  }
  game.level.reset();
  if (!run.keepPanel) game.hud.reset();
  drainEvents();
}

void runEngine(const std::filesystem::path& directory, const engineRun& run) {
  try {
    gameData store(directory.string());
    runEngine(store, run);
  } catch (const dataError&) {
    // The program prints the reason and exits 1: an expected outcome for corrupt data.
  }
}

void fail(const std::string& what) {
  std::fprintf(stderr, "sablewind fuzz check failed: %s\n", what.c_str());
  std::fflush(stderr);
  std::abort();
}

std::optional<std::filesystem::path> demoDirectory() {
  const char* directory = std::getenv("SABLEWIND_FUZZ_DATA");
  if (directory == nullptr || *directory == '\0') return std::nullopt;
  return std::filesystem::path(directory);
}

}  // namespace Sablewind::fuzz
