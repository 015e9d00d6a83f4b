#pragma once

// Move-only owners of the client library's database, transaction, statement and service
// handles. An owner that still holds a handle when it goes releases it quietly (detach,
// rollback, drop); the orderly ways to end a handle, with their errors, belong to the classes
// that use them. A destructor never throws.

#include "firebird/ib_client.h"

#include <utility>

namespace kvarnel::ib {

template <class Handle, void (*Release)(Handle*) noexcept>
class ClientHandle {
public:
    ClientHandle() noexcept = default;
    ClientHandle(const ClientHandle&) = delete;
    ClientHandle& operator=(const ClientHandle&) = delete;
    ClientHandle(ClientHandle&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
    ClientHandle& operator=(ClientHandle&& other) noexcept {
        if (this != &other) {
            ReleaseQuietly();
            handle_ = std::exchange(other.handle_, 0);
        }
        return *this;
    }
    ~ClientHandle() { ReleaseQuietly(); }

    Handle Get() const noexcept { return handle_; }
    // Where a client call writes a new handle (0 on entry) or reads the one it works on.
    Handle* Address() noexcept { return &handle_; }
    explicit operator bool() const noexcept { return handle_ != 0; }

    // Forgets the handle without a client call: after the library ended it, or a failed call
    // left it unusable.
    void Reset() noexcept { handle_ = 0; }
    // Releases the handle now, ignoring any error.
    void ReleaseQuietly() noexcept {
        if (handle_ != 0) Release(&handle_);
        handle_ = 0;
    }

private:
    Handle handle_ = 0;
};

void DetachQuietly(isc_db_handle* handle) noexcept;
void RollbackQuietly(isc_tr_handle* handle) noexcept;
void DropQuietly(isc_stmt_handle* handle) noexcept;
void DetachServiceQuietly(isc_svc_handle* handle) noexcept;

using DatabaseHandle = ClientHandle<isc_db_handle, DetachQuietly>;
using TransactionHandle = ClientHandle<isc_tr_handle, RollbackQuietly>;
using StatementHandle = ClientHandle<isc_stmt_handle, DropQuietly>;
using ServiceHandle = ClientHandle<isc_svc_handle, DetachServiceQuietly>;

}  // namespace kvarnel::ib
