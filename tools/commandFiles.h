#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data/outputFile.h"

namespace Sablewind::tool {

// The whole file at path when it is a regular file of at most limit bytes, or none (and one
// line on stderr naming it and the reason).
std::optional<std::vector<uint8_t>> readInputFile(const std::string& path, std::uintmax_t limit);

// Writes bytes as the file at path with the one output writer (beside it, then renamed over
// it; devices and FIFOs written through, or with outputLinks::replace, for a name of the
// command's own, replaced like a link). False, with one line on stderr naming the output and
// the system's reason, when it cannot; what was there is then left as it was.
bool writeCommandOutput(const std::string& path, std::span<const uint8_t> bytes,
                        outputLinks links = outputLinks::follow);

// Makes the folders of relative below top, names of the command's own: a link (or anything
// else that is not a folder) at one of them is replaced by a folder, never followed. False,
// with one line on stderr, when one cannot be made.
bool makeOwnFolders(const std::filesystem::path& top, const std::filesystem::path& relative);

// True, with one line on stderr, when output names the file that input names (by any
// spelling or link): a command would then write over its own source.
bool isSameFile(const std::string& input, const std::string& output);

// Text as the terminal is to show it: line by line, every byte that would not show as itself
// (a control character, a byte that is not UTF-8) escaped as the engine escapes it, so that no
// name or text the tool prints can move the cursor, set the window's title or cut the line.
std::string shownText(const std::string& text);

// One line "sablewind-tool: LINE" on stderr, shown as shownText shows it.
void printError(const std::string& line);

// One line naming the problem, then the command's usage; returns the usage exit code.
int usageError(const char* usage, const std::string& problem);

// One line "sablewind-tool: PATH: WHAT" on stderr; returns the data exit code.
int fileError(const std::string& path, const std::string& what);

}  // namespace Sablewind::tool
