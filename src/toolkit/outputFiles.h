#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace Sablewind {

// Writes bytes to path, creating or truncating it; throws std::runtime_error naming the file
// and the system's reason when it cannot.
void writeBytesTo(const std::filesystem::path& path, std::span<const uint8_t> bytes);
void writeTextTo(const std::filesystem::path& path, std::string_view text);

}  // namespace Sablewind
