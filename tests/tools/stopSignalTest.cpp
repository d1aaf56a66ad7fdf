#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/runProgram.h"
#include "support/temporaryDirectory.h"
#include "toolkit/demoCopy.h"

namespace Sablewind {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::temporaryDirectory;

// A program started in the background (output to /dev/null, the dummy video driver), waited
// for with a deadline.
class runningProgram {
 public:
  explicit runningProgram(const std::vector<std::string>& command) {
    pid_ = ::fork();
    if (pid_ != 0) return;
    const int none = ::open("/dev/null", O_RDWR);
    ::dup2(none, 0);
    ::dup2(none, 1);
    ::dup2(none, 2);
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    std::vector<char*> arguments;
    for (const auto& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
    arguments.push_back(nullptr);
    ::execv(arguments[0], arguments.data());
    ::_exit(127);
  }
  ~runningProgram() {
    if (!ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  void signal(int signalNumber) const { ::kill(pid_, signalNumber); }
  // The wait status once it ended within the deadline, else none.
  std::optional<int> endWithin(std::chrono::milliseconds deadline) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    int status = 0;
    while (std::chrono::steady_clock::now() < until) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return status;
      }
      std::this_thread::sleep_for(2ms);
    }
    return std::nullopt;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
};

bool holdsStagingFolder(const fs::path& folder) {
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with(".sablewind-import-")) return true;
  return false;
}

bool waitFor(const std::function<bool()>& condition) {
  const auto until = std::chrono::steady_clock::now() + 20s;
  while (std::chrono::steady_clock::now() < until) {
    if (condition()) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// An import stopped while it copies the data (a data folder of some thousand files) ends by the
// signal at once, leaving neither its staging folder nor an output.
TEST(stopSignals, anImportStoppedWhileItCopiesRemovesWhatItStagedAndWritesNothing) {
  testing::demoCopy copy;
  const std::vector<uint8_t> note(4096, 'n');
  for (int file = 0; file < 4000; ++file) copy.write("notes/" + std::to_string(file), note);
  temporaryDirectory place;
  temporaryDirectory pictures;
  for (const int signalNumber : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(strsignal(signalNumber));
    runningProgram import({SABLEWIND_TOOL, "import", "--data", copy.data().string(),
                           pictures.path().string(), (place.path() / "out").string()});
    ASSERT_TRUE(waitFor([&] { return holdsStagingFolder(place.path()); }));
    import.signal(signalNumber);
    const auto status = import.endWithin(5s);
    ASSERT_TRUE(status) << "still running";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signalNumber) << *status;
    EXPECT_TRUE(fs::is_empty(place.path()));
  }
}

// The engine, paced as a window's run is and unpaced, ends by either signal long before the
// frames it was given, and writes neither dump: the files at their places keep what they held, and
// no temporary file is left beside them.
TEST(stopSignals, theEngineEndsByEitherSignalAndLeavesItsOutputsAsTheyWere) {
  const std::vector<uint8_t> before = {'b', 'e', 'f', 'o', 'r', 'e'};
  for (const bool paced : {false, true}) {
    for (const int signalNumber : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(paced ? "paced, " : "unpaced, ") + strsignal(signalNumber));
      temporaryDirectory place;
      const fs::path dump = place.write("dump.png", before);
      const fs::path shown = place.write("shown.png", before);
      std::vector<std::string> command = {SABLEWIND_ENGINE, "--headless",
                                          "--frames",       "1000000",
                                          "--data",         testing::demoDataDirectory().string(),
                                          "--dump",         dump.string(),
                                          "--dump-shown",   shown.string()};
      if (paced) command.insert(command.end(), {"--pacing", "sleep"});
      runningProgram engine(command);
      std::this_thread::sleep_for(300ms);
      engine.signal(signalNumber);
      const auto status = engine.endWithin(5s);
      ASSERT_TRUE(status) << "still running";
      EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signalNumber) << *status;
      EXPECT_EQ(place.read("dump.png"), before);
      EXPECT_EQ(place.read("shown.png"), before);
      EXPECT_EQ(testing::namesIn(place.path()),
                (std::vector<std::string>{"dump.png", "shown.png"}));
    }
  }
}

}  // namespace
}  // namespace Sablewind
