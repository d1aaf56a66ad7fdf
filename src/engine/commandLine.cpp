/*
 * Turns the program's arguments into one commandLine value in a single pass from left to right,
 * and throws std::invalid_argument at the first option it cannot accept. Option values go through
 * small parsers that are handed the option's name for their messages. A repeated single-valued
 * option keeps its last value, while --release and --close append to one shared event list in the
 * order given, not sorted by pass.
 */
#include "engine/commandLine.h"

#include <cstdlib>
#include <stdexcept>

namespace Sablewind {

namespace {

struct namedKey {
  const char* name;
  SDLKey key;
};

// Names match exactly, in lower case. Two names may share a key: "fire" and "rctrl" both give the
// right Ctrl key.
constexpr namedKey kKeyNames[] = {
    {"up", SDLK_UP},       {"down", SDLK_DOWN},   {"left", SDLK_LEFT},      {"right", SDLK_RIGHT},
    {"fire", SDLK_RCTRL},  {"rctrl", SDLK_RCTRL}, {"lctrl", SDLK_LCTRL},    {"space", SDLK_SPACE},
    {"return", SDLK_RETURN}, {"ralt", SDLK_RALT}, {"lalt", SDLK_LALT},      {"lshift", SDLK_LSHIFT},
    {"rshift", SDLK_RSHIFT}, {"tab", SDLK_TAB},   {"escape", SDLK_ESCAPE}, {"f12", SDLK_F12},
};

// A whole decimal number without sign, in range; anything else is malformed.
uint32_t parseCount(const std::string& option, const std::string& text) {
  // Nine digits reach at most 999999999, which fits in 32 bits, so neither stoul nor the cast
  // below can overflow. Leading zeros count towards the nine.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument(option + " needs a whole number, not '" + text + "'");
  return static_cast<uint32_t>(std::stoul(text));
}

uint32_t parsePass(const std::string& option, const std::string& text) {
  uint32_t pass = parseCount(option, text);
  if (pass == 0) throw std::invalid_argument(option + ": passes count from 1");
  return pass;
}

scriptedEvent parseRelease(const std::string& value) {
  // Splits at the first colon: "12:fire" becomes pass 12 and SDLK_RCTRL.
  auto colon = value.find(':');
  if (colon == std::string::npos)
    throw std::invalid_argument("--release needs PASS:KEY, not '" + value + "'");
  scriptedEvent event;
  event.pass = parsePass("--release", value.substr(0, colon));
  auto key = keyFromName(value.substr(colon + 1));
  if (!key) throw std::invalid_argument("--release: unknown key '" + value.substr(colon + 1) + "'");
  event.key = *key;
  return event;
}

}  // namespace

std::optional<SDLKey> keyFromName(const std::string& name) {
  for (const auto& entry : kKeyNames)
    if (name == entry.name) return entry.key;
  return std::nullopt;
}

// Only an absent argument becomes 1; a number outside the range of levels passes through
// unchanged.
int32_t levelFromArgument(const std::optional<int32_t>& argument) { return argument.value_or(1); }

commandLine parseCommandLine(const std::vector<std::string>& arguments) {
  commandLine result;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only a leading "--" marks an option, so "-3" is read as a level. The first such argument
    // wins and later ones are ignored; text that does not start with a number gives 0.
    if (argument.rfind("--", 0) != 0) {
      if (!result.levelArgument) result.levelArgument = std::atoi(argument.c_str());
      continue;
    }
    std::string option = argument;
    std::optional<std::string> inlineValue;
    // Splitting at the first equals sign lets the value contain others: "--dump=a=b.png" gives the
    // value "a=b.png".
    if (auto equals = argument.find('='); equals != std::string::npos) {
      option = argument.substr(0, equals);
      inlineValue = argument.substr(equals + 1);
    }
    // Without an inline value this takes the next argument and moves i past it, so the loop does
    // not read it again as a level or an option. It must therefore be called just once per option.
    auto value = [&]() -> std::string {
      if (inlineValue) return *inlineValue;
      if (i + 1 >= arguments.size()) throw std::invalid_argument(option + " needs a value");
      return arguments[++i];
    };
    auto flag = [&]() {
      if (inlineValue) throw std::invalid_argument(option + " takes no value");
    };
    // The comma operator runs the check first, so "--help=x" throws before the field is set.
    if (option == "--help") flag(), result.help = true;
    else if (option == "--version") flag(), result.version = true;
    else if (option == "--headless") flag(), result.headless = true;
    else if (option == "--data") result.dataDirectory = value();
    else if (option == "--frames") result.frames = parseCount(option, value());
    else if (option == "--release") result.events.push_back(parseRelease(value()));
    else if (option == "--close") result.events.push_back({parsePass(option, value()), true, SDLK_UNKNOWN});
    else if (option == "--dump") result.dumpPath = value();
    else throw std::invalid_argument("unknown option " + option);
  }
  return result;
}

std::string usageText() {
  return "usage: sablewind [options] [LEVEL]\n"
         "  LEVEL            the level to show, 1 to 6 (anything else shows level 1)\n"
         "  --data DIR       the game's data directory (default: data)\n"
         "  --headless       no window (SDL's dummy video driver) and no frame pacing\n"
         "  --frames N       run exactly N passes of the frame loop, then stop\n"
         "  --release P:KEY  release KEY before pass P (up, down, left, right, fire, lctrl, space)\n"
         "  --close P        close the window before pass P\n"
         "  --dump PATH      write the back buffer as a PNG when the run ends\n"
         "  --help           show this help\n"
         "  --version        show the version\n";
}

}  // namespace Sablewind
