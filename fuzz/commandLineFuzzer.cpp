// The command line parser over any arguments (the bytes split at each zero byte): it gives a
// command line or refuses with one line of its own, and what it gives is within the options'
// ranges.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/commandLine.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  using fuzz::check;
  std::vector<std::string> arguments(1);
  for (std::size_t at = 0; at < size; ++at) {
    if (data[at] == 0)
      arguments.emplace_back();
    else
      arguments.back().push_back(static_cast<char>(data[at]));
  }
  try {
    const commandLine parsed = parseCommandLine(arguments);
    const int32_t level = levelFromArgument(parsed.levelArgument);
    (void)level;
    if (parsed.scale) check(*parsed.scale >= 0 && *parsed.scale <= 8, "a scale out of range");
    for (const scriptedEvent& event : parsed.events)
      check(event.close || event.key != SDLK_UNKNOWN, "a scripted release of no key");
  } catch (const std::invalid_argument& error) {
    // The refusal quotes the argument as it was given: the parser adds no line break of its
    // own, but a line break inside an argument still shows (it is not escaped yet).
    const std::string message = error.what();
    std::size_t givenBreaks = 0;
    for (const std::string& argument : arguments)
      givenBreaks += static_cast<std::size_t>(std::count(argument.begin(), argument.end(), '\n'));
    check(!message.empty() && static_cast<std::size_t>(
                                  std::count(message.begin(), message.end(), '\n')) <= givenBreaks,
          "a refusal that breaks its line");
  }
  return 0;
}
