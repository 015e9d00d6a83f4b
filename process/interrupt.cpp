#include "process/interrupt.h"

#include "core/stop_cleanup.h"

#include <atomic>
#include <csignal>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace kvarnel {

namespace {

std::atomic<int> comparisonsUnderWay{0};

sigset_t StopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    return set;
}

const char* SignalName(int signal) {
    switch (signal) {
        case SIGINT: return "SIGINT";
        case SIGTERM: return "SIGTERM";
        case SIGHUP: return "SIGHUP";
        default: return "?";
    }
}

[[noreturn]] void WaitForStopSignal(sigset_t set, StoppedWork atRest) {
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        // What may not outlive the process goes first: a child it started, a temporary
        // directory with a database copy in it.
        RunStopCleanups();
        const bool comparing = atRest == StoppedWork::Comparison || comparisonsUnderWay.load() > 0;
        const std::string message =
            std::string(comparing ? "Kvarnel: Az összehasonlítást megszakította a(z) "
                                  : "Kvarnel: A programot leállította a(z) ") +
            SignalName(signal) + " jelzés.\n";
        const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
        (void)ignored;
        // Nothing else is flushed and nothing detached: what the report holds so far is never
        // finished, and the engine's files stay as its careful writes left them.
        _exit(128 + signal);
    }
}

}  // namespace

void StopAtOnceOnSignals(StoppedWork atRest) {
    const sigset_t set = StopSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(WaitForStopSignal, set, atRest).detach();
}

ComparisonUnderWay::ComparisonUnderWay() { ++comparisonsUnderWay; }

ComparisonUnderWay::~ComparisonUnderWay() { --comparisonsUnderWay; }

}  // namespace kvarnel
