#pragma once

// LEFT's row counts for the script's loss warnings, read through the client-library binding:
// SELECT COUNT queries only, in one read-only snapshot transaction, on the attachment that read
// LEFT's schema when it is handed over, else on one of its own opened at the first question;
// closed by Close() (or when the reader goes). A column's NULLs are counted with its table's
// rows by one statement, and a table's rows are counted once; the record formats of all tables
// by one statement. A count the engine refuses (the user may not read the table) is unknown; a
// connection that cannot be made is a failure. Every query's text comes from count_queries.h,
// which the script's guard runs again; so does the fingerprint of LEFT's schema, taken in the
// same snapshot.

#include "migrate/count_queries.h"
#include "migrate/script_generator.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace kvarnel::ib {
class IBDatabase;
class IBTransaction;
class SqlDescriptor;
}  // namespace kvarnel::ib

namespace kvarnel::migrate {

class DatabaseLeftData final : public LeftData {
public:
    // connection, when given, is connected to path.
    DatabaseLeftData(std::string path, int dialect,
                     std::unique_ptr<ib::IBDatabase> connection = {});
    ~DatabaseLeftData() override;

    std::optional<long long> Rows(const std::string& table) override;
    std::optional<long long> Nulls(const std::string& table, const std::string& column) override;
    std::optional<long long> Duplicates(const std::string& table,
                                        const std::vector<std::string>& columns,
                                        const std::vector<std::string>& collations) override;
    std::optional<long long> Orphans(const std::string& table,
                                     const std::vector<std::string>& columns,
                                     const std::string& referenced,
                                     const std::vector<std::string>& referencedColumns) override;
    std::optional<long long> RecordFormats(const std::string& table) override;
    // By one EXECUTE BLOCK that reads the column's values and assigns each to a variable of
    // the new type and back, counting the assignments the engine refuses and the values that
    // come back otherwise: what the copy's UPDATE does, in the read-only transaction.
    std::optional<Misfit> Misfits(const std::string& table, const std::string& column,
                                  const schema::DataType& to) override;

    // LEFT's tables and their stored columns: a table's rows and every such column's NULLs are
    // then counted by one statement, the first time any of them is asked; and a table counted
    // empty answers every other count of its rows (none) without a statement.
    void SetTables(const schema::Model& left);

    // LEFT's schema summed up by SchemaFingerprintQuery(), in the snapshot of the counts;
    // std::nullopt when the engine refused the query.
    std::optional<SchemaFingerprint> Fingerprint();

    // Commits the read-only transaction and detaches; a failure is raised.
    void Close();

    // The queries run so far.
    int Queries() const noexcept { return queries_; }

private:
    // What is known of one table: its rows (once counted) and the NULLs of columns.
    struct TableCounts {
        bool counted = false;
        std::optional<long long> rows;
        std::map<std::string, long long> nulls;
    };

    void Open();
    // Runs a query; every row's values to `row` (a NULL as nullopt). False when the engine
    // refused it.
    bool Query(const std::string& query,
               const std::function<void(const ib::SqlDescriptor&)>& row);
    std::optional<long long> Count(const std::string& query);
    // The premise's count by CountQuery(); unknown when it has no query.
    std::optional<long long> Count(const Premise& premise);
    // Counts the table's rows and the column's NULLs by one statement. False when the engine
    // refused it.
    bool CountWith(const std::string& table, const std::string& column, TableCounts& counts);
    // Counts the table's rows and the NULLs of every stored column SetTables() gave it, by one
    // statement. False when there are none to count so, or the engine refused it.
    bool CountAll(const std::string& table, TableCounts& counts);
    // Whether the table was counted empty: every count over its rows is 0.
    bool Empty(const std::string& table);

    std::string path_;
    int dialect_;
    std::unique_ptr<ib::IBDatabase> database_;
    std::unique_ptr<ib::IBTransaction> transaction_;
    std::map<std::string, std::optional<long long>> cache_;
    std::map<std::string, std::optional<Misfit>> misfits_;
    std::map<std::string, TableCounts> tables_;
    std::map<std::string, std::vector<std::string>> columns_;  // by SetTables()
    std::optional<std::map<std::string, long long>> formats_;
    bool formatsKnown_ = false;
    int queries_ = 0;
};

}  // namespace kvarnel::migrate
