/*
 * Draws the program's icon at each size in demo::kIconSizes and writes each drawing as a PNG into
 * a folder of its own below the one argument. The first folder that cannot be made ends the run
 * with the data exit code; icons written before it stay.
 */
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "authoring/demo/demoIcon.h"
#include "commandFiles.h"
#include "graphics/pngFile.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "make-icon OUTDIR";

// Writes the program's icon at every size of the icon theme, laid out as the theme's folder:
// OUTDIR/hicolor/NxN/apps/sablewind.png.
int runMakeIcon(const std::vector<std::string>& arguments) {
  if (arguments.size() != 1 || arguments[0].empty())
    return usageError(kUsage, "make-icon takes one output folder");
  for (int size : demo::kIconSizes) {
    const std::string side = std::to_string(size);
    // A size of 48, for example, gives hicolor/48x48/apps below OUTDIR.
    const auto folder =
        std::filesystem::path(arguments[0]) / "hicolor" / (side + "x" + side) / "apps";
    std::error_code error;
    // Folders that already exist are no error here, so a second run into the same OUTDIR gets past
    // this step.
    std::filesystem::create_directories(folder, error);
    if (error) {
      std::fprintf(stderr, "sablewind-tool: %s: %s\n", folder.c_str(), error.message().c_str());
      return kExitDataError;
    }
    writePng(folder / "sablewind.png", demo::drawIcon(size));
  }
  return kExitOk;
}

const commandRegistration registration({"make-icon", kUsage,
                                        "writes the program's icon in the icon theme's sizes",
                                        runMakeIcon});

}  // namespace

}  // namespace Sablewind::tool
