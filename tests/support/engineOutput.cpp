/*
 * Filters captured stderr text line by line, dropping known start messages and keeping the rest in
 * order.
 */
#include "support/engineOutput.h"

#include <sstream>

namespace Sablewind::testing {

namespace {

// The no-image message counts only with its demo clause; without that clause the line is kept.
bool isStartLine(const std::string& line) {
  return line.rfind("sablewind: the game's data: ", 0) == 0 ||
         line.rfind("sablewind: fire is ", 0) == 0 ||
         (line.rfind("sablewind: no game image in ", 0) == 0 &&
          line.find("; showing the demo data set in ") != std::string::npos);
}

}  // namespace

std::string withoutStartLines(const std::string& err) {
  std::istringstream lines(err);
  std::string kept;
  for (std::string line; std::getline(lines, line);)
    if (!isStartLine(line)) kept += line + "\n";
  return kept;
}

}  // namespace Sablewind::testing
