#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Sablewind {

// What a symbolic link at the output's place stands for: the file it names, which is written
// (the link stays), or a name of the writer's own, which the new file replaces (a tool that
// writes only its own names into its own folder, so that it never writes outside it); such a
// name is never written through either: a FIFO or a device there is replaced as a link is.
enum class outputLinks { follow, replace };

// The outcome of writing an output: empty when written, else one line "PATH: WHAT" that names
// the output and, where the system gave one, its reason.
struct writeResult {
  std::string error;
  bool ok() const { return error.empty(); }
};

// The one way every program here writes a file. A new name or a regular file is written under
// a short temporary name in the same folder and renamed over the place only once every byte is
// written, so a failed write (a full disk, a missing folder) leaves what was there and no
// temporary file. A character device or a FIFO (/dev/null, /dev/stdout, a pipe) is written
// through, never replaced. A folder, a block device, a socket or a link to nothing is refused.
// Throws commandInterrupted, writing nothing, when a stop was requested (data/interruption.h).
writeResult writeOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            outputLinks links = outputLinks::follow);

// Writes all the bytes to an open file, going on after short writes and interrupts: 0, or the
// error of the first write that failed.
int writeAllBytes(int fd, std::span<const uint8_t> bytes);

}  // namespace Sablewind
