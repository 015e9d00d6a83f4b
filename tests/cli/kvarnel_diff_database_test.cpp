// kvarnel-diff over real database files made by the tests through the embedded engine.

#include "compare/report_lines.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <unistd.h>
#include <filesystem>

namespace kvarnel::testing {
namespace {

struct DiffRun {
    int status;
    std::string out, err;
};

const std::string kSep = report::kSeparator;
const std::string kFoot = report::kFooter;

class KvarnelDiffDatabases : public ::testing::Test {
protected:
    // Runs kvarnel-diff in the test's directory; prefix (setpriv ...) runs it as another user.
    DiffRun Diff(const QStringList& args, QProcessEnvironment env = Environment(),
                 QStringList prefix = {}, const QString& program = KVARNEL_DIFF) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir.Path()));
        prefix << program << args;
        const QString first = prefix.takeFirst();
        p.start(first, prefix);
        EXPECT_TRUE(p.waitForFinished(120000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    static QProcessEnvironment Environment() {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("KVARNEL_PASSWORD", "4711");
        env.insert("LANG", "C.UTF-8");
        return env;
    }

    std::string Path(const std::string& name) const { return dir.File(name); }

    fixture::TempDir dir;
};

TEST_F(KvarnelDiffDatabases, FilesWithoutUserTablesGiveFourLineReports) {
    fixture::CreateDatabase(Path("EMPTY1.GDB"), 3);
    fixture::CreateDatabase(Path("EMPTY2.GDB"), 1);
    const DiffRun r = Diff({"EMPTY1.GDB", "EMPTY2.GDB"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, report::Header("EMPTY1.GDB", "EMPTY2.GDB") + "\n" + kSep + "\n" + kSep + "\n" +
                         kFoot + "\n\n" + report::Header("EMPTY2.GDB", "EMPTY1.GDB") + "\n" + kSep +
                         "\n" + kSep + "\n" + kFoot + "\n");
}

TEST_F(KvarnelDiffDatabases, ReportsMissingTablesAndFieldsInBothPanes) {
    fixture::CreateDatabase(
        Path("SHOP.GDB"), 3,
        {"CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(20), PRICE INTEGER)",
         "CREATE TABLE ONLY_OLD (A INTEGER)", "CREATE VIEW ITEM_NAMES AS SELECT NAME FROM ITEMS",
         "GRANT SELECT ON ITEMS TO KORVENT"});
    fixture::CreateDatabase(
        Path("SHOP2.GDB"), 3,
        {"CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(40), PRICE NUMERIC(9,2), CODE CHAR(5))",
         "CREATE TABLE CUSTOMERS (ID INTEGER)", "GRANT SELECT ON ITEMS TO KORVENT"});
    const DiffRun r = Diff({"SHOP.GDB", Path("SHOP2.GDB").c_str()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              report::Header("SHOP.GDB", "SHOP2.GDB") + "\n" + kSep + "\n" +
                  "CUSTOMERS tábla hiányzik a SHOP.GDB adatbázisból.\n"
                  " ----  CODE mező hiányzik a ITEMS táblából.\n"
                  " >>>>  NAME karakter típusú mezők adathossza eltérő a(z) ITEMS táblákban.\n"
                  " >>>>  PRICE mezők adatípusa eltérő a(z) ITEMS táblákban.\n" +
                  kSep + "\n" + kFoot + "\n\n" + report::Header("SHOP2.GDB", "SHOP.GDB") + "\n" +
                  kSep + "\n" +
                  " >>>>  NAME karakter típusú mezők adathossza eltérő a(z) ITEMS táblákban.\n"
                  " >>>>  PRICE mezők adatípusa eltérő a(z) ITEMS táblákban.\n"
                  "ONLY_OLD tábla hiányzik a SHOP2.GDB adatbázisból.\n" +
                  kSep + "\n" + kFoot + "\n");
}

TEST_F(KvarnelDiffDatabases, TableWithoutReadRightGetsItsOwnLine) {
    const std::vector<std::string> ddl = {"CREATE TABLE PAYROLL (ID INTEGER)",
                                          "CREATE TABLE OPEN_ONE (ID INTEGER)",
                                          "GRANT SELECT ON OPEN_ONE TO KORVENT"};
    fixture::CreateDatabase(Path("HR.GDB"), 3, ddl);
    fixture::CreateDatabase(Path("HR2.GDB"), 3, ddl);
    const DiffRun r = Diff({"HR.GDB", "HR2.GDB"});
    const std::string unreadable = report::TableUnreadable("PAYROLL") + "\n";
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, report::Header("HR.GDB", "HR2.GDB") + "\n" + kSep + "\n" + unreadable + kSep +
                         "\n" + kFoot + "\n\n" + report::Header("HR2.GDB", "HR.GDB") + "\n" + kSep +
                         "\n" + unreadable + kSep + "\n" + kFoot + "\n");
}

TEST_F(KvarnelDiffDatabases, FileThatIsNotADatabaseEndsTheCommand) {
    fixture::WriteNotADatabase(Path("NOTES.GDB"));
    fixture::CreateDatabase(Path("REAL.GDB"), 3);
    const auto before = std::filesystem::last_write_time(Path("NOTES.GDB"));
    const DiffRun r = Diff({"NOTES.GDB", "REAL.GDB"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kSep + "\n" + kFoot + "\n\n");
    EXPECT_EQ(r.err, "Kvarnel: file " + Path("NOTES.GDB") + " is not a valid database.\n");
    EXPECT_EQ(std::filesystem::last_write_time(Path("NOTES.GDB")), before);
}

TEST_F(KvarnelDiffDatabases, MissingPasswordEndsTheCommandWithoutShowingAnyValue) {
    fixture::CreateDatabase(Path("P1.GDB"), 3);
    fixture::CreateDatabase(Path("P2.GDB"), 3);
    for (const char* value : {static_cast<const char*>(nullptr), "12345", "98x7"}) {
        auto env = Environment();
        env.remove("KVARNEL_PASSWORD");
        if (value != nullptr) env.insert("KVARNEL_PASSWORD", value);
        const DiffRun r = Diff({"P1.GDB", "P2.GDB"}, env);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, kSep + "\n" + kFoot + "\n\n");
        EXPECT_TRUE(r.err.starts_with("Kvarnel: ")) << r.err;
        EXPECT_NE(r.err.find("KVARNEL_PASSWORD"), std::string::npos) << r.err;
        if (value != nullptr) {
            EXPECT_EQ(r.err.find(value), std::string::npos) << r.err;
        }
    }
}

TEST_F(KvarnelDiffDatabases, SameFileNameInTwoDirectoriesIsRefusedBeforeAnyAttach) {
    std::filesystem::create_directory(Path("old"));
    fixture::CreateDatabase(Path("SHOP.GDB"), 3);
    fixture::CreateDatabase(Path("old/SHOP.GDB"), 3);
    const DiffRun r = Diff({"SHOP.GDB", "old/SHOP.GDB"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "\n");
    EXPECT_EQ(
        r.err,
        "FIGYELEM: A két GDB nem lehet ugyanaz!!!\nFIGYELEM: A két GDB nem lehet ugyanaz!!!\n");
}

// Users run Kvarnel, not root: after root has used the engine (and so owns its lock directory),
// an ordinary user still compares the files that user may read.
TEST_F(KvarnelDiffDatabases, NormalUserComparesAfterRootUsedTheEngine) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a root test run to drop privileges from";
    constexpr int kUser = 64110;
    fixture::CreateDatabase(Path("U1.GDB"), 3,
                            {"CREATE TABLE A_ONLY (X INTEGER)", "CREATE TABLE BOTH_T (X INTEGER)",
                             "GRANT SELECT ON BOTH_T TO KORVENT"});
    fixture::CreateDatabase(
        Path("U2.GDB"), 3,
        {"CREATE TABLE BOTH_T (X INTEGER, Y DATE)", "GRANT SELECT ON BOTH_T TO KORVENT"});
    // The build tree may lie where the user cannot reach (under /root): run a copy.
    std::filesystem::copy_file(KVARNEL_DIFF, Path("kvarnel-diff"));
    dir.GiveTo(kUser, kUser);
    std::filesystem::remove_all("/tmp/firebird-" + std::to_string(kUser));
    auto env = Environment();
    env.remove("FIREBIRD_LOCK");
    env.remove("XDG_RUNTIME_DIR");
    const QString id = QString::number(kUser);
    const DiffRun r = Diff({"U1.GDB", "U2.GDB"}, env,
                           {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"},
                           QString::fromStdString(Path("kvarnel-diff")));
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find(" ----  Y mező hiányzik a BOTH_T táblából.\n"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("A_ONLY tábla hiányzik a U2.GDB adatbázisból.\n"), std::string::npos)
        << r.out;
    std::filesystem::remove_all("/tmp/firebird-" + std::to_string(kUser));
}

}  // namespace
}  // namespace kvarnel::testing
