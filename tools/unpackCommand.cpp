#include <cstdio>

#include "commandFiles.h"
#include "data/packedFile.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "unpack IN OUT";

// Writes the unpacked bytes of the last layer, without any extra room; a file with no
// layers is copied as it is.
int runUnpack(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) return usageError(kUsage, "unpack takes an input and an output file");
  const std::string& inputPath = arguments[0];
  auto input = readInputFile(inputPath);
  if (!input) return kExitDataError;
  unpackResult unpacked = unpackFile(*input, 0);
  if (!unpacked.ok()) {
    std::fprintf(stderr, "sablewind-tool: %s: %s\n", inputPath.c_str(), unpacked.error.c_str());
    return kExitDataError;
  }
  auto bytes = std::span<const uint8_t>(unpacked.bytes).first(unpacked.unpackedLength);
  return writeOutputFile(arguments[1], bytes) ? kExitOk : kExitDataError;
}

const commandRegistration registration({"unpack", kUsage,
                                        "writes the unpacked contents of a packed file",
                                        runUnpack});

}  // namespace

}  // namespace Sablewind::tool
