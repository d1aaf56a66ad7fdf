#include "keptSurfaceMemory.h"

#include <dlfcn.h>
#include <sanitizer/asan_interface.h>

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

using mallocFunction = void* (*)(std::size_t);
using callocFunction = void* (*)(std::size_t, std::size_t);
using reallocFunction = void* (*)(void*, std::size_t);
using freeFunction = void (*)(void*);
using setMemoryFunctions = int (*)(mallocFunction, callocFunction, reallocFunction, freeFunction);

class keptBlocks {
 public:
  void* allocate(std::size_t size) {
    if (size < kSmallestKept) return std::malloc(size);
    std::lock_guard<std::mutex> held(lock_);
    void* block = nullptr;
    auto found = ready_.find(size);
    if (found != ready_.end() && !found->second.empty()) {
      block = found->second.back();
      found->second.pop_back();
      keptBytes_ -= size;
      ASAN_UNPOISON_MEMORY_REGION(block, size);
    } else {
      block = std::malloc(size);
    }
    if (block != nullptr) sizes_[block] = size;
    return block;
  }

  // Blocks of the size kept are known by their allocation; asking the sanitizer for a block's
  // size searches all its large blocks.
  void release(void* block) {
    if (block == nullptr) return;
    {
      std::lock_guard<std::mutex> held(lock_);
      auto known = sizes_.find(block);
      if (known != sizes_.end()) {
        const std::size_t size = known->second;
        sizes_.erase(known);
        if (keptBytes_ + size <= kMostKeptBytes) {
          ASAN_POISON_MEMORY_REGION(block, size);
          released_.emplace_back(block, size);
          keptBytes_ += size;
          return;
        }
      }
    }
    std::free(block);
  }

  // A block that SDL grows is one of the allocator before or an own block of any size.
  void* resize(void* block, std::size_t size) {
    {
      std::lock_guard<std::mutex> held(lock_);
      sizes_.erase(block);
    }
    return std::realloc(block, size);
  }

  void startExecution() {
    std::lock_guard<std::mutex> held(lock_);
    for (const auto& [block, size] : released_) ready_[size].push_back(block);
    released_.clear();
  }

 private:
  std::mutex lock_;
  std::unordered_map<void*, std::size_t> sizes_;               // handed out, of the kept sizes
  std::unordered_map<std::size_t, std::vector<void*>> ready_;  // released by earlier executions
  std::vector<std::pair<void*, std::size_t>> released_;        // released by this one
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
