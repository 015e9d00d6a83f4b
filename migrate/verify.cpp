#include "migrate/verify.h"

#include "firebird/create_database.h"
#include "firebird/ib_database.h"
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

// The statements run on the copy as SYSDBA, as the script is meant to be run; the first the
// engine refuses ends the run, its text in failedStatement.
bool Run(const std::string& path, int dialect, const std::vector<const Statement*>& statements,
         Verification& result) {
    std::vector<std::string> texts;
    for (const Statement* s : statements) texts.push_back(s->text);
    std::string failure;
    const int refused = RunStatementsAs(path, "SYSDBA", dialect, texts, failure);
    if (refused < 0) return true;
    result.failedStatement = texts[static_cast<std::size_t>(refused)];
    result.failure = failure;
    return false;
}

// Read as KORVENT, the copy's owner, so that the copy's own triggers (LEFT's, made on it)
// stay quiet.
schema::Model Read(const std::string& path) {
    ib::IBDatabase database("IBDatabase1");
    database.SetDatabaseName(path);
    database.SetSkipDatabaseTriggers(true);
    schema::SchemaReader reader(database);
    schema::Model model = reader.Read();
    database.Disconnect();
    return model;
}

}  // namespace

Verification VerifyScript(const schema::Model& left, const schema::Model& right, bool allowDataLoss,
                          LeftData* data) {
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
    const int dialect = left.database.dialect;
    CreateDatabaseFile(path, "KORVENT", dialect, {});
    const Script build = GenerateScript(empty, target);
    std::vector<const Statement*> statements;
    for (const auto& s : build.statements) {
        if (!IsLinger(s)) statements.push_back(&s);
    }
    if (!Run(path, dialect, statements, result)) {
        result.copyFailed = true;
        return result;
    }
    const schema::Model copy = Read(path);
    result.copyDifferences = schema::CompareModels(copy, target);
    if (!result.copyDifferences.empty()) return result;
    const Script script = GenerateScript(copy, goal, data);
    statements.clear();
    for (const auto& s : script.statements) {
        if (IsLinger(s) || (!allowDataLoss && s.loss != Loss::None)) continue;
        statements.push_back(&s);
    }
    if (!Run(path, dialect, statements, result)) return result;
    result.remaining = schema::CompareModels(Read(path), goal);
    return result;
}

}  // namespace kvarnel::migrate
