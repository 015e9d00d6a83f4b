// ListTableNames and ListFieldNames on real database files.

#include "tests/dbclient/db_test.h"

#include <algorithm>

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;

// Takes the vector by value, so the caller's copy is untouched; sorting both sides makes the
// comparison ignore the order in which the listing returned its names.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Tables of every kind of name, in a dialect-3 database.
std::vector<std::string> NamedTables() {
    // Covers an unquoted upper-case name, a quoted lower-case one, a doubled quote, an apostrophe,
    // accented names in both cases and a leading blank. It also has two views, one over a system
    // table, which must never show up among table names although their columns can be listed.
    return {
        "CREATE TABLE ORDERS (ID INTEGER, \"Amount\" NUMERIC(10, 2), NOTE VARCHAR(20))",
        "CREATE TABLE \"lower\" (L1 INTEGER)",
        "CREATE TABLE \"Quo\"\"te\" (Q1 INTEGER)",
        "CREATE TABLE \"O'BRIEN\" (OB1 INTEGER)",
        "CREATE TABLE \"ÁRVÍZTŰRŐ\" (UPPER_ACC INTEGER)",
        "CREATE TABLE \"árvíztűrő\" (LOWER_ACC INTEGER)",
        "CREATE TABLE \" LEAD\" (\" BLANK\" INTEGER)",
        "CREATE VIEW ORDER_VIEW AS SELECT ID FROM ORDERS",
        "CREATE VIEW RELATION_VIEW AS SELECT RDB$RELATION_NAME FROM RDB$RELATIONS",
    };
}

// Each test gets a freshly created dialect-3 database file, an unconnected IBDatabase and a fresh
// list.
class CatalogueTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        named = Database("named.gdb", 3, NamedTables());
    }

    // A connection to path whose SQL dialect is 1: it attached a dialect-1 file first.
    void LowerToDialect1(IBDatabase& db) {
        db.SetDatabaseName(Database("one.gdb", 1));
        db.Connect();
        db.Disconnect();
        // An ASSERT in a void helper only returns from the helper, so the calling test must check
        // the dialect again after it reconnects.
        ASSERT_EQ(db.SQLDialect(), 1);
    }

    std::string named;
    IBDatabase db{"IBDatabase1"};
    NameList list = MakeList();
};

// Only the seven user tables appear, with their stored case kept.
TEST_F(CatalogueTest, TableNamesAreTheUserTablesWithoutTrailingBlanks) {
    db.SetDatabaseName(named);
    db.ListTableNames(list);
    EXPECT_EQ(Sorted(Names(list)),
              Sorted({" LEAD", "lower", "O'BRIEN", "ORDERS", "Quo\"te", "ÁRVÍZTŰRŐ", "árvíztűrő"}));
    // Both the view and the system relation are absent, though RDB$RELATIONS is certainly present
    // in the database.
    EXPECT_EQ(list.IndexOf("ORDER_VIEW"), -1);
    EXPECT_EQ(list.IndexOf("RDB$RELATIONS"), -1);
    // Equal indexes, with ORDERS known to be present, show that IndexOf matches regardless of
    // case.
    EXPECT_EQ(list.IndexOf("orders"), list.IndexOf("ORDERS"));
    // The listing's own BeginUpdate and EndUpdate are balanced.
    EXPECT_FALSE(list.Updating());
}

TEST_F(CatalogueTest, TableNamesOfADialect1Database) {
    db.SetDatabaseName(
        Database("d1.gdb", 1,
                 {"CREATE TABLE ORDERS (ID INTEGER)", "CREATE TABLE lines (ID INTEGER)",
                  "CREATE VIEW V AS SELECT ID FROM ORDERS"}));
    db.ListTableNames(list);
    // In dialect 1 the unquoted "lines" was stored as LINES, and the connection takes dialect 1
    // from the file.
    EXPECT_EQ(Sorted(Names(list)), Sorted({"LINES", "ORDERS"}));
    EXPECT_EQ(db.SQLDialect(), 1);
}

