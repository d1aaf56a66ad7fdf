#include "data/interruption.h"

#include <atomic>

namespace Sablewind::interruption {

namespace {

// Lock-free, so that a signal handler may set it.
std::atomic<int> requestedSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

}  // namespace

void request(int signalNumber) noexcept {
  requestedSignal.store(signalNumber, std::memory_order_relaxed);
}

int requested() noexcept {
  return requestedSignal.load(std::memory_order_relaxed);
}

void checkpoint() {
  if (const int signalNumber = requested(); signalNumber != 0)
    throw commandInterrupted(signalNumber);
}

}  // namespace Sablewind::interruption
