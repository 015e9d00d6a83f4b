// The window under SIGINT, SIGTERM and SIGHUP, as real processes over real database files: the
// program itself at rest, and window_signal_child (the same start-up, with "Hasonlít" clicked)
// after a comparison and in the middle of one.

#include "report/report_lines.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace kvarnel::testing {
namespace {

using Lines = std::vector<std::string>;

const char* Name(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "SIGHUP";
}

std::string StoppedAtRest(int signal) {
    return std::string("Kvarnel: A programot leállította a(z) ") + Name(signal) + " jelzés.";
}

std::string StoppedComparing(int signal) {
    return std::string("Kvarnel: Az összehasonlítást megszakította a(z) ") + Name(signal) +
           " jelzés.";
}

Lines SplitLines(const std::string& text) {
    Lines lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// One pane's lines as window_signal_child writes them, tagged "1 " or "2 ".
Lines Pane(const std::string& tag, const std::string& a, const std::string& b,
           const Lines& findings) {
    Lines lines{tag + report::Header(a, b), tag + report::kSeparator};
    for (const auto& line : findings) lines.push_back(tag + line);
    lines.push_back(tag + report::kSeparator);
    lines.push_back(tag + report::kFooter);
    return lines;
}

// All that window_signal_child writes for a whole comparison of a and b.
Lines WholeRun(const std::string& a, const std::string& b, const Lines& left, const Lines& right) {
    Lines lines = Pane("1 ", a, b, left);
    const Lines second = Pane("2 ", b, a, right);
    lines.insert(lines.end(), second.begin(), second.end());
    lines.push_back("rest");
    return lines;
}

class WindowUnderSignals : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        suiteDir_ = new fixture::TempDir;
        // The engine of this process (the fixture's) has a lock directory of its own.
        const std::string lock = suiteDir_->File("lock-of-the-test");
        std::filesystem::create_directories(lock);
        setenv("FIREBIRD_LOCK", lock.c_str(), 1);
        fixture::CreateDatabase(
            suiteDir_->File("SHOP.GDB"), 3,
            {"CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(20))",
             "CREATE TABLE ONLY_OLD (A INTEGER)", "GRANT SELECT ON ITEMS TO KORVENT"});
        fixture::CreateDatabase(
            suiteDir_->File("SHOP2.GDB"), 3,
            {"CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(40))",
             "CREATE TABLE CUSTOMERS (ID INTEGER)", "GRANT SELECT ON ITEMS TO KORVENT"});
        // A pair whose walk takes a good second: 600 tables, each readable by KORVENT, so any
        // table reported unreadable is a false finding.
        fixture::CreateDatabase(
            suiteDir_->File("MANY1.GDB"), 3,
            {"EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 600) DO BEGIN "
             "EXECUTE STATEMENT 'CREATE TABLE T' || I || ' (A INTEGER, B VARCHAR(10))'; "
             "EXECUTE STATEMENT 'GRANT SELECT ON T' || I || ' TO KORVENT'; I = I + 1; END END"});
        std::filesystem::copy_file(suiteDir_->File("MANY1.GDB"), suiteDir_->File("MANY2.GDB"));
    }

    static void TearDownTestSuite() {
        delete suiteDir_;
        suiteDir_ = nullptr;
    }

    static std::string Path(const std::string& name) { return suiteDir_->File(name); }

    // The environment of one child process, with a lock directory of its own.
    QProcessEnvironment ChildEnvironment() {
        const std::string lock = Path("lock-" + std::to_string(++children_));
        std::filesystem::create_directories(lock);
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("KVARNEL_PASSWORD", "4711");
        env.insert("LANG", "C.UTF-8");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("FIREBIRD_LOCK", QString::fromStdString(lock));
        return env;
    }

    void Start(QProcess& p, const QString& program, const QStringList& args) {
        p.setProcessEnvironment(ChildEnvironment());
        p.setWorkingDirectory(QString::fromStdString(suiteDir_->Path()));
        p.start(program, args);
        ASSERT_TRUE(p.waitForStarted());
    }

    // Reads the child's stdout, line by line, until a line equals awaited; false if the child
    // ends or 60 s pass first.
    static bool ReadUntil(QProcess& p, Lines& lines, const std::string& awaited) {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            while (p.canReadLine()) {
                std::string line = p.readLine().toStdString();
                if (!line.empty() && line.back() == '\n') line.pop_back();
                lines.push_back(line);
                if (line == awaited) return true;
            }
            if (p.state() == QProcess::NotRunning || timer.elapsed() > 60000) return false;
            p.waitForReadyRead(100);
        }
    }

    // Whether the child's main thread waits in poll(2), as a message loop at rest does; asked
    // every 10 ms for up to 30 s.
    static bool WaitUntilPolling(pid_t pid) {
        const std::string syscall = "/proc/" + std::to_string(pid) + "/syscall";
        for (int i = 0; i < 3000; ++i) {
            std::ifstream file(syscall);
            std::string number;
            // poll or ppoll (x86-64; on other machines this reads other numbers and times out)
            if (file >> number && (number == "7" || number == "271")) return true;
            QThread::msleep(10);
        }
        return false;
    }

    struct Ending {
        bool ended = false;
        qint64 milliseconds = 0;
        int exitCode = -1;  // -1 when the child did not exit normally
        Lines out, err;
    };

    // Sends the signal and waits up to 5 s for the end; a child still running then is killed.
    static Ending SignalAndWait(QProcess& p, int signal, Lines out = {}) {
        Ending e;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(kill(static_cast<pid_t>(p.processId()), signal), 0);
        e.ended = p.waitForFinished(5000);
        e.milliseconds = timer.elapsed();
        if (!e.ended) {
            p.kill();
            p.waitForFinished(5000);
        }
        e.exitCode = e.ended && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        const Lines rest = SplitLines(p.readAllStandardOutput().toStdString());
        out.insert(out.end(), rest.begin(), rest.end());
        e.out = out;
        e.err = SplitLines(p.readAllStandardError().toStdString());
        return e;
    }

    // What gfix -v -full says of the file, with its exit status; empty and 0 for a healthy file.
    std::pair<int, std::string> Validate(const std::string& file) {
        QProcess gfix;
        gfix.setProcessEnvironment(ChildEnvironment());
        gfix.setProcessChannelMode(QProcess::MergedChannels);
        gfix.start(KVARNEL_GFIX, {"-v", "-full", "-user", "SYSDBA", QString::fromStdString(file)});
        EXPECT_TRUE(gfix.waitForFinished(120000));
        return {gfix.exitStatus() == QProcess::NormalExit ? gfix.exitCode() : -1,
                gfix.readAll().toStdString()};
    }

    static inline fixture::TempDir* suiteDir_ = nullptr;
    int children_ = 0;
};