TEST_F(CatalogueTest, OnlyViewsAndSystemTablesGiveAnEmptyList) {
    db.SetDatabaseName(Database("views.gdb", 3,
                                {"CREATE VIEW V AS SELECT RDB$RELATION_NAME "
                                 "FROM RDB$RELATIONS"}));
    // A name added beforehand proves that the listing clears the list even when it finds no rows.
    list.Add("EARLIER");
    db.ListTableNames(list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(CatalogueTest, ListingReplacesEarlierNames) {
    db.SetDatabaseName(named);
    list.Add("EARLIER");
    list.Add("ORDERS");
    db.ListFieldNames("ORDERS", list);
    // Compared without sorting, so this also checks the order: "Amount" sorts before "ID" because
    // 'A' < 'I'.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Amount", "ID", "NOTE"}));
}

TEST_F(CatalogueTest, EmptyResultStillEmptiesTheList) {
    db.SetDatabaseName(named);
    list.Add("EARLIER");
    // An unknown table is not an error; it only yields no rows.
    db.ListFieldNames("NO_SUCH_TABLE", list);
    EXPECT_EQ(list.Count(), 0);
}

// A listing connects on its own when needed and stays connected afterwards, including after an
// explicit Disconnect.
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
        db.ListFieldNames("", list);
        FAIL() << "listed an empty name";
    } catch (const EIBClientError& e) {
        // The name is checked before anything else: there is no connection, and the list is left
        // alone.
        EXPECT_EQ(e.Message(), "No Table Name assigned");
    }
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});

    db.Connect();
    EXPECT_THROW(db.ListFieldNames("", list), EIBClientError);
    // Even when connected, the empty name is refused before the internal transaction is started.
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(CatalogueTest, ConnectFailureLeavesTheListAlone) {
    db.SetDatabaseName(dir.File("missing.gdb"));
    list.Add("EARLIER");
    // The attach to a missing file fails before the list is touched, for both kinds of listing.
    EXPECT_THROW(db.ListTableNames(list), EIBInterBaseError);
    EXPECT_THROW(db.ListFieldNames("ORDERS", list), EIBInterBaseError);
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});
}

TEST_F(CatalogueTest, TransactionsAfterListings) {
    db.SetDatabaseName(named);
    db.ListTableNames(list);
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_FALSE(db.DefaultTransaction().Active());
    db.ListFieldNames("ORDERS", list);
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_FALSE(db.DefaultTransaction().Active());

    db.DefaultTransaction().StartTransaction();
    // The handle is kept so that the test can show later that the default transaction was neither
    // restarted nor replaced by the listings.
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
    // Invalid bytes in quotes make the fetch fail (see FailedFetchLeavesTheEmptiedList); the
    // update mode must still be ended on that path.
    EXPECT_THROW(db.ListFieldNames("\"\xff\xfe\"", list), EIBInterBaseError);
    EXPECT_FALSE(list.Updating());

    // A list the caller holds in update mode stays so: the listing's own mode is balanced.
    list.BeginUpdate();
    db.ListTableNames(list);
    EXPECT_TRUE(list.Updating());
    list.EndUpdate();
    EXPECT_FALSE(list.Updating());
}

// name labels a failing case; tableName is passed exactly as written; fields lists the expected
// names in order.
struct FieldCase {
    const char* name;
    std::string tableName;
    std::vector<std::string> fields;
};

