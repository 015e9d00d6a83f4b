// ListTableNames and ListFieldNames on real database files.

#include "tests/firebird/db_test.h"

#include <algorithm>

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;

// Takes the vector by value and returns the sorted copy. Sorting both sides compares the names as
// a set, whatever order the listing's ORDER BY puts them in, for example the accented names or the
// one that starts with a blank.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Tables of every kind of name, in a dialect-3 database.
std::vector<std::string> NamedTables() {
    // Ten tables and two views. Quoted names keep their letter case and inner characters, so "t"
    // and T are two tables, and the doubled quote in "Quo""te" is stored as one quote. Unquoted
    // names are upper-cased. The views must never appear in a table listing, and RELATION_VIEW
    // also reads a system table.
    return {
        "CREATE TABLE ORDERS (ID INTEGER, \"Amount\" NUMERIC(10, 2), NOTE VARCHAR(20))",
        "CREATE TABLE \"lower\" (L1 INTEGER)",
        "CREATE TABLE \"Quo\"\"te\" (Q1 INTEGER)",
        "CREATE TABLE \"O'BRIEN\" (OB1 INTEGER)",
        "CREATE TABLE \"ÁRVÍZTŰRŐ\" (UPPER_ACC INTEGER)",
        "CREATE TABLE \"árvíztűrő\" (LOWER_ACC INTEGER)",
        "CREATE TABLE \" LEAD\" (\" BLANK\" INTEGER)",
        "CREATE TABLE \"MiXed\" (MX INTEGER)",
        "CREATE TABLE T (BIG_T INTEGER)",
        "CREATE TABLE \"t\" (SMALL_T INTEGER)",
        "CREATE VIEW ORDER_VIEW AS SELECT ID FROM ORDERS",
        "CREATE VIEW RELATION_VIEW AS SELECT RDB$RELATION_NAME FROM RDB$RELATIONS",
    };
}

class CatalogueTest : public DbTest {
protected:
    // Each test gets a new dialect-3 file with the tables above. The path is kept in named, and
    // the connection is left unconnected until a test sets the name.
    void SetUp() override {
        DbTest::SetUp();
        named = Database("named.gdb", 3, NamedTables());
    }

    std::string named;
    IBDatabase db{"IBDatabase1"};
    // Every listing below fills this one list. Tests add "EARLIER" first, so any name left over
    // from before the listing shows up in the comparison.
    NameList list = MakeList();
};

TEST_F(CatalogueTest, TableNamesAreTheUserTablesWithoutTrailingBlanks) {
    db.SetDatabaseName(named);
    db.ListTableNames(list);
    EXPECT_EQ(Sorted(Names(list)),
              Sorted({" LEAD", "lower", "MiXed", "O'BRIEN", "ORDERS", "Quo\"te", "T", "t",
                      "ÁRVÍZTŰRŐ", "árvíztűrő"}));
    // Views are filtered out by the RDB$VIEW_BLR condition, and system relations by
    // RDB$SYSTEM_FLAG.
    EXPECT_EQ(list.IndexOf("ORDER_VIEW"), -1);
    EXPECT_EQ(list.IndexOf("RDB$RELATIONS"), -1);
    // ORDERS is listed and "orders" is not, yet both give the same index, so the list's IndexOf
    // ignores letter case.
    EXPECT_EQ(list.IndexOf("orders"), list.IndexOf("ORDERS"));
    // The listing wraps its filling in its own update mode and leaves it before returning.
    EXPECT_FALSE(list.Updating());
}

// In dialect 1 the unquoted lines is stored upper-cased, so the listing gives LINES. The listing
// also connects, which sets the connection's dialect to the file's 1.
TEST_F(CatalogueTest, TableNamesOfADialect1Database) {
    db.SetDatabaseName(
        Database("d1.gdb", 1,
                 {"CREATE TABLE ORDERS (ID INTEGER)", "CREATE TABLE lines (ID INTEGER)",
                  "CREATE VIEW V AS SELECT ID FROM ORDERS"}));
    db.ListTableNames(list);
    EXPECT_EQ(Sorted(Names(list)), Sorted({"LINES", "ORDERS"}));
    EXPECT_EQ(db.SQLDialect(), 1);
}

