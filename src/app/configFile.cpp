#include "app/configFile.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "app/commandLine.h"

namespace Sablewind {

namespace {

std::string trimmed(const std::string& text) {
  auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The arguments one setting stands for; throws std::invalid_argument when it is not valid.
std::vector<std::string> argumentsForSetting(const std::string& key, const std::string& value) {
  if (key == "fullscreen") {
    if (value == "true" || value == "yes" || value == "1") return {"--fullscreen"};
    if (value == "false" || value == "no" || value == "0") return {};
    throw std::invalid_argument("fullscreen must be true or false, not '" + value + "'");
  }
  if (key != "data" && key != "scale" && key != "fire" && key != "screenshots")
    throw std::invalid_argument("unknown setting '" + key + "'");
  std::vector<std::string> arguments = {"--" + key, value};
  parseCommandLine(arguments);  // the same checks as on the command line
  return arguments;
}

std::optional<std::filesystem::path> environmentPath(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

}  // namespace

configResult parseConfig(const std::string& text, const std::string& fileName) {
  configResult result;
  std::istringstream lines(text);
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string content = trimmed(line);
    if (content.empty() || content[0] == '#') continue;
    auto where = fileName + ":" + std::to_string(number) + ": ";
    auto equals = content.find('=');
    if (equals == std::string::npos) {
      result.warnings.push_back(where + "expected 'key = value'");
      continue;
    }
    try {
      auto arguments = argumentsForSetting(trimmed(content.substr(0, equals)),
                                           trimmed(content.substr(equals + 1)));
      result.arguments.insert(result.arguments.end(), arguments.begin(), arguments.end());
    } catch (const std::invalid_argument& error) {
      result.warnings.push_back(where + error.what());
    }
  }
  return result;
}

std::optional<std::filesystem::path> configFilePath() {
  if (auto base = environmentPath("XDG_CONFIG_HOME")) return *base / "sablewind" / "sablewind.cfg";
  if (auto home = environmentPath("HOME")) return *home / ".config" / "sablewind" / "sablewind.cfg";
  return std::nullopt;
}

configResult readUserConfig() {
  auto path = configFilePath();
  if (!path) return {};
  std::ifstream file(*path);
  if (!file) return {};
  std::ostringstream text;
  text << file.rdbuf();
  return parseConfig(text.str(), path->string());
}

}  // namespace Sablewind
