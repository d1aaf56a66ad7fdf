#include "engine/pictureOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <span>
#include <stdexcept>
#include <vector>

#include "data/outputFile.h"
#include "graphics/graphicSurface.h"
#include "graphics/pngFile.h"

namespace Sablewind {

namespace {

// Screenshots of one second are numbered; past this many the folder is not taken to be sane.
constexpr int kLargestCounter = 9999;
constexpr const char kTemporaryPrefix[] = ".sablewind-shot-";
// Temporary names are random; one taken by another writer is drawn again, this many times.
constexpr int kTemporaryAttempts = 100;

std::string reasonOf(int error) {
  return std::strerror(error);
}

// 0 or the error of writing the bytes into a file of the folder made for them (O_EXCL), which
// is removed again when they cannot all be written.
int writeNewFile(int folder, const std::string& name, std::span<const uint8_t> bytes) {
  const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = writeAllBytes(fd, bytes);
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error != 0) ::unlinkat(folder, name.c_str(), 0);
  return error;
}

// One generator a thread: a shared one, drawn from by threads at once, gave two of them the same
// temporary name, and the second write found it taken.
std::string randomSuffix() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  return std::to_string(random());
}

std::string numberedName(const std::string& baseName, int counter) {
  std::string name = baseName;
  if (counter > 1) {
    name += '-';
    name += std::to_string(counter);
  }
  name += ".png";
  return name;
}

// Owns the descriptor of an open folder.
struct openFolder {
  int fd;
  ~openFolder() {
    if (fd >= 0) ::close(fd);
  }
};

// The outcome of putting a screenshot under a free name: the name, or the error that stopped it.
struct placed {
  std::string name;
  int error = 0;
};

// The bytes in a new temporary file of the folder: its name, or the error that stopped it.
placed writeTemporary(int folder, std::span<const uint8_t> bytes) {
  for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
    std::string name = kTemporaryPrefix + randomSuffix();
    const int error = writeNewFile(folder, name, bytes);
    if (error != EEXIST) return {error == 0 ? name : std::string(), error};
  }
  return {{}, EEXIST};
}

// Links the temporary file to the first free numbered name; EEXIST from linkat means taken.
placed linkUnderFreeName(int folder, const std::string& temporary, const std::string& baseName) {
  for (int counter = 1; counter <= kLargestCounter; ++counter) {
    std::string name = numberedName(baseName, counter);
    if (::linkat(folder, temporary.c_str(), folder, name.c_str(), 0) == 0) return {name};
    if (errno != EEXIST) return {{}, errno};
  }
  return {{}, EEXIST};
}

// Where there are no hard links (FAT, some network file systems): the file is made under the
// first free name with O_EXCL and written there.
placed writeUnderFreeName(int folder, const std::string& baseName, std::span<const uint8_t> bytes) {
  for (int counter = 1; counter <= kLargestCounter; ++counter) {
    std::string name = numberedName(baseName, counter);
    const int error = writeNewFile(folder, name, bytes);
    if (error != EEXIST) return {error == 0 ? name : std::string(), error};
  }
  return {{}, EEXIST};
}

bool withoutHardLinks(int error) {
  return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == EMLINK;
}

// Keeps the bytes under the first free numbered name, never replacing a file: the whole file is
// written under a temporary name and linked to a name only where none is, so that engines
// taking screenshots in the same folder in the same second each keep their own and nobody sees
// a file cut short. The name taken; throws std::runtime_error with the reason.
std::string keepUnderFreeName(const std::filesystem::path& folder, const std::string& baseName,
                              std::span<const uint8_t> bytes) {
  const auto failure = [&](int error) {
    return std::runtime_error("cannot write into '" + folder.string() + "' (" + reasonOf(error) +
                              ")");
  };
  openFolder directory{::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
  if (directory.fd < 0) throw failure(errno);
  const placed temporaryFile = writeTemporary(directory.fd, bytes);
  if (temporaryFile.error != 0) throw failure(temporaryFile.error);
  const std::string& temporary = temporaryFile.name;
  placed result = linkUnderFreeName(directory.fd, temporary, baseName);
  ::unlinkat(directory.fd, temporary.c_str(), 0);
  if (withoutHardLinks(result.error)) result = writeUnderFreeName(directory.fd, baseName, bytes);
  if (result.error != 0) throw failure(result.error);
  return result.name;
}

}  // namespace

std::string saveScreenshot(const graphicSurface& frame, const std::filesystem::path& folder,
                           const std::string& baseName) {
  const std::string name = keepUnderFreeName(folder, baseName, encodePng(pictureOfSurface(frame)));
  // A screenshot in the current folder is named as the user would type it.
  return folder == "." ? name : (folder / name).string();
}

void saveDump(const graphicSurface& frame, const std::filesystem::path& path) {
  if (path != "-") {
    writePng(path, pictureOfSurface(frame));
    return;
  }
  if (const int error = writeAllBytes(STDOUT_FILENO, encodePng(pictureOfSurface(frame)));
      error != 0)
    throw std::runtime_error("standard output cannot be written: " + reasonOf(error));
}

std::FILE* informationStream() {
  return stderr;
}

}  // namespace Sablewind
