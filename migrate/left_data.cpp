/*
 * Answers count questions about the left-hand database by running SELECT statements and caching
 * the answers. Open attaches lazily when no connection was handed over, and starts one read-only
 * snapshot transaction that every later statement shares until Close commits it and detaches.
 * Every statement goes through Query, which reports an engine refusal as false. Rows and Nulls
 * share one TableCounts per table: tables listed by SetTables get their rows and every stored
 * column's NULLs from one CountAll statement, with CountWith and single counts as fallbacks. Empty
 * lets Duplicates, Orphans and Misfits answer for a zero-row table without a statement.
 */
#include "migrate/left_data.h"

#include "firebird/ib_database.h"
#include "firebird/ib_statement.h"
#include "firebird/ib_transaction.h"
#include "migrate/count_queries.h"

#include <cctype>
#include <exception>

namespace kvarnel::migrate {

DatabaseLeftData::DatabaseLeftData(std::string path, int dialect,
                                   std::unique_ptr<ib::IBDatabase> connection)
    : path_(std::move(path)), dialect_(dialect), database_(std::move(connection)) {}

DatabaseLeftData::~DatabaseLeftData() {
    try {
        // Commit or Disconnect may raise, and an exception escaping a destructor would terminate
        // the program.
        Close();
    } catch (...) {
        // The connection goes with the reader all the same: IBDatabase detaches quietly.
    }
}

void DatabaseLeftData::Close() {
    // The transaction runs on the attachment's handle, so it is ended before the detach; with both
    // pointers reset, a second Close does nothing.
    if (transaction_) {
        transaction_->Commit();
        transaction_.reset();
    }
    if (database_) {
        database_->Disconnect();
        database_.reset();
    }
}

void DatabaseLeftData::Open() {
    if (!database_) {
        // Reached when no connection was handed over, or after Close; an Open after Close attaches
        // afresh to path_.
        database_ = std::make_unique<ib::IBDatabase>("IBDatabase1");
        database_->SetDatabaseName(path_);
    }
    if (!database_->Connected()) database_->Connect();
    if (!transaction_) {
        transaction_ = std::make_unique<ib::IBTransaction>(database_->Handle());
        // Read-only concurrency (snapshot): every count and the fingerprint see the same state of
        // the data.
        transaction_->SetParameterBlock(std::string{static_cast<char>(isc_tpb_version3),
                                                    static_cast<char>(isc_tpb_read),
                                                    static_cast<char>(isc_tpb_concurrency)});
        transaction_->StartTransaction();
    }
}

bool DatabaseLeftData::Query(const std::string& query,
                             const std::function<void(const ib::SqlDescriptor&)>& row) {
    Open();
    // Counts attempts, refused ones included.
    ++queries_;
    // The statement uses the attachment's own dialect, not dialect_.
    ib::IBStatement statement(database_->Handle(), *transaction_, database_->SQLDialect());
    bool failed = false;
    // An exception from any step or from the row callback ends fetching; rows already delivered
    // stay delivered, so callers reset what they captured on failure.
    try {
        statement.Prepare(query);
        statement.ReadStatementType();
        statement.Describe();
        statement.Execute();
        while (statement.Fetch()) row(statement.Output());
    } catch (const std::exception&) {
        failed = true;
    }
    // Close and Drop are tried even after a failure so the statement handle is released; a failure
    // here also makes the result false.
    try {
        statement.Close();
        statement.Drop();
    } catch (const std::exception&) {
        failed = true;
    }
    return !failed;
}

std::optional<long long> DatabaseLeftData::Count(const std::string& query) {
    // The cache is keyed by query text and holds refusals too, so a refused query is not run
    // again.
    if (const auto found = cache_.find(query); found != cache_.end()) return found->second;
    // Starting at 0 makes a query that returns no row, or a NULL, count as 0.
    std::optional<long long> value = 0;
    const bool done = Query(query, [&](const ib::SqlDescriptor& values) {
        value = values.IsNull(0) ? 0 : values.Integer(0);
    });
    if (!done) value.reset();
    cache_[query] = value;
    return value;
}

bool DatabaseLeftData::CountWith(const std::string& table, const std::string& column,
                                 TableCounts& counts) {
    // RowsAndValuesQuery may decline this table or column; the caller then falls back to a single
    // count.
    const auto query = RowsAndValuesQuery(table, column, dialect_);
    if (!query) return false;
    std::optional<long long> rows, values;
    const bool done = Query(*query, [&](const ib::SqlDescriptor& row) {
        rows = row.IsNull(0) ? 0 : row.Integer(0);
        values = row.IsNull(1) ? 0 : row.Integer(1);
    });
    // rows stays unset when no row came back.
    if (!done || !rows || !values) return false;
    counts.counted = true;
    counts.rows = rows;
    // 10 rows with count(column) 7 gives 3 NULLs.
    counts.nulls[column] = *rows - *values;
    return true;
}

void DatabaseLeftData::SetTables(const schema::Model& left) {
    for (const auto& t : left.tables) {
        // operator[] creates the entry even for a table without stored columns; CountAll then
        // counts just its rows.
        std::vector<std::string>& columns = columns_[t.name];
        for (const auto& c : t.columns) {
            // Columns with a computed source are skipped.
            if (!c.computedSource) columns.push_back(c.name);
        }
    }
}

bool DatabaseLeftData::CountAll(const std::string& table, TableCounts& counts) {
    const auto found = columns_.find(table);
    // False for tables SetTables never listed, or whose name Writable rejects for the dialect.
    if (found == columns_.end() || !Writable({table}, dialect_)) return false;
    std::vector<std::string> counted;
    std::string query = "select count(*)";
    for (const auto& column : found->second) {
        // A column left out here gets its NULLs later from CountWith or a single count.
        if (!Writable({column}, dialect_)) continue;
        counted.push_back(column);
        // Columns A and B give "select count(*), count(A), count(B) from T", with names quoted by
        // Name.
        query += ", count(" + Name(column, dialect_) + ")";
    }
    query += " from " + Name(table, dialect_);
    std::vector<long long> values;
    const bool done = Query(query, [&](const ib::SqlDescriptor& row) {
        values.clear();
        // The bound is inclusive because value 0 is count(*): n columns give n + 1 values.
        for (std::size_t i = 0; i <= counted.size(); ++i) {
            const int at = static_cast<int>(i);
            values.push_back(row.IsNull(at) ? 0 : row.Integer(at));
        }
    });
    // An empty values vector means no row came back.
    if (!done || values.size() != counted.size() + 1) return false;
    counts.counted = true;
    counts.rows = values[0];
    for (std::size_t i = 0; i < counted.size(); ++i) {
        counts.nulls[counted[i]] = values[0] - values[i + 1];
    }
    return true;
}

bool DatabaseLeftData::Empty(const std::string& table) {
    // Only tables from SetTables can be counted empty; for others, callers always run their
    // statement.
    if (!columns_.count(table)) return false;
    const auto rows = Rows(table);
    return rows && *rows == 0;
}

std::optional<long long> DatabaseLeftData::Count(const Premise& premise) {
    const auto query = CountQuery(premise, dialect_);
    if (!query) return std::nullopt;
    return Count(*query);
}

std::optional<long long> DatabaseLeftData::Rows(const std::string& table) {
    // With no row query, the answer is unknown and no tables_ entry is made.
    if (!CountQuery(Premise::Rows(table), dialect_)) return std::nullopt;
    TableCounts& counts = tables_[table];
    // counted is set even when the fallback's answer is unknown, so neither count is retried.
    if (!counts.counted && !CountAll(table, counts)) {
        counts.rows = Count(Premise::Rows(table));
        counts.counted = true;
    }
    return counts.rows;
}

std::optional<long long> DatabaseLeftData::Nulls(const std::string& table,
                                                 const std::string& column) {
    const Premise nulls = Premise::Column(CountKind::Nulls, table, column);
    if (!CountQuery(nulls, dialect_)) return std::nullopt;
    TableCounts& counts = tables_[table];
    // Runs the combined count, so this column's NULLs may arrive with the rows.
    if (!counts.counted && columns_.count(table)) Rows(table);
    if (const auto found = counts.nulls.find(column); found != counts.nulls.end()) {
        return found->second;
    }
    if (CountWith(table, column, counts)) return counts.nulls[column];
    return Count(nulls);
}

std::optional<long long> DatabaseLeftData::Duplicates(const std::string& table,
                                                      const std::vector<std::string>& columns,
                                                      const std::vector<std::string>& collations) {
    // Checked before Empty so a premise with no query stays unknown even for an empty table.
    if (!CountQuery(Premise::Duplicates(table, columns, collations), dialect_)) return std::nullopt;
    if (Empty(table)) return 0;
    return Count(Premise::Duplicates(table, columns, collations));
}

std::optional<long long> DatabaseLeftData::Orphans(
    const std::string& table, const std::vector<std::string>& columns,
    const std::string& referenced, const std::vector<std::string>& referencedColumns) {
    const Premise orphans = Premise::Orphans(table, columns, referenced, referencedColumns);
    if (!CountQuery(orphans, dialect_)) return std::nullopt;
    if (Empty(table)) return 0;
    return Count(orphans);
}

std::optional<Misfit> DatabaseLeftData::Misfits(const std::string& table,
                                                const std::string& column,
                                                const schema::DataType& to) {
    // Array types and names Writable rejects get no answer.
    if (!Writable({table, column, to.collation}, dialect_) || !to.dimensions.empty()) {
        return std::nullopt;
    }
    if (Empty(table)) return Misfit{};
    // The type is written as DDL writes it, its character set bare: only a set's own kind of
    // name (letters, digits, underscores) goes into the block.
    for (const char c : to.characterSet) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return std::nullopt;
    }
    // The block assigns each value to a variable of the new type, as the copy's UPDATE does,
    // and back to one of the column's type: a value the first assignment refuses does not fit;
    // one the way back refuses, or that comes back otherwise, is changed. The loop's handler
    // catches a refusal, so that it ends neither the loop nor the count; the block writes
    // nothing, and runs in the read-only transaction.
    const std::string source = "TYPE OF COLUMN " + Name(table, dialect_) + "." + Name(column, dialect_);
    std::string type = TypeDdl(to, dialect_);
    // A collation named like the character set is left out of the type.
    if (!to.collation.empty() && to.collation != to.characterSet) {
        type += " COLLATE " + Name(to.collation, dialect_);
    }
    // Dialects below 3 get INTEGER counters instead of BIGINT.
    const std::string counter = dialect_ < 3 ? "INTEGER" : "BIGINT";
    const std::string block =
        "EXECUTE BLOCK RETURNS (REFUSED " + counter + ", CHANGED " + counter +
        ") AS\n"
        "  DECLARE V " + source + ";\n"
        "  DECLARE W " + type + ";\n"
        "  DECLARE B " + source + ";\n"
        "  DECLARE CONVERTED SMALLINT;\n"
        "BEGIN\n"
        "  REFUSED = 0;\n"
        "  CHANGED = 0;\n"
        "  FOR SELECT " + Name(column, dialect_) + " FROM " + Name(table, dialect_) + " WHERE " + Name(column, dialect_) +
        " IS NOT NULL INTO :V DO\n"
        "  BEGIN\n"
        "    CONVERTED = 0;\n"
        "    W = V;\n"
        "    CONVERTED = 1;\n"
        "    B = W;\n"
        "    IF (B IS DISTINCT FROM V) THEN CHANGED = CHANGED + 1;\n"
        "    WHEN ANY DO\n"
        "      IF (CONVERTED = 0) THEN REFUSED = REFUSED + 1; ELSE CHANGED = CHANGED + 1;\n"
        "  END\n"
        "  SUSPEND;\n"
        "END";
    // The block text holds the table, column and target type, so a repeated question reuses the
    // cached answer, a refusal included.
    if (const auto found = misfits_.find(block); found != misfits_.end()) return found->second;
    std::optional<Misfit> counted;
    const bool done = Query(block, [&](const ib::SqlDescriptor& row) {
        // Column 0 is REFUSED, column 1 CHANGED.
        counted = Misfit{row.IsNull(0) ? 0 : row.Integer(0), row.IsNull(1) ? 0 : row.Integer(1)};
    });
    if (!done) counted.reset();
    misfits_[block] = counted;
    return counted;
}

