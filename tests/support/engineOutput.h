#pragma once

#include <string>

namespace Sablewind::testing {

// The engine's stderr without the lines it writes at every start (the data folder it reads,
// or the demo it falls back to, and the fire key): what is left are its warnings and errors.
std::string withoutStartLines(const std::string& err);

}  // namespace Sablewind::testing
