/*
 * Prints warnings to stderr, with the program name and repeat filter held as process-wide state.
 */
#include "data/dataWarning.h"

#include <cstdio>
#include <set>

#include "data/printableText.h"

namespace Sablewind {

namespace {

const char* warningProgram = "sablewind";
bool onlyOnce = false;

std::set<std::string>& givenLines() {
  static std::set<std::string> lines;
  return lines;
}

}  // namespace

void warnAboutData(const std::string& file, const std::string& reason) {
  const std::string line = file + ": " + reason;
  // Lines are remembered only while onlyOnce is set, so one printed earlier can appear once more.
  if (onlyOnce && !givenLines().insert(line).second) return;
  std::fprintf(stderr, "%s: warning: %s\n", warningProgram, printableText(line).c_str());
}

void setWarningProgram(const char* name) {
  // Only the pointer is kept, so name must outlive later warnings.
  warningProgram = name;
}

void warnEachOnlyOnce() {
  onlyOnce = true;
}

}  // namespace Sablewind
