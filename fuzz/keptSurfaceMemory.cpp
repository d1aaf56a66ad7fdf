#include "keptSurfaceMemory.h"

#include <dlfcn.h>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Sablewind::fuzz {

namespace {

// The pixels of an animation frame (32 x 44) and anything larger. AddressSanitizer maps each
// block past 128 KiB afresh; a smaller one comes from its size classes, but a freed block waits
// in its quarantine, so every execution's frames took memory not touched for long (cold in the
// cache, often a page fault).
constexpr std::size_t kSmallestKept = std::size_t{4} << 10;
// More than the surfaces of one start-up; beyond it blocks are freed as usual.
constexpr std::size_t kMostKeptBytes = std::size_t{128} << 20;
// Each block is a mapping of its own (three areas with its guards), and the kernel allows a
// process 65,530 areas, which AddressSanitizer needs too: past this many blocks, handed out and
// kept together, a block comes from the allocator.
constexpr std::size_t kMostMappedBlocks = 8192;

using mallocFunction = void* (*)(std::size_t);
using callocFunction = void* (*)(std::size_t, std::size_t);
using reallocFunction = void* (*)(void*, std::size_t);
using freeFunction = void (*)(void*);
using setMemoryFunctions = int (*)(mallocFunction, callocFunction, reallocFunction, freeFunction);

// A kept block is a mapping of its own: a guard page that cannot be touched, its usable pages,
// another guard page. What it hands out ends where its last page ends (but for up to 15 bytes,
// so that it starts 16-byte aligned as malloc's blocks do): code built without
// AddressSanitizer (the pixel kernels) that runs past either end faults at once. The guards and
// the bytes of the usable pages outside what was handed out are poisoned, so that checked code
// reports such a read as a use of poisoned memory. A block serves every size that fills its
// number of pages, so that pictures of nearby sizes share blocks. The allocator never sees a
// kept block, so an execution that keeps a block of a new size frees as many blocks as it
// allocates; libFuzzer takes an execution that does not for a leak to look for (a second run
// of the input and a scan of the whole heap, kept blocks included).
constexpr std::size_t kPage = 4096;
constexpr std::size_t kAlignment = 16;

std::size_t roundUp(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

std::size_t pagesFor(std::size_t size) {
  return roundUp(size, kPage) / kPage;
}

struct mappedBlock {
  char* usable = nullptr;  // the first usable page
  std::size_t pages = 0;

  std::size_t usableBytes() const { return pages * kPage; }
  char* mapping() const { return usable - kPage; }
  std::size_t mappedBytes() const { return usableBytes() + 2 * kPage; }
  // Where size bytes start so that they end at the last page's end (16-byte aligned).
  char* start(std::size_t size) const { return usable + usableBytes() - roundUp(size, kAlignment); }

  // A block that is not handed out is poisoned whole.
  void handOut(std::size_t size) const { ASAN_UNPOISON_MEMORY_REGION(start(size), size); }
};

std::optional<mappedBlock> mapBlock(std::size_t pages) {
  mappedBlock block{nullptr, pages};
  void* mapped = mmap(nullptr, block.mappedBytes(), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return std::nullopt;
  block.usable = static_cast<char*>(mapped) + kPage;
  if (mprotect(block.usable, block.usableBytes(), PROT_READ | PROT_WRITE) != 0) {
    munmap(mapped, block.mappedBytes());
    return std::nullopt;
  }
  ASAN_POISON_MEMORY_REGION(mapped, block.mappedBytes());
  return block;
}

void unmapBlock(const mappedBlock& block) {
  ASAN_UNPOISON_MEMORY_REGION(block.mapping(), block.mappedBytes());
  munmap(block.mapping(), block.mappedBytes());
}

class keptBlocks {
 public:
  // Every list is reserved up front for kMostMappedBlocks entries: growing one within an
  // execution would also count as memory it did not free.
  keptBlocks() : readyHeads_(kIndexedPages + 1, kNone) {
    blocks_.reserve(kMostMappedBlocks);
    nextReady_.reserve(kMostMappedBlocks);
    unused_.reserve(kMostMappedBlocks);
    released_.reserve(kMostMappedBlocks);
    handedOut_.reserve(kMostMappedBlocks);
  }

  void* allocate(std::size_t size) {
    if (size < kSmallestKept) return std::malloc(size);
    std::lock_guard<std::mutex> held(lock_);
    const std::optional<std::size_t> index = readyBlock(pagesFor(size));
    if (!index) return std::malloc(size);
    const mappedBlock& block = blocks_[*index];
    block.handOut(size);
    char* start = block.start(size);
    handedOut_.emplace(start, *index);
    return start;
  }

  // Blocks handed out are known by their address; any other came from the allocator.
  void release(void* pointer) {
    if (pointer == nullptr) return;
    std::lock_guard<std::mutex> held(lock_);
    auto known = handedOut_.find(pointer);
    if (known == handedOut_.end()) {
      std::free(pointer);
      return;
    }
    const std::size_t index = known->second;
    handedOut_.erase(known);
    const mappedBlock& block = blocks_[index];
    ASAN_POISON_MEMORY_REGION(block.usable, block.usableBytes());
    if (keptBytes_ + block.usableBytes() <= kMostKeptBytes) {
      released_.push_back(index);
      keptBytes_ += block.usableBytes();
    } else {
      unmapBlock(block);
      blocks_[index] = {};
      unused_.push_back(index);
    }
  }

  // A block that SDL grows is one of the allocator or one of these, whose bytes move to a block
  // of the new size.
  void* resize(void* pointer, std::size_t size) {
    std::size_t kept = 0;
    {
      std::lock_guard<std::mutex> held(lock_);
      auto known = handedOut_.find(pointer);
      if (known != handedOut_.end()) {
        const mappedBlock& block = blocks_[known->second];
        kept = static_cast<std::size_t>(block.usable + block.usableBytes() -
                                        static_cast<char*>(pointer));
      }
    }
    if (kept == 0) return std::realloc(pointer, size);
    void* moved = allocate(size);
    if (moved == nullptr) return nullptr;
    // The bytes handed out run to the block's end, less its alignment slack.
    ASAN_UNPOISON_MEMORY_REGION(pointer, kept);
    std::memcpy(moved, pointer, std::min(kept, size));
    release(pointer);
    return moved;
  }

  // What earlier executions released may now be handed out again.
  void startExecution() {
    std::lock_guard<std::mutex> held(lock_);
    for (std::size_t index : released_) {
      const std::size_t pages = std::min(blocks_[index].pages, kIndexedPages);
      nextReady_[index] = readyHeads_[pages];
      readyHeads_[pages] = index;
    }
    released_.clear();
  }

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // Blocks of up to this many pages (a 640 x 400 picture takes 250) are found by their number
  // of pages; larger ones share the last list, searched for their number.
  static constexpr std::size_t kIndexedPages = 512;

  // A ready block of the number of pages, taken off its list, or a new one.
  std::optional<std::size_t> readyBlock(std::size_t pages) {
    const std::size_t list = std::min(pages, kIndexedPages);
    for (std::size_t* link = &readyHeads_[list]; *link != kNone; link = &nextReady_[*link]) {
      const std::size_t index = *link;
      if (blocks_[index].pages != pages) continue;
      *link = nextReady_[index];
      keptBytes_ -= blocks_[index].usableBytes();
      return index;
    }
    if (unused_.empty() && blocks_.size() == kMostMappedBlocks) return std::nullopt;
    const std::optional<mappedBlock> mapped = mapBlock(pages);
    if (!mapped) return std::nullopt;
    if (!unused_.empty()) {
      const std::size_t index = unused_.back();
      unused_.pop_back();
      blocks_[index] = *mapped;
      return index;
    }
    blocks_.push_back(*mapped);
    nextReady_.push_back(kNone);
    return blocks_.size() - 1;
  }

  std::mutex lock_;
  std::vector<mappedBlock> blocks_;      // every mapping, by index (an unmapped one is empty)
  std::vector<std::size_t> nextReady_;   // the next block of the same ready list
  std::vector<std::size_t> readyHeads_;  // the first ready block of each number of pages
  std::vector<std::size_t> unused_;      // indexes of unmapped blocks
  std::vector<std::size_t> released_;    // released by this execution
  std::unordered_map<void*, std::size_t> handedOut_;  // where each handed-out block starts
  std::size_t keptBytes_ = 0;                         // of the ready and released blocks
};

keptBlocks& blocks() {
  static keptBlocks* kept = new keptBlocks;  // never destroyed: SDL frees until the very end
  return *kept;
}

void* keptMalloc(std::size_t size) {
  return blocks().allocate(size);
}

void* keptCalloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > static_cast<std::size_t>(-1) / size) return nullptr;
  void* block = blocks().allocate(count * size);
  if (block != nullptr) std::memset(block, 0, count * size);
  return block;
}

void* keptRealloc(void* block, std::size_t size) {
  return blocks().resize(block, size);
}

void keptFree(void* block) {
  blocks().release(block);
}

void installKeptBlocks() {
  static const bool installed = [] {
    // SDL 1.2 here is the layer over SDL 2, which it has loaded already.
    void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (sdl2 == nullptr) return false;
    auto set = reinterpret_cast<setMemoryFunctions>(dlsym(sdl2, "SDL_SetMemoryFunctions"));
    return set != nullptr && set(keptMalloc, keptCalloc, keptRealloc, keptFree) == 0;
  }();
  (void)installed;
}

}  // namespace

void startExecution() {
  installKeptBlocks();
  blocks().startExecution();
}

}  // namespace Sablewind::fuzz