TEST_F(CatalogueTest, OnlyViewsAndSystemTablesGiveAnEmptyList) {
    db.SetDatabaseName(Database("views.gdb", 3,
                                {"CREATE VIEW V AS SELECT RDB$RELATION_NAME "
                                 "FROM RDB$RELATIONS"}));
    // A listing that finds no rows still clears what the list held before.
    list.Add("EARLIER");
    db.ListTableNames(list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(CatalogueTest, ListingReplacesEarlierNames) {
    db.SetDatabaseName(named);
    list.Add("EARLIER");
    list.Add("ORDERS");
    db.ListFieldNames("ORDERS", list);
    // The earlier entries are replaced, not added to. The order follows the query's ORDER BY:
    // "Amount" sorts before ID because 'A' comes before 'I'.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Amount", "ID", "NOTE"}));
}

TEST_F(CatalogueTest, EmptyResultStillEmptiesTheList) {
    db.SetDatabaseName(named);
    list.Add("EARLIER");
    db.ListFieldNames("NO_SUCH_TABLE", list);
    EXPECT_EQ(list.Count(), 0);
}

// A listing connects by itself when the connection is down, and it leaves the connection open
// afterwards, even after an explicit Disconnect.
TEST_F(CatalogueTest, ListingsConnectAndLeaveConnected) {
    db.SetDatabaseName(named);
    db.ListTableNames(list);
    EXPECT_TRUE(db.Connected());
    db.Disconnect();
    db.ListFieldNames("ORDERS", list);
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(list.Count(), 3);
}

TEST_F(CatalogueTest, EmptyTableNameFailsWithoutConnecting) {
    db.SetDatabaseName(named);
    list.Add("EARLIER");
    try {
        // The empty name is refused before any connect, so the list keeps its entry and no
        // connection is made.
        db.ListFieldNames("", list);
        FAIL() << "listed an empty name";
    } catch (const EIBClientError& e) {
        EXPECT_EQ(e.Message(), "No Table Name assigned");
    }
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});

    db.Connect();
    // Once connected, the refusal still comes before a transaction starts or the list is touched.
    EXPECT_THROW(db.ListFieldNames("", list), EIBClientError);
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(CatalogueTest, ConnectFailureLeavesTheListAlone) {
    db.SetDatabaseName(dir.File("missing.gdb"));
    list.Add("EARLIER");
    // The connect fails before the list is cleared, so both listings leave "EARLIER" in place and
    // start no transaction.
    EXPECT_THROW(db.ListTableNames(list), EIBInterBaseError);
    EXPECT_THROW(db.ListFieldNames("ORDERS", list), EIBInterBaseError);
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});
}

TEST_F(CatalogueTest, TransactionsAfterListings) {
    db.SetDatabaseName(named);
    db.ListTableNames(list);
    // With no transaction active, a listing starts the internal one and commits it. The default
    // transaction is never touched.
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_FALSE(db.DefaultTransaction().Active());
    db.ListFieldNames("ORDERS", list);
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_FALSE(db.DefaultTransaction().Active());

    db.DefaultTransaction().StartTransaction();
    // The handle is recorded to show that the listings neither end nor restart the caller's
    // default transaction.
    const auto handle = *db.DefaultTransaction().Handle();
    db.ListTableNames(list);
    db.ListFieldNames("ORDERS", list);
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_EQ(*db.DefaultTransaction().Handle(), handle);

    // An internal transaction that is already active is used and committed.
    db.InternalTransaction().StartTransaction();
    db.ListTableNames(list);
    EXPECT_FALSE(db.InternalTransaction().Active());
}

TEST_F(CatalogueTest, UpdateModeIsLeftWhateverHappens) {
    db.SetDatabaseName(named);
    db.ListTableNames(list);
    EXPECT_FALSE(list.Updating());
    // The name is not valid UTF-8, so the execute fails. The list's update mode is still left on
    // the way out.
    EXPECT_THROW(db.ListFieldNames("\xff\xfe", list), EIBInterBaseError);
    EXPECT_FALSE(list.Updating());

    // A list the caller holds in update mode stays so: the listing's own mode is balanced.
    list.BeginUpdate();
    // The listing balances its own BeginUpdate with an EndUpdate, so the caller's outer update
    // mode is still on afterwards and needs the caller's own EndUpdate.
    db.ListTableNames(list);
    EXPECT_TRUE(list.Updating());
    list.EndUpdate();
    EXPECT_FALSE(list.Updating());
}

struct FieldCase {
    const char* name;
    std::string tableName;
    std::vector<std::string> fields;
};

