#pragma once

// A database connection over the client library (IBDatabase1, IBDatabase2): the attachment,
// its internal transaction (catalogue reads), its default transaction (the table reader's
// rows) and its table reader, all owned here. Fixed settings: user KORVENT with the password
// of KVARNEL_PASSWORD, no login prompt, client SQL dialect 3, lowered for good by a connect to
// a database of lower dialect. A connection still attached when it goes is disconnected with
// every error ignored.

#include "core/database_connection.h"
#include "firebird/ib_handles.h"
#include "firebird/ib_table.h"
#include "firebird/ib_transaction.h"

#include <array>
#include <cstddef>
#include <span>
#include <string>

namespace kvarnel::ib {

class IBDatabase final : public DatabaseConnection {
public:
    static constexpr int kDefaultSQLDialect = 3;
    // The database user every connect names unless SetUserName chose another.
    static constexpr const char* kDefaultUserName = "KORVENT";

    // Loads the client library if no connection has done so (and fails as loading fails).
    explicit IBDatabase(std::string componentName);
    IBDatabase(const IBDatabase&) = delete;
    IBDatabase& operator=(const IBDatabase&) = delete;
    ~IBDatabase() override;

    // The same path (byte for byte) changes nothing, even while connected. Another path is
    // refused while connected with "Cannot perform operation -- DB is currently open".
    void SetDatabaseName(const std::string& path) override;
    // Attaches DatabaseName() with the parameter block (built at the first connect) and reads
    // the database's dialect. Does nothing when connected. Starts no transaction.
    void Connect() override;
    // Ends the internal, then the default transaction by forced commit, then detaches. A failed
    // detach raises and leaves the connection connected. Does nothing when not connected.
    void Disconnect() override;

    void ListTableNames(NameList& target) override;
    void ListFieldNames(const std::string& tableName, NameList& target) override;

    void CloseTable() override;
    void SetTableName(const std::string& tableName) override;
    void OpenTable() override;
    const Field* FindField(const std::string& fieldName) const override;

    const std::string& ComponentName() const noexcept { return componentName_; }
    const std::string& DatabaseName() const noexcept { return databaseName_; }
    bool Connected() const noexcept { return static_cast<bool>(handle_); }
    // The client dialect in force: every statement is prepared in it and every name written
    // into a query is formatted for it.
    int SQLDialect() const noexcept { return sqlDialect_; }
    // The attached database's own dialect, 1 when not connected.
    int DBSQLDialect() const noexcept { return dbSqlDialect_; }
    // The database parameter block, empty until a connect has built it: the user name and the
    // password, and for a server's connection string (IsServerDatabase) a connect timeout, for a
    // local file the page cache's size when one was asked for.
    std::span<const char> ParameterBlock() const noexcept;
    // The page cache, in pages, that the connects to a local file ask for from now on; 0 (as at
    // the start) asks for nothing, leaving the engine's default (2048 pages) or the file's own
    // setting. It goes as the attachment's DefaultDbCachePages setting (isc_dpb_config), which
    // the embedded engine takes from the attachment that opens the file; a server's cache is
    // the server's own, so a server's connection string gets nothing.
    void SetPageCache(int pages) noexcept { pageCache_ = pages; }
    // Whether the connects from now on ask the engine to fire none of the database's own
    // triggers (ON CONNECT, ON DISCONNECT, the transaction ones; isc_dpb_no_db_triggers). The
    // engine lets only the database's owner and SYSDBA skip them and refuses the attach of
    // anyone else who asks: such a connect is made once more without asking, and the
    // triggers then run as for any other user (DatabaseTriggersSkipped tells which it was).
    void SetSkipDatabaseTriggers(bool skip) noexcept { skipDatabaseTriggers_ = skip; }
    // The database user the connects from now on name, KORVENT unless set; before the first
    // connect only. For a file Kvarnel made itself (the --verify copy), read as the user who
    // changes it.
    void SetUserName(std::string user);
    // Whether the last connect was made without the database's triggers.
    bool DatabaseTriggersSkipped() const noexcept { return triggersSkipped_; }

    const DatabaseHandle& Handle() const noexcept { return handle_; }
    IBTransaction& InternalTransaction() noexcept { return internal_; }
    IBTransaction& DefaultTransaction() noexcept { return default_; }
    IBTable& Table() noexcept { return table_; }

private:
    // Runs WORK and records this database and TABLE in a failure that leaves it.
    template <typename Work>
    void AtPlace(const std::string& table, Work&& work);
    void BuildParameterBlock();
    void FitParameterBlockTo(const std::string& databaseName, bool skipTriggers);
    // isc_attach_database with the block as it stands; the status of a refusal in status.
    bool Attach(ISC_STATUS* status);
    void ReadDialect();
    // Runs one catalogue query in the internal transaction, with parameter as the value of its
    // one parameter when given, and fills target with the values of column (the only one when
    // empty), trimmed of trailing bytes 0 to 32.
    void ListNames(std::string_view query, std::string_view column, const std::string* parameter,
                   NameList& target);

    std::string componentName_;
    std::string databaseName_;
    DatabaseHandle handle_;
    int sqlDialect_ = kDefaultSQLDialect;
    int dbSqlDialect_ = 1;
    // The user and password items (16 bytes for KORVENT); a server's connection string adds the connect
    // timeout item (6 bytes) for its connects, a local file the page cache's (up to 32 bytes);
    // then the item that skips the database's triggers (3 bytes).
    std::array<char, 96> parameterBlock_{};
    std::string userName_;
    std::size_t userAndPasswordLength_ = 0;
    std::size_t parameterBlockLength_ = 0;
    bool parameterBlockBuilt_ = false;
    int pageCache_ = 0;
    bool skipDatabaseTriggers_ = false;
    bool triggersSkipped_ = false;
    IBTransaction internal_;
    IBTransaction default_;
    IBTable table_;
};

// What isc_database_info answered for the dialect item: the dialect, or 1 when the answer does
// not begin with that item. An item that does not fit the answer is refused.
int DialectFromInfo(std::span<const char> answer);

}  // namespace kvarnel::ib
