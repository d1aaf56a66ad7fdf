#pragma once

#include <stdexcept>

namespace Sablewind {

// A request from outside to stop (SIGINT, SIGTERM): the program's signal handler records it,
// and long loops look at it between steps and end what they do by throwing commandInterrupted,
// so that what a command has staged is removed as the stack unwinds.
namespace interruption {

// Records the signal; safe to call from a signal handler.
void request(int signalNumber) noexcept;
// The signal recorded, or 0.
int requested() noexcept;
// Throws commandInterrupted when a stop was requested.
void checkpoint();

}  // namespace interruption

class commandInterrupted : public std::runtime_error {
 public:
  explicit commandInterrupted(int signalNumber)
      : std::runtime_error("interrupted"), signalNumber_(signalNumber) {}
  int signalNumber() const { return signalNumber_; }

 private:
  int signalNumber_;
};

}  // namespace Sablewind
