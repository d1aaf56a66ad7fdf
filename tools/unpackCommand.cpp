#include "commandFiles.h"
#include "data/gameData.h"
#include "data/packedFile.h"
#include "toolCommand.h"

namespace Sablewind::tool {

namespace {

constexpr const char* kUsage = "unpack IN OUT";

// Writes the unpacked bytes of the last layer, without any extra room; a packed file with no
// layers is copied as it is. A file without the signature is not a packed file.
int runUnpack(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) return usageError(kUsage, "unpack takes an input and an output file");
  const std::string& inputPath = arguments[0];
  if (isSameFile(inputPath, arguments[1])) return kExitDataError;
  auto input = readInputFile(inputPath, kLargestDataFile);
  if (!input) return kExitDataError;
  if (!hasPackedSignature(*input))
    return fileError(inputPath, "not a packed file (its bytes 1 to 3 are not \"LOB\")");
  unpackResult unpacked = unpackFile(*input, 0);
  if (!unpacked.ok()) return fileError(inputPath, unpacked.error);
  auto bytes = std::span<const uint8_t>(unpacked.bytes).first(unpacked.unpackedLength);
  return writeCommandOutput(arguments[1], bytes) ? kExitOk : kExitDataError;
}

const commandRegistration registration({"unpack", kUsage,
                                        "writes the unpacked contents of a packed file",
                                        runUnpack});

}  // namespace

}  // namespace Sablewind::tool
