/*
 * Forks a child whose standard input is /dev/null and whose output and error streams go to files
 * in a temporary directory, then reads those files back once the child has ended. Because files
 * take the output, not pipes, the parent can simply wait without draining anything. The
 * memory-limited run and the tool run only build a longer command and take the same path.
 */
#include "support/runProgram.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "support/temporaryDirectory.h"

namespace Sablewind::testing {

namespace {

std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

[[noreturn]] void execute(const std::vector<std::string>& command,
                          const std::vector<std::string>& environment,
                          const std::string& workingDirectory, const std::string& outPath,
                          const std::string& errPath) {
  int none = open("/dev/null", O_RDONLY);
  int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // _exit rather than exit: the forked child must not run the parent's exit handlers or flush its
  // copied stdio buffers.
  if (none < 0 || out < 0 || err < 0) _exit(127);
  dup2(none, 0);
  dup2(out, 1);
  dup2(err, 2);
  // putenv keeps the pointer instead of copying, so these strings must stay alive until execvp
  // replaces the process.
  for (const auto& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  // The directory changes before execvp, so a relative program path with a slash in it is resolved
  // from workingDirectory.
  if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(127);
  std::vector<char*> arguments;
  for (const auto& argument : command) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  execvp(arguments[0], arguments.data());
  _exit(127);
}

}  // namespace

programResult runProgram(const std::vector<std::string>& command,
                         const std::vector<std::string>& environment,
                         const std::string& workingDirectory) {
  temporaryDirectory captures;
  auto outPath = (captures.path() / "out").string();
  auto errPath = (captures.path() / "err").string();
  programResult result;
  pid_t child = fork();
  if (child == 0) execute(command, environment, workingDirectory, outPath, errPath);
  int status = 0;
  // A child killed by a signal leaves exitCode at -1, while one that could not start the program
  // reports 127.
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
    result.exitCode = WEXITSTATUS(status);
  result.out = readText(outPath);
  result.err = readText(errPath);
  return result;
}

std::optional<programResult> runWithMemoryLimit(int megabytes,
                                                const std::vector<std::string>& command,
                                                const std::vector<std::string>& environment,
                                                const std::string& workingDirectory) {
  // The shift turns MiB into bytes: 64 becomes --as=67108864.
  std::vector<std::string> limited = {"prlimit", "--as=" + std::to_string(megabytes << 20)};
  limited.insert(limited.end(), command.begin(), command.end());
  programResult result = runProgram(limited, environment, workingDirectory);
  if (result.err.find("Failed loading SDL2 library") != std::string::npos) return std::nullopt;
  return result;
}

programResult runTool(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {SABLEWIND_TOOL};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return runProgram(command);
}

}  // namespace Sablewind::testing