// The program itself, before any comparison: its message loop waits in poll, then each stop
// signal ends it within a second.
TEST_F(WindowUnderSignals, WindowAtRestEndsOnEachStopSignal) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(Name(signal));
        QProcess p;
        Start(p, KVARNEL, {});
        ASSERT_TRUE(WaitUntilPolling(static_cast<pid_t>(p.processId())));
        const Ending e = SignalAndWait(p, signal);
        EXPECT_TRUE(e.ended);
        EXPECT_LT(e.milliseconds, 1000);
        EXPECT_EQ(e.exitCode, 128 + signal);
        ASSERT_FALSE(e.err.empty());
        EXPECT_EQ(e.err.back(), StoppedAtRest(signal));
    }
}

// After a whole comparison the engine has been started; its own handlers must not take the
// signals from the window (they shut the engine down and left the window open).
TEST_F(WindowUnderSignals, WindowAfterAComparisonStillEndsOnEachStopSignal) {
    const Lines whole = WholeRun("SHOP.GDB", "SHOP2.GDB",
                                 {report::MissingTable("CUSTOMERS", "SHOP.GDB"),
                                  report::LengthDiffers("NAME", "ITEMS")},
                                 {report::LengthDiffers("NAME", "ITEMS"),
                                  report::MissingTable("ONLY_OLD", "SHOP2.GDB")});
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(Name(signal));
        QProcess p;
        Start(p, WINDOW_SIGNAL_CHILD, {QString::fromStdString(suiteDir_->Path()), "SHOP.GDB",
                                       "SHOP2.GDB"});
        Lines out;
        ASSERT_TRUE(ReadUntil(p, out, "rest")) << p.readAllStandardError().toStdString();
        EXPECT_EQ(out, whole);
        ASSERT_TRUE(WaitUntilPolling(static_cast<pid_t>(p.processId())));
        const Ending e = SignalAndWait(p, signal, out);
        EXPECT_TRUE(e.ended);
        EXPECT_LT(e.milliseconds, 1000);
        EXPECT_EQ(e.exitCode, 128 + signal);
        EXPECT_EQ(e.out, whole);
        ASSERT_FALSE(e.err.empty());
        EXPECT_EQ(e.err.back(), StoppedAtRest(signal));
    }
}

// A signal in the walk of 600 tables ends the process within a second; the panes got nothing
// but lines of the true report, none of them a false "nem KORVENT", and both files are healthy.
TEST_F(WindowUnderSignals, SignalInAComparisonEndsItWithoutAnotherLine) {
    const Lines whole = WholeRun("MANY1.GDB", "MANY2.GDB", {}, {});
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(Name(signal));
        QProcess p;
        Start(p, WINDOW_SIGNAL_CHILD, {QString::fromStdString(suiteDir_->Path()), "MANY1.GDB",
                                       "MANY2.GDB"});
        Lines out;
        // The first separator comes just before the walk of the first pass begins.
        ASSERT_TRUE(ReadUntil(p, out, "1 " + std::string(report::kSeparator)))
            << p.readAllStandardError().toStdString();
        const Ending e = SignalAndWait(p, signal, out);
        EXPECT_TRUE(e.ended);
        EXPECT_LT(e.milliseconds, 1000);
        EXPECT_EQ(e.exitCode, 128 + signal);
        ASSERT_FALSE(e.err.empty());
        EXPECT_EQ(e.err.back(), StoppedComparing(signal));
        // Cut short: what was written is the start of the true report, and it never finished.
        ASSERT_LT(e.out.size(), whole.size());
        EXPECT_TRUE(std::equal(e.out.begin(), e.out.end(), whole.begin()))
            << ::testing::PrintToString(e.out);
        for (const auto& line : e.out) EXPECT_EQ(line.find("nem KORVENT"), std::string::npos);

        for (const char* file : {"MANY1.GDB", "MANY2.GDB"}) {
            const auto [status, said] = Validate(Path(file));
            EXPECT_EQ(status, 0) << file << ": " << said;
            EXPECT_EQ(said, "") << file;
        }
    }

    // And a window started afterwards compares the pair whole.
    QProcess p;
    Start(p, WINDOW_SIGNAL_CHILD,
          {QString::fromStdString(suiteDir_->Path()), "MANY1.GDB", "MANY2.GDB"});
    Lines out;
    ASSERT_TRUE(ReadUntil(p, out, "rest")) << p.readAllStandardError().toStdString();
    EXPECT_EQ(out, whole);
    const Ending e = SignalAndWait(p, SIGTERM, out);
    EXPECT_EQ(e.exitCode, 128 + SIGTERM);
}

}  // namespace
}  // namespace kvarnel::testing
