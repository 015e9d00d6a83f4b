// kvarnel-diff --example: the sample pair a new user tries first, made by the program itself
// through the embedded engine, then compared by the program as a user would.

#include "report/report_lines.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

namespace kvarnel::testing {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status;
    std::string out, err;
};

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The two reports, as lines, split at the empty line between them.
std::vector<std::vector<std::string>> Panes(const std::string& out) {
    // Starts with one pane so lines before the first empty line have a place to go, and each empty
    // line opens a new pane. For example "x\n\ny\n" reads as "x", "", "y" and gives {{"x"},
    // {"y"}}. Two empty lines in a row would leave an empty pane between them, so the count check
    // below fails.
    std::vector<std::vector<std::string>> panes(1);
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) {
            panes.emplace_back();
        } else {
            panes.back().push_back(line);
        }
    }
    return panes;
}

// Each test gets a fresh TempDir. Every run uses it as its working directory, so relative
// arguments such as "minta" resolve inside it.
class KvarnelDiffExample : public ::testing::Test {
protected:
    // The prefix is taken by value and holds an optional wrapper command. The program and its
    // arguments are appended to it, and the first element becomes the executable. With no prefix
    // the program runs directly; with the setpriv list it runs through setpriv.
    ProgramRun Diff(const QStringList& args, QStringList prefix = {},
             const QString& program = KVARNEL_DIFF) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("KVARNEL_PASSWORD", "4711");
        env.insert("LANG", "C.UTF-8");
        // FIREBIRD_LOCK and XDG_RUNTIME_DIR are dropped so the caller's values cannot reach the
        // program.
        env.remove("FIREBIRD_LOCK");
        env.remove("XDG_RUNTIME_DIR");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(dir.Path()));
        prefix << program << args;
        const QString first = prefix.takeFirst();
        p.start(first, prefix);
        // Waits at most 120000 ms, which is two minutes. Running out of time fails the check but
        // still collects whatever output was produced.
        EXPECT_TRUE(p.waitForFinished(120000));
        // Any abnormal exit, such as a crash, is recorded as -1, which can never equal the
        // expected 0, 1 or 2.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    std::string Path(const std::string& name) const { return dir.File(name); }

    fixture::TempDir dir;
};

TEST_F(KvarnelDiffExample, PairShowsEveryLineKindInBothReports) {
    fs::create_directory(Path("minta"));
    const ProgramRun made = Diff({"--example", "minta"});
    ASSERT_EQ(made.status, 0) << made.err;
    EXPECT_EQ(made.err, "");
    EXPECT_EQ(made.out, "Létrehozva: " + Path("minta/RAKTAR.GDB") +
                            "\nLétrehozva: " + Path("minta/RAKTAR_UJ.GDB") +
                            "\nÖsszehasonlításuk:\n  cd " + Path("minta") +
                            " && KVARNEL_PASSWORD=1234 kvarnel-diff RAKTAR.GDB RAKTAR_UJ.GDB\n"
                            "vagy indítsa el ott a kvarnel programot, válassza ki bal oldalon "
                            "a(z) RAKTAR.GDB, jobb oldalon a(z) RAKTAR_UJ.GDB fájlt, és nyomja "
                            "meg a \"Hasonlít\" gombot.\n");

    const ProgramRun r = Diff({"minta/RAKTAR.GDB", "minta/RAKTAR_UJ.GDB"});
    // Comparing this differing pair must give status 1 and print exactly the stored report.
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, Contents(KVARNEL_EXAMPLE_REPORT));

    // Each kind of line in each report, as the report's own texts build it.
    const auto panes = Panes(r.out);
    ASSERT_EQ(panes.size(), 2u) << r.out;
    const std::string a = "RAKTAR.GDB", b = "RAKTAR_UJ.GDB";
    // Each row holds the expected line for the left pane, then the right pane. The lines are built
    // with the report's own functions, so a change in wording follows automatically. Rows with the
    // same line twice must appear in both panes.
    const std::vector<std::vector<std::string>> kinds = {
        {report::MissingTable("SZALLITO", a), report::MissingTable("ARLISTA", b)},
        {report::MissingField("VONALKOD", "CIKK"), report::MissingField("FAX", "RAKTAR")},
        {report::TypeDiffers("EGYSEGAR", "CIKK"), report::TypeDiffers("EGYSEGAR", "CIKK")},
        {report::LengthDiffers("MEGNEVEZES", "CIKK"), report::LengthDiffers("MEGNEVEZES", "CIKK")},
        {report::TableUnreadable("NAPLO"), report::TableUnreadable("NAPLO")},
    };
    for (const auto& kind : kinds) {
        for (std::size_t pane = 0; pane < 2; ++pane) {
            EXPECT_NE(std::find(panes[pane].begin(), panes[pane].end(), kind[pane]),
                      panes[pane].end())
                << "pane " << pane << " lacks: " << kind[pane];
        }
    }
}

