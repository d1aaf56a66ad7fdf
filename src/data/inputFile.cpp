/*
 * Opens the path first and then judges the open descriptor, so type, size and contents belong to
 * the same file even if the path is replaced meanwhile. Once the open succeeds, every outcome is
 * stored in one result instead of being returned at once, so that all of them reach the single
 * close at the end.
 */
#include "data/inputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Sablewind {

namespace {

fileRead problem(std::string what) {
  return {std::nullopt, std::move(what)};
}

fileRead systemProblem(int error) {
  // ENOTDIR means that something before the last name in the path is not a folder, so nothing can
  // exist there either.
  if (error == ENOENT || error == ENOTDIR) return problem("missing");
  return problem(std::string("cannot be read: ") + std::strerror(error));
}

}  // namespace

fileRead readRegularFile(const std::filesystem::path& path, std::uintmax_t limit) {
  // Without O_NONBLOCK, opening a FIFO would wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return systemProblem(errno);
  struct stat status {};
  fileRead result;
  if (::fstat(fd, &status) != 0) {
    result = systemProblem(errno);
  } else if (!S_ISREG(status.st_mode)) {
    result = problem("not a regular file");
  } else if (static_cast<std::uintmax_t>(status.st_size) > limit) {
    result = problem(std::to_string(status.st_size) + " bytes, more than the " +
                     std::to_string(limit) + " that such a file can hold");
  } else {
    std::vector<uint8_t> bytes(static_cast<std::size_t>(status.st_size));
    std::size_t done = 0;
    int error = 0;
    while (done < bytes.size() && error == 0) {
      const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
      // An interrupted read leaves error at 0 and done unchanged, so the loop simply tries again.
      if (got < 0 && errno != EINTR) error = errno;
      // End of file before the expected size means the file shrank after fstat; the shortfall is
      // reported below.
      if (got == 0) break;
      if (got > 0) done += static_cast<std::size_t>(got);
    }
    if (error != 0)
      result = systemProblem(error);
    else if (done < bytes.size())
      result = problem("cannot be read: it ended after " + std::to_string(done) + " of " +
                       std::to_string(bytes.size()) + " bytes");
    else
      result.bytes = std::move(bytes);
  }
  ::close(fd);
  return result;
}

}  // namespace Sablewind
