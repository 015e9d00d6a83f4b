#pragma once

// What must still be undone when a stopping signal ends the process at once (process/interrupt.h):
// a child process to end, a temporary directory to remove. Whoever makes such a thing keeps a
// StopCleanup alive for as long as it exists; the signal thread runs every one alive, the newest
// first, and then ends the process. Standard C++ only.

namespace kvarnel {

class StopCleanup {
public:
    // Registers work(context), which must not throw.
    StopCleanup(void (*work)(void* context), void* context);
    // Unregisters. Once this returns, work is neither running nor run later; when the signal
    // thread has begun to run the cleanups, this waits for the end of the process instead.
    ~StopCleanup();
    StopCleanup(const StopCleanup&) = delete;
    StopCleanup& operator=(const StopCleanup&) = delete;

private:
    friend void RunStopCleanups() noexcept;
    void (*work_)(void*);
    void* context_;
    StopCleanup* older_ = nullptr;
};

// Runs every registered cleanup, the newest first, and leaves them registered. For the signal
// thread, just before it ends the process: nothing is unregistered from then on.
void RunStopCleanups() noexcept;

}  // namespace kvarnel
