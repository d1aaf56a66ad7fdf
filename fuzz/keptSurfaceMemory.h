#pragma once

namespace Sablewind::fuzz {

// Keeps the large blocks SDL allocates (the pixels of surfaces) for later executions instead of
// returning them. Under AddressSanitizer every block past its small-size classes is mapped
// afresh and unmapped again when freed, about a microsecond a kilobyte; a run that builds its
// pictures again and again spends most of its time there. A kept block is poisoned until it is
// handed out again, and only to a later execution: within one execution a block that was
// released is never reused, so a use after free is still reported (as a use of poisoned
// memory), and every block keeps the redzones of its own allocation. What is lost is a stale
// pointer from one execution into a block that a later one reuses. At most 128 MiB are kept;
// past that, blocks are freed as before.

// Marks the start of an execution: what earlier executions released may be reused. The first
// call hands SDL's memory functions over; nothing is kept when SDL is not the layer over SDL 2
// whose memory functions can be set.
void startExecution();

}  // namespace Sablewind::fuzz
