#pragma once

#include <cstdint>

namespace Sablewind {

class engine;

// Anything the frame loop steps: a tick per pass, false once the object is done.
class engineObject {
 public:
  explicit engineObject(Sablewind::engine* owner = nullptr) : engine(owner) {}
  virtual ~engineObject() = default;
  // False means the object has finished. The base form counts the tick and sleeps 10 ms.
  virtual bool tick();

  uint32_t count = 0;
  Sablewind::engine* engine;  // the owner, not owned; the engine itself and the input keep null
};

}  // namespace Sablewind
