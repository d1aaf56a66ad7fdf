#pragma once

#include <SDL.h>

#include <optional>
#include <string>

namespace Sablewind {

// The key names of --fire and --release, in any letter case: up, down, left, right, rctrl,
// lctrl, space, return, ralt, lalt, rshift, lshift, tab, f12, escape and the letters a to z.
std::optional<SDLKey> keyFromName(const std::string& name);

// "fire" in any letter case: --release's name for the chosen fire key.
bool namesTheFireKey(const std::string& name);

// How the key is shown to the user: "right Ctrl", "Space", "A".
std::string keyDescription(SDLKey key);

// Why the key cannot be the fire key (it means something already), or nothing.
std::optional<std::string> whyNotFireKey(SDLKey key);

// "rctrl, lctrl, ... or a letter a to z": the names --fire takes.
std::string fireKeyNames();
// Every name --release takes, fire (the chosen fire key) included.
std::string releaseKeyNames();

}  // namespace Sablewind
