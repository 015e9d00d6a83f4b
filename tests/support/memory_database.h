#pragma once

// An in-memory stand-in for the database operations: a set of "files", each holding tables in
// the order a database would return them, and connections over them that record every call
// and fail on request at any operation.

#include "core/database_connection.h"
#include "core/errors.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvarnel::testing {

struct MemoryField {
    std::string name;
    FieldTypeClass type = ftInteger;
    int size = 0;          // for ftString: the column's length in bytes
    bool exposed = true;   // false: listed by the catalogue but no field when open (an array)
};

struct MemoryTable {
    std::string name;
    std::vector<MemoryField> fields;
    bool readable = true;  // false: opening it fails, as without a read right
};

using MemoryFiles = std::map<std::string, std::vector<MemoryTable>>;

// The operations that can be made to fail.
enum class Op {
    SetDatabaseName,
    Connect,
    Disconnect,
    ListTableNames,
    ListFieldNames,
    CloseTable,
    SetTableName,
    OpenTable,
};

class MemoryConnection final : public DatabaseConnection {
public:
    MemoryConnection(std::string name, const MemoryFiles& files);
    ~MemoryConnection() override;

    // The next call of op fails with message (when argument is given: only a call whose path or
    // table name equals it). Stays armed until it fired `times` times.
    void FailOn(Op op, std::string message, std::optional<std::string> argument = std::nullopt,
                int times = 1);

    void SetDatabaseName(const std::string& path) override;
    void Connect() override;
    void Disconnect() override;
    void ListTableNames(NameList& target) override;
    void ListFieldNames(const std::string& tableName, NameList& target) override;
    void CloseTable() override;
    void SetTableName(const std::string& tableName) override;
    void OpenTable() override;
    const Field* FindField(const std::string& fieldName) const override;

    bool Connected() const { return connected_; }
    bool TableOpen() const { return open_ != nullptr; }
    const std::string& DatabaseName() const { return path_; }
    const std::string& TableName() const { return tableName_; }
    // Every call made, as "Op(argument)", prefixed with the connection's name.
    const std::vector<std::string>& Calls() const { return *calls_; }
    // Lets two connections write into one call log, to check the order across them.
    void ShareCallLog(const MemoryConnection& other) { calls_ = other.calls_; }

private:
    class MemoryFieldObject;
    struct Failure {
        Op op;
        std::string message;
        std::optional<std::string> argument;
        int times;
    };

    void Record(Op op, const std::string& argument);
    const std::vector<MemoryTable>& Tables() const;
    const MemoryTable* FindTable(const std::string& tableName) const;

    std::string name_;
    const MemoryFiles& files_;
    std::shared_ptr<std::vector<std::string>> calls_;
    std::vector<Failure> failures_;
    std::string path_;
    bool connected_ = false;
    std::string tableName_;
    const MemoryTable* open_ = nullptr;
    std::vector<std::unique_ptr<MemoryFieldObject>> fields_;
};

}  // namespace kvarnel::testing
