#pragma once

// What the tests of the client-library side share: a temporary directory for their database
// files, the password setting, and small helpers around a connection.

#include "core/errors.h"
#include "core/name_list.h"
#include "firebird/ib_database.h"
#include "firebird/ib_statement.h"
#include "process/locale_names.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cstdlib>
#include <string>
#include <vector>

namespace kvarnel::testing {

inline constexpr const char* kPassword = "4711";

class DbTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("KVARNEL_PASSWORD", kPassword, 1); }

    // A dialect-3 or dialect-1 database file in the test's directory.
    std::string Database(const std::string& name, int dialect,
                         const std::vector<std::string>& statements = {}) {
        const std::string path = dir.File(name);
        fixture::CreateDatabase(path, dialect, statements);
        return path;
    }

    fixture::TempDir dir;
};

// A list ordered by a fixed locale, so that tests do not depend on the machine's.
inline NameList MakeList() {
    return NameList(LocaleNameCollation(QLocale(QLocale::English, QLocale::UnitedStates)));
}

inline std::vector<std::string> Names(const NameList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i) names.push_back(list.At(i));
    return names;
}

// Runs one statement on the connection's attachment in a transaction of its own and reads
// every row's first column as text. The transaction is ended with a forced commit.
inline std::vector<std::string> QueryTexts(ib::IBDatabase& db, const std::string& sql) {
    ib::IBTransaction transaction(db.Handle());
    transaction.StartTransaction();
    std::vector<std::string> rows;
    {
        ib::IBStatement statement(db.Handle(), transaction, db.SQLDialect());
        statement.Prepare(sql);
        statement.ReadStatementType();
        statement.Describe();
        statement.Execute();
        while (statement.Fetch()) rows.push_back(statement.Output().Text(0));
        statement.Close();
        statement.Drop();
    }
    transaction.ForcedCommit();
    return rows;
}

// A database that refuses the commits (and, with the second flag, the starts) of KORVENT's
// transactions once KORVENT's attachment has set the session flag (SetSessionFlag).
inline std::vector<std::string> RefusingTriggers() {
    return {
        "CREATE EXCEPTION E_NO_COMMIT 'commit refused'",
        "CREATE EXCEPTION E_NO_START 'start refused'",
        "CREATE TRIGGER T_NO_COMMIT ON TRANSACTION COMMIT AS BEGIN "
        "IF (CURRENT_USER = 'KORVENT' AND RDB$GET_CONTEXT('USER_SESSION', 'FAIL_COMMIT') "
        "IS NOT NULL) THEN EXCEPTION E_NO_COMMIT; END",
        "CREATE TRIGGER T_NO_START ON TRANSACTION START AS BEGIN "
        "IF (CURRENT_USER = 'KORVENT' AND RDB$GET_CONTEXT('USER_SESSION', 'FAIL_START') "
        "IS NOT NULL) THEN EXCEPTION E_NO_START; END",
    };
}

// Sets (value "1") or clears (empty value) a session flag of the connection's attachment.
inline void SetSessionFlag(ib::IBDatabase& db, const std::string& flag, bool on) {
    QueryTexts(db, "select cast(RDB$SET_CONTEXT('USER_SESSION', '" + flag + "', " +
                       (on ? std::string("'1'") : std::string("NULL")) +
                       ") as varchar(10)) from RDB$DATABASE");
}

}  // namespace kvarnel::testing
