#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "authoring/demo/demoDataSet.h"
#include "commandFiles.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "make-demo OUTDIR";

// The mark of a folder that make-demo wrote. Written before the data set's files, so that a run
// that stops half-way still leaves a folder that the next run may write into again.
constexpr const char* kMarkerName = ".sablewind-demo";
constexpr const char kMarkerText[] =
    "This folder holds the demo data set written by sablewind-tool make-demo, which writes into\n"
    "it again. It writes into no other folder that holds files.\n";

// Why make-demo may not write into the folder, or nothing when it may: the folder is new, empty
// or marked as an earlier demo data set. Every other folder may hold a game's files.
std::string refusal(const std::filesystem::path& folder) {
  std::error_code error;
  const auto status = std::filesystem::symlink_status(folder, error);
  if (!std::filesystem::exists(status)) return {};
  if (!std::filesystem::is_directory(std::filesystem::status(folder, error)))
    return "exists and is not a folder";
  // The mark itself, not what a link of that name would name.
  if (std::filesystem::is_regular_file(
          std::filesystem::symlink_status(folder / kMarkerName, error)))
    return {};
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return "cannot be read: " + error.message();
  if (entries != std::filesystem::directory_iterator())
    return "holds files that make-demo did not write (it has no " + std::string(kMarkerName) +
           "); name a new or empty folder";
  return {};
}

bool makeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) fileError(folder.string(), "cannot be made: " + error.message());
  return !error;
}

// The names below OUTDIR are make-demo's own: whatever is at one (a link, a FIFO) is replaced,
// never written through, so that nothing outside OUTDIR is written and nothing blocks.
bool writeOwnFile(const std::filesystem::path& outDir, const std::filesystem::path& relative,
                  std::span<const uint8_t> bytes) {
  return makeOwnFolders(outDir, relative.parent_path()) &&
         writeCommandOutput((outDir / relative).string(), bytes, outputLinks::replace);
}

// Writes the project's own demo game (every file the engine reads) below OUTDIR, creating it
// and its disk folders as needed. Nothing outside OUTDIR is touched, and nothing inside a folder
// that it did not make.
int runMakeDemo(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return usageError(kUsage, "make-demo takes one output folder");
  const std::filesystem::path outDir = arguments[0];
  if (arguments[0].empty() || arguments[0][0] == '-')
    return usageError(kUsage, "'" + arguments[0] + "' is not a folder name");
  if (const std::string problem = refusal(outDir); !problem.empty())
    return fileError(arguments[0], problem);
  if (!makeFolder(outDir)) return kExitDataError;
  const std::string marker(kMarkerText);
  if (!writeOwnFile(outDir, kMarkerName,
                    std::span(reinterpret_cast<const uint8_t*>(marker.data()), marker.size())))
    return kExitDataError;
  for (const auto& file : demo::buildDemoDataSet())
    if (!writeOwnFile(outDir, file.path, file.bytes)) return kExitDataError;
  return kExitOk;
}

const commandRegistration registration({"make-demo", kUsage,
                                        "writes the project's own demo data directory into a new "
                                        "or empty folder (or one it wrote before)",
                                        runMakeDemo});

}  // namespace

}  // namespace Sablewind::tool
