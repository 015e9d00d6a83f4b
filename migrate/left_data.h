#pragma once

// LEFT's row counts for the script's loss warnings, read through the client-library binding:
// SELECT COUNT queries only, in one read-only snapshot transaction on a connection of its own,
// opened at the first question and closed by Close() (or when the reader goes). A count the
// engine refuses (the user may not read the table) is unknown; a connection that cannot be made
// is a failure.

#include "migrate/script_generator.h"

#include <map>
#include <memory>
#include <string>

namespace kvarnel::ib {
class IBDatabase;
class IBTransaction;
}  // namespace kvarnel::ib

namespace kvarnel::migrate {

class DatabaseLeftData final : public LeftData {
public:
    DatabaseLeftData(std::string path, int dialect);
    ~DatabaseLeftData() override;

    std::optional<long long> Rows(const std::string& table) override;
    std::optional<long long> Nulls(const std::string& table, const std::string& column) override;
    std::optional<long long> Duplicates(const std::string& table,
                                        const std::vector<std::string>& columns) override;
    std::optional<long long> RecordFormats(const std::string& table) override;

    // Commits the read-only transaction and detaches; a failure is raised.
    void Close();

    // The queries run so far.
    int Queries() const noexcept { return queries_; }

private:
    std::optional<long long> Count(const std::string& query,
                                   const std::string* parameter = nullptr);
    std::string Name(const std::string& name) const;

    std::string path_;
    int dialect_;
    std::unique_ptr<ib::IBDatabase> database_;
    std::unique_ptr<ib::IBTransaction> transaction_;
    std::map<std::string, std::optional<long long>> cache_;
    int queries_ = 0;
};

}  // namespace kvarnel::migrate
