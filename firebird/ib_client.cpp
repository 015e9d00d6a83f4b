#include "firebird/ib_client.h"

#include "core/errors.h"
#include "firebird/connection_factory.h"
#include "firebird/lock_directory.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include <dlfcn.h>

namespace kvarnel {

namespace {

constexpr const char* kDefaultLibrary = "libfbclient.so.2";
constexpr const char* kLibraryNotFound =
    "InterBase library gds32.dll not found in the path. Please install InterBase to use this "
    "functionality";

std::mutex loadMutex;
std::atomic<bool> loaded{false};
ib::ClientLibrary library{};
std::string loadFailure;
std::string installHint;

template <class Function>
void Resolve(void* handle, const std::string& libraryName, const char* symbol, Function& slot) {
    void* address = dlsym(handle, symbol);
    if (address == nullptr) {
        dlclose(handle);
        throw EIBClientError("Az adatbázis-kliens könyvtárból (" + libraryName +
                             ") hiányzik a(z) " + symbol + " függvény");
    }
    slot = reinterpret_cast<Function>(address);
}

}  // namespace

void LoadClientLibrary() {
    const std::lock_guard lock(loadMutex);
    if (loaded) return;

    ib::PrepareLockDirectory();

    const char* configured = std::getenv("KVARNEL_CLIENT_LIBRARY");
    const std::string name =
        configured != nullptr && *configured != '\0' ? configured : kDefaultLibrary;
    // Kept for the rest of the process: the engine inside may run threads of its own.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        // The loader's text names the library itself when it could not find or open it.
        const std::string said = reason != nullptr ? reason : "cannot be loaded";
        loadFailure = said.starts_with(name + ":") ? said : name + ": " + said;
        installHint = "A(z) " + name +
                      " kliens könyvtár nem tölthető be; telepítse a libfbclient2 csomagot, vagy "
                      "adja meg a helyét a KVARNEL_CLIENT_LIBRARY beállításban.";
        throw EIBClientError(kLibraryNotFound);
    }

    ib::ClientLibrary table{};
#define KVARNEL_RESOLVE(function) Resolve(handle, name, #function, table.function)
    KVARNEL_RESOLVE(isc_attach_database);
    KVARNEL_RESOLVE(isc_detach_database);
    KVARNEL_RESOLVE(isc_database_info);
    KVARNEL_RESOLVE(isc_vax_integer);
    KVARNEL_RESOLVE(isc_start_multiple);
    KVARNEL_RESOLVE(isc_commit_transaction);
    KVARNEL_RESOLVE(isc_rollback_transaction);
    KVARNEL_RESOLVE(isc_dsql_alloc_statement2);
    KVARNEL_RESOLVE(isc_dsql_prepare);
    KVARNEL_RESOLVE(isc_dsql_sql_info);
    KVARNEL_RESOLVE(isc_dsql_describe);
    KVARNEL_RESOLVE(isc_dsql_describe_bind);
    KVARNEL_RESOLVE(isc_dsql_execute2);
    KVARNEL_RESOLVE(isc_dsql_set_cursor_name);
    KVARNEL_RESOLVE(isc_dsql_fetch);
    KVARNEL_RESOLVE(isc_dsql_free_statement);
    KVARNEL_RESOLVE(isc_dsql_execute_immediate);
    KVARNEL_RESOLVE(isc_sqlcode);
    KVARNEL_RESOLVE(isc_interprete);
#undef KVARNEL_RESOLVE
    // Only the schema reader reads blobs: a library without them still loads, and the reader
    // refuses to start instead.
#define KVARNEL_RESOLVE_OPTIONAL(function) \
    table.function = reinterpret_cast<decltype(table.function)>(dlsym(handle, #function))
    KVARNEL_RESOLVE_OPTIONAL(isc_open_blob2);
    KVARNEL_RESOLVE_OPTIONAL(isc_get_segment);
    KVARNEL_RESOLVE_OPTIONAL(isc_close_blob);
    // Only --verify=data backs up and restores: without them the rest still works.
    KVARNEL_RESOLVE_OPTIONAL(isc_service_attach);
    KVARNEL_RESOLVE_OPTIONAL(isc_service_detach);
    KVARNEL_RESOLVE_OPTIONAL(isc_service_start);
    KVARNEL_RESOLVE_OPTIONAL(isc_service_query);
    KVARNEL_RESOLVE_OPTIONAL(fb_shutdown);
#undef KVARNEL_RESOLVE_OPTIONAL

    library = table;
    loaded.store(true, std::memory_order_release);
}

void StopClientLibrary() {
    if (!loaded.load(std::memory_order_acquire) || library.fb_shutdown == nullptr) return;
    // Bounded, so that an engine thread that does not stop cannot keep the program from
    // ending.
    library.fb_shutdown(10000, fb_shutrsn_app_stopped);
}

std::string ClientLibraryLoadFailure() {
    const std::lock_guard lock(loadMutex);
    return loadFailure;
}

std::string ClientLibraryInstallHint() {
    const std::lock_guard lock(loadMutex);
    return installHint;
}

namespace ib {

const ClientLibrary& Client() {
    if (!loaded.load(std::memory_order_acquire)) LoadClientLibrary();
    return library;
}

}  // namespace ib

}  // namespace kvarnel
