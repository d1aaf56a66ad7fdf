/*
 * Prints the warning and returns normally, so the caller can carry on.
 */
#include "data/dataWarning.h"

#include <cstdio>

namespace Sablewind {

void warnAboutData(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "sablewind: warning: %s: %s\n", file.c_str(), reason.c_str());
}

}  // namespace Sablewind