// In dialect 3 the table list holds every name as the catalogue stores it, and each is looked
// up exactly so: no upper-case namesake stands in for it.
const std::vector<FieldCase>& Dialect3Cases() {
    // The name is bound as the parameter of the field query, so blanks, quote marks and SQL-like
    // text are compared as characters. They find no table, and they give an empty list rather than
    // an error.
    static const std::vector<FieldCase> cases = {
        {"upper case name", "ORDERS", {"Amount", "ID", "NOTE"}},
        {"lower case name", "lower", {"L1"}},
        {"mixed case name", "MiXed", {"MX"}},
        {"lower case t beside upper case T", "t", {"SMALL_T"}},
        {"upper case T beside lower case t", "T", {"BIG_T"}},
        {"lower case of an upper-case name is another table", "orders", {}},
        {"blanks around the name are part of it", "  ORDERS \t", {}},
        {"quotes are part of the name", "\"lower\"", {}},
        {"quote inside", "Quo\"te", {"Q1"}},
        {"apostrophe", "O'BRIEN", {"OB1"}},
        {"accented lower case", "árvíztűrő", {"LOWER_ACC"}},
        {"accented upper case", "ÁRVÍZTŰRŐ", {"UPPER_ACC"}},
        {"leading blank kept in table and field", " LEAD", {" BLANK"}},
        {"a view's columns", "ORDER_VIEW", {"ID"}},
        {"text that looks like SQL stays a name", "X' or '1'='1", {}},
    };
    return cases;
}

// In dialect 1 too the table list holds the stored names, and each is looked up exactly: a
// database moved from dialect 3 keeps its quoted lower-case names, and an upper-case namesake
// must never stand in for one.
const std::vector<FieldCase>& Dialect1Cases() {
    // These cases run after the file has been switched to dialect 1. Names created in dialect 3,
    // such as lower, t and the accented ones, are still found only when spelled exactly as stored.
    static const std::vector<FieldCase> cases = {
        {"upper case name", "ORDERS", {"Amount", "ID", "NOTE"}},
        {"lower case of an upper-case name is another table", "orders", {}},
        {"blanks around the name are part of it", " orders ", {}},
        {"a lower-case name kept from dialect 3", "lower", {"L1"}},
        {"lower case t beside upper case T", "t", {"SMALL_T"}},
        {"quotes are part of the name", "\"lower\"", {}},
        {"apostrophe", "O'BRIEN", {"OB1"}},
        {"apostrophe, lower case is another name", "o'brien", {}},
        {"accented lower case", "árvíztűrő", {"LOWER_ACC"}},
        {"leading blank kept", " LEAD", {" BLANK"}},
    };
    return cases;
}

TEST_F(CatalogueTest, FieldNamesInDialect3) {
    db.SetDatabaseName(named);
    for (const auto& c : Dialect3Cases()) {
        // A new "EARLIER" goes in before each case, so a case expecting no fields shows that the
        // list was cleared.
        list.Add("EARLIER");
        db.ListFieldNames(c.tableName, list);
        EXPECT_EQ(Names(list), c.fields) << c.name;
        // Each listing commits the internal transaction it started, so the next case does not run
        // inside the previous case's transaction.
        EXPECT_FALSE(db.InternalTransaction().Active()) << c.name;
    }
}

// Every name the table list gives has its own fields: a listing of each table of the list
// finds at least one field, so no table is ever compared as if it had none.
TEST_F(CatalogueTest, EveryListedTableHasItsFieldsInDialect3) {
    db.SetDatabaseName(named);
    db.ListTableNames(list);
    NameList fields = MakeList();
    for (const std::string& table : Names(list)) {
        // The fields go to a second list, so the table names being walked are not overwritten.
        db.ListFieldNames(table, fields);
        EXPECT_GT(fields.Count(), 0) << table;
    }
}

TEST_F(CatalogueTest, FieldNamesInADialect1DatabaseWithNamesOfDialect3) {
    // The dialect-3 file keeps its stored names. Only the file's dialect changes, to 1.
    fixture::SetDatabaseDialect(named, 1);
    db.SetDatabaseName(named);
    db.Connect();
    ASSERT_EQ(db.SQLDialect(), 1);
    // ASSERT stops the test here, so the dialect-1 cases never run against a file still in dialect
    // 3.
    ASSERT_EQ(db.DBSQLDialect(), 1);
    for (const auto& c : Dialect1Cases()) {
        list.Add("EARLIER");
        db.ListFieldNames(c.tableName, list);
        EXPECT_EQ(Names(list), c.fields) << c.name;
    }
}