const std::vector<FieldCase>& Dialect3Cases() {
    // Worked cases: "  ORDERS \t" is trimmed to ORDERS. Unquoted "lower" becomes LOWER, which does
    // not exist, so the result is empty. "\"Quo\"\"te\"" loses its outer quotes and collapses the
    // doubled quote to Quo"te. In "\"ORDERSX" the opening quote marks the name as quoted, and the
    // final character is dropped, leaving ORDERS.
    static const std::vector<FieldCase> cases = {
        {"upper case name", "ORDERS", {"Amount", "ID", "NOTE"}},
        {"lower case name finds its upper-case namesake", "orders", {"Amount", "ID", "NOTE"}},
        {"blanks around the name", "  ORDERS \t", {"Amount", "ID", "NOTE"}},
        {"lower case name without an upper-case namesake", "lower", {}},
        {"quoted lower case name", "\"lower\"", {"L1"}},
        {"quote pair inside", "\"Quo\"\"te\"", {"Q1"}},
        {"apostrophe", "O'BRIEN", {"OB1"}},
        {"apostrophe, lower case", "o'brien", {"OB1"}},
        {"accented, looked up in upper case", "árvíztűrő", {"UPPER_ACC"}},
        {"accented, quoted", "\"árvíztűrő\"", {"LOWER_ACC"}},
        {"leading blank kept in table and field", "\" LEAD\"", {" BLANK"}},
        {"last character dropped whatever it is", "\"ORDERSX", {"Amount", "ID", "NOTE"}},
        {"a view's columns", "ORDER_VIEW", {"ID"}},
    };
    return cases;
}

const std::vector<FieldCase>& Dialect1Cases() {
    // In dialect 1, quotes are ordinary characters that are kept and upper-cased, so every quoted
    // name here fails to match.
    static const std::vector<FieldCase> cases = {
        {"lower case name", "orders", {"Amount", "ID", "NOTE"}},
        {"quotes stay and go upper", "\"lower\"", {}},
        {"quoted upper case name is not found", "\"ORDERS\"", {}},
        {"apostrophe, lower case", "o'brien", {"OB1"}},
        {"accented, looked up in upper case", "árvíztűrő", {"UPPER_ACC"}},
        {"leading blank trimmed", "\" LEAD\"", {}},
        {"blanks around the name", " orders ", {"Amount", "ID", "NOTE"}},
    };
    return cases;
}

TEST_F(CatalogueTest, FieldNamesInDialect3) {
    db.SetDatabaseName(named);
    for (const auto& c : Dialect3Cases()) {
        // Refilled on every case, so each case shows its own replacement of an earlier name.
        list.Add("EARLIER");
        db.ListFieldNames(c.tableName, list);
        EXPECT_EQ(Names(list), c.fields) << c.name;
        // Every case, including those that find nothing, ends with the internal transaction
        // committed.
        EXPECT_FALSE(db.InternalTransaction().Active()) << c.name;
    }
}

// The connection dialect (1) governs name handling, even though the file reports dialect 3.
TEST_F(CatalogueTest, FieldNamesInDialect1OverADialect3Database) {
    LowerToDialect1(db);
    db.SetDatabaseName(named);
    db.Connect();
    ASSERT_EQ(db.SQLDialect(), 1);
    ASSERT_EQ(db.DBSQLDialect(), 3);
    for (const auto& c : Dialect1Cases()) {
        list.Add("EARLIER");
        db.ListFieldNames(c.tableName, list);
        EXPECT_EQ(Names(list), c.fields) << c.name;
    }
}

TEST_F(CatalogueTest, FieldNamesOfADialect1Database) {
    db.SetDatabaseName(
        Database("d1.gdb", 1, {"CREATE TABLE ORDERS (ID INTEGER, note VARCHAR(5))"}));
    db.ListFieldNames("orders", list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"ID", "NOTE"}));
    // Quotes are kept in dialect 1, so "\"ORDERS\"" matches no table.
    db.ListFieldNames("\"ORDERS\"", list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(CatalogueTest, FailedPrepareKeepsEarlierNames) {
    db.SetDatabaseName(named);
    list.Add("EARLIER");
    // The literal is longer than the engine takes: the prepare is refused.
    try {
        db.ListFieldNames(std::string(70000, 'A'), list);
        FAIL() << "listed";
    } catch (const EIBInterBaseError& e) {
        EXPECT_EQ(e.Message(),
                  "Dynamic SQL Error\r\nSQL error code = -104\r\nString literal "
                  "with 70000 bytes exceeds the maximum length of 65535 bytes");
        EXPECT_EQ(e.SQLCode(), -104);
    }
    // The list is cleared only after the prepare succeeds, so a refused prepare leaves the earlier
    // name in place.
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});
    EXPECT_FALSE(db.InternalTransaction().Active());
    // A failed prepare does not drop the connection, and the internal transaction is still ended.
    EXPECT_TRUE(db.Connected());
}

