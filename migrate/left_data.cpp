#include "migrate/left_data.h"

#include "firebird/ib_database.h"
#include "firebird/ib_statement.h"
#include "firebird/ib_transaction.h"
#include "migrate/count_queries.h"

#include <exception>

namespace kvarnel::migrate {

DatabaseLeftData::DatabaseLeftData(std::string path, int dialect,
                                   std::unique_ptr<ib::IBDatabase> connection)
    : path_(std::move(path)), dialect_(dialect), database_(std::move(connection)) {}

DatabaseLeftData::~DatabaseLeftData() {
    try {
        Close();
    } catch (...) {
        // The connection goes with the reader all the same: IBDatabase detaches quietly.
    }
}

void DatabaseLeftData::Close() {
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
        database_ = std::make_unique<ib::IBDatabase>("IBDatabase1");
        database_->SetDatabaseName(path_);
    }
    if (!database_->Connected()) database_->Connect();
    if (!transaction_) {
        transaction_ = std::make_unique<ib::IBTransaction>(database_->Handle());
        transaction_->SetParameterBlock(std::string{static_cast<char>(isc_tpb_version3),
                                                    static_cast<char>(isc_tpb_read),
                                                    static_cast<char>(isc_tpb_concurrency)});
        transaction_->StartTransaction();
    }
}

bool DatabaseLeftData::Query(const std::string& query,
                             const std::function<void(const ib::SqlDescriptor&)>& row) {
    Open();
    ++queries_;
    ib::IBStatement statement(database_->Handle(), *transaction_, database_->SQLDialect());
    bool failed = false;
    try {
        statement.Prepare(query);
        statement.ReadStatementType();
        statement.Describe();
        statement.Execute();
        while (statement.Fetch()) row(statement.Output());
    } catch (const std::exception&) {
        failed = true;
    }
    try {
        statement.Close();
        statement.Drop();
    } catch (const std::exception&) {
        failed = true;
    }
    return !failed;
}

std::optional<long long> DatabaseLeftData::Count(const std::string& query) {
    if (const auto found = cache_.find(query); found != cache_.end()) return found->second;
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
    const auto query = RowsAndValuesQuery(table, column, dialect_);
    if (!query) return false;
    std::optional<long long> rows, values;
    const bool done = Query(*query, [&](const ib::SqlDescriptor& row) {
        rows = row.IsNull(0) ? 0 : row.Integer(0);
        values = row.IsNull(1) ? 0 : row.Integer(1);
    });
    if (!done || !rows || !values) return false;
    counts.counted = true;
    counts.rows = rows;
    counts.nulls[column] = *rows - *values;
    return true;
}

std::optional<long long> DatabaseLeftData::Count(const Premise& premise) {
    const auto query = CountQuery(premise, dialect_);
    if (!query) return std::nullopt;
    return Count(*query);
}

std::optional<long long> DatabaseLeftData::Rows(const std::string& table) {
    if (!CountQuery(Premise::Rows(table), dialect_)) return std::nullopt;
    TableCounts& counts = tables_[table];
    if (!counts.counted) {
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
    if (const auto found = counts.nulls.find(column); found != counts.nulls.end()) {
        return found->second;
    }
    if (CountWith(table, column, counts)) return counts.nulls[column];
    return Count(nulls);
}

std::optional<long long> DatabaseLeftData::Duplicates(const std::string& table,
                                                      const std::vector<std::string>& columns,
                                                      const std::vector<std::string>& collations) {
    return Count(Premise::Duplicates(table, columns, collations));
}

std::optional<long long> DatabaseLeftData::Orphans(
    const std::string& table, const std::vector<std::string>& columns,
    const std::string& referenced, const std::vector<std::string>& referencedColumns) {
    return Count(Premise::Orphans(table, columns, referenced, referencedColumns));
}

std::optional<long long> DatabaseLeftData::Misfits(const std::string& table,
                                                   const std::string& column,
                                                   const schema::DataType& to) {
    return Count(Premise::Misfits(table, column, to));
}

std::optional<SchemaFingerprint> DatabaseLeftData::Fingerprint() {
    std::optional<SchemaFingerprint> fingerprint;
    const bool done = Query(SchemaFingerprintQuery(), [&](const ib::SqlDescriptor& row) {
        fingerprint = SchemaFingerprint{row.Integer(0), row.Integer(1)};
    });
    if (!done) return std::nullopt;
    return fingerprint;
}

std::optional<long long> DatabaseLeftData::RecordFormats(const std::string& table) {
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
    return found == formats_->end() ? 0 : found->second;
}

}  // namespace kvarnel::migrate
