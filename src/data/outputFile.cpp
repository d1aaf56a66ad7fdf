#include "data/outputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "data/interruption.h"

namespace Sablewind {

namespace {

// The temporary name beside the output: short and fixed in length, so that however long the
// output's own name is (up to the file system's limit of 255 bytes) the temporary one fits.
constexpr const char kTemporaryPrefix[] = ".sablewind-";
constexpr std::size_t kTemporaryRandomCharacters = 8;
constexpr int kTemporaryAttempts = 16;

std::string systemReason(int error) {
  return std::strerror(error);
}

writeResult failed(const std::filesystem::path& path, const std::string& what) {
  return {path.string() + ": " + what};
}

writeResult cannotWrite(const std::filesystem::path& path, int error) {
  return failed(path, "cannot be written: " + systemReason(error));
}

// Owns a file descriptor; closes it unless it was closed explicitly.
class descriptor {
 public:
  explicit descriptor(int fd = -1) : fd_(fd) {}
  ~descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  // 0 or the error of closing: a delayed write error may only show here.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

std::string temporaryName() {
  thread_local std::mt19937_64 random{std::random_device{}()};
  static constexpr char kCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = kTemporaryPrefix;
  for (std::size_t i = 0; i < kTemporaryRandomCharacters; ++i)
    name += kCharacters[random() % (sizeof kCharacters - 1)];
  return name;
}

// Devices and pipes take the bytes as they come: /dev/null, a terminal, a FIFO read by another
// program. Opening a FIFO waits for its reader, as writing to a pipe always does.
writeResult writeThrough(const std::filesystem::path& shown, const std::filesystem::path& place,
                         std::span<const uint8_t> bytes) {
  descriptor out(::open(place.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY));
  if (!out.valid()) return cannotWrite(shown, errno);
  int error = writeAllBytes(out.get(), bytes);
  const int closeError = out.close();
  if (error == 0) error = closeError;
  return error == 0 ? writeResult{} : cannotWrite(shown, error);
}

// Writes a temporary file in the place's folder and renames it over the place. replaced holds
// the status of the regular file there, if any, whose permissions the new file keeps.
writeResult writeBeside(const std::filesystem::path& shown, const std::filesystem::path& place,
                        std::span<const uint8_t> bytes, const struct stat* replaced) {
  const std::filesystem::path folder = place.has_parent_path() ? place.parent_path() : ".";
  const std::string name = place.filename().string();
  descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!directory.valid()) return cannotWrite(shown, errno);
  std::string temporary;
  descriptor out;
  for (int attempt = 0; attempt < kTemporaryAttempts && !out.valid(); ++attempt) {
    temporary = temporaryName();
    out.reset(::openat(directory.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                       0666));
    if (!out.valid() && errno != EEXIST) return cannotWrite(shown, errno);
  }
  if (!out.valid()) return cannotWrite(shown, EEXIST);
  int error = writeAllBytes(out.get(), bytes);
  if (error == 0 && replaced != nullptr && ::fchmod(out.get(), replaced->st_mode & 07777) != 0)
    error = errno;
  const int closeError = out.close();
  if (error == 0) error = closeError;
  if (error == 0 && ::renameat(directory.get(), temporary.c_str(), directory.get(), name.c_str()))
    error = errno;
  if (error != 0) {
    ::unlinkat(directory.get(), temporary.c_str(), 0);
    return cannotWrite(shown, error);
  }
  return {};
}

// What the place is, followed through links when asked, and how it is written.
writeResult writeAt(const std::filesystem::path& shown, const std::filesystem::path& place,
                    std::span<const uint8_t> bytes, outputLinks links) {
  if (place.filename().empty() || place.filename() == "." || place.filename() == "..")
    return failed(shown, "is a folder; name a file");
  struct stat status {};
  if (::lstat(place.c_str(), &status) != 0) {
    if (errno == ENOENT) return writeBeside(shown, place, bytes, nullptr);
    return cannotWrite(shown, errno);
  }
  if (S_ISLNK(status.st_mode)) {
    if (links == outputLinks::replace) return writeBeside(shown, place, bytes, nullptr);
    struct stat target {};
    if (::stat(place.c_str(), &target) != 0)
      return failed(shown, "is a link to a file that does not exist");
    // A link to a pipe (/dev/stdout in a pipeline names "pipe:[N]") has no path to resolve.
    if (S_ISCHR(target.st_mode) || S_ISFIFO(target.st_mode))
      return writeThrough(shown, place, bytes);
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(place, error);
    if (error) return failed(shown, "is a link to a file that does not exist");
    return writeAt(shown, resolved, bytes, outputLinks::replace);
  }
  if (S_ISREG(status.st_mode)) return writeBeside(shown, place, bytes, &status);
  // At a name of the writer's own, a FIFO or a device is something else put in its place: it is
  // replaced, never written through (a FIFO would block the writer until someone reads it).
  if ((S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) && links == outputLinks::replace)
    return writeBeside(shown, place, bytes, nullptr);
  if (S_ISCHR(status.st_mode) || S_ISFIFO(status.st_mode)) return writeThrough(shown, place, bytes);
  if (S_ISDIR(status.st_mode)) return failed(shown, "is a folder; name a file");
  return failed(shown, "is not a regular file, a character device or a FIFO; it is left alone");
}

}  // namespace

int writeAllBytes(int fd, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    if (written == 0) return EIO;
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return 0;
}

writeResult writeOutputFile(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            outputLinks links) {
  // Every output is a step at which a command that was asked to stop does (before it begins a
  // file, so that no temporary file is left).
  interruption::checkpoint();
  if (path.empty()) return {"no output file named"};
  return writeAt(path, path, bytes, links);
}

}  // namespace Sablewind
