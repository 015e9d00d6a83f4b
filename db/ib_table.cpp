/*
 * Keeps a table reader's open flag and table name. The name can change only while the reader is
 * closed. Open checks the name first, then connects the database and starts the transaction, in
 * that order.
 */
#include "db/ib_table.h"

#include "db/errors.h"
#include "db/ib_database.h"
#include "db/ib_transaction.h"

namespace kvarnel::ib {

IBTable::IBTable(IBDatabase& database, IBTransaction& transaction) noexcept
    : database_(database), transaction_(transaction) {}

void IBTable::Close() {
    if (!active_) return;
    active_ = false;
}

void IBTable::SetTableName(const std::string& tableName) {
    if (tableName == tableName_) return;
    // An equal name has already returned above, so setting the current name again is accepted even
    // on an open reader.
    if (active_) throw EDatabaseError("Cannot perform this operation on an open dataset");
    tableName_ = tableName;
}

void IBTable::Open() {
    if (active_) return;
    if (tableName_.empty()) throw EIBClientError("No Table Name assigned");
    database_.Connect();
    transaction_.StartTransaction();
    throw EDatabaseError("Table reader not available yet");
}

const Field* IBTable::FindField(const std::string&) const { return nullptr; }

// Only clears the flag, so it cannot throw while the transaction is ending.
void IBTable::BeforeTransactionEnd() noexcept { active_ = false; }

}  // namespace kvarnel::ib
