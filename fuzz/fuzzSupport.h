#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Sablewind {
class gameData;
}

namespace Sablewind::fuzz {

// A data directory as fuzzer bytes:
//   byte 0     the level argument (taken mod 7, so 0 stands for a number out of range)
//   byte 1     the fire period: a fire release is pushed every firePeriodOf(byte) passes;
//              0xFF also asks for the logo sequences whole (hundreds of passes, so rarely)
//   then files, each: u8 name length, the name (folders separated by '\'), u8 form,
//              u24 length, the bytes (cut short where the input ends)
// Form 1 wraps the bytes into a one-layer re-interleave packed file before they are written,
// so that the fuzzer mutates unpacked content (the game image, room tables) directly instead
// of LZ streams that mostly stop decoding at the first changed byte (bytes longer than such a
// block holds are written as they are). Names with characters other than letters, digits and
// "$._-", empty parts, "." or "..", or more than two parts are dropped.
struct dataFile {
  std::string name;
  bool wrapUnpacked = false;
  std::vector<uint8_t> bytes;
};

struct dataSet {
  int32_t levelArgument = 1;
  uint32_t firePeriod = 2;
  std::vector<dataFile> files;
  bool wholeIntros = false;
};

constexpr uint8_t kWholeIntros = 0xFF;
// A game run of four passes sees the title ended at the first and the next room entered at the
// third or fourth: fire every two or three passes.
constexpr uint32_t kShortestFirePeriod = 2;
constexpr uint32_t kFirePeriods = 2;
constexpr uint32_t firePeriodOf(uint8_t byte) {
  return kShortestFirePeriod + byte % kFirePeriods;
}
// The bit of a game-image input's second byte that asks for the player's part instead of the
// level's (gameImageFuzzer.cpp).
constexpr uint8_t kImagePlayerPart = 2;
// The rooms of a level that the report and the export targets build: as many as the demo's
// largest level holds. A broken picture-size table makes every room number real, and each
// further room built the same tables again with another enemy's 56 frames.
constexpr uint16_t kFuzzRoomLimit = 8;
constexpr uint8_t kFormAsIs = 0;
constexpr uint8_t kFormUnpacked = 1;

dataSet decodeDataSet(std::span<const uint8_t> input);
std::vector<uint8_t> encodeDataSet(const dataSet& set);

// data as a packed file of one re-interleave layer (padded to whole 160-byte lines); it
// unpacks to data followed by the padding.
std::vector<uint8_t> wrapUnpacked(std::span<const uint8_t> data);

// The files of a data directory on disk, with their names relative to it ('\' between
// folders), in name order.
std::vector<dataFile> readDataDirectory(const std::filesystem::path& directory);

// A directory of this process below the system's temporary folder, emptied for every run and
// removed at exit.
const std::filesystem::path& scratchDirectory();
// Creates directory if need be and removes everything in it; returns it.
std::filesystem::path freshDirectory(const std::filesystem::path& directory);
// Writes the files below directory and returns what was written: the host path and the bytes
// of every file (a later file of the same name replaces an earlier one).
std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>> writeDataFiles(
    const std::filesystem::path& directory, const std::vector<dataFile>& files);
// Aborts when the directory holds other files or other bytes than were written.
void checkUnchanged(
    const std::filesystem::path& directory,
    const std::vector<std::pair<std::filesystem::path, std::vector<uint8_t>>>& written);

struct engineRun {
  int32_t levelArgument = 1;
  uint32_t introPasses = 2;  // of each logo; 0 leaves the logos out (they read their own files)
  uint32_t gamePasses = 4;
  uint32_t firePeriod = 2;
  // The panel is built on the first run and kept, its bars emptied for every run: for runs
  // whose panel file never changes.
  bool keepPanel = false;
  // What the run builds of the player: a player on the store's image, then the level and the
  // passes as the engine builds and runs them; that player alone (its preloaded frames and one
  // tick, no level and no passes); or, for the level and the passes, a player built once on
  // keptPlayerStore (whose image must never change) and kept across runs, its place and state
  // those of a new player at the start of each.
  enum class playerPart { built, alone, kept };
  playerPart player = playerPart::built;
  gameData* keptPlayerStore = nullptr;
};

// Runs a headless, unpaced engine on store (made the one store of the run): the HUD, the
// intros, the player and the level as the engine builds them, then its frame loop:
// run.introPasses passes of each logo, which then ends, and run.gamePasses passes of the game,
// a fire release pushed every run.firePeriod passes. The back buffer, window and input are
// built once for the process; everything else is built for each run and torn down after it.
// Any exception is a fault and escapes to the fuzzer.
void runEngine(gameData& store, const engineRun& run);
// The same on the store of the data directory, as the program builds it. Required data that
// is missing or invalid ends the run as the program would end it.
void runEngine(const std::filesystem::path& directory, const engineRun& run);

// Prints what failed and aborts, so that the fuzzer records the input.
[[noreturn]] void fail(const std::string& what);
inline void check(bool condition, const char* what) {
  if (!condition) fail(what);
}

// The directory the fuzzers take the demo data set from (SABLEWIND_FUZZ_DATA), if set.
std::optional<std::filesystem::path> demoDirectory();

}  // namespace Sablewind::fuzz
