#pragma once

namespace Sablewind::tool {

// SIGINT and SIGTERM (a user's Ctrl+C, a desktop's log-out) end a command within a second: the
// handler records the request, which the long loops see at their next step (they throw
// commandInterrupted, and what a command has staged is removed as the stack unwinds); a command
// that has not ended half a second later, or a second signal, ends the process by the signal at
// once. A signal that was ignored when the tool started (nohup) stays ignored. Installed before
// the engine's libraries start, which then leave the handler in place.
void installStopHandlers();

// Ends the process by the signal that asked it to stop, when one did; returns otherwise.
void endIfStopped();

}  // namespace Sablewind::tool
