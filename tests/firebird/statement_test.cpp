// The statement wrapper over a real attachment: handle ownership, describing, fetching and the
// errors that closing and dropping pass over.

#include "tests/firebird/db_test.h"

#include <set>

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;
using ib::IBStatement;

class StatementTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The file holds one row, (7, 'seven'), which the tests read back, and KORVENT may select
        // from T1.
        db.SetDatabaseName(
            Database("a.gdb", 3,
                     {"CREATE TABLE T1 (A INTEGER, B VARCHAR(20))",
                      "INSERT INTO T1 VALUES (7, 'seven')", "GRANT SELECT ON T1 TO KORVENT"}));
        db.Connect();
        // Every statement in these tests runs in this default transaction.
        db.DefaultTransaction().StartTransaction();
    }

    IBDatabase db{"IBDatabase1"};
};

TEST_F(StatementTest, FailedPrepareStillFreesTheHandle) {
    // The third argument is the SQL dialect, matching the dialect-3 file.
    IBStatement statement(db.Handle(), db.DefaultTransaction(), 3);
    EXPECT_THROW(statement.Prepare("select A from NO_SUCH_TABLE"), EIBInterBaseError);
    // After a failed prepare the wrapper holds no handle, and dropping it again must not throw.
    EXPECT_FALSE(statement.Allocated());
    EXPECT_NO_THROW(statement.Drop());

    // The same wrapper takes a new handle for the next text.
    statement.Prepare("select A from T1");
    EXPECT_TRUE(statement.Allocated());
}

TEST_F(StatementTest, DescribesAgainWhenTheDescriptorIsTooSmall) {
    IBStatement statement(db.Handle(), db.DefaultTransaction(), 3);
    statement.Prepare("select A, B, A + 1 as C from T1");
    EXPECT_EQ(statement.ReadStatementType(), isc_info_sql_stmt_select);
    statement.Describe();
    EXPECT_EQ(statement.Output().Count(), 3);
    // Three columns described and a capacity of three show that the descriptor ends sized to the
    // column count.
    EXPECT_EQ(statement.Output().Capacity(), 3);
    EXPECT_EQ(statement.Output().IndexOf("B"), 1);
    EXPECT_EQ(statement.Output().IndexOf("C"), 2);
    // The lookup compares letter case, so the lower-case "b" is not found.
    EXPECT_EQ(statement.Output().IndexOf("b"), -1);

    statement.Execute();
    EXPECT_TRUE(statement.CursorOpen());
    ASSERT_TRUE(statement.Fetch());
    EXPECT_EQ(statement.Output().Integer(0), 7);
    EXPECT_EQ(statement.Output().Text(1), "seven");
    // The computed column is 7 + 1 from the single row, and the second Fetch finds no more rows.
    EXPECT_EQ(statement.Output().Integer(2), 8);
    EXPECT_FALSE(statement.Fetch());
    statement.Close();
    EXPECT_FALSE(statement.CursorOpen());
    statement.Drop();
    EXPECT_FALSE(statement.Allocated());
}

TEST_F(StatementTest, FixedLengthTextArrivesFilledUpAndNullAsEmpty) {
    IBStatement statement(db.Handle(), db.DefaultTransaction(), 3);
    statement.Prepare("select cast('ab' as char(5)), cast(null as varchar(5)) from RDB$DATABASE");
    statement.ReadStatementType();
    statement.Describe();
    statement.Execute();
    ASSERT_TRUE(statement.Fetch());
    // The CHAR(5) value comes back padded with three blanks to its declared length.
    EXPECT_EQ(statement.Output().Text(0), "ab   ");
    EXPECT_TRUE(statement.Output().IsNull(1));
    // A null column is flagged as null and reads as empty text.
    EXPECT_EQ(statement.Output().Text(1), "");
}

TEST_F(StatementTest, InputParametersAreSentAsText) {
    IBStatement statement(db.Handle(), db.DefaultTransaction(), 3);
    statement.Prepare("select A from T1 where B = ?");
    statement.ReadStatementType();
    statement.Describe();
    statement.DescribeInput();
    ASSERT_EQ(statement.Input().Count(), 1);
    // The parameter is given as text and compared with the VARCHAR column B, matching the 'seven'
    // row.
    statement.Input().SetText(0, "seven");
    statement.Execute();
    ASSERT_TRUE(statement.Fetch());
    EXPECT_EQ(statement.Output().Integer(0), 7);
}

TEST_F(StatementTest, FetchFromACursorWhoseTransactionEndedIsTheEnd) {
    IBStatement statement(db.Handle(), db.DefaultTransaction(), 3);
    statement.Prepare("select RDB$RELATION_NAME from RDB$RELATIONS");
    statement.ReadStatementType();
    statement.Describe();
    statement.Execute();
    ASSERT_TRUE(statement.Fetch());
    // The commit ends the transaction that the cursor was opened in.
    db.DefaultTransaction().Commit();

    // The engine answers 335544436 with 335544572 (invalid cursor reference) behind it.
    EXPECT_FALSE(statement.Fetch());
    // And closing answers 335544577 (cursor close error): passed over.
    EXPECT_NO_THROW(statement.Close());
}

// Detaching invalidates the statement's handle, yet Drop must still succeed and clear Allocated.
TEST_F(StatementTest, DropAfterDetachPassesOverTheInvalidHandle) {
    IBStatement statement(db.Handle(), db.DefaultTransaction(), 3);
    statement.Prepare("select A from T1");
    db.Disconnect();
    EXPECT_NO_THROW(statement.Drop());
    EXPECT_FALSE(statement.Allocated());
}

// Fifty names are drawn, and each must be exactly eight characters, all of them decimal digits.
TEST(RandomCursorNameTest, EightDecimalDigits) {
    std::set<std::string> seen;
    for (int i = 0; i < 50; ++i) {
        const std::string name = ib::RandomCursorName();
        ASSERT_EQ(name.size(), 8u);
        for (char c : name) EXPECT_TRUE(c >= '0' && c <= '9') << name;
        seen.insert(name);
    }
    // More than 40 distinct names among 50 checks that the names vary; a fixed name would give
    // only one.
    EXPECT_GT(seen.size(), 40u);
}

}  // namespace
}  // namespace kvarnel::testing
