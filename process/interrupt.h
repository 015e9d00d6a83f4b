#pragma once

// kvarnel-diff stops at once on SIGINT and SIGTERM, as shell tools do. Left to themselves, the
// embedded engine's own handlers would shut the connections down and let the comparison walk
// on, each remaining table then failing and reported as unreadable: false findings.

#include <mutex>

namespace kvarnel {

// Blocks SIGINT and SIGTERM in this thread and in every thread started after it, the client
// library's among them, and lets one thread of its own wait for them. On either it writes
// "Kvarnel: " and the interruption to stderr and ends the process with 128 + the signal's
// number, without running anything else. Call it first, before the client library is loaded.
void StopAtOnceOnInterrupt();

// Held while the report is written: an interruption waits until the output is whole.
std::mutex& OutputMutex();

}  // namespace kvarnel
