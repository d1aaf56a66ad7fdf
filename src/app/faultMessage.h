#pragma once

#include <exception>
#include <string>

namespace Sablewind {

// The one line a program ends with for what was thrown: running out of memory or a failing
// system call ends it like any other fault, never as an abort. A fault in the game's data gets
// dataContext before its text ("cannot read the game's data: "); the file system library's own
// text ("filesystem error: ...") gives way to the path and the system's reason.
std::string faultMessage(std::exception_ptr fault, const std::string& dataContext = {});

}  // namespace Sablewind
