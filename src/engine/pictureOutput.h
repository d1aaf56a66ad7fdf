#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace Sablewind {

class graphicSurface;

// Pictures of the back buffer, as the platform keeps them. Both throw std::runtime_error when
// the picture cannot be kept.

// Natively a PNG named baseName + ".png" in folder ("-2", "-3", ... added while that name is
// taken, by this or any other process: a file there is never replaced), whose path is returned
// (the bare name in the current folder, "."). In the browser the page offers it as a download
// of that name, which is returned.
std::string saveScreenshot(const graphicSurface& frame, const std::filesystem::path& folder,
                           const std::string& baseName);

// The run's last frame: natively a PNG at path, or on standard output for "-"; in the browser the
// page shows it in its picture with the id "dump".
void saveDump(const graphicSurface& frame, const std::filesystem::path& path);

// Where the lines that say what the run does go (the data folder, the fire key, a screenshot's
// name): natively standard error, since standard output may carry a dump ("--dump -"); in the
// browser standard output, the page's log (the page builds its error box from standard error).
std::FILE* informationStream();

}  // namespace Sablewind
