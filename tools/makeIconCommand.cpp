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
  std::error_code error;
  std::filesystem::create_directories(arguments[0], error);
  if (error) return fileError(arguments[0], "cannot be made: " + error.message());
  // The names below OUTDIR are make-icon's own: a link or a FIFO at one is replaced.
  for (int size : demo::kIconSizes) {
    const std::string side = std::to_string(size);
    const auto folder = std::filesystem::path("hicolor") / (side + "x" + side) / "apps";
    if (!makeOwnFolders(arguments[0], folder) ||
        !writeCommandOutput((arguments[0] / folder / "sablewind.png").string(),
                            encodePng(demo::drawIcon(size)), outputLinks::replace))
      return kExitDataError;
  }
  return kExitOk;
}

const commandRegistration registration({"make-icon", kUsage,
                                        "writes the program's icon in the icon theme's sizes",
                                        runMakeIcon});

}  // namespace

}  // namespace Sablewind::tool
