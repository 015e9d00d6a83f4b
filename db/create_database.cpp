#include "db/create_database.h"

#include "db/ib_client.h"
#include "db/ib_error.h"
#include "db/ib_handles.h"

#include <filesystem>
#include <limits>
#include <stdexcept>

namespace kvarnel {

namespace {

// A text as an SQL string literal: in single quotes, each quote doubled.
std::string Literal(const std::string& text) {
    std::string literal = "'";
    for (const char c : text) {
        literal += c;
        if (c == '\'') literal += '\'';
    }
    return literal + "'";
}

unsigned short StatementLength(const std::string& sql) {
    if (sql.size() > std::numeric_limits<unsigned short>::max()) {
        throw std::length_error("statement too long");
    }
    return static_cast<unsigned short>(sql.size());
}

// One entry of the transaction existence block that isc_start_multiple reads.
struct TransactionExistenceBlock {
    isc_db_handle* database;
    long tpbLength;
    const char* tpb;
};

void RunInOwnTransaction(ib::DatabaseHandle& database, int dialect, const std::string& sql) {
    const ib::ClientLibrary& client = ib::Client();
    ib::TransactionHandle transaction;
    TransactionExistenceBlock teb{database.Address(), 0, nullptr};
    ib::StatusVector status;
    if (client.isc_start_multiple(status.get(), transaction.Address(), 1, &teb) != 0) {
        transaction.Reset();
        ib::RaiseDatabaseError(status.get());
    }
    // A failed statement leaves the transaction to the handle, which rolls it back.
    ib::Check(client.isc_dsql_execute_immediate(status.get(), database.Address(),
                                                transaction.Address(), StatementLength(sql),
                                                sql.c_str(), static_cast<unsigned short>(dialect),
                                                nullptr),
              status);
    ib::Check(client.isc_commit_transaction(status.get(), transaction.Address()), status);
    transaction.Reset();
}

}  // namespace

void CreateDatabaseFile(const std::string& path, const std::string& owner, int dialect,
                        const std::vector<std::string>& statements) {
    const ib::ClientLibrary& client = ib::Client();
    const std::string create = "CREATE DATABASE " + Literal(path) + " USER " + Literal(owner) +
                               " PAGE_SIZE 4096 DEFAULT CHARACTER SET NONE";

    // With no database handle the statement creates the file and attaches it; the engine
    // refuses a file that exists already.
    ib::DatabaseHandle database;
    isc_tr_handle noTransaction = 0;
    ib::StatusVector status;
    if (client.isc_dsql_execute_immediate(status.get(), database.Address(), &noTransaction,
                                          StatementLength(create), create.c_str(),
                                          static_cast<unsigned short>(dialect), nullptr) != 0) {
        database.Reset();
        ib::RaiseDatabaseError(status.get());
    }

    try {
        for (const auto& sql : statements) RunInOwnTransaction(database, dialect, sql);
        ib::Check(client.isc_detach_database(status.get(), database.Address()), status);
        database.Reset();
    } catch (...) {
        database.ReleaseQuietly();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
}

}  // namespace kvarnel
