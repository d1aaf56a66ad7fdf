/*
 * Times a plain copy of one frame, the unpacking of a game image and the packing of a synthetic
 * one. Inputs are made before each timed loop, so neither file reading nor image building counts.
 * The unpacking reads its file from the demo data folder, while the packing depends on nothing
 * outside the process.
 */
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "authoring/packer.h"
#include "data/gameImage.h"
#include "data/packedFile.h"
#include "demoBench.h"

namespace {

using Sablewind::byteBuffer;

// About the size and make-up of a game image: long zero runs, repeated tables and records,
// and stretches of noisy picture data.
byteBuffer syntheticImage(std::size_t length) {
  // The fixed seed and the use of raw generator output, without library distributions, give the
  // same image on every run.
  std::mt19937 random(20240611);
  byteBuffer image;
  image.reserve(length);
  while (image.size() < length) {
    // Cases 2 and 3 both fall to the default, so about half of the chunks are noise.
    switch (random() % 4) {
      case 0:
        image.insert(image.end(), 64 + random() % 512, 0);
        break;
      case 1: {
        // The + 1 keeps the divisor above zero. On an empty image the distance is 1, which reaches
        // before the start, so the first byte is 0x4E and the next ones copy it.
        std::size_t distance = 1 + random() % std::min<std::size_t>(4000, image.size() + 1);
        std::size_t count = 8 + random() % 200;
        // The source may overlap what is being written: distance 3 and count 8 repeat the last
        // three bytes two and two thirds times.
        for (std::size_t i = 0; i < count; ++i)
          image.push_back(image.size() >= distance ? image[image.size() - distance] : 0x4E);
        break;
      }
      default:
        for (std::size_t i = 0, count = 16 + random() % 256; i < count; ++i)
          image.push_back(static_cast<uint8_t>(random() % 16 == 0 ? random() : random() % 4));
    }
  }
  // Cuts the overshoot of the last chunk, so that the size is exactly the length asked for.
  image.resize(length);
  return image;
}

void BM_memcpyFrame(benchmark::State& state) {
  constexpr std::size_t kFrameBytes = 640 * 400 * 4;
  std::vector<uint8_t> from(kFrameBytes, 7), to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::DoNotOptimize(to.data());
    // Makes the compiler treat the copied bytes as read, or it could drop the memcpy.
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFrameBytes));
}
BENCHMARK(BM_memcpyFrame);

// The demo data set's game image, unpacked as the data store unpacks it.
void BM_unpackGame(benchmark::State& state) {
  const std::filesystem::path path =
      std::filesystem::path(Sablewind::bench::demoDataDirectory()) / "Game";
  std::ifstream stream(path, std::ios::binary);
  const byteBuffer file{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
  std::size_t produced = 0;
  for (auto _ : state) {
    auto unpacked = Sablewind::unpackFile(file, Sablewind::gameImage::kExtraRoom);
    // Throughput counts the bytes that come out; the packed size is reported apart, as a counter.
    produced += unpacked.unpackedLength;
    benchmark::DoNotOptimize(unpacked.bytes.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(produced));
  state.counters["packedBytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_unpackGame);

void BM_pack(benchmark::State& state) {
  const byteBuffer image = syntheticImage(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    auto block = Sablewind::packLz(image, Sablewind::packTail::mayPad);
    benchmark::DoNotOptimize(block.data());
  }
  // Here the rate counts the bytes that go in, not those of the packed block.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_pack)->Arg(100 * 1024)->Arg(200 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace
