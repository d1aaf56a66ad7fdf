/*
 * Lowers the process's file size limit for an object's lifetime, or for one child program through
 * a bash wrapper.
 */
#include "support/fileSizeLimit.h"

#include <csignal>

namespace Sablewind::testing {

scopedFileSizeLimit::scopedFileSizeLimit(rlim_t bytes) {
  getrlimit(RLIMIT_FSIZE, &previous_);
  previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
  // The hard limit stays, since an unprivileged process could not raise it again.
  const rlimit limited{bytes, previous_.rlim_max};
  setrlimit(RLIMIT_FSIZE, &limited);
}

scopedFileSizeLimit::~scopedFileSizeLimit() {
  // Limit first, handler second: the signal stays ignored while the low limit holds.
  setrlimit(RLIMIT_FSIZE, &previous_);
  std::signal(SIGXFSZ, previousHandler_);
}

// The shell ignores SIGXFSZ for the program it becomes; ulimit -f counts 1024-byte blocks.
programResult runWithFileSizeLimit(const std::vector<std::string>& command, int kibibytes,
                                   const std::vector<std::string>& environment,
                                   const std::string& workingDirectory) {
  std::vector<std::string> wrapped = {
      "bash", "-c", "trap '' XFSZ; ulimit -f " + std::to_string(kibibytes) + "; exec \"$@\"",
      "limited"};
  // "limited" becomes $0, so "$@" is exactly the command.
  wrapped.insert(wrapped.end(), command.begin(), command.end());
  return runProgram(wrapped, environment, workingDirectory);
}

}  // namespace Sablewind::testing
