#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "authoring/packer.h"
#include "authoring/paletteWriter.h"
#include "graphics/pngFile.h"

namespace Sablewind {

// A picture in the palette's terms: at most 16 colours of the 3-bit-a-channel palette and one
// colour index per pixel, row after row.
struct palettePicture {
  int width = 0;
  int height = 0;
  std::vector<paletteColour> palette;  // 1 to 16 entries, in ascending order of their words
  std::vector<uint8_t> indices;
  std::size_t sourceColours = 0;  // distinct colours of the input once cut to 3 bits a channel
  bool dithered = false;
};

// The 3-bit level an 8-bit channel stands nearest to, the engine showing level l as 32 x l
// (so 224 and above are 7).
uint8_t channelLevel(uint8_t value);

// Reduces a picture to the palette. Cut to 3 bits a channel, a picture of at most 16 colours
// keeps exactly those. Any other is given 16 colours by a median cut of its 3-bit colours
// (weighted by their pixels: the box with the widest channel range is split at the weighted
// median of that channel until there are 16 boxes, each giving its weighted mean colour), and
// each pixel takes the palette colour nearest to it after a 4 x 4 Bayer threshold has been
// added to its channels, which dithers the colours between them. The same picture always gives
// the same result.
palettePicture reduceToPalette(const rgbPicture& picture);

// The picture (320 x 200) as a screen picture file, packed with the layers given innermost
// first (the LZ layer may pad the data with zeros to pack it in place). Throws
// std::invalid_argument for a picture of another size.
byteBuffer writeScreenPictureFile(const palettePicture& picture,
                                  std::span<const packLayer> layersInnermostFirst);

}  // namespace Sablewind
