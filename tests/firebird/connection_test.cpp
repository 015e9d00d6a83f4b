// Connecting and disconnecting real database files through the client library.

#include "tests/firebird/db_test.h"
#include "tests/firebird/process.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;

// Puts CR LF between the lines and none after the last one. For example {"a", "b"} gives "a\r\nb",
// and an empty vector gives "".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) text += (text.empty() ? "" : "\r\n") + line;
    return text;
}

class ConnectionTest : public DbTest {};

TEST_F(ConnectionTest, ParameterBlockIsBuiltAtFirstConnectAsSixteenBytes) {
    const std::string path = Database("a.gdb", 3);
    IBDatabase db("IBDatabase1");
    // Before the first connect the block is not built.
    EXPECT_TRUE(db.ParameterBlock().empty());

    db.SetDatabaseName(path);
    db.Connect();
    const auto block = db.ParameterBlock();
    // The block is one leading byte followed by items, each a tag, a length byte and that many
    // bytes. Here tag 28 carries seven bytes and tag 29 carries the four bytes "4711", which makes
    // 1 + 9 + 6 = 16 bytes.
    const std::vector<char> expected = {1,   28,  7,  'K', 'O', 'R', 'V', 'E',
                                        'N', 'T', 29, 4,   '4', '7', '1', '1'};
    EXPECT_EQ(std::vector<char>(block.begin(), block.end()), expected);
}

// A server's connection string adds the connect timeout (item 57, 10 seconds, little-endian)
// for its connects only; a local file's block is the sixteen bytes again. Port 1 refuses at once.
TEST_F(ConnectionTest, ServerConnectionStringAddsTheConnectTimeoutForItsConnectsOnly) {
    const std::string path = Database("a.gdb", 3);
    const std::vector<char> local = {1,   28,  7,  'K', 'O', 'R', 'V', 'E',
                                     'N', 'T', 29, 4,   '4', '7', '1', '1'};
    std::vector<char> server = local;
    server.insert(server.end(), {57, 4, 10, 0, 0, 0});
    IBDatabase db("IBDatabase1");
    // One name points at a real file and one does not. Both connects fail, yet the block is built
    // with the timeout before the attach is tried.
    for (const std::string& name : {"127.0.0.1/1:" + path, std::string("127.0.0.1/1:shop")}) {
        db.SetDatabaseName(name);
        EXPECT_THROW(db.Connect(), EDatabaseError) << name;
        const auto block = db.ParameterBlock();
        EXPECT_EQ(std::vector<char>(block.begin(), block.end()), server) << name;
    }
    // After the server attempts, connecting to the local file gives the sixteen bytes again,
    // without the timeout item.
    db.SetDatabaseName(path);
    db.Connect();
    const auto block = db.ParameterBlock();
    EXPECT_EQ(std::vector<char>(block.begin(), block.end()), local);
}

// A page cache asked for goes to a local file's attachment as its DefaultDbCachePages setting
// (item 87), which the engine takes; a server's connection string gets only its timeout.
TEST_F(ConnectionTest, PageCacheGoesToALocalFileOnlyAndTheEngineTakesIt) {
    const std::string path = Database("a.gdb", 3);
    const std::vector<char> local = {1,   28,  7,  'K', 'O', 'R', 'V', 'E',
                                     'N', 'T', 29, 4,   '4', '7', '1', '1'};
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    for (const int pages : {128, 300}) {
        const std::string setting = "DefaultDbCachePages=" + std::to_string(pages);
        std::vector<char> expected = local;
        // The item's length byte is the setting text's length. "DefaultDbCachePages=" has 20
        // characters, so both 128 and 300 give 23.
        expected.push_back(87);
        expected.push_back(static_cast<char>(setting.size()));
        expected.insert(expected.end(), setting.begin(), setting.end());
        db.SetPageCache(pages);
        db.Connect();
        const auto block = db.ParameterBlock();
        EXPECT_EQ(std::vector<char>(block.begin(), block.end()), expected);
        // MON$PAGE_BUFFERS reads back the cache size the engine actually gave the attachment.
        EXPECT_EQ(QueryTexts(db, "select cast(MON$PAGE_BUFFERS as varchar(12)) from MON$DATABASE"),
                  std::vector<std::string>{std::to_string(pages)});
        // Disconnecting lets the next SetPageCache take effect at the next connect.
        db.Disconnect();
    }

    std::vector<char> server = local;
    server.insert(server.end(), {57, 4, 10, 0, 0, 0});
    // The page cache is still set (300), yet the server's block carries only the timeout item.
    db.SetDatabaseName("127.0.0.1/1:" + path);
    EXPECT_THROW(db.Connect(), EDatabaseError);
    const auto block = db.ParameterBlock();
    EXPECT_EQ(std::vector<char>(block.begin(), block.end()), server);
}

