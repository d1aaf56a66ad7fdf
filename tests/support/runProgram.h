#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Sablewind::testing {

struct programResult {
  int exitCode = -1;  // -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// Runs a program with arguments (no shell), with no standard input, and collects its output.
// environment entries ("NAME=value") are added to the test's own environment.
programResult runProgram(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment = {},
                         const std::string& workingDirectory = {});

// Runs the program as runProgram does within an address space of megabytes MiB (prlimit --as).
// None where the limit left no room to load the SDL library before the program's main ran (in
// SDL's own words): such a run tells nothing of the program.
std::optional<programResult> runWithMemoryLimit(int megabytes,
                                                const std::vector<std::string>& command,
                                                const std::vector<std::string>& environment = {},
                                                const std::string& workingDirectory = {});

// Runs sablewind-tool of this build with the arguments.
programResult runTool(const std::vector<std::string>& arguments);

}  // namespace Sablewind::testing
