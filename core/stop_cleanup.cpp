#include "core/stop_cleanup.h"

#include <mutex>

namespace kvarnel {

namespace {

// Held only to link and unlink a node, and by the signal thread from the cleanups to the end of
// the process: nothing that can block for long happens under it on any other thread.
std::mutex& Lock() {
    static std::mutex lock;
    return lock;
}

StopCleanup* newest = nullptr;

}  // namespace

StopCleanup::StopCleanup(void (*work)(void*), void* context) : work_(work), context_(context) {
    const std::lock_guard<std::mutex> guard(Lock());
    older_ = newest;
    newest = this;
}

StopCleanup::~StopCleanup() {
    const std::lock_guard<std::mutex> guard(Lock());
    for (StopCleanup** link = &newest; *link != nullptr; link = &(*link)->older_) {
        if (*link == this) {
            *link = older_;
            break;
        }
    }
}

void RunStopCleanups() noexcept {
    // Taken for good: the process ends before it would be released.
    Lock().lock();
    for (StopCleanup* c = newest; c != nullptr; c = c->older_) c->work_(c->context_);
}

}  // namespace kvarnel