TEST_F(ConnectionTest, ParameterBlockIsKeptForLaterConnects) {
    const std::string path = Database("a.gdb", 3);
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();
    db.Disconnect();

    // The block was built at the first connect, so changing the variable now has no effect on it.
    setenv("KVARNEL_PASSWORD", "9999", 1);
    db.Connect();
    // The password's value bytes start at offset 12, which is 1 + 1 + 1 + 7 + 1 + 1 bytes before
    // it.
    EXPECT_EQ(std::string(db.ParameterBlock().begin() + 12, db.ParameterBlock().end()), "4711");
    db.Disconnect();

    unsetenv("KVARNEL_PASSWORD");
    // Even with the variable unset, the connect uses the kept block and succeeds.
    EXPECT_NO_THROW(db.Connect());
    EXPECT_TRUE(db.Connected());
}

TEST_F(ConnectionTest, AttachDetachAndAttachAgain) {
    const std::string path = Database("a.gdb", 3, {"CREATE TABLE T1 (A INTEGER)"});
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    EXPECT_FALSE(db.Connected());

    db.Connect();
    EXPECT_TRUE(db.Connected());
    EXPECT_NE(db.Handle().Get(), 0u);
    EXPECT_EQ(db.DBSQLDialect(), 3);
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_FALSE(db.DefaultTransaction().Active());

    db.Disconnect();
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(db.Handle().Get(), 0u);
    // After a detach the file's dialect reads back as 1 until the next connect.
    EXPECT_EQ(db.DBSQLDialect(), 1);

    db.Connect();
    EXPECT_TRUE(db.Connected());
    EXPECT_EQ(db.DBSQLDialect(), 3);
    // The query shows that the second attach can read the file's catalogue.
    EXPECT_EQ(QueryTexts(db,
                         "select RDB$RELATION_NAME from RDB$RELATIONS where "
                         "RDB$RELATION_NAME = 'T1'")
                  .size(),
              1u);
}

TEST_F(ConnectionTest, DetachReleasesTheFileForAnotherProcess) {
    const std::string path = Database("a.gdb", 3);
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();
    // A second process cannot attach while this one holds the file.
    const auto whileAttached = RunProcess({KVARNEL_CLIENT_PROBE, path}, {});
    EXPECT_EQ(whileAttached.exitCode, 1);
    EXPECT_NE(whileAttached.err.find("Database already opened with engine instance"),
              std::string::npos)
        << whileAttached.err;

    db.Disconnect();
    // After the detach the same probe attaches and lists without error.
    const auto afterDetach = RunProcess({KVARNEL_CLIENT_PROBE, path}, {});
    EXPECT_EQ(afterDetach.exitCode, 0) << afterDetach.err;
}

TEST_F(ConnectionTest, DestructorDisconnectsWithTransactionsActive) {
    const std::string path = Database("a.gdb", 3, RefusingTriggers());
    {
        IBDatabase db("IBDatabase1");
        db.SetDatabaseName(path);
        db.Connect();
        // Commits now fail on this attachment, so the destructor has to end both transactions some
        // other way.
        SetSessionFlag(db, "FAIL_COMMIT", true);
        db.InternalTransaction().StartTransaction();
        db.DefaultTransaction().StartTransaction();
    }
    // The probe can only attach if the destructor ended both transactions and detached.
    const auto afterDestruction = RunProcess({KVARNEL_CLIENT_PROBE, path}, {});
    EXPECT_EQ(afterDestruction.exitCode, 0) << afterDestruction.err;
}

