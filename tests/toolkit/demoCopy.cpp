/*
 * Gives tests a demo data set they can damage freely. The set is written once per process, and
 * each demoCopy takes its own copy, so cutting, deleting or replacing a file never reaches the
 * data other tests read. To alter the game image, a test unpacks it, patches the bytes, for
 * instance with putNumber, and writes it back packed.
 */
#include "toolkit/demoCopy.h"

#include <array>
#include <fstream>
#include <stdexcept>

#include "authoring/demo/demoDataSet.h"
#include "authoring/packer.h"
#include "data/packedFile.h"

namespace Sablewind::testing {

const std::filesystem::path& demoDataDirectory() {
  // Statics are initialised in order, so the folder exists before the lambda fills it; both happen
  // on the first call only.
  static const temporaryDirectory directory;
  static const std::filesystem::path data = [] {
    demo::writeDemoDataSet(directory.path() / "data");
    return directory.path() / "data";
  }();
  return data;
}

demoCopy::demoCopy() {
  // Without the recursive option the files inside the disk folders would be left out.
  std::filesystem::copy(demoDataDirectory(), data(), std::filesystem::copy_options::recursive);
}

void demoCopy::truncate(const std::string& relativePath, std::uintmax_t length) const {
  std::filesystem::resize_file(file(relativePath), length);
}

void demoCopy::remove(const std::string& relativePath) const {
  // The library call returns false for a missing file, so a misspelt path fails the test instead
  // of leaving the data whole.
  if (!std::filesystem::remove(file(relativePath)))
    throw std::runtime_error(relativePath + ": not in the demo data");
}

void demoCopy::write(const std::string& relativePath, const std::vector<uint8_t>& bytes) const {
  directory_.write("data/" + relativePath, bytes);
}

std::vector<uint8_t> demoCopy::gameImage() const {
  std::ifstream in(file("Game"), std::ios::binary);
  std::vector<uint8_t> packed((std::istreambuf_iterator<char>(in)), {});
  unpackResult unpacked = unpackFile(packed, 0);
  if (!unpacked.ok()) throw std::runtime_error("the demo's game image does not unpack");
  unpacked.bytes.resize(unpacked.unpackedLength);
  return unpacked.bytes;
}

void demoCopy::writeGameImage(const std::vector<uint8_t>& image) const {
  const std::array layers{packLayer::lz};
  write("Game", writePackedFile(image, layers, packTail::mayPad));
}

void putNumber(std::vector<uint8_t>& bytes, std::size_t offset, uint32_t value, int width) {
  // Fills from the last byte back, low bits first: 0x1234 with width 2 puts 0x34 at offset + 1,
  // then 0x12 at offset. Bits beyond the width are dropped, and at() throws outside the vector.
  for (int byte = width - 1; byte >= 0; --byte, value >>= 8)
    bytes.at(offset + static_cast<std::size_t>(byte)) = static_cast<uint8_t>(value);
}

}  // namespace Sablewind::testing
