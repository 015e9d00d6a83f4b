// The table reader's states: closing, naming, and what an open does before it reads and leaves
// behind when it fails.

#include "tests/firebird/db_test.h"

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;

class TableStateTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        path = Database("a.gdb", 3, {"CREATE TABLE T1 (A INTEGER)"});
        db.SetDatabaseName(path);
    }

    std::string path;
    IBDatabase db{"IBDatabase1"};
};

TEST_F(TableStateTest, ClosingAClosedReaderDoesNothing) {
    EXPECT_NO_THROW(db.CloseTable());
    EXPECT_FALSE(db.Table().Active());
    EXPECT_FALSE(db.Connected());
}

TEST_F(TableStateTest, NameIsStoredWhileClosed) {
    db.SetTableName("T1");
    EXPECT_EQ(db.Table().TableName(), "T1");
    db.SetTableName("T1");
    EXPECT_EQ(db.Table().TableName(), "T1");
    db.SetTableName("t1");
    EXPECT_EQ(db.Table().TableName(), "t1");
}

TEST_F(TableStateTest, OpenWithoutANameFailsBeforeConnecting) {
    try {
        db.OpenTable();
        FAIL() << "opened without a name";
    } catch (const EIBClientError& e) {
        EXPECT_EQ(e.Message(), "No Table Name assigned");
    }
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(db.DefaultTransaction().Active());
}

// T1 was never granted to KORVENT, so the open fails once it prepares the select.
TEST_F(TableStateTest, FailedOpenLeavesTheDefaultTransactionActive) {
    db.SetTableName("T1");
    try {
        db.OpenTable();
        FAIL() << "opened";
    } catch (const EIBInterBaseRoleError& e) {
        EXPECT_EQ(e.Message(), "no permission for SELECT access to TABLE T1");
    }
    EXPECT_TRUE(db.Connected());
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_FALSE(db.Table().Active());

    // A second open finds the transaction active and leaves it so.
    EXPECT_THROW(db.OpenTable(), EDatabaseError);
    EXPECT_TRUE(db.DefaultTransaction().Active());

    // The disconnect ends it.
    db.Disconnect();
    EXPECT_FALSE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.Connected());
}

TEST_F(TableStateTest, OpenFailsWithTheConnectFailure) {
    db.SetTableName("T1");
    db.SetDatabaseName(dir.File("missing.gdb"));
    EXPECT_THROW(db.OpenTable(), EIBInterBaseError);
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(db.DefaultTransaction().Active());
}

}  // namespace
}  // namespace kvarnel::testing
