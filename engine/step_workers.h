#pragma once
// The generation step's worker threads: a small pool, made the first time a step has work for
// it and kept until the plane is shut down, that runs the parts of one step which split by box
// on several threads at once. The calling thread works too, and the call returns when every part
// is done, so that the caller sees one step as before.
//
// How a job runs: the caller publishes it (a task, its context and the number of parts) under a
// new epoch and wakes the workers; every thread, the caller included, takes the next part that
// nobody has taken until none is left, and the caller waits until every part is done. Taken so,
// a thread that started late or was descheduled by the system holds up the step by one part at
// most, and parts that cost more (boxes whose records lie far apart) even out. A thread late for
// a job finds its epoch gone and takes nothing. Between jobs the workers spin a little (the next
// step's job often follows within a millisecond), then sleep on the epoch; a step that will have
// a job for them wakes them at its start, so that the wake costs nothing when the job comes.

#include <cstdint>

namespace morvel {

// Threads a step uses by default: the processors this process may run on, at most 8.
unsigned default_step_threads();

// The threads a step may use, the calling one included (1: the step never leaves the calling
// thread). Counts below 1 are taken as 1. A different count ends the present workers; the next
// step that has work for them makes the new ones.
void set_step_threads(unsigned count);
unsigned step_threads();

// The threads the pool has now, the calling one included: fewer than step_threads() when the
// system would not create them all (the pool does not try again until the count is set anew).
unsigned step_threads_running();

// Makes the workers unless they are made already; returns step_threads_running().
unsigned start_step_workers();

// Runs task(context, part) once for every part 0 .. parts-1, on the workers and the calling
// thread, and returns when all are done. Makes the workers the first time; allocates nothing.
// The parts must not depend on each other's order.
using StepTask = void (*)(void* context, uint32_t part);
void run_step_parts(uint32_t parts, StepTask task, void* context);

// Wakes the workers that sleep, so that they spin until the next job instead of waking when it
// is published; nothing when the workers are not made.
void wake_step_workers();

// Ends and joins the workers (plane_shutdown does so).
void stop_step_workers();

}  // namespace morvel
