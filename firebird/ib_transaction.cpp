#include "firebird/ib_transaction.h"

#include "core/errors.h"
#include "firebird/ib_error.h"

#include <cstring>

namespace kvarnel::ib {

namespace {

// One entry of the transaction existence block that isc_start_multiple reads: the attachment
// and its transaction parameter block. The client library reads the length as an int.
struct TransactionExistenceBlock {
    isc_db_handle* database;
    int tpbLength;
    const char* tpb;
};

}  // namespace

void IBTransaction::StartTransaction() {
    if (Active()) return;
    if (!database_) throw EIBClientError("Cannot perform operation -- DB is not open");
    isc_db_handle database = database_.Get();
    // Every byte set, the padding after the length too: nothing of the stack goes along.
    TransactionExistenceBlock teb;
    std::memset(&teb, 0, sizeof teb);
    teb.database = &database;
    teb.tpbLength = static_cast<int>(tpb_.size());
    teb.tpb = tpb_.empty() ? nullptr : tpb_.data();
    StatusVector status;
    if (Client().isc_start_multiple(status.get(), handle_.Address(), 1, &teb) != 0) {
        handle_.Reset();
        RaiseDatabaseError(status.get());
    }
}

void IBTransaction::Commit() {
    if (!Active()) return;
    BeforeEnd();
    StatusVector status;
    Check(Client().isc_commit_transaction(status.get(), handle_.Address()), status);
    handle_.Reset();
}

void IBTransaction::ForcedCommit() noexcept {
    if (!Active()) return;
    try {
        BeforeEnd();
    } catch (...) {
        // The reader's own clean-up failing does not keep the transaction alive.
    }
    try {
        StatusVector status;
        if (Client().isc_commit_transaction(status.get(), handle_.Address()) == 0) {
            handle_.Reset();
            return;
        }
        StatusVector rollback;
        if (Client().isc_rollback_transaction(rollback.get(), handle_.Address()) == 0) {
            handle_.Reset();
        }
        // Neither ended it: the transaction is still alive in the engine, so the handle is
        // kept. The detach then refuses to leave it behind, and a later disconnect, or the
        // handle's own release, tries again.
    } catch (...) {
    }
}

void IBTransaction::BeforeEnd() {
    if (beforeEnd_) beforeEnd_();
}

}  // namespace kvarnel::ib
