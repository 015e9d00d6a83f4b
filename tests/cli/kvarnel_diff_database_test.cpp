// kvarnel-diff over real database files made by the tests through the embedded engine.

#include "report/report_lines.h"
#include "core/text_escape.h"
#include "tests/cli/expected_report.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvarnel::testing {
namespace {

struct DiffRun {
    int status;
    std::string out, err;
};

std::string SignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
}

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

    // Runs a shell command line in the test's directory with "$DIFF" naming kvarnel-diff.
    DiffRun Shell(const QString& commandLine, QProcessEnvironment env = Environment()) {
        env.insert("DIFF", KVARNEL_DIFF);
        return Diff({"-c", commandLine}, env, {}, "/bin/sh");
    }

    // A lock directory of the test's own, so what the engine writes there can be looked at.
    QProcessEnvironment WithLockDirectory(const std::string& lockDir) {
        std::filesystem::create_directories(lockDir);
        auto env = Environment();
        env.insert("FIREBIRD_LOCK", QString::fromStdString(lockDir));
        return env;
    }

    // Whether the process holds the file open, asked every 10 ms for up to 30 s.
    static bool WaitUntilOpen(pid_t pid, const std::string& file) {
        const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
        for (int i = 0; i < 3000; ++i) {
            try {
                std::error_code ec;
                for (const auto& fd : std::filesystem::directory_iterator(fds, ec)) {
                    std::error_code unreadable;
                    if (std::filesystem::read_symlink(fd.path(), unreadable) == file) return true;
                }
            } catch (const std::filesystem::filesystem_error&) {
                // A descriptor closed while it was being read: ask again.
            }
            QThread::msleep(10);
        }
        return false;
    }

    // The text of every file in a directory, one after the other.
    static std::string Contents(const std::string& directory) {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(directory)) {
            std::ifstream file(entry.path(), std::ios::binary);
            all.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return all;
    }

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

