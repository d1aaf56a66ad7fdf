#pragma once

#include <filesystem>

namespace Sablewind {

// The places a run writes to are checked before it starts, so that it never runs for minutes
// to fail at the end. Each throws std::runtime_error with a one-line reason.

// The file --dump writes: a character device or a FIFO, which the dump is written through, or a
// new name or a file in a folder that exists and is writable (not a folder or a socket).
void checkDumpPlace(const std::filesystem::path& path);

// The folder F12 writes screenshots into: created when missing (with its parents); it must be
// a writable folder.
void prepareScreenshotFolder(const std::filesystem::path& folder);

}  // namespace Sablewind
