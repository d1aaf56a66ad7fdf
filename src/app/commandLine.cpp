#include "app/commandLine.h"

#include <cstdlib>
#include <stdexcept>

namespace Sablewind {

namespace {

struct namedKey {
  const char* name;
  SDLKey key;
};

constexpr namedKey kKeyNames[] = {
    {"up", SDLK_UP},         {"down", SDLK_DOWN},   {"left", SDLK_LEFT},   {"right", SDLK_RIGHT},
    {"fire", SDLK_RCTRL},    {"rctrl", SDLK_RCTRL}, {"lctrl", SDLK_LCTRL}, {"space", SDLK_SPACE},
    {"return", SDLK_RETURN}, {"ralt", SDLK_RALT},   {"lalt", SDLK_LALT},   {"rshift", SDLK_RSHIFT},
    {"lshift", SDLK_LSHIFT}, {"tab", SDLK_TAB},     {"f12", SDLK_F12},
};

// A whole decimal number without sign; anything else is malformed.
uint32_t parseCount(const std::string& option, const std::string& text) {
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument(option + " needs a whole number, not '" + text + "'");
  return static_cast<uint32_t>(std::stoul(text));
}

uint32_t parsePass(const std::string& option, const std::string& text) {
  uint32_t pass = parseCount(option, text);
  if (pass == 0) throw std::invalid_argument(option + ": passes count from 1");
  return pass;
}

SDLKey parseKey(const std::string& option, const std::string& name) {
  auto key = keyFromName(name);
  if (!key) throw std::invalid_argument(option + ": unknown key '" + name + "'");
  return *key;
}

scriptedEvent parseRelease(const std::string& value) {
  auto colon = value.find(':');
  if (colon == std::string::npos)
    throw std::invalid_argument("--release needs PASS:KEY, not '" + value + "'");
  return {parsePass("--release", value.substr(0, colon)), false,
          parseKey("--release", value.substr(colon + 1))};
}

int parseScale(const std::string& value) {
  if (value == "auto") return 0;
  uint32_t factor = parseCount("--scale", value);
  if (factor < 1 || factor > 8)
    throw std::invalid_argument("--scale must be 1 to 8 or auto, not '" + value + "'");
  return static_cast<int>(factor);
}

using flagHandler = void (*)(commandLine&);
using valueHandler = void (*)(commandLine&, const std::string&);

struct optionRule {
  const char* name;
  flagHandler flag;    // set for options without a value
  valueHandler value;  // set for options with a value
};

constexpr optionRule kOptions[] = {
    {"--help", [](commandLine& c) { c.help = true; }, nullptr},
    {"--version", [](commandLine& c) { c.version = true; }, nullptr},
    {"--headless", [](commandLine& c) { c.headless = true; }, nullptr},
    {"--fullscreen", [](commandLine& c) { c.fullscreen = true; }, nullptr},
    {"--data", nullptr, [](commandLine& c, const std::string& v) { c.dataDirectory = v; }},
    {"--frames", nullptr,
     [](commandLine& c, const std::string& v) { c.frames = parseCount("--frames", v); }},
    {"--release", nullptr,
     [](commandLine& c, const std::string& v) { c.events.push_back(parseRelease(v)); }},
    {"--close", nullptr,
     [](commandLine& c, const std::string& v) {
       c.events.push_back({parsePass("--close", v), true, SDLK_UNKNOWN});
     }},
    {"--dump", nullptr, [](commandLine& c, const std::string& v) { c.dumpPath = v; }},
    {"--scale", nullptr, [](commandLine& c, const std::string& v) { c.scale = parseScale(v); }},
    {"--screenshots", nullptr,
     [](commandLine& c, const std::string& v) { c.screenshotDirectory = v; }},
    {"--fire", nullptr,
     [](commandLine& c, const std::string& v) { c.fireKey = parseKey("--fire", v); }},
};

const optionRule& ruleFor(const std::string& option) {
  for (const auto& rule : kOptions)
    if (option == rule.name) return rule;
  throw std::invalid_argument("unknown option " + option);
}

}  // namespace

std::optional<SDLKey> keyFromName(const std::string& name) {
  for (const auto& entry : kKeyNames)
    if (name == entry.name) return entry.key;
  return std::nullopt;
}

int32_t levelFromArgument(const std::optional<int32_t>& argument) {
  return argument.value_or(1);
}

commandLine parseCommandLine(const std::vector<std::string>& arguments) {
  commandLine result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument.rfind("--", 0) != 0) {
      if (!result.levelArgument) result.levelArgument = std::atoi(argument.c_str());
      continue;
    }
    auto equals = argument.find('=');
    std::string option = argument.substr(0, equals);
    const optionRule& rule = ruleFor(option);
    if (rule.flag) {
      if (equals != std::string::npos) throw std::invalid_argument(option + " takes no value");
      rule.flag(result);
    } else if (equals != std::string::npos) {
      rule.value(result, argument.substr(equals + 1));
    } else {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(option + " needs a value");
      rule.value(result, arguments[++i]);
    }
  }
  return result;
}

std::string usageText() {
  return "usage: sablewind [options] [LEVEL]\n"
         "  LEVEL             the level to show, 1 to 6 (anything else shows level 1)\n"
         "  --data DIR        the game's data directory (default: data, then\n"
         "                    $XDG_DATA_HOME/sablewind/data)\n"
         "  --scale N|auto    window N times 640 x 400 (1 to 8), or the largest that fits\n"
         "  --fullscreen      start in fullscreen (Alt+Enter toggles it)\n"
         "  --fire KEY        the fire key (default rctrl; e.g. space, lctrl, return)\n"
         "  --screenshots DIR where F12 writes its screenshots (default: the current folder)\n"
         "  --headless        no window (SDL's dummy video driver) and no frame pacing\n"
         "  --frames N        run exactly N passes of the frame loop, then stop\n"
         "  --release P:KEY   release KEY before pass P (up, down, left, right, fire, lctrl,\n"
         "                    space, ...); repeatable\n"
         "  --close P         close the window before pass P\n"
         "  --dump PATH       write the back buffer as a PNG when the run ends\n"
         "  --help            show this help\n"
         "  --version         show the version\n"
         "settings file: $XDG_CONFIG_HOME/sablewind/sablewind.cfg (key = value lines: data,\n"
         "scale, fullscreen, fire, screenshots); the command line wins over it\n";
}

}  // namespace Sablewind