TEST_F(KvarnelDiffExample, RefusesWithNothingChanged) {
    // Sets up the cases to refuse. "both" already holds a whole pair, and "right" holds only
    // someone else's RAKTAR_UJ.GDB. "left" holds only a dangling symlink named RAKTAR.GDB.
    fs::create_directory(Path("both"));
    ASSERT_EQ(Diff({"--example", "both"}).status, 0);
    fs::create_directory(Path("right"));
    fixture::WriteFile(Path("right/RAKTAR_UJ.GDB"), "not mine");
    fs::create_directory(Path("left"));
    fs::create_symlink(Path("left/nowhere"), Path("left/RAKTAR.GDB"));

    struct Case {
        std::string directory;
        std::string err;
    };
    // A directory given as a relative name is echoed as given, while the existing file is reported
    // by its full path. "right" is passed as an absolute path. "missing" does not exist, and
    // both/RAKTAR.GDB is a file rather than a directory.
    const std::vector<Case> cases = {
        {"both",
         "Kvarnel: A(z) " + Path("both/RAKTAR.GDB") + " már létezik; semmi sem változott.\n"},
        {Path("right"),
         "Kvarnel: A(z) " + Path("right/RAKTAR_UJ.GDB") + " már létezik; semmi sem változott.\n"},
        {"left",
         "Kvarnel: A(z) " + Path("left/RAKTAR.GDB") + " már létezik; semmi sem változott.\n"},
        {"missing", "Kvarnel: A(z) missing nem létező könyvtár; semmi sem jött létre.\n"},
        {"both/RAKTAR.GDB",
         "Kvarnel: A(z) both/RAKTAR.GDB nem létező könyvtár; semmi sem jött létre.\n"},
    };
    // Snapshots the existing pair so the checks after the loop can show no refusal rewrote it.
    const std::string oldBytes = Contents(Path("both/RAKTAR.GDB"));
    const std::string newBytes = Contents(Path("both/RAKTAR_UJ.GDB"));
    for (const auto& c : cases) {
        const ProgramRun r = Diff({"--example", QString::fromStdString(c.directory)});
        EXPECT_EQ(r.status, 2) << c.directory;
        EXPECT_EQ(r.out, "") << c.directory;
        EXPECT_EQ(r.err, c.err) << c.directory;
    }
    // After every refusal the pair is byte-for-byte unchanged and the lone file in "right" is
    // untouched and gets no partner. The dangling symlink was not followed to create its target,
    // and nothing appeared in "left" or "missing".
    EXPECT_EQ(Contents(Path("both/RAKTAR.GDB")), oldBytes);
    EXPECT_EQ(Contents(Path("both/RAKTAR_UJ.GDB")), newBytes);
    EXPECT_EQ(Contents(Path("right/RAKTAR_UJ.GDB")), "not mine");
    EXPECT_FALSE(fs::exists(Path("right/RAKTAR.GDB")));
    EXPECT_TRUE(fs::is_symlink(Path("left/RAKTAR.GDB")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(Path("left/nowhere"))));
    EXPECT_FALSE(fs::exists(Path("left/RAKTAR_UJ.GDB")));
    EXPECT_FALSE(fs::exists(Path("missing")));
}

// The files belong to whoever makes them, and an ordinary user can make them after root has
// used the engine; a directory that user may not write to is refused by the engine.
TEST_F(KvarnelDiffExample, OrdinaryUserMakesThePairAsThemselves) {
    // Only a root run can switch to another user id, so the test is skipped otherwise.
    if (geteuid() != 0) GTEST_SKIP() << "needs a root test run to drop privileges from";
    constexpr int kUser = 64111;
    fs::create_directory(Path("mine"));
    fs::create_directory(Path("roots"));
    // The run uses a copy of the program placed inside the temporary directory.
    fs::copy_file(KVARNEL_DIFF, Path("kvarnel-diff"));
    // The whole directory goes to the test user, then "roots" is handed back to root so that user
    // cannot write into it.
    dir.GiveTo(kUser, kUser);
    ASSERT_EQ(chown(Path("roots").c_str(), 0, 0), 0);
    // Clears any per-user /tmp/firebird-<uid> directory left from earlier runs, both before and
    // after the test.
    fs::remove_all("/tmp/firebird-" + std::to_string(kUser));
    const QString id = QString::number(kUser);
    // setpriv sets the real and effective user and group ids and clears supplementary groups.
    const QStringList user = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
    const QString program = QString::fromStdString(Path("kvarnel-diff"));

    const ProgramRun made = Diff({"--example", "mine"}, user, program);
    ASSERT_EQ(made.status, 0) << made.err;
    // Both made files must belong to the user who ran the program, not to root.
    for (const char* name : {"mine/RAKTAR.GDB", "mine/RAKTAR_UJ.GDB"}) {
        struct stat st {};
        ASSERT_EQ(stat(Path(name).c_str(), &st), 0) << name;
        EXPECT_EQ(st.st_uid, static_cast<uid_t>(kUser)) << name;
    }
    const ProgramRun r = Diff({"mine/RAKTAR.GDB", "mine/RAKTAR_UJ.GDB"}, user, program);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, Contents(KVARNEL_EXAMPLE_REPORT));

    // A root-owned directory is refused with status 2, no stdout and a "Kvarnel: " message, and it
    // stays empty.
    const ProgramRun refused = Diff({"--example", "roots"}, user, program);
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_TRUE(refused.err.starts_with("Kvarnel: ")) << refused.err;
    EXPECT_TRUE(fs::is_empty(Path("roots")));
    fs::remove_all("/tmp/firebird-" + std::to_string(kUser));
}

}  // namespace
}  // namespace kvarnel::testing
