#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace Sablewind::demo {

// One file of the demo data directory: its path below the directory ('/' between folders,
// the disk folders named Disk1 to Disk3) and its bytes.
struct demoFile {
  std::string path;
  std::vector<uint8_t> bytes;
};

// Where the demo puts things:
// - the data directory itself: "Game", "Tessary", "Corvane" and numbered file 22 (the panel);
// - Disk1: numbered file 23 (the title pictures) and the files of levels 1 and 2;
// - Disk2: the files of levels 3 and 4; Disk3: those of levels 5 and 6.
// Level L keeps its room pictures in numbered file 2L and its room data in 2L + 1.
constexpr int kLevels = 6;
uint16_t demoPicturesFile(int levelNumber);
// The address at which every level's room data file is placed.
constexpr uint32_t kRoomDataAddress = 0x60000;

// The whole data set, in a fixed order; the same bytes on every run.
std::vector<demoFile> buildDemoDataSet();

// Writes the data set below outDir, creating the folders it needs. Throws
// std::filesystem::filesystem_error or std::runtime_error when a file cannot be written.
void writeDemoDataSet(const std::filesystem::path& outDir);

}  // namespace Sablewind::demo
