#pragma once

#include <filesystem>
#include <string>

namespace Sablewind {

// The places a run writes to are checked before it starts, so that it never runs for minutes
// to fail at the end. Each throws std::runtime_error with a one-line reason.

// The file --dump (or --dump-shown, the option named) writes: a character device or a FIFO,
// which the picture is written through, or a new name or a file in a folder that exists and is
// writable (not a folder or a socket).
void checkDumpPlace(const std::filesystem::path& path, const std::string& option);

// The folder F12 writes screenshots into: created when missing (with its parents); it must be
// a writable folder.
void prepareScreenshotFolder(const std::filesystem::path& folder);

}  // namespace Sablewind
