#include "firebird/ib_table.h"

#include "firebird/catalogue_query.h"
#include "firebird/sql_quote.h"
#include "core/errors.h"
#include "firebird/ib_database.h"
#include "firebird/ib_statement.h"
#include "firebird/ib_transaction.h"

#include <exception>
#include <functional>

namespace kvarnel::ib {

namespace {

constexpr const char* kDbKeyAlias = "IBX_INTERNAL_DBKEY";

// XSQLVAR names hold at most this many bytes; longer ones arrive cut.
constexpr std::size_t kDescribedNameLimit = sizeof(XSQLVAR::aliasname) - 1;

// The catalogue reads of an open, in the order of IBTable::CatalogueRead.
constexpr const char* kColumnsQuery =
    "select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
    "R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME where R.RDB$RELATION_NAME = ? "
    "order by R.RDB$FIELD_POSITION";
constexpr const char* kIndexSegmentsQuery =
    "select I.RDB$INDEX_NAME, S.RDB$FIELD_NAME from RDB$INDICES I join RDB$INDEX_SEGMENTS S on "
    "S.RDB$INDEX_NAME = I.RDB$INDEX_NAME where I.RDB$RELATION_NAME = ? "
    "order by I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION";
constexpr const char* kComputedColumnsQuery =
    "select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
    "R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME where R.RDB$RELATION_NAME = ? and "
    "F.RDB$COMPUTED_BLR is not null";
constexpr const char* kRelationQuery =
    "select RDB$SYSTEM_FLAG, RDB$DBKEY_LENGTH from RDB$RELATIONS where RDB$RELATION_NAME = ?";
constexpr const char* kCatalogueQueries[] = {kColumnsQuery, kIndexSegmentsQuery,
                                             kComputedColumnsQuery, kRelationQuery};

bool IsUnquotedNameCharacter(char c) noexcept {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

// Every column of the table and its DB_KEY under the alias that is never a field.
std::string ColumnsAndKeyFrom(const std::string& table) {
    return table + ".*, RDB$DB_KEY as " + kDbKeyAlias + " from " + table;
}

std::string Join(const std::vector<std::string>& parts, const char* separator) {
    std::string out;
    for (const auto& p : parts) {
        if (!out.empty()) out += separator;
        out += p;
    }
    return out;
}

}  // namespace

int IBField::DataSize() const {
    switch (class_.type) {
        case ftString: return class_.size + 1;  // the bytes and the terminating zero
        case ftSmallint: return 2;
        case ftInteger: return 4;
        case ftFloat: return 8;
        case ftBCD: return 34;
        case ftDate:
        case ftTime: return 4;
        case ftDateTime: return 8;
        case ftLargeint: return 8;
        case ftBoolean: return 2;
        case ftBlob:
        case ftMemo:
        case ftUnknown: return 0;
    }
    return 0;
}

IBTable::IBTable(IBDatabase& database, IBTransaction& transaction) noexcept
    : database_(database), transaction_(transaction) {}

IBTable::~IBTable() = default;

bool IBTable::RefreshPrepared() const noexcept { return refresh_ && refresh_->Allocated(); }
bool IBTable::DeletePrepared() const noexcept { return delete_ && delete_->Allocated(); }
bool IBTable::InsertPrepared() const noexcept { return insert_ && insert_->Allocated(); }
bool IBTable::UpdatePrepared() const noexcept { return update_ && update_->Allocated(); }

void IBTable::Close() {
    if (!active_) return;
    active_ = false;
    fields_.clear();
    ReleaseRowCache();
    if (select_) select_->Close();
}

void IBTable::SetTableName(const std::string& tableName) {
    if (tableName == tableName_) return;
    if (active_) throw EDatabaseError("Cannot perform this operation on an open dataset");
    ReleaseStatements();
    fieldDefs_.clear();
    primaryKey_.clear();
    tableName_ = tableName;
}

void IBTable::Open() {
    if (active_) return;
    if (tableName_.empty()) throw EIBClientError("No Table Name assigned");
    database_.Connect();
    transaction_.StartTransaction();
    try {
        // Every open builds its statements anew, for this table of this database.
        ReleaseStatements();
        fieldDefs_.clear();
        primaryKey_.clear();

        std::vector<std::string> columns;
        ReadColumns(columns);
        ReadPrimaryKey();
        PrepareSelect();
        BuildFieldDefs(columns);
        PrepareRowStatements();

        for (const auto& def : fieldDefs_) {
            fields_.push_back(std::make_unique<IBField>(def.name, def.type, def.fieldNo,
                                                        def.computed, def.fixedLength));
        }

        select_->Execute();
        std::size_t rowSize = 0;
        for (int i = 0; i < select_->Output().Count(); ++i) {
            rowSize += static_cast<unsigned short>(select_->Output().Var(i).sqllen) + 4;
        }
        // One block for all the rows, left as it comes: only the first row is ever fetched, and
        // pages never written cost no memory.
        rowCache_.reset(new char[kBufferChunks * rowSize]);
        rowCacheRows_ = kBufferChunks;
        // The first row only: the description is what matters, not the data.
        select_->Fetch();
        active_ = true;
    } catch (...) {
        CloseCursor();
        fields_.clear();
        ReleaseRowCache();
        throw;
    }
}

const Field* IBTable::FindField(const std::string& fieldName) const {
    for (const auto& field : fields_) {
        if (NameList::SameIgnoringCase(field->FieldName(), fieldName)) return field.get();
    }
    return nullptr;
}

// Runs one catalogue read with the table's name as its only parameter, in the connection's
// internal transaction: started before and committed after it, also when it failed. A failure
// of an ending step replaces the one under way. Each read's statement is prepared once per
// attachment and executed anew for every table, with the name as its parameter value.
void IBTable::ReadCatalogue(CatalogueRead read, const std::string& tableName,
                            const std::function<void(const SqlDescriptor&)>& onRow) {
    IBTransaction& internal = database_.InternalTransaction();
    internal.StartTransaction();
    std::exception_ptr failure;
    auto& statement = catalogueReads_[static_cast<std::size_t>(read)];
    try {
        if (!statement || !statement->Allocated()) {
            statement = std::make_unique<IBStatement>(database_.Handle(), internal,
                                                      database_.SQLDialect());
            statement->Prepare(kCatalogueQueries[static_cast<std::size_t>(read)]);
            statement->ReadStatementType();
            statement->DescribeInput();
            statement->Describe();
        }
        statement->Input().SetText(0, tableName);
        statement->Execute();
        while (statement->Fetch()) onRow(statement->Output());
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (statement) statement->Close();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        internal.Commit();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

void IBTable::ForgetCatalogueReads() noexcept {
    for (auto& statement : catalogueReads_) {
        if (statement) statement->Forget();
        statement.reset();
    }
}

void IBTable::BeforeTransactionEnd() noexcept {
    active_ = false;
    fields_.clear();
    ReleaseRowCache();
    CloseCursor();
    ReleaseStatements();
}

std::string IBTable::StatementName(const std::string& name) const {
    if (database_.SQLDialect() == 1) {
        // Unquoted, the server reads only ASCII letters and digits, "_" and "$" as a name, and
        // raises its letters: an accented letter is refused as an unknown token, and a name
        // that is not its own upper case ("items", kept from dialect 3) would read another
        // table or column ("ITEMS"). Such a name is not written at all.
        bool writable = !name.empty() && !(name.front() >= '0' && name.front() <= '9') &&
                        name.front() != '$' && name.front() != '_';
        for (const char c : name) {
            writable = writable && IsUnquotedNameCharacter(c) && !(c >= 'a' && c <= 'z');
        }
        if (!writable) {
            throw EDatabaseError("The name " + name +
                                 " cannot be written in SQL dialect 1 without quotes");
        }
        return name;
    }
    return QuoteIdentifier(name);
}

void IBTable::ReadColumns(std::vector<std::string>& names) {
    ReadCatalogue(CatalogueRead::Columns, tableName_, [&](const SqlDescriptor& row) {
        std::string name(TrimTrailing(row.Text(0)));
        for (const auto& earlier : names) {
            if (NameList::SameIgnoringCase(earlier, name)) {
                throw Exception("A component named " + name + " already exists");
            }
        }
        names.push_back(std::move(name));
    });
}

void IBTable::ReadPrimaryKey() {
    ReadCatalogue(CatalogueRead::IndexSegments, tableName_, [&](const SqlDescriptor& row) {
        if (std::string(TrimTrailing(row.Text(0))).starts_with("RDB$PRIMARY")) {
            primaryKey_.emplace_back(TrimTrailing(row.Text(1)));
        }
    });
}

void IBTable::PrepareSelect() {
    const std::string table = StatementName(tableName_);
    selectText_ = "select " + ColumnsAndKeyFrom(table);
    if (!primaryKey_.empty()) {
        std::vector<std::string> key;
        for (const auto& column : primaryKey_) key.push_back(StatementName(column));
        selectText_ += " order by " + Join(key, ", ");
    }
    select_ =
        std::make_unique<IBStatement>(database_.Handle(), transaction_, database_.SQLDialect());
    select_->Prepare(selectText_);
    select_->ReadStatementType();
    select_->Describe();
}

void IBTable::ReadComputedColumns() {
    const std::string& key = tableName_;
    if (computedColumns_.contains(key)) return;
    std::map<std::string, bool> computed;
    ReadCatalogue(CatalogueRead::ComputedColumns, key, [&](const SqlDescriptor& row) {
        computed[std::string(TrimTrailing(row.Text(0)))] = true;
    });
    computedColumns_[key] = std::move(computed);
}

void IBTable::BuildFieldDefs(const std::vector<std::string>& catalogueNames) {
    ReadComputedColumns();
    const auto& computed = computedColumns_[tableName_];
    const SqlDescriptor& output = select_->Output();
    for (int i = 0; i < output.Count(); ++i) {
        const XSQLVAR& var = output.Var(i);
        std::string name(output.AliasName(i));
        const auto type = ClassifyColumn(var.sqltype, var.sqlscale, var.sqlsubtype, var.sqllen);
        if (!type || name == kDbKeyAlias) continue;
        // A column name longer than the description holds arrives cut; the table's own column
        // at that position gives it whole.
        if (name.size() >= kDescribedNameLimit &&
            static_cast<std::size_t>(i) < catalogueNames.size() &&
            catalogueNames[static_cast<std::size_t>(i)].starts_with(name)) {
            name = catalogueNames[static_cast<std::size_t>(i)];
        }
        for (const auto& def : fieldDefs_) {
            if (NameList::SameIgnoringCase(def.name, name)) {
                throw Exception("A component named " + name + " already exists");
            }
        }
        fieldDefs_.push_back(
            {name, *type, i + 1, computed.contains(name), (var.sqltype & ~1) == SQL_TEXT});
    }
}

bool IBTable::ReadUpdatable() {
    bool updatable = false;
    ReadCatalogue(CatalogueRead::Relation, tableName_, [&](const SqlDescriptor& row) {
        updatable = !row.IsNull(0) && row.Integer(0) == 0 && row.Integer(1) == 8;
    });
    return updatable;
}

void IBTable::PrepareRowStatement(std::unique_ptr<IBStatement>& statement, const std::string& text,
                                  bool modifies) {
    statement =
        std::make_unique<IBStatement>(database_.Handle(), transaction_, database_.SQLDialect());
    try {
        statement->Prepare(text);
    } catch (const EIBInterBaseRoleError&) {
        // No privilege for this statement: it stays unprepared and the open goes on.
        statement.reset();
    } catch (...) {
        statement.reset();
        if (modifies) modificationsRefused_ = true;
        throw;
    }
}

void IBTable::PrepareRowStatements() {
    updatable_ = ReadUpdatable() && !modificationsRefused_;
    const std::string table = StatementName(tableName_);
    PrepareRowStatement(refresh_, "Select " + ColumnsAndKeyFrom(table) + " where RDB$DB_KEY = ?",
                        false);
    if (!updatable_) return;

    std::vector<std::string> columns;
    for (const auto& def : fieldDefs_) {
        if (!def.computed) columns.push_back(StatementName(def.name));
    }
    PrepareRowStatement(delete_, "delete from " + table + " where RDB$DB_KEY = ?", true);
    if (columns.empty()) return;
    std::vector<std::string> marks(columns.size(), "?");
    std::vector<std::string> assignments;
    for (const auto& c : columns) assignments.push_back(c + " = ?");
    PrepareRowStatement(insert_,
                        "insert into " + table + " (" + Join(columns, ", ") + ") values (" +
                            Join(marks, ", ") + ")",
                        true);
    PrepareRowStatement(
        update_, "update " + table + " set " + Join(assignments, ", ") + " where RDB$DB_KEY = ?",
        true);
}

void IBTable::ReleaseRowCache() noexcept {
    rowCache_.reset();
    rowCacheRows_ = 0;
}

void IBTable::CloseCursor() noexcept {
    if (!select_) return;
    try {
        select_->Close();
    } catch (...) {
        // Leaving anyway: the cursor goes with the statement.
    }
}

void IBTable::ReleaseStatements() noexcept {
    select_.reset();
    refresh_.reset();
    delete_.reset();
    insert_.reset();
    update_.reset();
}

}  // namespace kvarnel::ib
