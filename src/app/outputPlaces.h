#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace Sablewind {

// The places a run writes to are checked before it starts, so that it never runs for minutes
// to fail at the end.

// The file --dump (or --dump-shown, the option named) writes: standard output ("-"), a character
// device or a FIFO, which the picture is written through, or a new name or a file in a folder
// that exists and is writable (not a folder or a socket). Throws std::runtime_error with a
// one-line reason.
void checkDumpPlace(const std::filesystem::path& path, const std::string& option);

// The folder F12 writes screenshots into: created when missing (with its parents). Why it is
// not a writable folder, after what (where the folder was named); none when it is.
std::optional<std::string> screenshotFolderProblem(const std::filesystem::path& folder,
                                                   const std::string& what);

}  // namespace Sablewind
