/*
 * Implements the import-picture command, which turns one PNG into a packed screen picture file.
 * The picture passes through memory in steps: read, size check, decoding, reduction to a palette,
 * packing. The output is written last, so a failure in an earlier step leaves an existing output
 * file as it was. Unlike import, it needs no game data and takes no --data option.
 */
#include <array>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "authoring/pictureImport.h"
#include "authoring/screenPictureWriter.h"
#include "commandFiles.h"
#include "graphics/pngFile.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "import-picture IN.png OUT [--layers lz|reinterleave,lz]";

struct importArguments {
  // Used as it stands when --layers is not given.
  std::vector<packLayer> layers{packLayer::lz};
  std::vector<std::string> files;
};

// The parsed arguments, or the problem with them.
std::optional<std::string> parseArguments(const std::vector<std::string>& arguments,
                                          importArguments& parsed) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--layers") {
      // The layer list is an argument of its own, so --layers in last place has no value to read.
      if (i + 1 == arguments.size()) return "--layers needs lz or reinterleave,lz";
      const std::string& list = arguments[++i];
      if (list == "lz") {
        // Assigning replaces the default instead of adding to it, and when --layers is repeated
        // the last one counts.
        parsed.layers = {packLayer::lz};
      } else if (list == "reinterleave,lz") {
        parsed.layers = {packLayer::reinterleave, packLayer::lz};
      } else {
        return "bad layer list '" + list + "': use lz or reinterleave,lz";
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option '" + argument + "'";
    } else {
      parsed.files.push_back(argument);
    }
  }
  if (parsed.files.size() != 2) return "import-picture takes a PNG picture and an output file";
  return std::nullopt;
}

// Words the result for the closing line. An in.png with 40 colours left after the cut to 3 bits,
// dithered to 16, gives "in.png: 40 colours at 3 bits a channel, reduced to 16 with ordered
// dithering"; without dithering the line ends after "channel".
std::string describe(const palettePicture& picture, const std::string& input) {
  std::string line = input + ": " + std::to_string(picture.sourceColours) + " colour" +
                     (picture.sourceColours == 1 ? "" : "s") + " at 3 bits a channel";
  if (picture.dithered)
    line += ", reduced to " + std::to_string(picture.palette.size()) + " with ordered dithering";
  return line;
}

// Turns a 320 x 200 PNG into a packed screen picture (the layout of the logos and the panel):
// its colours cut to the 3-bit channels of the palette and, when more than 16 remain, reduced
// to 16 with ordered dithering. Pictures of another size are refused, not scaled.
int runImportPicture(const std::vector<std::string>& arguments) {
  importArguments parsed;
  if (auto problem = parseArguments(arguments, parsed)) return usageError(kUsage, *problem);
  const std::string& input = parsed.files[0];
  // Checked before anything is read, since writing the output would otherwise replace the source
  // picture. isSameFile has already printed the reason.
  if (isSameFile(input, parsed.files[1])) return kExitDataError;
  const auto png = readInputFile(input, kLargestPngFile);
  if (!png) return kExitDataError;
  // The size is checked from the header, before a row is decoded.
  const auto size = pngHeaderSize(*png);
  // No size means the bytes do not begin as a PNG must, so the user is told that instead of
  // getting a decoding error.
  if (!size) return fileError(input, "not a PNG picture");
  if (size->width != static_cast<int>(kScreenPictureWidth) ||
      size->height != static_cast<int>(kScreenPictureHeight))
    return fileError(input, std::to_string(size->width) + " x " + std::to_string(size->height) +
                                " pixels; a screen picture is 320 x 200 (export --native writes "
                                "the game's pictures at their stored size)");
  rgbPicture picture;
  try {
    // A good header does not promise good rows: damaged picture data shows up only here, as an
    // exception whose text becomes the error line for the input.
    picture = decodePng(*png);
  } catch (const std::runtime_error& error) {
    return fileError(input, error.what());
  }
  const palettePicture reduced = reduceToPalette(picture);
  const byteBuffer file = writeScreenPictureFile(reduced, parsed.layers);
  // The reason has been printed by writeCommandOutput, so only the exit code is left to give.
  if (!writeCommandOutput(parsed.files[1], file)) return kExitDataError;
  std::printf("%s; %s written (%zu bytes)\n", shownText(describe(reduced, input)).c_str(),
              shownText(parsed.files[1]).c_str(), file.size());
  return kExitOk;
}

// Ties the name, usage and help text to runImportPicture, which is reached through this object
// alone.
const commandRegistration registration(
    {"import-picture", kUsage,
     "makes a packed screen picture (a logo, the panel) of a 320 x 200 PNG, dithered to 16 "
     "colours of the 9-bit palette when it has more",
     runImportPicture});

}  // namespace

}  // namespace Sablewind::tool
