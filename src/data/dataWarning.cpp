#include "data/dataWarning.h"

#include <cstdio>

namespace Sablewind {

namespace {
const char* warningProgram = "sablewind";
}  // namespace

void warnAboutData(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "%s: warning: %s: %s\n", warningProgram, file.c_str(), reason.c_str());
}

void setWarningProgram(const char* name) {
  warningProgram = name;
}

}  // namespace Sablewind
