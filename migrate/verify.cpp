#include "migrate/verify.h"

#include "firebird/create_database.h"
#include "firebird/ib_database.h"
#include "firebird/ib_statement.h"
#include "firebird/ib_transaction.h"
#include "schema/schema_reader.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace kvarnel::migrate {

namespace {

// A directory only this process uses, removed with all it holds when the value goes.
class PrivateDirectory {
public:
    PrivateDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/kvarnel-verify-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Az ideiglenes könyvtár nem hozható létre: " + pattern);
        }
        path_ = pattern;
    }
    ~PrivateDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    const std::string& Path() const noexcept { return path_; }

private:
    std::string path_;
};

bool IsLinger(const Statement& s) {
    return s.kind == schema::ObjectKind::Database && s.text.find("LINGER") != std::string::npos;
}

// Each statement in a transaction of its own; the first the engine refuses ends the run, its
// text in failedStatement.
void Run(ib::IBDatabase& database, const std::vector<const Statement*>& statements,
         Verification& result) {
    for (const Statement* s : statements) {
        ib::IBTransaction transaction(database.Handle());
        transaction.StartTransaction();
        ib::IBStatement statement(database.Handle(), transaction, database.SQLDialect());
        try {
            statement.Prepare(s->text);
            statement.ReadStatementType();
            statement.Execute();
            statement.Close();
            statement.Drop();
            transaction.Commit();
        } catch (const std::exception& failure) {
            statement.Drop();
            transaction.ForcedCommit();
            result.failedStatement = s->text;
            result.failure = failure.what();
            return;
        }
    }
}

schema::Model Read(ib::IBDatabase& database) {
    schema::SchemaReader reader(database);
    return reader.Read();
}

}  // namespace

Verification VerifyScript(const schema::Model& left, const schema::Model& right,
                          const Script& script, bool allowDataLoss) {
    Verification result;
    schema::Model target = left;
    target.database.linger = 0;
    schema::Model goal = right;
    goal.database.linger = 0;
    schema::Model empty;
    empty.database.dialect = left.database.dialect;
    empty.database.defaultCharacterSet = "NONE";

    PrivateDirectory directory;
    const std::string path = directory.Path() + "/copy.fdb";
    CreateDatabaseFile(path, "KORVENT", left.database.dialect, {});
    ib::IBDatabase database("IBDatabase1");
    database.SetDatabaseName(path);
    try {
        database.Connect();
        const Script build = GenerateScript(empty, target);
        std::vector<const Statement*> statements;
        for (const auto& s : build.statements) {
            if (!IsLinger(s)) statements.push_back(&s);
        }
        Run(database, statements, result);
        if (!result.failure.empty()) {
            database.Disconnect();
            return result;
        }
        result.copyDifferences = schema::CompareModels(Read(database), target);
        if (!result.copyDifferences.empty()) {
            database.Disconnect();
            return result;
        }
        statements.clear();
        for (const auto& s : script.statements) {
            if (IsLinger(s) || (!allowDataLoss && s.loss != Loss::None)) continue;
            statements.push_back(&s);
        }
        Run(database, statements, result);
        if (result.failure.empty()) result.remaining = schema::CompareModels(Read(database), goal);
        database.Disconnect();
    } catch (...) {
        try {
            database.Disconnect();
        } catch (...) {
        }
        throw;
    }
    return result;
}

}  // namespace kvarnel::migrate
