#pragma once

// A connection's table reader: opens one table of the connected database by name, in the
// connection's default transaction, and exposes its columns as fields. It owns its fields; a
// field found by name lives until the reader is next closed.
//
// An open reads the table's columns and primary key from the catalogue (internal transaction),
// prepares the select and the row statements (default transaction), executes the select and
// fetches its first row. Classes and sizes come from the select's column description alone.

#include "core/column_class.h"
#include "core/database_connection.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvarnel::ib {

class IBDatabase;
class IBStatement;
class IBTransaction;
class SqlDescriptor;

// A field of an open table.
class IBField final : public Field {
public:
    IBField(std::string name, ColumnClass type, int fieldNo, bool computed, bool fixedLength)
        : name_(std::move(name)),
          class_(type),
          fieldNo_(fieldNo),
          readOnly_(computed),
          fixedLength_(fixedLength) {}

    FieldTypeClass DataType() const override { return class_.type; }
    int DataSize() const override;

    const std::string& FieldName() const noexcept { return name_; }
    int Size() const noexcept { return class_.size; }
    int Precision() const noexcept { return class_.precision; }
    // The position in the select's output, counting from 1.
    int FieldNo() const noexcept { return fieldNo_; }
    bool ReadOnly() const noexcept { return readOnly_; }
    bool FixedLength() const noexcept { return fixedLength_; }

private:
    std::string name_;
    ColumnClass class_;
    int fieldNo_;
    bool readOnly_;
    bool fixedLength_;
};

class IBTable {
public:
    static constexpr int kBufferChunks = 1000;

    // Reads database's tables in transaction (the connection's default transaction); both
    // outlive the reader.
    IBTable(IBDatabase& database, IBTransaction& transaction) noexcept;
    IBTable(const IBTable&) = delete;
    IBTable& operator=(const IBTable&) = delete;
    ~IBTable();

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
    // The connection's database path changed: what was read about computed columns is stale.
    void ClearColumnCache() noexcept { computedColumns_.clear(); }
    // The connection detached its file: the statements of the catalogue reads went with it.
    void ForgetCatalogueReads() noexcept;
    // The connection attached a file: what earlier files' tables taught the reader about row
    // statements does not hold for this one.
    void ForgetRefusals() noexcept { modificationsRefused_ = false; }

    // What the last open saw, for the curious: the fields in output order, the key columns,
    // and which row statements are prepared.
    const std::vector<std::unique_ptr<IBField>>& Fields() const noexcept { return fields_; }
    const std::vector<std::string>& PrimaryKey() const noexcept { return primaryKey_; }
    const std::string& SelectText() const noexcept { return selectText_; }
    bool RefreshPrepared() const noexcept;
    bool DeletePrepared() const noexcept;
    bool InsertPrepared() const noexcept;
    bool UpdatePrepared() const noexcept;
    bool Updatable() const noexcept { return updatable_; }
    std::size_t RowCacheRows() const noexcept { return rowCacheRows_; }

private:
    struct FieldDef {
        std::string name;
        ColumnClass type;
        int fieldNo;
        bool computed;
        bool fixedLength;
    };

    enum class CatalogueRead { Columns, IndexSegments, ComputedColumns, Relation, Count };
    void ReadCatalogue(CatalogueRead read, const std::string& tableName,
                       const std::function<void(const SqlDescriptor&)>& onRow);
    void ReadColumns(std::vector<std::string>& names);
    void ReadPrimaryKey();
    void PrepareSelect();
    void BuildFieldDefs(const std::vector<std::string>& catalogueNames);
    void ReadComputedColumns();
    void PrepareRowStatements();
    void PrepareRowStatement(std::unique_ptr<IBStatement>& statement, const std::string& text,
                             bool modifies);
    bool ReadUpdatable();
    void ReleaseRowCache() noexcept;
    void CloseCursor() noexcept;
    void ReleaseStatements() noexcept;
    std::string StatementName(const std::string& name) const;

    IBDatabase& database_;
    IBTransaction& transaction_;
    std::string tableName_;
    bool active_ = false;
    bool modificationsRefused_ = false;  // a row statement met a refusal other than no privilege
    bool updatable_ = false;

    std::vector<std::string> primaryKey_;
    std::vector<FieldDef> fieldDefs_;
    std::vector<std::unique_ptr<IBField>> fields_;
    std::string selectText_;
    std::unique_ptr<IBStatement> select_, refresh_, delete_, insert_, update_;
    std::array<std::unique_ptr<IBStatement>, static_cast<std::size_t>(CatalogueRead::Count)>
        catalogueReads_;
    std::unique_ptr<char[]> rowCache_;  // room for rowCacheRows_ rows of the select
    std::size_t rowCacheRows_ = 0;
    // Table name as the catalogue holds it -> column name -> computed.
    std::map<std::string, std::map<std::string, bool>> computedColumns_;
};

}  // namespace kvarnel::ib