std::optional<SchemaFingerprint> DatabaseLeftData::Fingerprint() {
    std::optional<SchemaFingerprint> fingerprint;
    const bool done = Query(SchemaFingerprintQuery(), [&](const ib::SqlDescriptor& row) {
        // A query that returns no row leaves fingerprint empty even though it succeeded.
        fingerprint = SchemaFingerprint{row.Integer(0), row.Integer(1)};
    });
    if (!done) return std::nullopt;
    return fingerprint;
}

std::optional<long long> DatabaseLeftData::RecordFormats(const std::string& table) {
    // The query runs once: after a refusal, formats_ is set but formatsKnown_ stays false, so
    // every later call answers unknown.
    if (!formats_) {
        std::map<std::string, long long> formats;
        const bool done = Query(RecordFormatsQuery(), [&](const ib::SqlDescriptor& row) {
            std::string name = row.Text(0);
            while (!name.empty() && name.back() == ' ') name.pop_back();
            formats[name] = row.Integer(1);
        });
        formatsKnown_ = done;
        formats_ = std::move(formats);
    }
    if (!formatsKnown_) return std::nullopt;
    const auto found = formats_->find(table);
    // A table missing from the result counts as 0 formats.
    return found == formats_->end() ? 0 : found->second;
}

}  // namespace kvarnel::migrate
