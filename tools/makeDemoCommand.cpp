#include <cstdio>
#include <filesystem>
#include <system_error>

#include "authoring/demo/demoDataSet.h"
#include "commandFiles.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "make-demo OUTDIR";

// Writes the project's own demo game (every file the engine reads) below OUTDIR, creating it
// and its disk folders as needed. Nothing outside OUTDIR is touched.
int runMakeDemo(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1) return usageError(kUsage, "make-demo takes one output folder");
  const std::filesystem::path outDir = arguments[0];
  if (arguments[0].empty() || arguments[0][0] == '-')
    return usageError(kUsage, "'" + arguments[0] + "' is not a folder name");
  std::error_code error;
  if (std::filesystem::exists(outDir, error) && !std::filesystem::is_directory(outDir, error))
    return usageError(kUsage, arguments[0] + " exists and is not a folder");
  for (const auto& file : demo::buildDemoDataSet()) {
    const std::filesystem::path path = outDir / std::filesystem::path(file.path);
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
      std::fprintf(stderr, "sablewind-tool: %s: %s\n", path.parent_path().c_str(),
                   error.message().c_str());
      return kExitDataError;
    }
    if (!writeOutputFile(path.string(), file.bytes)) return kExitDataError;
  }
  return kExitOk;
}

const commandRegistration registration({"make-demo", kUsage,
                                        "writes the project's own demo data directory",
                                        runMakeDemo});

}  // namespace

}  // namespace Sablewind::tool
