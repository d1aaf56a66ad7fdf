#pragma once

#include <string>

namespace Sablewind {

// Optional game data that is missing or invalid: one line "PROGRAM: warning: FILE: REASON"
// on stderr. The caller leaves the picture concerned empty and the run goes on.
void warnAboutData(const std::string& file, const std::string& reason);

// From now on each warning line is given once: a tool that reads the same data several times
// (import reads it, then what it wrote) says what is wrong with it once.
void warnEachOnlyOnce();

// The program named at the start of each warning: "sablewind" unless set.
void setWarningProgram(const char* name);

}  // namespace Sablewind
