/*
 * Turns the first SIGINT or SIGTERM into a recorded request plus a timer, leaving the program time
 * to unwind and call endIfStopped; a second signal or the timer's end cuts that short.
 */
#include "data/stopSignals.h"

#include <sys/time.h>
#include <unistd.h>

#include <csignal>

#include "data/interruption.h"

namespace Sablewind {

namespace {

// Goes into tv_usec, so it must stay below 1000000.
constexpr suseconds_t kGraceMicroseconds = 500000;
constexpr int kStopSignals[] = {SIGINT, SIGTERM};

[[noreturn]] void endBySignal(int signalNumber) {
  ::signal(signalNumber, SIG_DFL);
  ::raise(signalNumber);
  ::_exit(128 + signalNumber);  // not reached: the default action ends the process
}

extern "C" void onStopSignal(int signalNumber) {
  if (interruption::requested() != 0) endBySignal(signalNumber);
  interruption::request(signalNumber);
  // The zero interval makes the timer fire once; it is armed after the request is recorded, so
  // onGraceOver finds a signal number.
  const itimerval grace{{0, 0}, {0, kGraceMicroseconds}};
  ::setitimer(ITIMER_REAL, &grace, nullptr);
}

extern "C" void onGraceOver(int) {
  endBySignal(interruption::requested());
}

void install(int signalNumber, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Interrupted system calls that can be restarted resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(signalNumber, &action, nullptr);
}

}  // namespace

void installStopHandlers() {
  for (const int signalNumber : kStopSignals) {
    struct sigaction current {};
    ::sigaction(signalNumber, nullptr, &current);
    if (current.sa_handler != SIG_IGN) install(signalNumber, onStopSignal);
  }
  install(SIGALRM, onGraceOver);
}

void endIfStopped() {
  if (const int signalNumber = interruption::requested(); signalNumber != 0)
    endBySignal(signalNumber);
}

}  // namespace Sablewind
