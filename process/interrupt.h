#pragma once

// Both programs stop at once on SIGINT, SIGTERM and SIGHUP, as shell tools do. Left to
// themselves, the embedded engine's own handlers would take SIGINT and SIGTERM from the first
// attach on: they shut the connections down under a running comparison, which then walks on and
// reports each remaining table as unreadable (false findings), and they keep the window alive
// with its connections dead.

namespace kvarnel {

// What the message on stderr names as stopped when no comparison is marked as running.
enum class StoppedWork {
    Comparison,  // "Kvarnel: Az összehasonlítást megszakította a(z) SIGTERM jelzés."
    Program,     // "Kvarnel: A programot leállította a(z) SIGTERM jelzés."
};

// Blocks SIGINT, SIGTERM and SIGHUP in this thread and in every thread started after it, the
// client library's and Qt's among them, and lets one thread of its own wait for them. On any of
// them it runs the registered cleanups (core/stop_cleanup.h: a child process killed, a temporary
// directory removed), writes "Kvarnel: " and the message to stderr and ends the process with
// 128 + the signal's number at once, without running anything else: no other lock is taken, so
// neither a comparison under way nor a write blocked on a full pipe holds it up. Call it first, before
// the client library is loaded and before any thread is started; once only.
void StopAtOnceOnSignals(StoppedWork atRest);

// While one is alive, a signal is told as interrupting the comparison, whatever the program.
class ComparisonUnderWay {
public:
    ComparisonUnderWay();
    ~ComparisonUnderWay();
    ComparisonUnderWay(const ComparisonUnderWay&) = delete;
    ComparisonUnderWay& operator=(const ComparisonUnderWay&) = delete;
};

}  // namespace kvarnel