TEST_F(CatalogueTest, FieldNamesOfADialect1Database) {
    db.SetDatabaseName(
        Database("d1.gdb", 1, {"CREATE TABLE ORDERS (ID INTEGER, note VARCHAR(5))"}));
    // The unquoted note was upper-cased when the table was created, so it is listed as NOTE.
    db.ListFieldNames("ORDERS", list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ID", "NOTE"}));
    db.ListFieldNames("orders", list);
    EXPECT_EQ(list.Count(), 0);
    // The quote characters belong to the looked-up name, so "ORDERS" with quotes names no table.
    db.ListFieldNames("\"ORDERS\"", list);
    EXPECT_EQ(list.Count(), 0);
}

// The name is a parameter value: whatever the engine refuses in it is refused when the query
// is executed, before the list is emptied, and the connection works on.
TEST_F(CatalogueTest, RefusedNameKeepsEarlierNames) {
    db.SetDatabaseName(named);
    list.Add("EARLIER");
    // Bytes that are no UTF-8 cannot be compared with the catalogue's names.
    try {
        db.ListFieldNames("\xff\xfe", list);
        FAIL() << "listed";
    } catch (const EIBInterBaseError& e) {
        // The engine's error lines come through joined with CR LF. The SQL code is kept apart from
        // the message text.
        EXPECT_EQ(e.Message(), "Dynamic SQL Error\r\nSQL error code = -303\r\nMalformed string");
        EXPECT_EQ(e.SQLCode(), -303);
    }
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_FALSE(list.Updating());
    EXPECT_TRUE(db.Connected());

    // A name longer than any the catalogue holds names no table.
    db.ListFieldNames(std::string(40, 'A'), list);
    // A name this long is not refused by the engine. It just matches nothing, and the list is
    // cleared as for any other empty result.
    EXPECT_EQ(list.Count(), 0);

    // The statements were released and the connection works on.
    db.ListFieldNames("ORDERS", list);
    EXPECT_EQ(list.Count(), 3);
}

// The same tables plus the refusing triggers. Connecting in SetUp gives SetSessionFlag an
// attachment to set its flags on.
class RefusingCatalogueTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        std::vector<std::string> statements = NamedTables();
        for (const auto& s : RefusingTriggers()) statements.push_back(s);
        db.SetDatabaseName(Database("refusing.gdb", 3, statements));
        db.Connect();
    }

    IBDatabase db{"IBDatabase1"};
    NameList list = MakeList();
};

TEST_F(RefusingCatalogueTest, FailedStartLeavesTheListAlone) {
    // With this flag set, starting a transaction fails. The listing raises before the list is
    // cleared, and the internal transaction stays inactive.
    SetSessionFlag(db, "FAIL_START", true);
    list.Add("EARLIER");
    try {
        db.ListTableNames(list);
        FAIL() << "listed";
    } catch (const EIBInterBaseError& e) {
        EXPECT_NE(e.Message().find("start refused"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});
}

TEST_F(RefusingCatalogueTest, FailedCommitIsReportedAndKeepsTheTransactionActive) {
    SetSessionFlag(db, "FAIL_COMMIT", true);
    list.Add("EARLIER");
    try {
        db.ListFieldNames("ORDERS", list);
        FAIL() << "committed";
    } catch (const EIBInterBaseError& e) {
        EXPECT_NE(e.Message().find("\r\nE_NO_COMMIT\r\ncommit refused\r\n"), std::string::npos)
            << e.Message();
    }
    // The query had already run and filled the list when the commit failed, so the fields are
    // there even though an error was raised.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Amount", "ID", "NOTE"}));
    EXPECT_TRUE(db.InternalTransaction().Active());

    // The next listing runs in it and commits it.
    SetSessionFlag(db, "FAIL_COMMIT", false);
    db.ListTableNames(list);
    EXPECT_FALSE(db.InternalTransaction().Active());
    // Ten is the number of tables in NamedTables; the two views are left out.
    EXPECT_EQ(list.Count(), 10);
}

TEST_F(RefusingCatalogueTest, FailedCommitReplacesTheFailureUnderWay) {
    SetSessionFlag(db, "FAIL_COMMIT", true);
    list.Add("EARLIER");
    try {
        // The execute fails, and then the commit that ends the listing also fails. The commit's
        // error is the one that reaches the caller.
        db.ListFieldNames("\xff\xfe", list);  // the execute fails first
        FAIL() << "listed";
    } catch (const EIBInterBaseError& e) {
        EXPECT_NE(e.Message().find("commit refused"), std::string::npos) << e.Message();
        EXPECT_EQ(e.Message().find("Malformed"), std::string::npos) << e.Message();
    }
    // The execute failed before the list was cleared, so "EARLIER" is still there. The failed
    // commit leaves the internal transaction active.
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});
    EXPECT_TRUE(db.InternalTransaction().Active());

    // The disconnect ends it with a forced commit, rolled back, and detaches.
    EXPECT_NO_THROW(db.Disconnect());
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(db.InternalTransaction().Active());
}

}  // namespace
}  // namespace kvarnel::testing
