#include "process/interrupt.h"

#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include <pthread.h>
#include <unistd.h>

namespace kvarnel {

namespace {

sigset_t InterruptSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

[[noreturn]] void WaitForInterrupt(sigset_t set) {
    for (;;) {
        int signal = 0;
        if (sigwait(&set, &signal) != 0) continue;
        const std::lock_guard lock(OutputMutex());
        const std::string message = std::string("Kvarnel: Az összehasonlítást megszakította a(z) ") +
                                    (signal == SIGINT ? "SIGINT" : "SIGTERM") + " jelzés.\n";
        const ssize_t ignored = write(STDERR_FILENO, message.data(), message.size());
        (void)ignored;
        // Nothing half-done is flushed: the report is written only once it is complete.
        _exit(128 + signal);
    }
}

}  // namespace

std::mutex& OutputMutex() {
    static std::mutex mutex;
    return mutex;
}

void StopAtOnceOnInterrupt() {
    const sigset_t set = InterruptSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread(WaitForInterrupt, set).detach();
}

}  // namespace kvarnel
