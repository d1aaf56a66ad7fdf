#pragma once

#include <stdexcept>
#include <string>

namespace Sablewind {

// Required game data that is missing or invalid. Thrown where the fault is found and caught
// only at the top of a program, which prints what() as one line and exits 1.
class dataError : public std::runtime_error {
 public:
  dataError(std::string file, std::string reason)
      : std::runtime_error(file + ": " + reason),
        file_(std::move(file)),
        reason_(std::move(reason)) {}
  const std::string& file() const { return file_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

}  // namespace Sablewind
