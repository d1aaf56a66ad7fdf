#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Sablewind::tool {

// The whole file at path, or none (and one line on stderr naming it) when it cannot be read.
std::optional<std::vector<uint8_t>> readInputFile(const std::string& path);

// Writes bytes to a temporary file beside path and renames it to path, so that a failed or
// interrupted write never leaves a partial output. False (with one line on stderr) on failure.
bool writeOutputFile(const std::string& path, std::span<const uint8_t> bytes);

// One line naming the problem, then the command's usage; returns the usage exit code.
int usageError(const char* usage, const std::string& problem);

}  // namespace Sablewind::tool
