#include "firebird/ib_handles.h"

#include "firebird/ib_error.h"

namespace kvarnel::ib {

// The library is loaded whenever a handle exists, so Client() cannot fail here; the try blocks
// only keep these functions honest about noexcept.

void DetachQuietly(isc_db_handle* handle) noexcept {
    try {
        StatusVector status;
        Client().isc_detach_database(status.get(), handle);
    } catch (...) {
    }
}

void RollbackQuietly(isc_tr_handle* handle) noexcept {
    try {
        StatusVector status;
        Client().isc_rollback_transaction(status.get(), handle);
    } catch (...) {
    }
}

void DropQuietly(isc_stmt_handle* handle) noexcept {
    try {
        StatusVector status;
        Client().isc_dsql_free_statement(status.get(), handle, DSQL_drop);
    } catch (...) {
    }
}

void DetachServiceQuietly(isc_svc_handle* handle) noexcept {
    try {
        const ClientLibrary& client = Client();
        if (client.isc_service_detach == nullptr) return;
        StatusVector status;
        client.isc_service_detach(status.get(), handle);
    } catch (...) {
    }
}

}  // namespace kvarnel::ib
