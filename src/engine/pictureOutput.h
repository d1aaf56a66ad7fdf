#pragma once

#include <filesystem>
#include <string>

namespace Sablewind {

class graphicSurface;

// Pictures of the back buffer, as the platform keeps them. Both throw std::runtime_error when
// the picture cannot be kept.

// Natively a PNG named baseName + ".png" in folder ("-2", "-3", ... added while that name is
// taken), whose path is returned. In the browser the page offers it as a download of that
// name, which is returned.
std::string saveScreenshot(const graphicSurface& frame, const std::filesystem::path& folder,
                           const std::string& baseName);

// The run's last frame: natively a PNG at path; in the browser the page shows it in its
// picture with the id "dump".
void saveDump(const graphicSurface& frame, const std::filesystem::path& path);

}  // namespace Sablewind
