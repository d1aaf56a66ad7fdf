#pragma once

namespace Sablewind {

// SIGINT and SIGTERM (a user's Ctrl+C, a desktop's log-out) end a program within a second: the
// handler records the request (data/interruption.h), which the long loops and the engine's
// frame loop see at their next step (they throw commandInterrupted, and what a command has
// staged is removed as the stack unwinds); a program that has not ended half a second later,
// or a second signal, ends the process by the signal at once. A signal that was ignored when
// the program started (nohup) stays ignored. Installed before the engine's libraries start
// (SDL takes these signals only where no handler is set), which then leave the handler in
// place. Native only: the page has no signals.
void installStopHandlers();

// Ends the process by the signal that asked it to stop, when one did; returns otherwise. The
// process ends as one killed by that signal does, so that a shell or a script that started it
// sees the stop for what it was (and a shell's loop stops on a Ctrl+C).
void endIfStopped();

}  // namespace Sablewind
