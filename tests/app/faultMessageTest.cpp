/*
 * Hands faultMessage one stored exception after another and compares the whole line it returns, so
 * that extra words from the library fail as well as missing ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <stdexcept>
#include <system_error>

#include "app/faultMessage.h"
#include "data/dataError.h"

namespace Sablewind {
namespace {

// Whatever is thrown ends in one readable line: "std::bad_alloc" or the file system library's
// "filesystem error: ..." told a user nothing.
TEST(faultMessage, everyKindOfFaultIsOneReadableLine) {
  // filesystem_error derives from system_error, which derives from runtime_error, so the narrower
  // kinds must be told apart first. The 42 derives from no exception class and has no text to
  // show.
  const struct {
    std::exception_ptr fault;
    const char* message;
  } cases[] = {
      {std::make_exception_ptr(std::bad_alloc()), "out of memory"},
      {std::make_exception_ptr(dataError("Game", "does not unpack")),
       "data: Game: does not unpack"},
      {std::make_exception_ptr(
           std::filesystem::filesystem_error("directory iterator", "shots\x1B[2J",
                                             std::make_error_code(std::errc::permission_denied))),
       "shots\\x1B[2J: Permission denied"},
      {std::make_exception_ptr(
           std::system_error(std::make_error_code(std::errc::io_error), "read")),
       "read: Input/output error"},
      {std::make_exception_ptr(std::runtime_error("the window cannot open")),
       "the window cannot open"},
      {std::make_exception_ptr(42), "stopped by an unknown fault"},
  };
  // Each case gets the same prefix, yet only the dataError line may carry it.
  for (const auto& c : cases) EXPECT_EQ(faultMessage(c.fault, "data: "), c.message);
}

}  // namespace
}  // namespace Sablewind
