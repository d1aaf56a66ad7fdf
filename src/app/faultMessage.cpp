/*
 * Words a caught exception as one line by throwing it again inside a try block, where the first
 * matching handler wins, so handlers for types derived from std::exception must stay ahead of the
 * general one.
 */
#include "app/faultMessage.h"

#include <filesystem>
#include <new>
#include <stdexcept>

#include "data/dataError.h"
#include "data/printableText.h"

namespace Sablewind {

std::string faultMessage(std::exception_ptr fault, const std::string& dataContext) {
  try {
    std::rethrow_exception(fault);
  } catch (const dataError& error) {
    return dataContext + error.what();
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::filesystem::filesystem_error& error) {
    return printableText(error.path1().string()) + ": " + error.code().message();
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "stopped by an unknown fault";
  }
}

}  // namespace Sablewind