struct DialectCase {
    const char* name;
    int fileDialect;
};

class DialectTest : public DbTest, public ::testing::WithParamInterface<DialectCase> {};

TEST_P(DialectTest, ConnectReadsTheDatabaseDialect) {
    const std::string path = Database("a.gdb", GetParam().fileDialect);
    IBDatabase db("IBDatabase1");
    // A new connection reports 3 for the dialect it asks for and 1 for the file, before anything
    // is attached.
    EXPECT_EQ(db.SQLDialect(), 3);
    EXPECT_EQ(db.DBSQLDialect(), 1);
    db.SetDatabaseName(path);
    db.Connect();
    EXPECT_EQ(db.DBSQLDialect(), GetParam().fileDialect);
    EXPECT_EQ(db.SQLDialect(), GetParam().fileDialect);
}

// The test instances are named after the case, for example
// Files/DialectTest.ConnectReadsTheDatabaseDialect/Dialect1.
INSTANTIATE_TEST_SUITE_P(Files, DialectTest,
                         ::testing::Values(DialectCase{"Dialect1", 1}, DialectCase{"Dialect3", 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A connection works in the dialect of the file it attached, whatever it attached before:
// 3, lowered to the file's own when that is lower, and back to 3 for a dialect-3 file.
TEST_F(ConnectionTest, EveryConnectWorksInTheDialectOfItsFile) {
    const std::string one = Database("one.gdb", 1);
    const std::string three = Database("three.gdb", 3);
    IBDatabase db("IBDatabase2");
    db.SetDatabaseName(one);
    db.Connect();
    // A dialect-1 file lowers the working dialect to 1.
    EXPECT_EQ(db.SQLDialect(), 1);
    db.Disconnect();
    EXPECT_EQ(db.DBSQLDialect(), 1);

    db.SetDatabaseName(three);
    db.Connect();
    // A dialect-3 file raises it back to 3; the value from the previous file is not kept.
    EXPECT_EQ(db.SQLDialect(), 3);
    EXPECT_EQ(db.DBSQLDialect(), 3);
    db.Disconnect();

    db.SetDatabaseName(one);
    db.Connect();
    EXPECT_EQ(db.SQLDialect(), 1);
}

// Two connections are attached side by side, and each keeps its own file's dialect even when the
// paths are swapped.
TEST_F(ConnectionTest, SwappedSecondPassWorksInEachFilesDialect) {
    const std::string left = Database("left.gdb", 3);
    const std::string right = Database("right.gdb", 1);
    IBDatabase first("IBDatabase1");
    IBDatabase second("IBDatabase2");

    // Pass 1: left against right.
    first.SetDatabaseName(left);
    second.SetDatabaseName(right);
    first.Connect();
    second.Connect();
    EXPECT_EQ(first.SQLDialect(), 3);
    EXPECT_EQ(second.SQLDialect(), 1);
    first.Disconnect();
    second.Disconnect();

    // Pass 2: the paths swapped.
    first.SetDatabaseName(right);
    second.SetDatabaseName(left);
    first.Connect();
    second.Connect();
    EXPECT_EQ(first.SQLDialect(), 1);
    EXPECT_EQ(first.DBSQLDialect(), 1);
    EXPECT_EQ(second.SQLDialect(), 3);
    EXPECT_EQ(second.DBSQLDialect(), 3);
}

TEST(DialectFromInfoTest, ReadsTheItemOrFallsBackToDialectOne) {
    struct Case {
        const char* name;
        std::vector<char> answer;
        int dialect;
    };
    // Each answer is read as item tag 62, a two-byte little-endian length, then that many value
    // bytes. For example {62, 2, 0, 3, 0, 1} has length 2 and value bytes 3, 0, giving 3. Any
    // other first tag gives 1.
    const std::vector<Case> cases = {
        {"dialect 3", {62, 1, 0, 3, 1}, 3},         {"dialect 1", {62, 1, 0, 1, 1}, 1},
        {"two-byte value", {62, 2, 0, 3, 0, 1}, 3}, {"no item, end of answer", {1, 0, 0}, 1},
        {"no item, truncated", {2, 0, 0}, 1},       {"another item first", {63, 1, 0, 3, 1}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ib::DialectFromInfo(c.answer), c.dialect) << c.name;
    }

    // A length the answer cannot hold is refused rather than read past the buffer.
    const std::vector<std::vector<char>> malformed = {
        {62, 1},               // the length itself cut short
        {62, 3, 0, 3},         // three value bytes announced, one there
        {62, 0, 0, 3},         // no value at all
        {62, 9, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0},  // longer than an integer
    };
    for (const auto& answer : malformed) {
        // The answer's size is streamed so that a failure shows which malformed case it was.
        EXPECT_THROW(ib::DialectFromInfo(answer), EDatabaseError) << answer.size();
    }
}

struct AttachFailure {
    const char* name;
    const char* file;
    // May be null, in which case no file is written at the path.
    void (*make)(const std::string& path);
    const char* message;  // %s: the path
    long sqlCode;
    long errorCode;
};

class AttachFailureTest : public DbTest, public ::testing::WithParamInterface<AttachFailure> {};

TEST_P(AttachFailureTest, RaisesTheEnginesLinesAndStaysDisconnected) {
    const AttachFailure& c = GetParam();
    const std::string path = dir.File(c.file);
    if (c.make != nullptr) c.make(path);
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);

    std::string expected = c.message;
    // Replaces the first "%s" with the full path, so the expected message names the exact file
    // tried.
    expected.replace(expected.find("%s"), 2, path);
    try {
        db.Connect();
        FAIL() << "the attach succeeded";
    } catch (const EIBInterBaseError& e) {
        EXPECT_STREQ(e.ClassName(), "EIBInterBaseError");
        EXPECT_EQ(e.Message(), expected);
        // The engine's own lines, as the library gives them to any program, CR LF between.
        EXPECT_EQ(e.Message(), Joined(fixture::AttachErrorLines(path)));
        EXPECT_EQ(e.SQLCode(), c.sqlCode);
        EXPECT_EQ(e.IBErrorCode(), c.errorCode);
    }
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(db.Handle().Get(), 0u);
    // Disconnecting a connection whose attach failed does nothing and raises nothing.
    EXPECT_NO_THROW(db.Disconnect());
    EXPECT_FALSE(db.Connected());
}

// Three kinds of file: no file at all, a file that is not a database, and an empty file. The first
// and last give the same SQL and error codes but different message lines.
INSTANTIATE_TEST_SUITE_P(
    Files, AttachFailureTest,
    ::testing::Values(AttachFailure{"NoSuchFile", "missing.gdb", nullptr,
                                    "I/O error during \"open\" operation for file \"%s\"\r\n"
                                    "Error while trying to open file\r\n"
                                    "No such file or directory",
                                    -902, 335544344},
                      AttachFailure{"NotADatabase", "text.gdb", fixture::WriteNotADatabase,
                                    "file %s is not a valid database", -922, 335544323},
                      AttachFailure{"EmptyFile", "empty.gdb",
                                    [](const std::string& path) { fixture::WriteFile(path); },
                                    "I/O error during \"read\" operation for file \"%s\"\r\n"
                                    "File size is less than expected",
                                    -902, 335544344}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionTest, ConnectTwiceAndDisconnectTwiceDoNothing) {
    const std::string path = Database("a.gdb", 3);
    IBDatabase db("IBDatabase1");
    EXPECT_NO_THROW(db.Disconnect());  // never connected

    db.SetDatabaseName(path);
    db.Connect();
    const auto handle = db.Handle().Get();
    // A second Connect keeps the same attachment; the handle is unchanged.
    EXPECT_NO_THROW(db.Connect());
    EXPECT_EQ(db.Handle().Get(), handle);

    db.Disconnect();
    EXPECT_NO_THROW(db.Disconnect());
    EXPECT_FALSE(db.Connected());
}

TEST_F(ConnectionTest, EmptyDatabaseNameIsMissing) {
    IBDatabase db("IBDatabase1");
    try {
        db.Connect();
        FAIL() << "connected without a path";
    } catch (const EIBClientError& e) {
        EXPECT_EQ(e.Message(), "Database name is missing");
    }
    EXPECT_FALSE(db.Connected());
    // The missing name is caught before the block is built, so the block stays empty.
    EXPECT_TRUE(db.ParameterBlock().empty());
}

// The engine drops blanks at both ends of a path and would attach another file than the one
// named: every connection refuses such a path before it attaches anything.
TEST_F(ConnectionTest, PathWithBlanksAtItsEndsIsRefusedBeforeTheAttach) {
    const std::string plain = Database("a.gdb", 3);
    // A copy with a trailing blank exists, so refusing the name cannot be put down to a missing
    // file.
    std::filesystem::copy_file(plain, plain + " ");
    for (const std::string& path : {plain + " ", " " + plain, plain + "   "}) {
        IBDatabase db("IBDatabase1");
        db.SetDatabaseName(path);
        try {
            db.Connect();
            ADD_FAILURE() << "connected to [" << path << "]";
        } catch (const EIBClientError& e) {
            EXPECT_EQ(e.Message(),
                      "Az adatbázis elérési útja szóközzel kezdődik vagy végződik: \"" + path +
                          "\". Az adatbázismotor levágná a szóközt, és egy másik fájlt nyitna meg");
        }
        EXPECT_FALSE(db.Connected());
    }
    // A blank inside the path, or another control character at its end, is the engine's to
    // take as it is.
    IBDatabase db("IBDatabase1");
    // The tab reaches the engine unchanged. No file with that name exists, so the engine's own
    // error comes back.
    db.SetDatabaseName(plain + "\t");
    EXPECT_THROW(db.Connect(), EIBInterBaseError);
}

TEST_F(ConnectionTest, DatabaseNameIsRefusedWhileConnectedUnlessUnchanged) {
    const std::string path = Database("a.gdb", 3);
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();

    // Setting the same path while connected is accepted.
    EXPECT_NO_THROW(db.SetDatabaseName(path));
    try {
        db.SetDatabaseName(dir.File("other.gdb"));
        FAIL() << "path changed while connected";
    } catch (const EIBClientError& e) {
        EXPECT_EQ(e.Message(), "Cannot perform operation -- DB is currently open");
    }
    EXPECT_EQ(db.DatabaseName(), path);
    EXPECT_TRUE(db.Connected());

    // Letter case counts: another spelling is another path.
    std::string upper = path;
    // Only the last letter's case changes (".gdb" becomes ".gdB"), and that already counts as
    // another path.
    upper.back() = 'B';
    EXPECT_THROW(db.SetDatabaseName(upper), EIBClientError);

    db.Disconnect();
    db.SetDatabaseName(dir.File("other.gdb"));
    EXPECT_EQ(db.DatabaseName(), dir.File("other.gdb"));
}

TEST_F(ConnectionTest, FailedDetachKeepsTheConnection) {
    const std::string path = Database("a.gdb", 3);
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();
    // A transaction on the attachment that the connection does not know of: the engine then
    // refuses the detach (and shuts the attachment down, so nothing more works on it).
    ib::IBTransaction stranger(db.Handle());
    stranger.StartTransaction();

    try {
        db.Disconnect();
        FAIL() << "detached with a transaction open";
    } catch (const EIBInterBaseError& e) {
        EXPECT_EQ(e.Message(), "cannot disconnect database with open transactions (1 active)");
    }
    EXPECT_TRUE(db.Connected());
    // The connection stays connected and keeps the file's dialect, so a new name is still refused.
    EXPECT_EQ(db.DBSQLDialect(), 3);
    EXPECT_THROW(db.SetDatabaseName(dir.File("other.gdb")), EIBClientError);

    // Once the unknown transaction has ended, the detach goes through and the dialect falls back
    // to 1.
    stranger.ForcedCommit();
    EXPECT_NO_THROW(db.Disconnect());
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(db.DBSQLDialect(), 1);
}

TEST_F(ConnectionTest, TransactionsStartAndCommitOnlyWhenAsked) {
    const std::string path = Database("a.gdb", 3);
    IBDatabase db("IBDatabase1");
    try {
        // Without an attachment, the start is refused by the client, not by the engine.
        db.DefaultTransaction().StartTransaction();
        FAIL() << "started without an attachment";
    } catch (const EIBClientError& e) {
        EXPECT_EQ(e.Message(), "Cannot perform operation -- DB is not open");
    }
    EXPECT_FALSE(db.DefaultTransaction().Active());

    db.SetDatabaseName(path);
    db.Connect();
    db.DefaultTransaction().StartTransaction();
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.InternalTransaction().Active());
    db.DefaultTransaction().Commit();
    EXPECT_FALSE(db.DefaultTransaction().Active());
}

TEST_F(ConnectionTest, FailedCommitRaisesAndStaysActive) {
    const std::string path = Database("a.gdb", 3, RefusingTriggers());
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();
    SetSessionFlag(db, "FAIL_COMMIT", true);
    db.DefaultTransaction().StartTransaction();

    try {
        db.DefaultTransaction().Commit();
        FAIL() << "the commit went through";
    } catch (const EIBInterBaseError& e) {
        // The rfind from position 0 checks that the message begins with "exception ".
        EXPECT_EQ(e.Message().rfind("exception ", 0), 0u) << e.Message();
        EXPECT_NE(e.Message().find("\r\nE_NO_COMMIT\r\ncommit refused\r\n"), std::string::npos)
            << e.Message();
    }
    EXPECT_TRUE(db.DefaultTransaction().Active());

    SetSessionFlag(db, "FAIL_COMMIT", false);
    // With the flag cleared, the same transaction that is still active commits.
    EXPECT_NO_THROW(db.DefaultTransaction().Commit());
    EXPECT_FALSE(db.DefaultTransaction().Active());
}

TEST_F(ConnectionTest, ForcedCommitThatFailsIsRolledBackSilently) {
    const std::string path = Database("a.gdb", 3, RefusingTriggers());
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();
    SetSessionFlag(db, "FAIL_COMMIT", true);
    db.InternalTransaction().StartTransaction();
    db.DefaultTransaction().StartTransaction();

    // The detach succeeds only when both transactions really ended: the engine refuses to
    // detach an attachment with an open transaction (FailedDetachKeepsTheConnection).
    EXPECT_NO_THROW(db.Disconnect());
    EXPECT_FALSE(db.Connected());
    EXPECT_FALSE(db.InternalTransaction().Active());
    EXPECT_FALSE(db.DefaultTransaction().Active());
}

TEST_F(ConnectionTest, FailedStartRaisesAndLeavesTheTransactionInactive) {
    const std::string path = Database("a.gdb", 3, RefusingTriggers());
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(path);
    db.Connect();
    SetSessionFlag(db, "FAIL_START", true);

    try {
        db.DefaultTransaction().StartTransaction();
        FAIL() << "the transaction started";
    } catch (const EIBInterBaseError& e) {
        EXPECT_NE(e.Message().find("\r\nE_NO_START\r\nstart refused\r\n"), std::string::npos)
            << e.Message();
    }
    // A failed start leaves nothing to end, so Disconnect then works.
    EXPECT_FALSE(db.DefaultTransaction().Active());
    EXPECT_NO_THROW(db.Disconnect());
}

}  // namespace
}  // namespace kvarnel::testing
