#pragma once

// One transaction of one connection: a connection's internal transaction, or its default
// transaction in which the table reader reads. Started with the server's default transaction
// parameters (an empty parameter block) and ended by commit.

#include "firebird/ib_handles.h"

#include <functional>
#include <string>

namespace kvarnel::ib {

class IBTransaction {
public:
    // Covers the attachment held in database; the owner of both keeps database alive longer.
    explicit IBTransaction(const DatabaseHandle& database) noexcept : database_(database) {}
    IBTransaction(const IBTransaction&) = delete;
    IBTransaction& operator=(const IBTransaction&) = delete;

    bool Active() const noexcept { return static_cast<bool>(handle_); }
    isc_tr_handle* Handle() noexcept { return handle_.Address(); }

    // Runs before every end of the transaction, while it is still active: whatever works in it
    // (the table reader) lets go of it there.
    void SetBeforeEnd(std::function<void()> beforeEnd) { beforeEnd_ = std::move(beforeEnd); }

    // The transaction parameter block of the next start; empty (the default) sends none.
    void SetParameterBlock(std::string tpb) { tpb_ = std::move(tpb); }

    // isc_start_multiple for this one attachment with the parameter block (empty by default). Needs the
    // attachment; a failure raises the database error and leaves the transaction inactive.
    // Does nothing when active.
    void StartTransaction();
    // isc_commit_transaction. A failure raises the database error and the transaction stays
    // active. Does nothing when inactive.
    void Commit();
    // The end a disconnect gives it: commit; when that fails, roll back. Reports nothing. Only
    // when the rollback fails too does the transaction stay active, as it does in the engine.
    void ForcedCommit() noexcept;

private:
    void BeforeEnd();

    const DatabaseHandle& database_;
    TransactionHandle handle_;
    std::function<void()> beforeEnd_;
    std::string tpb_;
};

}  // namespace kvarnel::ib
