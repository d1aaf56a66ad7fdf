#pragma once

namespace Sablewind::fuzz {

// Keeps the blocks of 4 KiB and more that SDL allocates (the pixels of surfaces, down to an
// animation frame's) for later executions instead of returning them. Under AddressSanitizer
// every block past its small-size classes is mapped afresh and unmapped again when freed, about
// a microsecond a kilobyte, and a smaller freed one waits in its quarantine while later
// executions take memory not touched for long; a run that builds its pictures again and again
// spends most of its time there. A block serves every size that fills its number of pages. A
// kept block is mapped on its own
// between guard pages that cannot be touched and poisoned, so that a read or write past either
// end faults in code built without AddressSanitizer (the pixel kernels) and is reported as a use
// of poisoned memory in checked code. While released it is poisoned whole, and handed out again
// only to a later execution: within one execution a block that was released is never reused,
// so a use after free in checked code is still reported. What is lost is a use of released
// pixels by the kernels (protecting a released block from them costs a third of the text-screen
// target's time), a stale pointer from one execution into a block that a later one reuses, and
// the allocation's stack in a report. At most 128 MiB are kept; past that, blocks are unmapped
// when released.

// Marks the start of an execution: what earlier executions released may be reused. The first
// call hands SDL's memory functions over; nothing is kept when SDL is not the layer over SDL 2
// whose memory functions can be set.
void startExecution();

}  // namespace Sablewind::fuzz
