#pragma once

#include <string>
#include <vector>

namespace Sablewind::tool {

// A subcommand of sablewind-tool. Each command lives in a file of its own and registers
// itself with a static commandRegistration; main dispatches on the first argument.
struct toolCommand {
  const char* name;
  const char* usage;                                      // e.g. "unpack IN OUT"
  const char* summary;                                    // one line for --help
  int (*run)(const std::vector<std::string>& arguments);  // arguments after the command name
};

const std::vector<toolCommand>& commands();

struct commandRegistration {
  explicit commandRegistration(toolCommand command);
};

// Exit codes: 0 done, 1 bad data or a failed write, 2 bad arguments.
constexpr int kExitOk = 0;
constexpr int kExitDataError = 1;
constexpr int kExitUsage = 2;

}  // namespace Sablewind::tool
