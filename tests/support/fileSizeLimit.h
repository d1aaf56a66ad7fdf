#pragma once

#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/runProgram.h"

namespace Sablewind::testing {

// A full disk, as far as one process can tell: while the object lives, no file of this
// process grows past bytes, and a write that would fails with EFBIG ("File too large") instead
// of raising SIGXFSZ.
class scopedFileSizeLimit {
 public:
  explicit scopedFileSizeLimit(rlim_t bytes);
  ~scopedFileSizeLimit();
  scopedFileSizeLimit(const scopedFileSizeLimit&) = delete;
  scopedFileSizeLimit& operator=(const scopedFileSizeLimit&) = delete;

 private:
  rlimit previous_{};
  void (*previousHandler_)(int) = nullptr;
};

// Runs the program as runProgram does, but unable to write files longer than kibibytes KiB.
programResult runWithFileSizeLimit(const std::vector<std::string>& command, int kibibytes,
                                   const std::vector<std::string>& environment = {},
                                   const std::string& workingDirectory = {});

}  // namespace Sablewind::testing
