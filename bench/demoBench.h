#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "benchFixtures.h"
#include "engine/engine.h"

namespace Sablewind::bench {

// The project's demo data set, written once per process into a folder of its own below the
// temporary directory and removed when the process ends.
const std::string& demoDataDirectory();

// A headless engine on the demo data set, unpaced, with everything built that the engine
// builds before its first frame.
std::unique_ptr<engine> buildDemoEngine(int32_t levelNumber = 1);

// The demo data set's first logo at the size it is stored (320 x 200), each colour index drawn
// through the logo's palette as the engine draws it before magnifying it: a picture of the
// game's own kind (dithered skies, outlines, letters) for the magnifiers.
std::vector<uint32_t> storedLogoPixels();

// Runs the frame loop through both logo sequences, past the title picture and into every
// room of the level, one fire key release each, as a player stepping through would: the
// same events the script prints with scriptArguments.
void runThroughEveryRoom(engine& game);
// The command-line options (--frames and --release) that make the engine's own headless run
// do what runThroughEveryRoom does.
std::string scriptArguments();

// The bytes (width x height x 4) of every SDL surface the engine keeps: the back buffer and
// the window, the panel and its bar layers, the glyphs and text screens, the player's and
// the enemies' frames, the level's title pictures, and every room with its overlays and item.
std::size_t keptSurfaceBytes(const engine& game);

}  // namespace Sablewind::bench