TEST_F(CatalogueTest, FailedFetchLeavesTheEmptiedList) {
    db.SetDatabaseName(named);
    list.Add("EARLIER");
    // Bytes that are no UTF-8, kept as they are by the quotes: the engine refuses them when
    // it compares the first row.
    try {
        db.ListFieldNames("\"\xff\xfe\"", list);
        FAIL() << "listed";
    } catch (const EIBInterBaseError& e) {
        EXPECT_EQ(e.Message(), "Malformed string");
    }
    // The clearing came before the fetch, so the failure leaves the list empty rather than
    // restoring the earlier name.
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(db.InternalTransaction().Active());

    // The statement was released and the connection works on.
    db.ListFieldNames("ORDERS", list);
    EXPECT_EQ(list.Count(), 3);
}

// Adds RefusingTriggers to the named tables. Tests turn FAIL_START or FAIL_COMMIT on with
// SetSessionFlag and then expect the start or the commit to be refused.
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
    SetSessionFlag(db, "FAIL_START", true);
    list.Add("EARLIER");
    try {
        db.ListTableNames(list);
        FAIL() << "listed";
    } catch (const EIBInterBaseError& e) {
        EXPECT_NE(e.Message().find("start refused"), std::string::npos) << e.Message();
    }
    EXPECT_FALSE(db.InternalTransaction().Active());
    // The transaction never started, so the list is untouched.
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});
}

TEST_F(RefusingCatalogueTest, FailedCommitIsReportedAndKeepsTheTransactionActive) {
    SetSessionFlag(db, "FAIL_COMMIT", true);
    list.Add("EARLIER");
    try {
        db.ListFieldNames("ORDERS", list);
        FAIL() << "committed";
    } catch (const EIBInterBaseError& e) {
        // The message's lines are joined with CR LF, so the refusal appears as lines of its own in
        // the middle of the text.
        EXPECT_NE(e.Message().find("\r\nE_NO_COMMIT\r\ncommit refused\r\n"), std::string::npos)
            << e.Message();
    }
    // The names were fetched before the commit failed, so the list is already filled.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"Amount", "ID", "NOTE"}));
    EXPECT_TRUE(db.InternalTransaction().Active());

    // The next listing runs in it and commits it.
    SetSessionFlag(db, "FAIL_COMMIT", false);
    db.ListTableNames(list);
    EXPECT_FALSE(db.InternalTransaction().Active());
    // Seven: NamedTables creates seven tables, and the two views are left out.
    EXPECT_EQ(list.Count(), 7);
}

TEST_F(RefusingCatalogueTest, FailedCommitReplacesTheFailureUnderWay) {
    SetSessionFlag(db, "FAIL_COMMIT", true);
    list.Add("EARLIER");
    try {
        db.ListFieldNames(std::string(70000, 'A'), list);  // the prepare fails first
        FAIL() << "listed";
    } catch (const EIBInterBaseError& e) {
        EXPECT_NE(e.Message().find("commit refused"), std::string::npos) << e.Message();
        // The commit error replaces the prepare error rather than being appended to it.
        EXPECT_EQ(e.Message().find("String literal"), std::string::npos) << e.Message();
    }
    EXPECT_EQ(Names(list), std::vector<std::string>{"EARLIER"});
    EXPECT_TRUE(db.InternalTransaction().Active());

    // The disconnect ends it with a forced commit, rolled back, and detaches.
    EXPECT_NO_THROW(db.Disconnect());
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(db.InternalTransaction().Active());
}

}  // namespace
}  // namespace kvarnel::testing
