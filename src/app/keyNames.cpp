/*
 * Translates between the key names a user types, SDL's key codes and the words shown in messages.
 * One table serves the named keys in both directions, while the letters a to z are worked out from
 * their distance to SDLK_a. A row's meaning also decides whether its key may be fire, and the
 * order of the rows is the order in which the lists of names give them.
 */
#include "app/keyNames.h"

#include <algorithm>
#include <cctype>

#include "engine/engine.h"

namespace Sablewind {

namespace {

struct namedKey {
  // Must be in lower case, since keyFromName lowers the typed name before comparing.
  const char* name;
  SDLKey key;
  const char* shown;
  const char* meaning;  // what the key does already, so that it cannot be fire; or null
};

constexpr const char* kArrowMeaning = "is an arrow key, which the game reads itself";

constexpr namedKey kNamedKeys[] = {
    {"rctrl", SDLK_RCTRL, "right Ctrl", nullptr},
    {"lctrl", SDLK_LCTRL, "left Ctrl", nullptr},
    {"space", SDLK_SPACE, "Space", nullptr},
    {"return", SDLK_RETURN, "Enter", nullptr},
    {"enter", SDLK_RETURN, "Enter", nullptr},
    {"ralt", SDLK_RALT, "right Alt", nullptr},
    {"lalt", SDLK_LALT, "left Alt", nullptr},
    {"rshift", SDLK_RSHIFT, "right Shift", nullptr},
    {"lshift", SDLK_LSHIFT, "left Shift", nullptr},
    {"tab", SDLK_TAB, "Tab", nullptr},
    {"up", SDLK_UP, "Up", kArrowMeaning},
    {"down", SDLK_DOWN, "Down", kArrowMeaning},
    {"left", SDLK_LEFT, "Left", kArrowMeaning},
    {"right", SDLK_RIGHT, "Right", kArrowMeaning},
    {"f12", kScreenshotKey, "F12", "takes screenshots"},
    {"escape", kQuitKey, "Esc", "quits"},
};

std::string lowerCase(std::string text) {
  // std::tolower is undefined for negative values, so each character goes in as unsigned char.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The first row with the key wins: SDLK_RETURN gives "return", not "enter".
const namedKey* entryFor(SDLKey key) {
  for (const auto& entry : kNamedKeys)
    if (entry.key == key) return &entry;
  return nullptr;
}

// Every name is followed by a comma, the last too, so callers can append their closing words
// directly.
std::string namesWhere(bool canBeFire) {
  std::string names;
  for (const auto& entry : kNamedKeys)
    if ((entry.meaning == nullptr) == canBeFire) names += std::string(entry.name) + ", ";
  return names;
}

}  // namespace

std::optional<SDLKey> keyFromName(const std::string& name) {
  const std::string wanted = lowerCase(name);
  // "F" is lowered to "f", and 'f' - 'a' = 5 gives SDLK_a + 5, which is SDLK_f.
  if (wanted.size() == 1 && wanted[0] >= 'a' && wanted[0] <= 'z')
    return static_cast<SDLKey>(SDLK_a + (wanted[0] - 'a'));
  for (const auto& entry : kNamedKeys)
    if (wanted == entry.name) return entry.key;
  return std::nullopt;
}

bool namesTheFireKey(const std::string& name) {
  return lowerCase(name) == "fire";
}

std::string keyDescription(SDLKey key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
  const namedKey* entry = entryFor(key);
  return entry != nullptr ? entry->shown : "key " + std::to_string(key);
}

std::optional<std::string> whyNotFireKey(SDLKey key) {
  const namedKey* entry = entryFor(key);
  // Letters have no row and so are never refused.
  if (entry == nullptr || entry->meaning == nullptr) return std::nullopt;
  return std::string(entry->name) + " " + entry->meaning;
}

std::string fireKeyNames() {
  return namesWhere(true) + "or a letter a to z";
}

std::string releaseKeyNames() {
  return "fire (the fire key), " + namesWhere(true) + namesWhere(false) + "or a letter a to z";
}

}  // namespace Sablewind
