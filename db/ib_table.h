#pragma once

// A connection's table reader: opens one table of the connected database by name, in the
// connection's default transaction, and exposes its columns as fields. It owns its fields; a
// field found by name lives until the reader is next closed.

#include "db/database_connection.h"

#include <string>

namespace kvarnel::ib {

class IBDatabase;
class IBTransaction;

class IBTable {
public:
    // Reads database's tables in transaction (the connection's default transaction); both
    // outlive the reader.
    IBTable(IBDatabase& database, IBTransaction& transaction) noexcept;
    IBTable(const IBTable&) = delete;
    IBTable& operator=(const IBTable&) = delete;

    bool Active() const noexcept { return active_; }
    const std::string& TableName() const noexcept { return tableName_; }

    // Closes an open reader; a closed one stays closed and nothing is reported.
    void Close();
    // The same text as now changes nothing; another is refused on an open reader with "Cannot
    // perform this operation on an open dataset", else stored.
    void SetTableName(const std::string& tableName);
    // Opens the table named TableName(). Fails with "No Table Name assigned" when it is empty.
    // Connects the connection and starts the default transaction when needed; the transaction
    // stays active whatever follows. A failed open leaves the reader closed.
    void Open();
    // The field of the open table with this name, letter case ignored; nullptr when none.
    const Field* FindField(const std::string& fieldName) const;

    // The default transaction is about to end: close, and let go of every statement.
    void BeforeTransactionEnd() noexcept;

private:
    IBDatabase& database_;
    IBTransaction& transaction_;
    std::string tableName_;
    bool active_ = false;
};

}  // namespace kvarnel::ib
