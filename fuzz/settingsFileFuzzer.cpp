// The settings file reader over any text, read from a file as the engine reads it: every
// warning is one line that names the file and a line number, the settings become arguments that
// begin with a long option, and the command line parser takes them or refuses them with one
// line. A file past the size bound (its seed is one byte past it) is one warning and no settings.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>

#include "app/commandLine.h"
#include "app/configFile.h"
#include "fuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  using namespace Sablewind;
  using fuzz::check;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto path = fuzz::scratchDirectory() / "fuzz.cfg";
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  const configResult config = readConfigFile(path);
  if (size > kLargestSettingsFile) {
    check(config.warnings.size() == 1 && config.arguments.empty(),
          "a settings file past the bound that is read");
    return 0;
  }
  check(config.arguments == parseConfig(text, path.string()).arguments,
        "the file read is not its text");
  for (const std::string& warning : config.warnings) {
    check(warning.find('\n') == std::string::npos, "a warning of more than one line");
    check(warning.rfind(path.string() + ":", 0) == 0, "a warning that does not name the file");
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
