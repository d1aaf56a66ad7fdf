#include "keptSurfaceMemory.h"

#include <dlfcn.h>
#include <sanitizer/asan_interface.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Sablewind::fuzz {

namespace {

// From here on AddressSanitizer maps each block on its own.
constexpr std::size_t kSmallestKept = std::size_t{128} << 10;
// More than the surfaces of one start-up; beyond it blocks are freed as usual.
constexpr std::size_t kMostKeptBytes = std::size_t{128} << 20;
constexpr std::size_t kMostKeptBlocks = kMostKeptBytes / kSmallestKept;

using mallocFunction = void* (*)(std::size_t);
using callocFunction = void* (*)(std::size_t, std::size_t);
using reallocFunction = void* (*)(void*, std::size_t);
using freeFunction = void (*)(void*);
using setMemoryFunctions = int (*)(mallocFunction, callocFunction, reallocFunction, freeFunction);

// A kept block is mapped on its own, between guard pages that cannot be touched, and ends where
// its last page ends (but for up to 15 bytes, so that it starts 16-byte aligned as malloc's
// blocks do): code built without AddressSanitizer (the pixel kernels) that runs past either end
// faults at once. The guards and those last bytes are also poisoned, so that checked code
// reports such a read as a use of poisoned memory. The allocator never sees a kept block, so an
// execution that keeps a block of a new size frees as many blocks as it allocates; libFuzzer
// takes an execution that does not for a leak to look for (a second run of the input and a scan
// of the whole heap, kept blocks included).
constexpr std::size_t kPage = 4096;
constexpr std::size_t kAlignment = 16;

std::size_t roundUp(std::size_t size, std::size_t unit) {
  return (size + unit - 1) / unit * unit;
}

// The pages between the guards.
std::size_t usableSize(std::size_t size) {
  return roundUp(size, kPage);
}

std::size_t mappedSize(std::size_t size) {
  return kPage + usableSize(size) + kPage;
}

char* firstUsablePage(void* block, std::size_t size) {
  return static_cast<char*>(block) + roundUp(size, kAlignment) - usableSize(size);
}

void* mapBlock(std::size_t size) {
  void* mapped = mmap(nullptr, mappedSize(size), PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return nullptr;
  char* usable = static_cast<char*>(mapped) + kPage;
  if (mprotect(usable, usableSize(size), PROT_READ | PROT_WRITE) != 0) {
    munmap(mapped, mappedSize(size));
    return nullptr;
  }
  char* block = usable + usableSize(size) - roundUp(size, kAlignment);
  ASAN_POISON_MEMORY_REGION(mapped, static_cast<std::size_t>(block - static_cast<char*>(mapped)));
  ASAN_POISON_MEMORY_REGION(block + size, mappedSize(size) - kPage - (block - usable) - size);
  return block;
}

void unmapBlock(void* block, std::size_t size) {
  void* mapped = firstUsablePage(block, size) - kPage;
  ASAN_UNPOISON_MEMORY_REGION(mapped, mappedSize(size));
  munmap(mapped, mappedSize(size));
}

class keptBlocks {
 public:
  // The lists of kept blocks hold at most kMostKeptBytes / kSmallestKept entries, reserved up
  // front: growing them within an execution would also count as memory it did not free.
  keptBlocks() {
    ready_.reserve(kMostKeptBlocks);
    released_.reserve(kMostKeptBlocks);
    sizes_.reserve(kMostKeptBlocks);
  }

  void* allocate(std::size_t size) {
    if (size < kSmallestKept) return std::malloc(size);
    std::lock_guard<std::mutex> held(lock_);
    void* block = nullptr;
    auto found = std::find_if(ready_.begin(), ready_.end(),
                              [size](const auto& kept) { return kept.second == size; });
    if (found != ready_.end()) {
      block = found->first;
      *found = ready_.back();
      ready_.pop_back();
      keptBytes_ -= size;
    } else {
      block = mapBlock(size);
    }
    if (block != nullptr) {
      ASAN_UNPOISON_MEMORY_REGION(block, size);
      sizes_[block] = size;
    }
    return block;
  }

  // Blocks of the sizes kept are known by their address; any other came from the allocator.
  void release(void* block) {
    if (block == nullptr) return;
    std::lock_guard<std::mutex> held(lock_);
    auto known = sizes_.find(block);
    if (known == sizes_.end()) {
      std::free(block);
      return;
    }
    const std::size_t size = known->second;
    sizes_.erase(known);
    ASAN_POISON_MEMORY_REGION(block, size);
    if (keptBytes_ + size <= kMostKeptBytes) {
      released_.emplace_back(block, size);
      keptBytes_ += size;
    } else {
      unmapBlock(block, size);
    }
  }

  // A block that SDL grows is one of the allocator or one of these, whose bytes move to a block
  // of the new size.
  void* resize(void* block, std::size_t size) {
    std::size_t kept = 0;
    {
      std::lock_guard<std::mutex> held(lock_);
      auto known = sizes_.find(block);
      if (known != sizes_.end()) kept = known->second;
    }
    if (kept == 0) return std::realloc(block, size);
    void* moved = allocate(size);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, block, std::min(kept, size));
    release(block);
    return moved;
  }

  void startExecution() {
    std::lock_guard<std::mutex> held(lock_);
    ready_.insert(ready_.end(), released_.begin(), released_.end());
    released_.clear();
  }

 private:
  std::mutex lock_;
  std::unordered_map<void*, std::size_t> sizes_;         // handed out, of the kept sizes
  std::vector<std::pair<void*, std::size_t>> ready_;     // released by earlier executions
  std::vector<std::pair<void*, std::size_t>> released_;  // released by this one
  std::size_t keptBytes_ = 0;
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
