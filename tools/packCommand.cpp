#include <cstdio>
#include <optional>
#include <variant>

#include "authoring/packer.h"
#include "commandFiles.h"
#include "data/packedFile.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "pack [--layers lz|reinterleave,lz|...] [--pad] IN OUT";

// A comma-separated chain of layers, innermost first.
std::optional<std::vector<packLayer>> parseLayers(const std::string& list) {
  std::vector<packLayer> layers;
  std::size_t start = 0;
  while (true) {
    std::size_t end = list.find(',', start);
    std::string name =
        list.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (name == "lz")
      layers.push_back(packLayer::lz);
    else if (name == "reinterleave")
      layers.push_back(packLayer::reinterleave);
    else
      return std::nullopt;
    if (end == std::string::npos) return layers;
    start = end + 1;
  }
}

struct packArguments {
  std::vector<packLayer> layers{packLayer::lz};
  packTail tail = packTail::exact;
  std::vector<std::string> files;
};

// The parsed arguments, or the problem with them.
std::variant<packArguments, std::string> parseArguments(const std::vector<std::string>& arguments) {
  packArguments parsed;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (argument == "--pad") {
      parsed.tail = packTail::mayPad;
    } else if (argument == "--layers") {
      if (i + 1 == arguments.size()) return std::string("--layers needs a list of layers");
      auto layers = parseLayers(arguments[++i]);
      if (!layers || layers->size() > 255)
        return "bad layer list '" + arguments[i] + "': use lz and reinterleave, comma-separated";
      parsed.layers = *std::move(layers);
    } else if (argument.size() > 1 && argument[0] == '-') {
      return "unknown option '" + argument + "'";
    } else {
      parsed.files.push_back(argument);
    }
  }
  if (parsed.files.size() != 2) return std::string("pack takes an input and an output file");
  return parsed;
}

// The packed file unpacks to the data followed by the zero bytes that the layers added, if any:
// a re-interleave layer holds whole 160-byte lines, an LZ layer with --pad what decodes in place.
void reportPadding(const std::string& inputPath, std::size_t dataLength,
                   std::size_t unpackedLength) {
  if (unpackedLength <= dataLength) return;
  printError("note: " + inputPath + ": padded with " + std::to_string(unpackedLength - dataLength) +
             " zero bytes; the file unpacks to " + std::to_string(unpackedLength) + " bytes");
}

// Packs a file with a chain of layers, innermost first: "reinterleave,lz" re-interleaves a
// 320-pixel picture and packs that block with LZ.
int runPack(const std::vector<std::string>& arguments) {
  auto parsed = parseArguments(arguments);
  if (auto* problem = std::get_if<std::string>(&parsed)) return usageError(kUsage, *problem);
  const auto& request = std::get<packArguments>(parsed);
  const std::string& inputPath = request.files[0];
  if (isSameFile(inputPath, request.files[1])) return kExitDataError;
  // The innermost layer holds the data itself: at most a block's 24-bit length.
  auto input = readInputFile(inputPath, kMaxUnpackedLength);
  if (!input) return kExitDataError;
  byteBuffer packed;
  try {
    packed = writePackedFile(*input, request.layers, request.tail);
  } catch (const packError& error) {
    return fileError(inputPath, error.what());
  }
  if (!writeCommandOutput(request.files[1], packed)) return kExitDataError;
  reportPadding(inputPath, input->size(), unpackFile(packed, 0).unpackedLength);
  return kExitOk;
}

const commandRegistration registration({"pack", kUsage,
                                        "packs a file with LZ and re-interleave layers", runPack});

}  // namespace

}  // namespace Sablewind::tool
