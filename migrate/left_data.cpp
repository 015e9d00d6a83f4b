#include "migrate/left_data.h"

#include "firebird/ib_database.h"
#include "firebird/ib_statement.h"
#include "firebird/ib_transaction.h"
#include "firebird/sql_quote.h"

#include <exception>

namespace kvarnel::migrate {

std::optional<long long> LeftDataQuestions::Rows(const std::string& table) {
    tables[table];
    return std::nullopt;
}

std::optional<long long> LeftDataQuestions::Nulls(const std::string& table,
                                                  const std::string& column) {
    tables[table].insert(column);
    return std::nullopt;
}

DatabaseLeftData::DatabaseLeftData(std::string path, const schema::Model& left,
                                   std::unique_ptr<ib::IBDatabase> connection)
    : path_(std::move(path)),
      left_(left),
      dialect_(left.database.dialect),
      database_(std::move(connection)) {}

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

std::string DatabaseLeftData::Name(const std::string& name) const {
    return dialect_ < 3 ? name : QuoteIdentifier(name);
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

void DatabaseLeftData::CountTable(const std::string& table,
                                  const std::vector<std::string>& columns, TableCounts& counts) {
    std::string query = "select count(*)";
    for (const auto& c : columns) query += ", count(" + Name(c) + ")";
    query += " from " + Name(table);
    std::vector<long long> values;
    const bool done = Query(query, [&](const ib::SqlDescriptor& row) {
        values.clear();
        for (int i = 0; i < row.Count(); ++i) values.push_back(row.IsNull(i) ? 0 : row.Integer(i));
    });
    if (done && values.size() == columns.size() + 1) {
        counts.rows = values[0];
        for (std::size_t i = 0; i < columns.size(); ++i) {
            counts.nulls[columns[i]] = values[0] - values[i + 1];
        }
    } else {
        // Refused as a whole (a column whose expression fails, say): what can be counted alone
        // still is.
        counts.rows = Count("select count(*) from " + Name(table));
    }
}

void DatabaseLeftData::CountFirst(const std::map<std::string, std::set<std::string>>& tables) {
    for (const auto& [table, columns] : tables) {
        if (tables_.count(table)) continue;
        CountTable(table, {columns.begin(), columns.end()}, tables_[table]);
    }
}

const DatabaseLeftData::TableCounts& DatabaseLeftData::Counts(const std::string& table) {
    if (const auto found = tables_.find(table); found != tables_.end()) return found->second;
    // Every stored column at once: a computed one would be evaluated for every row (and could
    // fail there); it is counted on its own when asked.
    std::vector<std::string> columns;
    for (const auto& t : left_.tables) {
        if (t.name != table) continue;
        for (const auto& c : t.columns) {
            if (!c.computedSource) columns.push_back(c.name);
        }
    }
    TableCounts& counts = tables_[table];
    CountTable(table, columns, counts);
    return counts;
}

std::optional<long long> DatabaseLeftData::Rows(const std::string& table) {
    return Counts(table).rows;
}

std::optional<long long> DatabaseLeftData::Nulls(const std::string& table,
                                                 const std::string& column) {
    const TableCounts& counts = Counts(table);
    if (const auto found = counts.nulls.find(column); found != counts.nulls.end()) {
        return found->second;
    }
    return Count("select count(*) from " + Name(table) + " where " + Name(column) + " is null");
}

std::optional<long long> DatabaseLeftData::Duplicates(const std::string& table,
                                                      const std::vector<std::string>& columns) {
    std::string list, notNull;
    for (const auto& c : columns) {
        if (!list.empty()) {
            list += ", ";
            notNull += " and ";
        }
        list += Name(c);
        notNull += Name(c) + " is not null";
    }
    return Count("select coalesce(sum(n), 0) from (select count(*) as n from " + Name(table) +
                 " where " + notNull + " group by " + list + " having count(*) > 1)");
}

std::optional<long long> DatabaseLeftData::RecordFormats(const std::string& table) {
    if (!formats_) {
        std::map<std::string, long long> formats;
        const bool done = Query(
            "select r.RDB$RELATION_NAME, count(*) from RDB$FORMATS f join RDB$RELATIONS r on "
            "r.RDB$RELATION_ID = f.RDB$RELATION_ID group by r.RDB$RELATION_NAME",
            [&](const ib::SqlDescriptor& row) {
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
