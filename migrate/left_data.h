#pragma once

// LEFT's row counts for the script's loss warnings, read through the client-library binding:
// SELECT COUNT queries only, in one read-only snapshot transaction, on the attachment that read
// LEFT's schema when it is handed over, else on one of its own opened at the first question;
// closed by Close() (or when the reader goes). A table's rows and the NULLs of all its stored
// columns are counted by one statement, at the first question about any of them; the record
// formats of all tables by one statement. A count the engine refuses (the user may not read the
// table or a column) is unknown; a connection that cannot be made is a failure.

#include "migrate/script_generator.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

namespace kvarnel::ib {
class IBDatabase;
class IBTransaction;
class SqlDescriptor;
}  // namespace kvarnel::ib

namespace kvarnel::migrate {

// The questions a generation asks, each answered as unknown. A first generation with it tells
// which tables DatabaseLeftData is to count before the real one (a count the real one then asks
// beyond these is counted when asked).
class LeftDataQuestions final : public LeftData {
public:
    std::optional<long long> Rows(const std::string& table) override;
    std::optional<long long> Nulls(const std::string& table, const std::string& column) override;
    std::optional<long long> Duplicates(const std::string&,
                                        const std::vector<std::string>&) override {
        return std::nullopt;
    }
    std::optional<long long> RecordFormats(const std::string&) override { return std::nullopt; }

    // Each table asked about, with the columns whose NULLs were asked.
    std::map<std::string, std::set<std::string>> tables;
};

class DatabaseLeftData final : public LeftData {
public:
    // left is LEFT's model, read from path; connection, when given, is connected to it.
    DatabaseLeftData(std::string path, const schema::Model& left,
                     std::unique_ptr<ib::IBDatabase> connection = {});
    ~DatabaseLeftData() override;

    std::optional<long long> Rows(const std::string& table) override;
    std::optional<long long> Nulls(const std::string& table, const std::string& column) override;
    std::optional<long long> Duplicates(const std::string& table,
                                        const std::vector<std::string>& columns) override;
    std::optional<long long> RecordFormats(const std::string& table) override;

    // Counts the rows of these tables and the NULLs of the columns given with them, one
    // statement a table, before they are asked.
    void CountFirst(const std::map<std::string, std::set<std::string>>& tables);

    // Commits the read-only transaction and detaches; a failure is raised.
    void Close();

    // The queries run so far.
    int Queries() const noexcept { return queries_; }

private:
    // The rows of one table and the NULLs of each column counted at once.
    struct TableCounts {
        std::optional<long long> rows;
        std::map<std::string, long long> nulls;
    };

    void Open();
    // Runs a query; every row's values to `row` (a NULL as nullopt). False when the engine
    // refused it.
    bool Query(const std::string& query,
               const std::function<void(const ib::SqlDescriptor&)>& row);
    std::optional<long long> Count(const std::string& query);
    const TableCounts& Counts(const std::string& table);
    // Counts the table's rows and the NULLs of these columns by one statement; refused, its rows
    // alone.
    void CountTable(const std::string& table, const std::vector<std::string>& columns,
                    TableCounts& counts);
    std::string Name(const std::string& name) const;

    std::string path_;
    const schema::Model& left_;
    int dialect_;
    std::unique_ptr<ib::IBDatabase> database_;
    std::unique_ptr<ib::IBTransaction> transaction_;
    std::map<std::string, std::optional<long long>> cache_;
    std::map<std::string, TableCounts> tables_;
    std::optional<std::map<std::string, long long>> formats_;
    bool formatsKnown_ = false;
    int queries_ = 0;
};

}  // namespace kvarnel::migrate
