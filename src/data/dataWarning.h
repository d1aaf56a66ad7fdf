#pragma once

#include <string>

namespace Sablewind {

// Optional game data that is missing or invalid: one line "PROGRAM: warning: FILE: REASON"
// on stderr. The caller leaves the picture concerned empty and the run goes on.
void warnAboutData(const std::string& file, const std::string& reason);

// The program named at the start of each warning: "sablewind" unless set.
void setWarningProgram(const char* name);

}  // namespace Sablewind
