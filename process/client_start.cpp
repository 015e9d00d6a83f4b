#include "process/client_start.h"

#include "firebird/connection_factory.h"
#include "process/locale_names.h"
#include "process/process_setup.h"

namespace kvarnel {

void StartClientLibrary() {
    // Once: the locale must not change under threads the engine may already run.
    static const bool started = [] {
        TakeUserLocale();
        UseUserLocaleNames();
        return true;
    }();
    (void)started;
    LoadClientLibrary();
}

}  // namespace kvarnel
