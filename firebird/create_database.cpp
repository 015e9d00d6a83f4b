#include "firebird/create_database.h"

#include "firebird/sql_quote.h"

#include "firebird/ib_client.h"
#include "firebird/ib_error.h"
#include "firebird/ib_handles.h"
#include "firebird/ib_transaction.h"

#include <filesystem>
#include <limits>
#include <stdexcept>

namespace kvarnel {

namespace {

unsigned short StatementLength(const std::string& sql) {
    if (sql.size() > std::numeric_limits<unsigned short>::max()) {
        throw std::length_error("statement too long");
    }
    return static_cast<unsigned short>(sql.size());
}

void RunInOwnTransaction(ib::DatabaseHandle& database, int dialect, const std::string& sql) {
    ib::IBTransaction transaction(database);
    transaction.StartTransaction();
    // A failed statement leaves the transaction to its handle, which rolls it back.
    ib::StatusVector status;
    ib::Check(ib::Client().isc_dsql_execute_immediate(
                  status.get(), database.Address(), transaction.Handle(), StatementLength(sql),
                  sql.c_str(), static_cast<unsigned short>(dialect), nullptr),
              status);
    transaction.Commit();
}

}  // namespace

void CreateDatabaseFile(const std::string& path, const std::string& owner, int dialect,
                        const std::vector<std::string>& statements) {
    const ib::ClientLibrary& client = ib::Client();
    const std::string create = "CREATE DATABASE " + QuoteString(path) + " USER " +
                               QuoteString(owner) + " PAGE_SIZE 4096 DEFAULT CHARACTER SET NONE";

    // With no database handle the statement creates the file and attaches it; the engine
    // refuses a file that exists already.
    // A create that fails midway (a full disk) can leave a part of a file behind: one that was
    // not there before is this call's and goes.
    std::error_code ignored;
    const bool existed = std::filesystem::symlink_status(path, ignored).type() !=
                         std::filesystem::file_type::not_found;
    ib::DatabaseHandle database;
    isc_tr_handle noTransaction = 0;
    ib::StatusVector status;
    if (client.isc_dsql_execute_immediate(status.get(), database.Address(), &noTransaction,
                                          StatementLength(create), create.c_str(),
                                          static_cast<unsigned short>(dialect), nullptr) != 0) {
        database.Reset();
        if (!existed) std::filesystem::remove(path, ignored);
        ib::RaiseDatabaseError(status.get());
    }

    try {
        for (const auto& sql : statements) RunInOwnTransaction(database, dialect, sql);
        ib::Check(client.isc_detach_database(status.get(), database.Address()), status);
        database.Reset();
    } catch (...) {
        database.ReleaseQuietly();
        std::filesystem::remove(path, ignored);
        throw;
    }
}

int RunStatementsAs(const std::string& path, const std::string& user, int dialect,
                    const std::vector<std::string>& statements, std::string& failure) {
    const ib::ClientLibrary& client = ib::Client();
    std::string dpb;
    dpb += static_cast<char>(isc_dpb_version1);
    dpb += static_cast<char>(isc_dpb_user_name);
    dpb += static_cast<char>(user.size());
    dpb += user;
    // As isql -nodbtriggers: the database's own connect, transaction and DDL triggers stay
    // quiet while the statements run.
    dpb += static_cast<char>(isc_dpb_no_db_triggers);
    dpb += static_cast<char>(1);
    dpb += static_cast<char>(1);
    // The statements' texts are UTF-8, as the script's are (isql -ch UTF8): over a connection
    // without a character set the engine would store their accented letters as '?'.
    const std::string charset = "UTF8";
    dpb += static_cast<char>(isc_dpb_lc_ctype);
    dpb += static_cast<char>(charset.size());
    dpb += charset;
    ib::DatabaseHandle database;
    ib::StatusVector status;
    ib::Check(client.isc_attach_database(status.get(), 0, path.c_str(), database.Address(),
                                         static_cast<short>(dpb.size()), dpb.data()),
              status);
    int refused = -1;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        try {
            RunInOwnTransaction(database, dialect, statements[i]);
        } catch (const std::exception& error) {
            failure = error.what();
            refused = static_cast<int>(i);
            break;
        }
    }
    try {
        ib::Check(client.isc_detach_database(status.get(), database.Address()), status);
        database.Reset();
    } catch (...) {
        database.ReleaseQuietly();
        // After a refused statement the detach mostly fails for that statement's reason (a
        // full disk leaves its transaction neither committed nor rolled back): the refusal is
        // what is told.
        if (refused < 0) throw;
    }
    return refused;
}

}  // namespace kvarnel
