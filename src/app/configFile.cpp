/*
 * Reads the user's settings file and turns its lines into command-line arguments, so that
 * parseCommandLine is the one judge of both. Each line is stripped of comments and blanks, split
 * at its first equals sign, translated and tried out on the parser. A bad line becomes a warning
 * and the rest still count, so parsing a settings file never stops the start with an exception of
 * a malformed setting.
 */
#include "app/configFile.h"

#include <cstdlib>
#include <sstream>
#include <stdexcept>

#include "app/commandLine.h"
#include "data/inputFile.h"
#include "data/printableText.h"

namespace Sablewind {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr const char* kSkipped = " (line skipped)";

std::string trimmed(const std::string& text) {
  // The carriage return is in the set so that files with Windows line ends read the same;
  // otherwise it would stick to the value.
  auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// A '#' at the start of a line or after a space or tab starts a comment; one inside a word
// ("/games/#1") is part of it.
std::string withoutComment(const std::string& line) {
  for (std::size_t at = 0; at < line.size(); ++at)
    if (line[at] == '#' && (at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t'))
      return line.substr(0, at);
  return line;
}

std::optional<std::filesystem::path> environmentPath(const char* name) {
  const char* value = std::getenv(name);
  // A variable that is set but empty counts as not set, so the caller moves on to its next choice.
  if (value == nullptr || *value == '\0') return std::nullopt;
  return std::filesystem::path(value);
}

// "~" or "~/..." at the start of a folder means the home folder, as in a shell.
std::string expandHome(const std::string& value) {
  // "~/games" becomes the home folder followed by "/games", since substr(1) keeps the slash.
  // "~name/x" is left alone, and so is everything when HOME is not set.
  if (value != "~" && value.rfind("~/", 0) != 0) return value;
  auto home = environmentPath("HOME");
  return home ? home->string() + value.substr(1) : value;
}

std::optional<bool> switchValue(const std::string& value) {
  if (value == "true" || value == "yes" || value == "1") return true;
  if (value == "false" || value == "no" || value == "0") return false;
  return std::nullopt;
}

// The arguments one setting stands for; throws std::invalid_argument when it is not valid.
std::vector<std::string> argumentsForSetting(const std::string& key, const std::string& value) {
  // Worked out for every key but used only for switches and aspect: "scale = 1" also reads as true
  // here, yet its value stays the number.
  const auto on = switchValue(value);
  if (key == "fullscreen" || key == "skip-logos") {
    if (!on) throw std::invalid_argument(key + " must be true or false, not " + quotedText(value));
    return *on ? std::vector<std::string>{"--" + key} : std::vector<std::string>{};
  }
  // Two separate arguments do for options that require a value. Aspect is joined with an equals
  // sign below, because its value is optional: "aspect = 3" would otherwise pass as a bare
  // --aspect followed by level 3.
  std::vector<std::string> arguments = {"--" + key, value};
  if (key == "data" || key == "screenshots")
    arguments[1] = expandHome(value);
  else if (key == "aspect")
    // true and false, or a mode of --aspect
    arguments = {on ? (*on ? "--aspect=nearest" : "--aspect=off") : "--aspect=" + value};
  else if (key != "scale" && key != "fire" && key != "pacing")
    throw std::invalid_argument("unknown setting " + quotedText(key));
  try {
    // The parsed result is dropped; the call matters only for what it throws.
    parseCommandLine(arguments);  // the same checks as on the command line
  } catch (const std::invalid_argument& error) {
    // Told as the setting it is, not as the option it is read as: "scale must be 1 to 8".
    const std::string message = error.what();
    const std::string option = "--" + key;
    throw std::invalid_argument(message.rfind(option, 0) == 0 ? message.substr(2) : message);
  }
  return arguments;
}

}  // namespace

configResult parseConfig(const std::string& text, const std::string& fileName) {
  configResult result;
  // Left in place, the byte order mark would become part of the first key, or hide a '#' that
  // starts the first line.
  std::istringstream lines(text.rfind(kByteOrderMark, 0) == 0 ? text.substr(kByteOrderMark.size())
                                                              : text);
  std::string line;
  // Blank and comment lines are counted too, so the number in a warning is the one an editor
  // shows.
  for (int number = 1; std::getline(lines, line); ++number) {
    std::string content = trimmed(withoutComment(line));
    if (content.empty()) continue;
    const std::string place = printableText(fileName) + ":" + std::to_string(number);
    const std::string where = place + ": ";
    auto equals = content.find('=');
    if (equals == std::string::npos) {
      result.warnings.push_back(where + "expected 'key = value', not " + quotedText(content) +
                                kSkipped);
      continue;
    }
    try {
      const std::string key = trimmed(content.substr(0, equals));
      auto arguments = argumentsForSetting(key, trimmed(content.substr(equals + 1)));
      // Reached only when the setting was accepted, so a refused line leaves neither arguments nor
      // an origin behind.
      result.arguments.insert(result.arguments.end(), arguments.begin(), arguments.end());
      // A repeated key overwrites its origin, in step with the parser, where the last folder given
      // wins.
      if (key == "data" || key == "screenshots") result.origins[key] = place;
    } catch (const std::invalid_argument& error) {
      result.warnings.push_back(where + error.what() + kSkipped);
    }
  }
  return result;
}

std::optional<std::filesystem::path> configFilePath() {
  if (auto base = environmentPath("XDG_CONFIG_HOME")) return *base / "sablewind" / "sablewind.cfg";
  if (auto home = environmentPath("HOME")) return *home / ".config" / "sablewind" / "sablewind.cfg";
  return std::nullopt;
}

configResult readConfigFile(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status)) return {};
  const std::string shown = printableText(path.string());
  if (std::filesystem::is_directory(status))
    return {{}, {shown + " is a folder, not a settings file (its settings are not read)"}, {}};
  const fileRead file = readRegularFile(path, kLargestSettingsFile);
  if (!file.ok()) return {{}, {shown + ": " + file.problem + "; its settings are not read"}, {}};
  // The path goes in unescaped because parseConfig makes it printable itself; shown would be
  // escaped twice.
  return parseConfig(std::string(file.bytes->begin(), file.bytes->end()), path.string());
}

configResult readUserConfig() {
  auto path = configFilePath();
  return path ? readConfigFile(*path) : configResult{};
}

}  // namespace Sablewind
