/*
 * Turns the program's arguments into one commandLine value, or throws std::invalid_argument with a
 * single message at the first argument it cannot accept. The loop in parseCommandLine looks each
 * option up in a table, whose handlers write into the result and leave the checking of values to
 * small parsers, one for each kind of value. Handlers run in the order of the arguments, so a
 * later option overrides an earlier one, while mod folders and scripted events add up. Questions
 * that involve two options, such as which key "fire" means, are settled after the loop, when the
 * whole line has been read.
 */
#include "app/commandLine.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "app/keyNames.h"
#include "data/printableText.h"

namespace Sablewind {

namespace {

constexpr const char* kStandardOutput = "-";

// A whole decimal number without sign that fits 32 bits; anything else is refused.
uint32_t parseCount(const std::string& option, const std::string& text) {
  // The digit test also refuses signs and leading spaces, which std::stoull would accept. Refusing
  // empty text here keeps text.size() - 1 below from wrapping around.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
    throw std::invalid_argument(option + " needs a whole number, not " + quotedText(text));
  constexpr auto kLargest = std::numeric_limits<uint32_t>::max();
  // Leading zeros go first, so that the length tells the size of the number: "007" becomes "7".
  // For "000" the search finds nothing, and the minimum picks the last character, which leaves
  // "0".
  const auto digits = text.substr(std::min(text.find_first_not_of('0'), text.size() - 1));
  // The length is tested before the conversion: ten digits always fit unsigned long long, so
  // std::stoull cannot throw std::out_of_range. "4294967296" has ten digits and is refused by the
  // comparison instead.
  if (digits.size() > 10 || std::stoull(digits) > kLargest)
    throw std::invalid_argument(option + " " + text + " is too large (at most " +
                                std::to_string(kLargest) + ")");
  return static_cast<uint32_t>(std::stoull(digits));
}

// A scripted pass number starts at 1, so 0 would name no pass; parseCount has already refused
// everything that is not a number.
uint32_t parsePass(const std::string& option, const std::string& text) {
  uint32_t pass = parseCount(option, text);
  if (pass == 0) throw std::invalid_argument(option + ": passes count from 1");
  return pass;
}

// The list of names only serves the message; it does not limit which keys are accepted. The caller
// passes the list that suits its option.
SDLKey parseKey(const std::string& option, const std::string& name, const std::string& names) {
  auto key = keyFromName(name);
  if (!key)
    throw std::invalid_argument(option + ": unknown key " + quotedText(name) + "; the keys are " +
                                names);
  return *key;
}

// Two different refusals: a name that is no key at all, and a known key that whyNotFireKey turns
// down with its own reason.
SDLKey parseFireKey(const std::string& name) {
  SDLKey key = parseKey("--fire", name, fireKeyNames());
  if (auto reason = whyNotFireKey(key))
    throw std::invalid_argument("--fire: " + *reason + "; the fire key can be " + fireKeyNames());
  return key;
}

// "fire" stands for the fire key, which a later --fire may still choose: SDLK_UNKNOWN until
// the whole command line is read.
scriptedEvent parseRelease(const std::string& value) {
  // The first colon splits the value, so "5:fire" gives pass 5 and the name "fire".
  auto colon = value.find(':');
  if (colon == std::string::npos)
    throw std::invalid_argument("--release needs PASS:KEY, not " + quotedText(value));
  const std::string name = value.substr(colon + 1);
  // Braces evaluate from left to right, so a bad pass is reported before a bad key. The false
  // marks this event as a key release and not a close request.
  return {parsePass("--release", value.substr(0, colon)), false,
          namesTheFireKey(name) ? SDLK_UNKNOWN : parseKey("--release", name, releaseKeyNames())};
}

// Returns 0 for "auto", which commandLine::scale defines as the largest factor that fits; a typed
// "0" is refused, so the two cannot be confused.
int parseScale(const std::string& value) {
  if (value == "auto") return 0;
  // At most two digits reach atoi, so it cannot overflow. "08" gives 8, "10" passes here but fails
  // the range check, and text that is not a number becomes 0 and gets the same message.
  const bool digits = !value.empty() && value.size() <= 2 &&
                      value.find_first_not_of("0123456789") == std::string::npos;
  const int factor = digits ? std::atoi(value.c_str()) : 0;
  if (factor < 1 || factor > 8)
    throw std::invalid_argument("--scale must be 1 to 8 or auto, not " + quotedText(value));
  return factor;
}

aspectMode parseAspect(const std::string& value) {
  if (value == "nearest") return aspectMode::nearestRows;
  if (value == "smooth") return aspectMode::smooth;
  if (value == "off") return aspectMode::square;
  throw std::invalid_argument("--aspect must be nearest, smooth or off, not " + quotedText(value));
}

pacingRule parsePacing(const std::string& value) {
  if (value == "sleep") return pacingRule::fixedSleep;
  if (value == "clock") return pacingRule::clock;
  throw std::invalid_argument("--pacing must be sleep or clock, not " + quotedText(value));
}

// The value is returned as it came; whether the path exists is not looked at here.
std::string parsePath(const std::string& option, const std::string& value) {
  if (value.empty()) throw std::invalid_argument(option + " needs a name, not an empty one");
  return value;
}

// The name must be longer than the extension, so a bare ".png" does not count. Only the name's
// side is lowered, which means kExtension itself has to stay in lower case.
bool endsWithPngExtension(const std::string& name) {
  constexpr std::string_view kExtension = ".png";
  if (name.size() <= kExtension.size()) return false;
  const auto extension = name.substr(name.size() - kExtension.size());
  return std::equal(extension.begin(), extension.end(), kExtension.begin(), [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == b;
  });
}

// A dump is a PNG: its name ends in .png, or it is "-" (standard output) or a device or FIFO
// that the picture is written through (/dev/stdout, /dev/null, a pipe). A folder is left to the
// check of the places a run writes to, which says that it is one.
std::string parseDumpPath(const std::string& option, const std::string& value) {
  // Called for its check alone: an empty name gets the message about a missing name and not the
  // one about PNG files.
  parsePath(option, value);
  if (value == kStandardOutput || endsWithPngExtension(value)) return value;
  std::error_code error;
  // The overload with an error code does not throw; a path that does not exist simply matches none
  // of the kinds below and is refused. Links are followed, so a link to a FIFO counts as a FIFO.
  const auto status = std::filesystem::status(value, error);
  if (std::filesystem::is_character_file(status) || std::filesystem::is_fifo(status) ||
      std::filesystem::is_directory(status))
    return value;
  throw std::invalid_argument(option + " " + quotedText(value) +
                              ": the picture is a PNG; give a name that ends in .png, or - for "
                              "standard output");
}

using flagHandler = void (*)(commandLine&);
using valueHandler = void (*)(commandLine&, const std::string&);

// An option with both handlers takes a value when one follows (see wordFollows).
struct optionRule {
  const char* name;
  const char* shortName;  // or null
  // A row needs at least one of the two handlers, since parseCommandLine calls the value handler
  // without a null test when there is no flag handler.
  flagHandler flag;       // set for options without a value
  valueHandler value;     // set for options with a value
};

// Names are compared whole and are all different, so the order of the rows has no effect. The
// lambdas capture nothing, which lets them convert to plain function pointers. Each value handler
// passes its own option name on where the parser needs it for messages.
constexpr optionRule kOptions[] = {
    {"--help", "-h", [](commandLine& c) { c.help = true; }, nullptr},
    {"--version", "-v", [](commandLine& c) { c.version = true; }, nullptr},
    {"--headless", nullptr, [](commandLine& c) { c.headless = true; }, nullptr},
    {"--fullscreen", nullptr, [](commandLine& c) { c.fullscreen = true; }, nullptr},
    {"--windowed", nullptr, [](commandLine& c) { c.fullscreen = false; }, nullptr},
    {"--skip-logos", nullptr, [](commandLine& c) { c.skipLogos = true; }, nullptr},
    {"--data", nullptr, nullptr,
     [](commandLine& c, const std::string& v) {
       c.dataDirectory = parsePath("--data", v);
       // Set together with the folder, because start may carry the place in the settings file
       // here; left alone, a later message would blame that line for a folder named on the command
       // line.
       c.dataSource = "--data";
     }},
    {"--mod", nullptr, nullptr,
     [](commandLine& c, const std::string& v) {
       // Appended and not assigned, because the order of the folders decides which one lies on
       // top.
       c.modDirectories.push_back(parsePath("--mod", v));
     }},
    {"--frames", nullptr, nullptr,
     [](commandLine& c, const std::string& v) { c.frames = parseCount("--frames", v); }},
    {"--release", nullptr, nullptr,
     [](commandLine& c, const std::string& v) { c.events.push_back(parseRelease(v)); }},
    {"--close", nullptr, nullptr,
     [](commandLine& c, const std::string& v) {
       // The key stays SDLK_UNKNOWN for good: the loop that fills in the fire key passes over
       // close events.
       c.events.push_back({parsePass("--close", v), true, SDLK_UNKNOWN});
     }},
    {"--dump", nullptr, nullptr,
     [](commandLine& c, const std::string& v) { c.dumpPath = parseDumpPath("--dump", v); }},
    {"--dump-shown", nullptr, nullptr,
     [](commandLine& c, const std::string& v) {
       c.dumpShownPath = parseDumpPath("--dump-shown", v);
     }},
    {"--aspect", nullptr, [](commandLine& c) { c.aspect = aspectMode::nearestRows; },
     [](commandLine& c, const std::string& v) { c.aspect = parseAspect(v); }},
    {"--pacing", nullptr, nullptr,
     [](commandLine& c, const std::string& v) { c.pacing = parsePacing(v); }},
    {"--scale", nullptr, nullptr,
     [](commandLine& c, const std::string& v) { c.scale = parseScale(v); }},
    {"--screenshots", nullptr, nullptr,
     [](commandLine& c, const std::string& v) {
       c.screenshotDirectory = parsePath("--screenshots", v);
       c.screenshotSource = "--screenshots";
     }},
    {"--fire", nullptr, nullptr,
     [](commandLine& c, const std::string& v) { c.fireKey = parseFireKey(v); }},
};

// Returns a pointer into the static table, or null when nothing matches. Abbreviations are not
// recognised: "--head" is unknown.
const optionRule* ruleFor(const std::string& option) {
  for (const auto& rule : kOptions)
    if (option == rule.name || (rule.shortName != nullptr && option == rule.shortName))
      return &rule;
  return nullptr;
}

// A level argument may be negative ("-2"), so a dash followed by a digit, or a lone dash, is
// no option.
bool isOption(const std::string& argument) {
  // The length test also covers the empty argument and the lone dash. "-2" is then positional,
  // while "-h" and "--5" are options, the latter an unknown one.
  if (argument.size() < 2 || argument[0] != '-') return false;
  return argument[1] == '-' || !std::isdigit(static_cast<unsigned char>(argument[1]));
}

// An optional value follows when the next argument starts with a letter: a level argument
// (a number) or another option never does.
bool wordFollows(const std::vector<std::string>& arguments, std::size_t at) {
  // "--aspect smooth" takes the word as its value, and "--aspect 3" leaves the 3 to be the level.
  // Any word is taken, so a misspelt mode is refused by parseAspect and not skipped.
  return at + 1 < arguments.size() && !arguments[at + 1].empty() &&
         std::isalpha(static_cast<unsigned char>(arguments[at + 1][0]));
}

}  // namespace

pacingRule pacingOf(const commandLine& options) {
  return options.pacing.value_or(options.headless ? pacingRule::none : pacingRule::fixedSleep);
}

// Only a missing argument becomes 1; a number outside the levels is passed on as it is.
int32_t levelFromArgument(const std::optional<int32_t>& argument) {
  return argument.value_or(1);
}

commandLine parseCommandLine(const std::vector<std::string>& arguments, commandLine start) {
  // Whatever the arguments do not mention keeps its value from start. Mod folders and events are
  // appended to those already in start.
  commandLine result = std::move(start);
  bool optionsEnded = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    // Only the first "--" is swallowed; any later one is a positional argument.
    if (!optionsEnded && argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (optionsEnded || !isOption(argument)) {
      // The first positional argument wins and later ones are ignored. Text without a leading
      // number counts as 0.
      if (!result.levelArgument) result.levelArgument = std::atoi(argument.c_str());
      continue;
    }
    // Only the first equals sign splits, so "--data=a=b" names the folder "a=b". Without one,
    // substr up to npos yields the whole argument.
    auto equals = argument.find('=');
    std::string option = argument.substr(0, equals);
    const optionRule* rule = ruleFor(option);
    if (rule == nullptr) throw std::invalid_argument("unknown option " + quotedText(option));
    // This case comes first because an option with both handlers would otherwise be run as a flag,
    // leaving its word to be read as the level.
    if (rule->flag && rule->value && equals == std::string::npos && wordFollows(arguments, i)) {
      rule->value(result, arguments[++i]);
    } else if (rule->flag && (!rule->value || equals == std::string::npos)) {
      // Only options that never take a value get here with an equals sign, such as "--headless=1";
      // "--aspect=off" goes on to the next branch.
      if (equals != std::string::npos) throw std::invalid_argument(option + " takes no value");
      rule->flag(result);
    } else if (equals != std::string::npos) {
      rule->value(result, argument.substr(equals + 1));
    } else {
      if (i + 1 >= arguments.size()) throw std::invalid_argument(option + " needs a value");
      // A required value is taken whatever it looks like, which is what lets "--dump -" work.
      rule->value(result, arguments[++i]);
    }
  }
  // Done after the loop so that "--release 5:fire --fire space" releases the space key, although
  // --fire comes later.
  for (auto& event : result.events)
    if (!event.close && event.key == SDLK_UNKNOWN) event.key = result.fireKey;
  // An empty optional never equals the text, so this holds only when both were given as "-".
  if (result.dumpPath == kStandardOutput && result.dumpShownPath == kStandardOutput)
    throw std::invalid_argument("--dump and --dump-shown cannot both write to standard output");
  return result;
}

std::string usageErrorLine(const std::string& message) {
  return "sablewind: " + message + " (sablewind --help tells the options)\n";
}

// The ranges, modes and defaults here are written out by hand, so a change to a parser or to a
// default in commandLine needs a change here too.
std::string usageText() {
  return "usage: sablewind [options] [--] [LEVEL]\n"
         "  LEVEL             the level to show, 1 to 6 (anything else shows level 1)\n"
         "  --data DIR        the game's data directory (default: data, then\n"
         "                    $XDG_DATA_HOME/sablewind/data, then the demo data set)\n"
         "  --mod DIR         a folder laid over the data directory: its files are found\n"
         "                    first (repeatable; the last one given lies on top)\n"
         "  --scale N|auto    window N times 640 x 400 (1 to 8), or the largest that fits\n"
         "  --fullscreen      start in fullscreen (Alt+Enter toggles it)\n"
         "  --windowed        start in a window, whatever the settings file says\n"
         "  --skip-logos      start at the level's title picture, without the logos\n"
         "  --aspect [MODE]   the picture in the proportions of a 4:3 screen (640 x 480\n"
         "                    times the scale): nearest (the default: every row a\n"
         "                    back-buffer row), smooth (sharp bilinear) or off (square)\n"
         "  --fire KEY        the fire key (default rctrl; also lctrl, space, return or\n"
         "                    enter, ralt, lalt, rshift, lshift, tab or a letter)\n"
         "  --screenshots DIR where F12 writes its screenshots (default: this folder)\n"
         "  --pacing RULE     sleep (the default: fixed sleeps of 10 ms) or clock\n"
         "                    (a steady 100 passes a second)\n"
         "  --headless        no window (SDL's dummy video driver) and no frame pacing\n"
         "                    unless --pacing is given\n"
         "  --frames N        run exactly N passes of the frame loop, then stop\n"
         "  --release P:KEY   release KEY before pass P (up, down, left, right, fire,\n"
         "                    escape, f12, a letter, ...); repeatable\n"
         "  --close P         close the window before pass P\n"
         "  --dump FILE.png   write the back buffer as a PNG when the run ends\n"
         "                    (- writes it to standard output)\n"
         "  --dump-shown FILE.png  the last frame as the window shows it, as a PNG\n"
         "  -h, --help        show this help\n"
         "  -v, --version     show the version\n"
         "keys: the fire key steps on, Esc quits, F12 takes a screenshot, Alt+Enter\n"
         "toggles fullscreen\n"
         "settings file: $XDG_CONFIG_HOME/sablewind/sablewind.cfg (key = value lines:\n"
         "data, scale, fullscreen, skip-logos, aspect, pacing, fire, screenshots); the\n"
         "command line wins over it\n";
}

}  // namespace Sablewind
