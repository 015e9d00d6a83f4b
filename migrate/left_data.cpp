#include "migrate/left_data.h"

#include "firebird/ib_database.h"
#include "firebird/ib_statement.h"
#include "firebird/ib_transaction.h"
#include "firebird/sql_quote.h"

#include <exception>

namespace kvarnel::migrate {

DatabaseLeftData::DatabaseLeftData(std::string path, int dialect)
    : path_(std::move(path)), dialect_(dialect) {}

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

std::optional<long long> DatabaseLeftData::Count(const std::string& query,
                                                 const std::string* parameter) {
    const std::string key = query + (parameter ? "\n" + *parameter : std::string());
    if (const auto found = cache_.find(key); found != cache_.end()) return found->second;
    if (!database_) {
        database_ = std::make_unique<ib::IBDatabase>("IBDatabase1");
        database_->SetDatabaseName(path_);
        database_->Connect();
        transaction_ = std::make_unique<ib::IBTransaction>(database_->Handle());
        transaction_->SetParameterBlock(std::string{static_cast<char>(isc_tpb_version3),
                                                    static_cast<char>(isc_tpb_read),
                                                    static_cast<char>(isc_tpb_concurrency)});
        transaction_->StartTransaction();
    }
    ++queries_;
    ib::IBStatement statement(database_->Handle(), *transaction_, database_->SQLDialect());
    std::optional<long long> value = 0;
    bool failed = false;
    try {
        statement.Prepare(query);
        statement.ReadStatementType();
        if (parameter != nullptr) {
            statement.DescribeInput();
            statement.Input().SetText(0, *parameter);
        }
        statement.Describe();
        statement.Execute();
        if (statement.Fetch()) value = statement.Output().Integer(0);
    } catch (const std::exception&) {
        failed = true;
    }
    try {
        statement.Close();
        statement.Drop();
    } catch (const std::exception&) {
        failed = true;
    }
    if (failed) value.reset();
    cache_[key] = value;
    return value;
}

std::optional<long long> DatabaseLeftData::Rows(const std::string& table) {
    return Count("select count(*) from " + Name(table));
}

std::optional<long long> DatabaseLeftData::Nulls(const std::string& table,
                                                 const std::string& column) {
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
    return Count(
        "select count(*) from RDB$FORMATS f join RDB$RELATIONS r on r.RDB$RELATION_ID = "
        "f.RDB$RELATION_ID where r.RDB$RELATION_NAME = ?",
        &table);
}

}  // namespace kvarnel::migrate
