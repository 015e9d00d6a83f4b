/*
 * Supplies the factory functions for a build without the client library: loading does nothing, and
 * every connection it makes throws EIBClientError on connect, listing or opening a table.
 */
#include "db/connection_factory.h"

#include "db/errors.h"

namespace kvarnel {

namespace {

// Stands in until the client-library connections exist: every connect fails.
class UnavailableConnection final : public DatabaseConnection {
public:
    // Setup and teardown calls succeed without doing anything, so only the calls that need the
    // engine fail.
    void SetDatabaseName(const std::string&) override {}
    void Connect() override { Fail(); }
    void Disconnect() override {}
    void ListTableNames(NameList&) override { Fail(); }
    void ListFieldNames(const std::string&, NameList&) override { Fail(); }
    void CloseTable() override {}
    void SetTableName(const std::string&) override {}
    void OpenTable() override { Fail(); }
    // No table ever opens, so no field is ever found.
    const Field* FindField(const std::string&) const override { return nullptr; }

private:
    [[noreturn]] static void Fail() {
        throw EIBClientError("Database connections are not available in this build");
    }
};

}  // namespace

void LoadClientLibrary() {}

std::unique_ptr<DatabaseConnection> CreateDatabaseConnection(const std::string&) {
    return std::make_unique<UnavailableConnection>();
}

}  // namespace kvarnel