// The right pass beside the left one (the default) and after it (--sequential) on real files:
// the same bytes on stdout and stderr and the same status, as text, as JSON and with -v, for a
// pair with every kind of line and a table that KORVENT may not read; and both files are left
// detached, so that the next run opens them at once.
TEST_F(KvarnelDiffDatabases, BothPassesAtOnceReportExactlyAsOneAfterTheOther) {
    std::vector<std::string> left = {"CREATE TABLE PAYROLL (ID INTEGER)"},
                             right = {"CREATE TABLE PAYROLL (ID INTEGER)"};
    for (int t = 0; t < 40; ++t) {
        const std::string name = "T" + std::to_string(t);
        left.push_back("CREATE TABLE " + name + " (ID INTEGER, NOTE VARCHAR(10), QTY INTEGER)");
        right.push_back("CREATE TABLE " + name + " (ID INTEGER, NOTE VARCHAR(" +
                        std::to_string(t % 3 == 0 ? 20 : 10) + "), " +
                        (t % 5 == 0 ? "CODE CHAR(2)" : "QTY NUMERIC(9,2)") + ")");
        left.push_back("GRANT SELECT ON " + name + " TO KORVENT");
        right.push_back("GRANT SELECT ON " + name + " TO KORVENT");
    }
    left.push_back("CREATE TABLE ONLY_LEFT (A INTEGER)");
    right.push_back("CREATE TABLE ONLY_RIGHT (A INTEGER)");
    fixture::CreateDatabase(Path("P1.GDB"), 3, left);
    fixture::CreateDatabase(Path("P2.GDB"), 3, right);
    for (const QStringList& options : {QStringList{}, QStringList{"-v"},
                                        QStringList{"--format=json", "-v"}}) {
        const DiffRun beside = Diff(options + QStringList{"P1.GDB", "P2.GDB"});
        const DiffRun after =
            Diff(QStringList{"--sequential"} + options + QStringList{"P1.GDB", "P2.GDB"});
        EXPECT_EQ(beside.status, 1) << beside.err;
        EXPECT_EQ(beside.status, after.status);
        EXPECT_EQ(beside.out, after.out);
        EXPECT_EQ(beside.err, after.err);
        EXPECT_NE(beside.out.find(report::TableUnreadable("PAYROLL")), std::string::npos);
    }
    // A file that cannot be opened ends the left pass before the right one begins, in both
    // ways alike.
    fixture::WriteNotADatabase(Path("NOTES.GDB"));
    const DiffRun beside = Diff({"-v", "P1.GDB", "NOTES.GDB"});
    const DiffRun after = Diff({"--sequential", "-v", "P1.GDB", "NOTES.GDB"});
    EXPECT_EQ(beside.status, 2);
    EXPECT_EQ(beside.out, after.out);
    EXPECT_EQ(beside.err, after.err);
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

// The production file and its reference copy share a name: they are compared as any pair, and
// the headers name both by that name.
TEST_F(KvarnelDiffDatabases, DifferentFilesOfOneNameAreCompared) {
    std::filesystem::create_directory(Path("ref"));
    fixture::CreateDatabase(Path("RAKTAR.GDB"), 3,
                            {"CREATE TABLE T (A INTEGER)", "GRANT SELECT ON T TO KORVENT"});
    fixture::CreateDatabase(Path("ref/RAKTAR.GDB"), 3,
                            {"CREATE TABLE T (A INTEGER, B INTEGER)", "GRANT SELECT ON T TO KORVENT"});
    const DiffRun r = Diff({"RAKTAR.GDB", "ref/RAKTAR.GDB"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out,
              ExpectedReport("RAKTAR.GDB", "RAKTAR.GDB", {report::MissingField("B", "T")}, {}));
}

// One file however it is named is one database: refused with both warnings, and nothing is
// attached.
TEST_F(KvarnelDiffDatabases, OneFileReachedTwoWaysIsRefusedBeforeAnyAttach) {
    fixture::CreateDatabase(Path("A.GDB"), 3);
    std::filesystem::create_directory(Path("sub"));
    std::filesystem::create_symlink(Path("A.GDB"), Path("LINK.GDB"));
    std::filesystem::create_hard_link(Path("A.GDB"), Path("sub/HARD.GDB"));
    const std::string lockDir = Path("locks");
    const QStringList pairs[] = {
        {"A.GDB", "A.GDB"},         {"./A.GDB", "A.GDB"},        {"sub/../A.GDB", "A.GDB"},
        {"A.GDB", "LINK.GDB"},      {"sub/HARD.GDB", "A.GDB"},
        {QString::fromStdString(Path("A.GDB")), "A.GDB"},
    };
    for (const QStringList& args : pairs) {
        const DiffRun r = Diff(args, WithLockDirectory(lockDir));
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_EQ(r.out, "\n");
        EXPECT_EQ(r.err,
                  "FIGYELEM: A két GDB nem lehet ugyanaz!!!\nFIGYELEM: A két GDB nem lehet "
                  "ugyanaz!!!\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(lockDir));
}

// Only the blanks the catalogue pads a name with are trimmed: a field whose name ends in a tab
// or a line feed is found and compared, and the text output shows such a name escaped on its
// one line.
TEST_F(KvarnelDiffDatabases, NamesEndingInControlCharactersAreComparedAndShownEscaped) {
    fixture::CreateDatabase(Path("C1.GDB"), 3,
                            {"CREATE TABLE T (ID INTEGER, \"k\t\" INTEGER, \"n\n\" VARCHAR(5))",
                             "GRANT SELECT ON T TO KORVENT"});
    fixture::CreateDatabase(Path("C2.GDB"), 3,
                            {"CREATE TABLE T (ID INTEGER, \"k\t\" DATE, \"n\n\" VARCHAR(7), "
                             "\"x\x1b[2J\" INTEGER)",
                             "GRANT SELECT ON T TO KORVENT"});
    const DiffRun r = Diff({"C1.GDB", "C2.GDB"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ExpectedReport("C1.GDB", "C2.GDB",
                                    {report::TypeDiffers("k\\t", "T"),
                                     report::LengthDiffers("n\\n", "T"),
                                     report::MissingField("x\\x1b[2J", "T")},
                                    {report::TypeDiffers("k\\t", "T"),
                                     report::LengthDiffers("n\\n", "T")}));
    // The JSON keeps the names exactly.
    const DiffRun json = Diff({"--format=json", "C1.GDB", "C2.GDB"});
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    const QJsonArray left = doc["passes"].toArray()[0].toObject()["findings"].toArray();
    ASSERT_EQ(left.size(), 3) << json.out;
    EXPECT_EQ(left[0].toObject()["field"].toString().toStdString(), "k\t");
    EXPECT_EQ(left[1].toObject()["field"].toString().toStdString(), "n\n");
    EXPECT_EQ(left[2].toObject()["field"].toString().toStdString(), "x\x1b[2J");
}

// A dialect-3 file moved to dialect 1 keeps its quoted lower-case names. "items" beside ITEMS
// can only be written unquoted as ITEMS, which is another table: it is reported unreadable,
// never read in ITEMS's place, and its extra column is never hidden behind "no difference".
TEST_F(KvarnelDiffDatabases, LowerCaseTableOfADialectOneFileIsNeverReadAsItsNamesake) {
    const std::vector<std::string> grants = {"GRANT SELECT ON \"items\" TO KORVENT",
                                             "GRANT SELECT ON ITEMS TO KORVENT"};
    std::vector<std::string> left = {"CREATE TABLE \"items\" (ID INTEGER)",
                                     "CREATE TABLE ITEMS (ID INTEGER)"};
    std::vector<std::string> right = {"CREATE TABLE \"items\" (ID INTEGER, EXTRA INTEGER)",
                                      "CREATE TABLE ITEMS (ID INTEGER)"};
    left.insert(left.end(), grants.begin(), grants.end());
    right.insert(right.end(), grants.begin(), grants.end());
    fixture::CreateDatabase(Path("I1.GDB"), 3, left);
    fixture::CreateDatabase(Path("I2.GDB"), 3, right);
    fixture::SetDatabaseDialect(Path("I1.GDB"), 1);
    fixture::SetDatabaseDialect(Path("I2.GDB"), 1);
    const DiffRun r = Diff({"-v", "I1.GDB", "I2.GDB"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, ExpectedReport("I1.GDB", "I2.GDB", {report::TableUnreadable("items")},
                                    {report::TableUnreadable("items")}));
    EXPECT_EQ(r.err,
              "Kvarnel: items: The name items cannot be written in SQL dialect 1 without quotes\n"
              "Kvarnel: items: The name items cannot be written in SQL dialect 1 without "
              "quotes\n");
}

// A table of any name the catalogue holds is field-compared under exactly that name. Looked up
// in upper case, each of these would list no fields on either side and report no difference.
TEST_F(KvarnelDiffDatabases, TablesOfEveryNameAreFieldCompared) {
    const std::vector<std::string> tables = {"lower", "MiXed", "árvíz", " LEAD", "t", "T"};
    std::vector<std::string> left, right;
    for (const auto& t : tables) {
        const std::string quoted = "\"" + t + "\"";
        left.push_back("CREATE TABLE " + quoted + " (ID INTEGER)");
        right.push_back("CREATE TABLE " + quoted + " (ID INTEGER, \"only " + t + "\" INTEGER)");
        for (auto* ddl : {&left, &right}) ddl->push_back("GRANT SELECT ON " + quoted + " TO KORVENT");
    }
    fixture::CreateDatabase(Path("NAMES.GDB"), 3, left);
    fixture::CreateDatabase(Path("NAMES2.GDB"), 3, right);

    const DiffRun r = Diff({"NAMES.GDB", "NAMES2.GDB"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ExpectedReport("NAMES.GDB", "NAMES2.GDB",
                            {report::MissingField("only  LEAD", " LEAD"),
                             report::MissingField("only lower", "lower"),
                             report::MissingField("only MiXed", "MiXed"),
                             report::MissingField("only T", "T"),
                             report::MissingField("only t", "t"),
                             report::MissingField("only árvíz", "árvíz")},
                            {}));
}

// The connection of pass 1's dialect-1 file attaches pass 2's dialect-3 file: it must work in
// that file's dialect, where the lower-case column can be written.
TEST_F(KvarnelDiffDatabases, DialectOneAgainstDialectThreeInBothPasses) {
    fixture::CreateDatabase(Path("OLD1.GDB"), 1,
                            {"CREATE TABLE T (A INTEGER, N INTEGER)", "GRANT ALL ON T TO KORVENT"});
    fixture::CreateDatabase(
        Path("NEW3.GDB"), 3,
        {"CREATE TABLE T (A INTEGER, \"n\" INTEGER, C INTEGER)", "GRANT ALL ON T TO KORVENT"});
    const DiffRun r = Diff({"OLD1.GDB", "NEW3.GDB"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ExpectedReport("OLD1.GDB", "NEW3.GDB", {report::MissingField("C", "T")}, {}));
}

TEST_F(KvarnelDiffDatabases, AccentedFileNameOpensInEveryLocale) {
    const std::vector<std::string> ddl = {"CREATE TABLE \"ÁRU\" (ID INTEGER, \"NÉV\" VARCHAR(10))",
                                          "GRANT SELECT ON \"ÁRU\" TO KORVENT"};
    fixture::CreateDatabase(Path("árvíztűrő.GDB"), 3, ddl);
    fixture::CreateDatabase(Path("tükörfúrógép.GDB"), 3, ddl);
    for (const char* lang : {"C.UTF-8", "", "C"}) {
        auto env = Environment();
        env.remove("LC_ALL");
        env.remove("LC_CTYPE");
        env.remove("LANG");
        if (*lang != '\0') env.insert("LANG", lang);
        const DiffRun r = Diff({"árvíztűrő.GDB", Path("tükörfúrógép.GDB").c_str()}, env);
        EXPECT_EQ(r.status, 0) << lang << ": " << r.err;
        EXPECT_EQ(r.out, ExpectedReport("árvíztűrő.GDB", "tükörfúrógép.GDB", {}, {})) << lang;
    }
}

// The engine drops blanks at the ends of a path: "A.GDB " would open A.GDB. Such a path is
// refused before anything is attached, so the engine never starts.
TEST_F(KvarnelDiffDatabases, PathEndingInABlankIsRefusedBeforeAnyAttach) {
    fixture::CreateDatabase(Path("A.GDB"), 3, {"CREATE TABLE ONLY_A (X INTEGER)"});
    fixture::CreateDatabase(Path("B.GDB"), 3);
    std::filesystem::copy_file(Path("B.GDB"), Path("A.GDB "));
    const std::string lockDir = Path("locks");
    for (const QStringList& args : {QStringList{"A.GDB ", "B.GDB"}, QStringList{"B.GDB", "A.GDB "}}) {
        const DiffRun r = Diff(args, WithLockDirectory(lockDir));
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err,
                  "Kvarnel: Az adatbázis elérési útja szóközzel kezdődik vagy végződik: \"" +
                      Path("A.GDB ") +
                      "\". Az adatbázismotor levágná a szóközt, és egy másik fájlt nyitna meg.\n");
    }
    EXPECT_TRUE(std::filesystem::is_empty(lockDir));
}

// Names the engine could not open as written are refused with a message about what is wrong,
// before anything is attached: a port the client library would wrap round to another one, a
// malformed server string, a path that is not UTF-8 under a UTF-8 locale.
TEST_F(KvarnelDiffDatabases, MalformedNamesAreRefusedBeforeAnyAttach) {
    fixture::CreateDatabase(Path("B.GDB"), 3);
    const std::string latin2 = "\xe1rv\xedzt\xfbr\xf5.GDB";  // "árvíztűrő" in ISO 8859-2
    std::filesystem::copy_file(Path("B.GDB"), Path(latin2));
    const std::string lockDir = Path("locks");
    const std::string cs = "A(z) \"";
    const std::pair<std::string, std::string> cases[] = {
        {"host/96087:/db/A.GDB",
         cs + "host/96087:/db/A.GDB\" kapcsolati karakterláncban a port (96087) nem 1 és 65535 "
              "közötti szám."},
        {"host/0:/db/A.GDB", cs + "host/0:/db/A.GDB\" kapcsolati karakterláncban a port (0) nem "
                                  "1 és 65535 közötti szám."},
        {"host/gds:/db/A.GDB", cs + "host/gds:/db/A.GDB\" kapcsolati karakterláncban a port (gds) "
                                    "nem 1 és 65535 közötti szám."},
        {":/db/A.GDB", cs + ":/db/A.GDB\" kapcsolati karakterláncból hiányzik a kiszolgáló neve; "
                            "egy IPv6-cím szögletes zárójelben áll: [::1]:/út."},
        {"::1:/db/A.GDB", cs + "::1:/db/A.GDB\" kapcsolati karakterláncból hiányzik a kiszolgáló "
                               "neve; egy IPv6-cím szögletes zárójelben áll: [::1]:/út."},
        {"[::1:/db/A.GDB", cs + "[::1:/db/A.GDB\" kapcsolati karakterláncban hibás a szögletes "
                                "zárójeles IPv6-cím; helyesen: [::1]:/út vagy [::1]/3050:/út."},
        {"dbhost:", cs + "dbhost:\" kapcsolati karakterláncból hiányzik az adatbázis útja vagy "
                         "álneve."},
        {latin2, "Az adatbázis elérési útja nem érvényes UTF-8 szöveg, ezért az adatbázismotor nem "
                 "tudja megnyitni: \"" + dir.Path() + "/\\xe1rv\\xedzt\\xfbr\\xf5.GDB\". Nevezze át a "
                 "fájlt, vagy futtassa a Kvarnelt a fájlnév karakterkészletének megfelelő nyelvi "
                 "beállítással (LANG)"},
    };
    for (const auto& [name, message] : cases) {
        for (const bool first : {true, false}) {
            // Through the shell, since a QString argument cannot carry bytes that are not UTF-8.
            const QString bad = name == latin2 ? "\"$PWD/$(printf '\\341rv\\355zt\\373r\\365.GDB')\""
                                               : "'" + QString::fromStdString(name) + "'";
            auto env = WithLockDirectory(lockDir);
            env.insert("DIFF", KVARNEL_DIFF);
            const DiffRun r = Diff({"-c", "\"$DIFF\" " + (first ? bad + " B.GDB" : "B.GDB " + bad)},
                                   env, {}, "/bin/sh");
            EXPECT_EQ(r.status, 2) << name;
            EXPECT_EQ(r.out, "") << name;
            EXPECT_EQ(r.err, "Kvarnel: " + message + "\n") << name;
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(lockDir));

    // The JSON of the refusal keeps the path's exact bytes beside its readable form.
    auto env = Environment();
    env.insert("DIFF", KVARNEL_DIFF);
    const DiffRun json = Diff(
        {"-c", "\"$DIFF\" --format=json \"$PWD/$(printf '\\341rv\\355zt\\373r\\365.GDB')\" B.GDB"}, env,
        {}, "/bin/sh");
    EXPECT_EQ(json.status, 2);
    const QJsonObject left =
        QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object()["left"].toObject();
    QByteArray bytes = QByteArray::fromStdString(dir.Path() + "/") + QByteArray(latin2.c_str());
    EXPECT_EQ(left["pathBytes"].toString().toStdString(), bytes.toHex().toStdString()) << json.out;
}

// With a standard descriptor closed, the engine would be handed it for a lock or trace file and
// the report would be written into that file.
TEST_F(KvarnelDiffDatabases, ClosedStandardDescriptorsNeverReachTheEngine) {
    fixture::CreateDatabase(Path("FD1.GDB"), 3);
    fixture::CreateDatabase(Path("FD2.GDB"), 3, {"CREATE TABLE ONLY_TWO (X INTEGER)"});
    const std::string lockDir = Path("locks");
    for (const char* redirections : {">&-", "<&- >&-", "<&- >&- 2>&-"}) {
        const DiffRun r = Shell(QString("\"$DIFF\" FD1.GDB FD2.GDB ") + redirections,
                                WithLockDirectory(lockDir));
        EXPECT_EQ(r.status, 1) << redirections << ": " << r.err;
        EXPECT_EQ(r.out, "") << redirections;
        EXPECT_EQ(Contents(lockDir).find("ONLY_TWO"), std::string::npos) << redirections;
        EXPECT_EQ(Contents(lockDir).find(report::kFooter), std::string::npos) << redirections;
    }
    // The engine's files are sound: the next run works as ever.
    const DiffRun again = Diff({"FD1.GDB", "FD2.GDB"}, WithLockDirectory(lockDir));
    EXPECT_EQ(again.status, 1) << again.err;
    EXPECT_EQ(again.out, ExpectedReport("FD1.GDB", "FD2.GDB",
                                {report::MissingTable("ONLY_TWO", "FD1.GDB")}, {}));
}

TEST_F(KvarnelDiffDatabases, ReportThatCannotBeWrittenIsAFailure) {
    fixture::CreateDatabase(Path("W1.GDB"), 3);
    fixture::CreateDatabase(Path("W2.GDB"), 3);
    const DiffRun r = Shell("\"$DIFF\" W1.GDB W2.GDB >/dev/full");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err,
              "Kvarnel: A jelentés nem írható ki a szabványos kimenetre: No space left on "
              "device.\n");
}

TEST_F(KvarnelDiffDatabases, VerboseTellsWhyATableWasUnreadable) {
    const std::vector<std::string> ddl = {"CREATE TABLE PAYROLL (ID INTEGER)"};
    fixture::CreateDatabase(Path("V1.GDB"), 3, ddl);
    fixture::CreateDatabase(Path("V2.GDB"), 3, ddl);
    const DiffRun r = Diff({"-v", "V1.GDB", "V2.GDB"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, ExpectedReport("V1.GDB", "V2.GDB", {report::TableUnreadable("PAYROLL")},
                            {report::TableUnreadable("PAYROLL")}));
    const std::string reason = "Kvarnel: PAYROLL: no permission for SELECT access to TABLE PAYROLL\n";
    EXPECT_EQ(r.err, reason + reason);
}

// A parsed --format=json document; one that does not parse fails the test.
QJsonObject Json(const DiffRun& r) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(QByteArray::fromStdString(r.out), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out;
    return document.object();
}

std::string Str(const QJsonValue& value) {
    EXPECT_TRUE(value.isString()) << value.type();
    return value.toString().toStdString();
}

// Every kind of finding from real files, and a table named with quotes, a backslash, a tab and
// accented letters, as the engine's catalogue gives them back.
TEST_F(KvarnelDiffDatabases, JsonHoldsEachFindingOfBothPassesAsData) {
    const std::string odd = "a \"q\" \\ b\tc \u00e1rv\u00edz";
    const std::string oddQuoted = "\"a \"\"q\"\" \\ b\tc \u00e1rv\u00edz\"";
    fixture::CreateDatabase(
        Path("J1.GDB"), 3,
        {"CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(20), PRICE INTEGER)",
         "CREATE TABLE ONLY_OLD (A INTEGER)", "CREATE TABLE PAYROLL (ID INTEGER)",
         "CREATE TABLE " + oddQuoted + " (ID INTEGER)", "GRANT SELECT ON ITEMS TO KORVENT",
         "GRANT SELECT ON " + oddQuoted + " TO KORVENT"});
    fixture::CreateDatabase(
        Path("J2.GDB"), 3,
        {"CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(40), PRICE NUMERIC(9,2), CODE CHAR(5))",
         "CREATE TABLE CUSTOMERS (ID INTEGER)", "CREATE TABLE PAYROLL (ID INTEGER)",
         "CREATE TABLE " + oddQuoted + " (ID INTEGER, \"\u00e9\\\"\"\" INTEGER)",
         "GRANT SELECT ON ITEMS TO KORVENT", "GRANT SELECT ON " + oddQuoted + " TO KORVENT"});
    const DiffRun r = Diff({"--format=json", "J1.GDB", Path("J2.GDB").c_str()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    const QJsonObject json = Json(r);
    EXPECT_EQ(Str(json["left"]["path"]), Path("J1.GDB"));
    EXPECT_EQ(Str(json["left"]["fileName"]), "J1.GDB");
    EXPECT_EQ(Str(json["right"]["path"]), Path("J2.GDB"));
    EXPECT_EQ(Str(json["right"]["fileName"]), "J2.GDB");
    EXPECT_TRUE(json["failure"].isNull());
    EXPECT_TRUE(json["warnings"].isArray() && json["warnings"].toArray().isEmpty());

    struct Expected {
        const char* kind;
        std::string table, field, line;
    };
    const std::string u = report::TableUnreadable("PAYROLL");
    const std::vector<std::vector<Expected>> expected = {
        {{"missing-field", odd, "\u00e9\\\"", report::MissingField("\u00e9\\\"", odd)},
         {"missing-table", "CUSTOMERS", "", "CUSTOMERS tábla hiányzik a J1.GDB adatbázisból."},
         {"missing-field", "ITEMS", "CODE", report::MissingField("CODE", "ITEMS")},
         {"length-differs", "ITEMS", "NAME", report::LengthDiffers("NAME", "ITEMS")},
         {"type-differs", "ITEMS", "PRICE", report::TypeDiffers("PRICE", "ITEMS")},
         {"table-unreadable", "PAYROLL", "", u}},
        {{"length-differs", "ITEMS", "NAME", report::LengthDiffers("NAME", "ITEMS")},
         {"type-differs", "ITEMS", "PRICE", report::TypeDiffers("PRICE", "ITEMS")},
         {"missing-table", "ONLY_OLD", "", "ONLY_OLD tábla hiányzik a J2.GDB adatbázisból."},
         {"table-unreadable", "PAYROLL", "", u}}};
    const QJsonArray passes = json["passes"].toArray();
    ASSERT_EQ(passes.size(), 2);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(Str(passes[p]["side"]), p == 0 ? "left" : "right");
        const QJsonArray findings = passes[p]["findings"].toArray();
        ASSERT_EQ(findings.size(), static_cast<qsizetype>(expected[p].size())) << r.out;
        for (int i = 0; i < findings.size(); ++i) {
            const auto& e = expected[p][i];
            const QJsonObject f = findings[i].toObject();
            SCOPED_TRACE(e.line);
            EXPECT_EQ(Str(f["kind"]), e.kind);
            EXPECT_EQ(Str(f["table"]), e.table);
            EXPECT_EQ(f.contains("field"), !e.field.empty());
            if (!e.field.empty()) EXPECT_EQ(Str(f["field"]), e.field);
            EXPECT_EQ(Str(f["line"]), e.line);
            EXPECT_EQ(f.contains("reason"), e.kind == std::string("table-unreadable"));
            if (f.contains("reason")) {
                EXPECT_TRUE(Str(f["reason"]).starts_with(
                    "no permission for SELECT access to TABLE PAYROLL"))
                    << Str(f["reason"]);
            }
        }
    }
    // The same run as text: every line above is a line of the panes, its tab escaped there.
    const DiffRun text = Diff({"J1.GDB", Path("J2.GDB").c_str()});
    EXPECT_EQ(text.status, 1);
    for (const auto& pass : expected) {
        for (const auto& e : pass) {
            EXPECT_NE(text.out.find(EscapeControls(e.line) + "\n"), std::string::npos) << e.line;
        }
    }
}

TEST_F(KvarnelDiffDatabases, JsonOfAFailureInTheFirstPass) {
    fixture::WriteNotADatabase(Path("NOTES.GDB"));
    fixture::CreateDatabase(Path("REAL.GDB"), 3);
    const DiffRun r = Diff({"-v", "--format=json", "NOTES.GDB", "REAL.GDB"});
    EXPECT_EQ(r.status, 2);
    const std::string message = "file " + Path("NOTES.GDB") + " is not a valid database.";
    EXPECT_EQ(r.err, "Kvarnel: " + message + "\n");
    const QJsonObject json = Json(r);
    EXPECT_EQ(Str(json["failure"]["side"]), "left");
    EXPECT_EQ(Str(json["failure"]["message"]), message);
    const QJsonArray passes = json["passes"].toArray();
    ASSERT_EQ(passes.size(), 1);
    EXPECT_TRUE(passes[0]["findings"].toArray().isEmpty());
    EXPECT_EQ(Str(json["left"]["fileName"]), "NOTES.GDB");
}

// A catalogue name whose bytes are no UTF-8 (as older engines let a client store) makes the
// engine refuse the whole listing with a message that names nothing: the failure names the
// database it came from, in the text, the JSON and the whole-schema comparison. The file is made
// by writing one byte of a table's name over in every place the file holds it.
TEST_F(KvarnelDiffDatabases, FailureOfTheCatalogueNamesTheDatabase) {
    const std::vector<std::string> ddl = {"CREATE TABLE ZQXWVJ (ID INTEGER)",
                                          "CREATE TABLE PLAIN (ID INTEGER)"};
    fixture::CreateDatabase(Path("GOOD.GDB"), 3, ddl);
    fixture::CreateDatabase(Path("BAD.GDB"), 3, ddl);
    {
        std::fstream file(Path("BAD.GDB"), std::ios::in | std::ios::out | std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), {});
        int patched = 0;
        for (auto at = bytes.find("ZQXWVJ"); at != std::string::npos;
             at = bytes.find("ZQXWVJ", at + 1)) {
            file.seekp(static_cast<std::streamoff>(at));
            file.put('\xff');
            ++patched;
        }
        ASSERT_GT(patched, 0);
    }

    const DiffRun text = Diff({"GOOD.GDB", "BAD.GDB"});
    EXPECT_EQ(text.status, 2);
    const std::string failure = Path("BAD.GDB") + ": Malformed string.";
    EXPECT_EQ(text.err, "Kvarnel: " + failure + "\n");

    const DiffRun json = Diff({"--format=json", "BAD.GDB", "GOOD.GDB"});
    EXPECT_EQ(json.status, 2);
    EXPECT_EQ(json.err, "Kvarnel: " + failure + "\n");
    const QJsonObject document = Json(json);
    EXPECT_EQ(Str(document["failure"]["message"]), failure);
    EXPECT_EQ(Str(document["failure"]["side"]), "left");

    const DiffRun schema = Diff({"--schema", "GOOD.GDB", "BAD.GDB"});
    EXPECT_EQ(schema.status, 2);
    EXPECT_EQ(schema.err, "Kvarnel: " + failure + "\n");
    EXPECT_EQ(schema.out, "");
}

// Every run in JSON prints one document, also when the comparison never began: a refused path
// on either side, a client library that cannot be loaded.
TEST_F(KvarnelDiffDatabases, JsonOfAFailureBeforeTheComparison) {
    fixture::CreateDatabase(Path("B.GDB"), 3);
    struct Case {
        const char* name;
        QStringList args;
        const char* library;
        const char* side;
        std::string messageStart;
    };
    const Case cases[] = {
        {"blank on the left", {"A.GDB ", "B.GDB"}, nullptr, "left",
         "Az adatbázis elérési útja szóközzel kezdődik vagy végződik: \"" + Path("A.GDB ")},
        {"bad port on the right", {"B.GDB", "h/70000:/x.fdb"}, nullptr, "right",
         "A(z) \"h/70000:/x.fdb\" kapcsolati karakterláncban a port (70000)"},
        {"no client library", {"B.GDB", "B2.GDB"}, "libkvarnel-no-such-client.so.9", "left",
         "InterBase library gds32.dll not found in the path"},
        {"one name only", {"B.GDB"}, nullptr, "left", "Használat: kvarnel-diff"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto env = Environment();
        if (c.library != nullptr) env.insert("KVARNEL_CLIENT_LIBRARY", c.library);
        QStringList args = c.args;
        args.prepend("--format=json");
        const DiffRun r = Diff(args, env);
        EXPECT_EQ(r.status, 2);
        const QJsonObject json = Json(r);
        EXPECT_TRUE(json["passes"].isArray() && json["passes"].toArray().isEmpty()) << r.out;
        EXPECT_EQ(Str(json["failure"]["side"]), c.side);
        const std::string message = Str(json["failure"]["message"]);
        if (std::string(c.name) != "one name only") {
            EXPECT_EQ(r.err.substr(0, 9 + c.messageStart.size()), "Kvarnel: " + c.messageStart);
        }
        EXPECT_TRUE(message.starts_with(c.messageStart)) << message;
        if (c.library != nullptr) {
            EXPECT_NE(message.find(c.library), std::string::npos) << message;
        }
    }
}

TEST_F(KvarnelDiffDatabases, OptionsInAnyOrderAndAnUnknownFormatIsRefused) {
    fixture::CreateDatabase(Path("O1.GDB"), 3);
    fixture::CreateDatabase(Path("O2.GDB"), 3);
    const DiffRun text = Diff({"--format=json", "--format=text", "-v", "O1.GDB", "O2.GDB"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out, ExpectedReport("O1.GDB", "O2.GDB", {}, {}));
    const DiffRun json = Diff({"-v", "--format=json", "O1.GDB", "O2.GDB"});
    EXPECT_EQ(json.status, 0);
    EXPECT_EQ(Json(json)["passes"].toArray().size(), 2);
    for (const char* bad : {"--format=xml", "--format", "--format=JSON"}) {
        const DiffRun r = Diff({bad, "O1.GDB", "O2.GDB"});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_EQ(r.out, "") << bad;
        EXPECT_TRUE(r.err.starts_with("Használat: kvarnel-diff")) << r.err;
    }
}

// An interrupted comparison prints no finding at all: the engine would otherwise shut the
// connections down under the walk, and every table left would be reported unreadable.
TEST_F(KvarnelDiffDatabases, InterruptionStopsAtOnceWithoutFalseFindings) {
    constexpr int kTables = 600;
    fixture::CreateDatabase(
        Path("MANY1.GDB"), 3,
        {"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < " + std::to_string(kTables) +
         ") DO BEGIN EXECUTE STATEMENT 'CREATE TABLE T' || I || ' (A INTEGER, B VARCHAR(10))'; "
         "EXECUTE STATEMENT 'GRANT SELECT ON T' || I || ' TO KORVENT'; I = I + 1; END END"});
    std::filesystem::copy_file(Path("MANY1.GDB"), Path("MANY2.GDB"));

    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        QProcess p;
        p.setProcessEnvironment(Environment());
        p.setWorkingDirectory(QString::fromStdString(dir.Path()));
        p.start(KVARNEL_DIFF, {"MANY1.GDB", "MANY2.GDB"});
        ASSERT_TRUE(p.waitForStarted());
        // Into the walk of the first pass: once the engine holds the first file open, the walk
        // of 600 tables in two passes still takes a good second.
        const pid_t pid = static_cast<pid_t>(p.processId());
        ASSERT_TRUE(WaitUntilOpen(pid, Path("MANY1.GDB")));
        QThread::msleep(100);
        ASSERT_EQ(kill(pid, signal), 0);
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + signal);
        EXPECT_EQ(p.readAllStandardOutput().toStdString(), "");
        EXPECT_EQ(p.readAllStandardError().toStdString(),
                  "Kvarnel: Az összehasonlítást megszakította a(z) " + SignalName(signal) +
                      " jelzés.\n");
    }

    // Both files open cleanly afterwards, and a run right after compares them whole.
    EXPECT_EQ(fixture::AttachErrorLines(Path("MANY1.GDB"), "SYSDBA"), std::vector<std::string>{});
    EXPECT_EQ(fixture::AttachErrorLines(Path("MANY2.GDB"), "SYSDBA"), std::vector<std::string>{});
    const DiffRun r = Diff({"MANY1.GDB", "MANY2.GDB"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, ExpectedReport("MANY1.GDB", "MANY2.GDB", {}, {}));
}

// Two files of 600 tables each, none of them in the other file, with names of 30 characters:
// both reports together are larger than a pipe holds. Answers the report kvarnel-diff prints.
std::string MakeFilesWithBigReports(const std::string& left, const std::string& right) {
    std::vector<std::string> lines[2];
    const std::string files[2] = {left, right};
    for (int side = 0; side < 2; ++side) {
        const std::string prefix = std::string("MEGLEHETOSEN_HOSSZU_NEV_") + "LR"[side] + "_";
        fixture::CreateDatabase(
            files[side], 3,
            {"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 600) DO BEGIN "
             "EXECUTE STATEMENT 'CREATE TABLE " + prefix + "' || LPAD(I, 4, '0') || ' (A "
             "INTEGER)'; I = I + 1; END END"});
        // What the other file's pass reports missing from it.
        const std::string other = std::filesystem::path(files[1 - side]).filename().string();
        for (int i = 0; i < 600; ++i) {
            char number[8];
            std::snprintf(number, sizeof number, "%04d", i);
            lines[1 - side].push_back(report::MissingTable(prefix + number, other));
        }
    }
    return ExpectedReport(std::filesystem::path(left).filename().string(),
                          std::filesystem::path(right).filename().string(), lines[0], lines[1]);
}

// The number of the system call the process's main thread is in (x86-64: 1 is write), or -1.
long SystemCallOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
    std::string first;
    if (!(file >> first)) return -1;
    try {
        return std::stol(first);
    } catch (const std::exception&) {
        return -1;  // "running"
    }
}

// kvarnel-diff writes its report into a FIFO whose reader never reads, so it waits in write(2)
// once the pipe is full; a stop signal still ends it within a second, cutting the report.
TEST_F(KvarnelDiffDatabases, SignalEndsItWhileItsWriteWaitsOnAFullPipe) {
    const std::string expected = MakeFilesWithBigReports(Path("WIDE1.GDB"), Path("WIDE2.GDB"));
    const std::string fifo = Path("report.fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0) << std::strerror(errno);

    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(SignalName(signal));
        // The reader: it opens the FIFO and never reads until the writer is gone.
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0) << std::strerror(errno);
        const int capacity = fcntl(reader, F_GETPIPE_SZ);
        ASSERT_GT(capacity, 0);
        ASSERT_GT(expected.size(), static_cast<std::size_t>(capacity));

        QProcess p;
        p.setProcessEnvironment(WithLockDirectory(Path("lock-" + SignalName(signal))));
        p.setWorkingDirectory(QString::fromStdString(dir.Path()));
        p.setStandardOutputFile(QString::fromStdString(fifo));
        p.start(KVARNEL_DIFF, {"WIDE1.GDB", "WIDE2.GDB"});
        ASSERT_TRUE(p.waitForStarted());
        const pid_t pid = static_cast<pid_t>(p.processId());

        // Blocked: the pipe holds all it can and the main thread waits in write.
        bool blocked = false;
        for (int i = 0; i < 6000 && !blocked; ++i) {
            int queued = 0;
            ASSERT_EQ(ioctl(reader, FIONREAD, &queued), 0);
            blocked = queued == capacity && SystemCallOf(pid) == 1;
            if (!blocked) QThread::msleep(10);
        }
        ASSERT_TRUE(blocked) << p.readAllStandardError().toStdString();

        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(kill(pid, signal), 0);
        const bool ended = p.waitForFinished(5000);
        const qint64 took = timer.elapsed();
        if (!ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        EXPECT_TRUE(ended);
        EXPECT_LT(took, 1000);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 128 + signal);
        EXPECT_EQ(p.readAllStandardError().toStdString(),
                  "Kvarnel: Az összehasonlítást megszakította a(z) " + SignalName(signal) +
                      " jelzés.\n");

        // What got out is the start of the true report, cut where the pipe was full.
        std::string got;
        char buffer[8192];
        for (ssize_t n; (n = read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
        close(reader);
        EXPECT_EQ(got.size(), static_cast<std::size_t>(capacity));
        EXPECT_EQ(expected.compare(0, got.size(), got), 0);
    }
}

struct ForkedRun {
    bool exited = false;
    int code = -1;    // the exit status, when it exited
    int signal = 0;   // the signal that ended it, when one did
    std::string err;
};

// Runs kvarnel-diff with stdout a pipe whose reader has already gone, SIGPIPE at its default
// (as a shell leaves it) or ignored.
ForkedRun RunIntoAPipeWithoutReader(const std::string& directory,
                                    const std::vector<std::string>& args, bool ignoreSigpipe,
                                    const std::string& errFile,
                                    const QProcessEnvironment& environment) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    close(fds[0]);
    std::vector<std::string> envText;
    for (const QString& entry : environment.toStringList()) envText.push_back(entry.toStdString());
    std::vector<char*> envp;
    for (auto& entry : envText) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> argText{KVARNEL_DIFF};
    argText.insert(argText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : argText) argv.push_back(arg.data());
    argv.push_back(nullptr);

    const pid_t pid = fork();
    if (pid == 0) {
        // Only calls safe in a child of a threaded process, up to exec.
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err < 0 || chdir(directory.c_str()) != 0) _exit(127);
        dup2(fds[1], STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        close(fds[1]);
        close(err);
        signal(SIGPIPE, ignoreSigpipe ? SIG_IGN : SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(fds[1]);
    ForkedRun run;
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    run.exited = WIFEXITED(status);
    if (run.exited) run.code = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
    std::ifstream file(errFile, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return run;
}

// A reader that has gone (| head -c0, | true) ends kvarnel-diff by SIGPIPE, without a word, as
// diff and git end: a shell reports 141 (128 + 13). With SIGPIPE ignored, the write fails instead: 2.
TEST_F(KvarnelDiffDatabases, ReaderGoneEndsItBySigpipeWithoutAMessage) {
    fixture::CreateDatabase(Path("PIPE1.GDB"), 3, {"CREATE TABLE ONLY_ONE (X INTEGER)"});
    fixture::CreateDatabase(Path("PIPE2.GDB"), 3);
    for (const char* format : {"--format=text", "--format=json"}) {
        SCOPED_TRACE(format);
        const auto env = WithLockDirectory(Path(std::string("lock-") + format));
        const ForkedRun quiet = RunIntoAPipeWithoutReader(
            dir.Path(), {format, "PIPE1.GDB", "PIPE2.GDB"}, false, Path("err.txt"), env);
        EXPECT_FALSE(quiet.exited) << quiet.code;
        EXPECT_EQ(quiet.signal, SIGPIPE);
        EXPECT_EQ(quiet.err, "");

        const ForkedRun ignored = RunIntoAPipeWithoutReader(
            dir.Path(), {format, "PIPE1.GDB", "PIPE2.GDB"}, true, Path("err.txt"), env);
        EXPECT_TRUE(ignored.exited);
        EXPECT_EQ(ignored.code, 2);
        EXPECT_EQ(ignored.err, std::string("Kvarnel: A jelentés nem írható ki a szabványos "
                                           "kimenetre: ") +
                                   std::strerror(EPIPE) + ".\n");
    }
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

// The password from KVARNEL_PASSWORD_FILE, as an ordinary user: the user's own file for no one
// else is read; a file others may read, root's file, a directory and a missing file are refused
// before any comparison, naming the file.
TEST_F(KvarnelDiffDatabases, NormalUserReadsOnlyAPrivatePasswordFileOfTheirOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "needs a root test run to drop privileges from";
    constexpr int kUser = 64112;
    fixture::CreateDatabase(Path("P1.GDB"), 3);
    fixture::CreateDatabase(Path("P2.GDB"), 3);
    std::filesystem::copy_file(KVARNEL_DIFF, Path("kvarnel-diff"));
    fixture::WriteFile(Path("own"), "4711\n");
    fixture::WriteFile(Path("open"), "4711\n");
    fixture::WriteFile(Path("roots"), "4711\n");
    std::filesystem::create_directory(Path("folder"));
    dir.GiveTo(kUser, kUser);
    ASSERT_EQ(chmod(Path("own").c_str(), 0600), 0);
    ASSERT_EQ(chmod(Path("open").c_str(), 0644), 0);
    ASSERT_EQ(chmod(Path("roots").c_str(), 0600), 0);
    ASSERT_EQ(chown(Path("roots").c_str(), 0, 0), 0);
    ASSERT_EQ(chmod(Path("folder").c_str(), 0700), 0);
    std::filesystem::remove_all("/tmp/firebird-" + std::to_string(kUser));
    const QString id = QString::number(kUser);

    struct Case {
        const char* file;
        int status;
        // stderr after "Kvarnel: A(z) PATH jelszófájl (KVARNEL_PASSWORD_FILE) "; nullptr: none
        const char* refusal;
    };
    for (const Case& c : {
             Case{"own", 0, nullptr},
             Case{"open", 2,
                  "jogai (0644) túl tágak: a csoport és mások nem olvashatják és nem írhatják "
                  "(chmod 600)\n"},
             Case{"roots", 2, "nem olvasható: nincs rá olvasási jog.\n"},
             Case{"folder", 2, "nem közönséges fájl.\n"},
             Case{"none", 2, "nem létezik.\n"},
         }) {
        auto env = Environment();
        env.remove("KVARNEL_PASSWORD");
        env.insert("KVARNEL_PASSWORD_FILE", QString::fromStdString(Path(c.file)));
        env.remove("FIREBIRD_LOCK");
        env.remove("XDG_RUNTIME_DIR");
        const DiffRun r = Diff({"P1.GDB", "P2.GDB"}, env,
                               {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"},
                               QString::fromStdString(Path("kvarnel-diff")));
        EXPECT_EQ(r.status, c.status) << c.file << ": " << r.err;
        if (c.refusal == nullptr) {
            EXPECT_EQ(r.err, "") << c.file;
            EXPECT_EQ(r.out, ExpectedReport("P1.GDB", "P2.GDB", {}, {})) << c.file;
        } else {
            // The failed connect ends the left report at once; the right one never begins.
            EXPECT_EQ(r.out, kSep + "\n" + kFoot + "\n\n") << c.file;
            EXPECT_EQ(r.err, "Kvarnel: A(z) " + Path(c.file) +
                                 " jelszófájl (KVARNEL_PASSWORD_FILE) " + c.refusal);
        }
    }
    std::filesystem::remove_all("/tmp/firebird-" + std::to_string(kUser));
}

}  // namespace
}  // namespace kvarnel::testing
