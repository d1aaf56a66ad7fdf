// The settings file reader over any text: every warning is one line that names the file and a
// line number, the settings become arguments that begin with a long option, and the command
// line parser takes them or refuses them with one line.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "app/commandLine.h"
#include "app/configFile.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  using fuzz::check;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const configResult config = parseConfig(text, "fuzz.cfg");
  for (const std::string& warning : config.warnings) {
    check(warning.find('\n') == std::string::npos, "a warning of more than one line");
    check(warning.rfind("fuzz.cfg:", 0) == 0, "a warning that does not name the file");
  }
  check(config.arguments.empty() || config.arguments.front().rfind("--", 0) == 0,
        "a setting that is not a long option");
  try {
    parseCommandLine(config.arguments);
  } catch (const std::invalid_argument& error) {
    check(std::string(error.what()).find('\n') == std::string::npos,
          "a refusal of more than one line");
  }
  return 0;
}
