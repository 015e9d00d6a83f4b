// kvarnel-diff against databases on a real Firebird server: the packaged server binary, started
// by the test on 127.0.0.1 and a free port with a root directory, configuration, security
// database and lock directory of its own. The machine's own Firebird service is never used.

#include "report/report_lines.h"
#include "tests/cli/expected_report.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kvarnel::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPassword = "2580";       // KORVENT's password on the test's server
constexpr const char* kWrongPassword = "9713";  // never a password there

const std::string kSep = report::kSeparator;
const std::string kFoot = report::kFooter;

// A socket bound to 127.0.0.1 on a port the system chose; listening when asked, never accepting.
class LocalSocket {
public:
    explicit LocalSocket(bool listen) : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
            (listen && ::listen(fd_, 1) != 0)) {
            throw std::runtime_error("no local socket");
        }
        port_ = ntohs(address.sin_port);
    }
    ~LocalSocket() { ::close(fd_); }
    LocalSocket(const LocalSocket&) = delete;
    LocalSocket& operator=(const LocalSocket&) = delete;
    int Port() const { return port_; }

private:
    int fd_;
    int port_ = 0;
};

bool Accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The server process and everything it uses, all inside one temporary directory. Stopped by its
// process id on destruction, whatever happened: it ignores SIGTERM, so SIGKILL follows a short
// grace; should the test process die first, the kernel kills it (PR_SET_PDEATHSIG).
class FirebirdServer {
public:
    FirebirdServer() {
        const fs::path packaged = KVARNEL_FIREBIRD_ROOT;
        for (const char* entry : {"firebird.msg", "intl", "lib", "plugins", "UDF"}) {
            fs::create_symlink(packaged / entry, Root() / entry);
        }
        fs::copy_file(packaged / "plugins.conf", Root() / "plugins.conf");
        fs::copy_file(packaged / "databases.conf", Root() / "databases.conf");
        fs::copy_file(KVARNEL_FIREBIRD_SECURITY_DATABASE, Root() / "security3.fdb");
        fs::create_directories(Root() / "lock");
        fs::create_directories(Root() / "data");
        std::ofstream(Root() / "databases.conf", std::ios::app)
            << "\nshop = " << Data("SHOP.FDB") << "\n";
        {
            // Taken and given back at once: the server binds it a moment later.
            const LocalSocket free(false);
            port_ = free.Port();
        }
        std::ofstream(Root() / "firebird.conf")
            << "RemoteBindAddress = 127.0.0.1\n"
            << "RemoteServicePort = " << port_ << "\n"
            << "SecurityDatabase = " << (Root() / "security3.fdb").string() << "\n"
            << "ServerMode = Super\n";

        // The user, made with an embedded isql on the server's own security database.
        QProcess isql;
        isql.setProcessEnvironment(ServerEnvironment());
        isql.start(KVARNEL_ISQL, {"-q", "-user", "SYSDBA",
                                  QString::fromStdString((Root() / "security3.fdb").string())});
        isql.write(QByteArray("create or alter user KORVENT password '") + kPassword +
                   "' using plugin Srp;\ncommit;\n");
        isql.closeWriteChannel();
        if (!isql.waitForFinished(30000) || isql.exitCode() != 0 ||
            !isql.readAllStandardError().isEmpty()) {
            throw std::runtime_error("isql-fb could not create the user KORVENT");
        }
    }

    void Start() {
        QElapsedTimer timer;
        timer.start();
        process_.setProcessEnvironment(ServerEnvironment());
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        process_.start(KVARNEL_FIREBIRD_SERVER, {});
        if (!process_.waitForStarted(10000)) throw std::runtime_error("server did not start");
        while (!Accepts(port_)) {
            if (timer.elapsed() > 10000 || process_.state() != QProcess::Running) {
                throw std::runtime_error("server does not listen: " +
                                         process_.readAll().toStdString());
            }
            QThread::msleep(20);
        }
        startMilliseconds_ = timer.elapsed();
    }

    ~FirebirdServer() {
        if (process_.state() == QProcess::NotRunning) return;
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
        if (!process_.waitForFinished(500)) {
            process_.kill();  // SIGKILL to the same process id
            process_.waitForFinished(5000);
        }
    }
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    fs::path Root() const { return root_.Path(); }
    std::string Data(const std::string& name) const { return (Root() / "data" / name).string(); }
    // The connection string of a file in the data directory, or of an alias.
    std::string Remote(const std::string& databasePart) const {
        return "127.0.0.1/" + std::to_string(port_) + ":" + databasePart;
    }
    qint64 StartMilliseconds() const { return startMilliseconds_; }
    qint64 ProcessId() const { return process_.processId(); }

private:
    QProcessEnvironment ServerEnvironment() const {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("FIREBIRD", QString::fromStdString(Root().string()));
        env.insert("FIREBIRD_LOCK", QString::fromStdString((Root() / "lock").string()));
        env.remove("ISC_USER");
        env.remove("ISC_PASSWORD");
        return env;
    }

    fixture::TempDir root_;
    int port_ = 0;
    QProcess process_;
    qint64 startMilliseconds_ = 0;
};

struct DiffRun {
    int status;
    std::string out, err;
    qint64 milliseconds;
};

class KvarnelDiffServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        logStart_ = LogSize();
        server_ = std::make_unique<FirebirdServer>();
        const std::vector<std::string> shop1 = {
            "CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(20), PRICE INTEGER)",
            "CREATE TABLE ONLY_OLD (A INTEGER)", "CREATE TABLE PAYROLL (ID INTEGER)",
            "GRANT SELECT ON ITEMS TO KORVENT"};
        const std::vector<std::string> shop2 = {
            "CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(40), PRICE NUMERIC(9,2), CODE CHAR(5))",
            "CREATE TABLE PAYROLL (ID INTEGER)", "GRANT SELECT ON ITEMS TO KORVENT"};
        // Made through the embedded engine before the server opens them.
        fixture::CreateDatabase(server_->Data("S1.FDB"), 3, shop1);
        fixture::CreateDatabase(server_->Data("S2.FDB"), 3, shop2);
        fixture::CreateDatabase(server_->Data("SHOP.FDB"), 3, shop1);
        fixture::CreateDatabase(local_->File("L2.GDB"), 3, shop2);
        fixture::CreateDatabase(local_->File("S1.FDB"), 3, shop1);
        server_->Start();
        std::cout << "[ server   ] listening " << server_->StartMilliseconds()
                  << " ms after it was started\n";
        ::testing::Test::RecordProperty("server_start_ms",
                                        std::to_string(server_->StartMilliseconds()));
    }
    static void TearDownTestSuite() {
        const qint64 pid = server_->ProcessId();
        server_.reset();
        EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0) << "server still running";
    }

    void SetUp() override {
        if (server_ == nullptr) GTEST_SKIP() << "no server";
    }

    static QProcessEnvironment Environment(const char* password = kPassword) {
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("KVARNEL_PASSWORD", password);
        env.insert("LANG", "C.UTF-8");
        env.remove("FIREBIRD");  // the client's own configuration, as a user has it
        env.remove("ISC_USER");
        env.remove("ISC_PASSWORD");
        return env;
    }

    // Runs kvarnel-diff; `during` runs once it is under way.
    static DiffRun Diff(const QStringList& args, const QProcessEnvironment& env = Environment(),
                        const std::function<void(qint64)>& during = {}) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(local_->Path()));
        QElapsedTimer timer;
        timer.start();
        p.start(KVARNEL_DIFF, args);
        EXPECT_TRUE(p.waitForStarted());
        if (during) during(p.processId());
        EXPECT_TRUE(p.waitForFinished(60000));
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString(),
                timer.elapsed()};
    }


    // The packaged engine writes its log to a fixed place; the test reads what it added there.
    static constexpr const char* kLog = "/var/log/firebird/firebird3.0.log";
    static std::uintmax_t LogSize() {
        std::error_code ec;
        const auto size = fs::file_size(kLog, ec);
        return ec ? 0 : size;
    }
    static std::string LogSinceStart() {
        std::ifstream log(kLog, std::ios::binary);
        log.seekg(static_cast<std::streamoff>(logStart_));
        return {std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>()};
    }

    static inline std::unique_ptr<fixture::TempDir> local_ = std::make_unique<fixture::TempDir>();
    static inline std::unique_ptr<FirebirdServer> server_;
    static inline std::uintmax_t logStart_ = 0;
};

const std::vector<std::string> kLeftLines = {
    " ----  CODE mező hiányzik a ITEMS táblából.",
    " >>>>  NAME karakter típusú mezők adathossza eltérő a(z) ITEMS táblákban.",
    " >>>>  PRICE mezők adatípusa eltérő a(z) ITEMS táblákban.",
    report::TableUnreadable("PAYROLL")};
// What S2 and L2 lack compared with S1; a is the file the missing table is missing from.
std::vector<std::string> RightLines(const std::string& a) {
    return {" >>>>  NAME karakter típusú mezők adathossza eltérő a(z) ITEMS táblákban.",
            " >>>>  PRICE mezők adatípusa eltérő a(z) ITEMS táblákban.",
            "ONLY_OLD tábla hiányzik a " + a + " adatbázisból.", report::TableUnreadable("PAYROLL")};
}

// The server checks KORVENT's read rights as the embedded engine does: PAYROLL was never granted.
TEST_F(KvarnelDiffServer, ServerAgainstServer) {
    const std::string left = server_->Remote(server_->Data("S1.FDB"));
    const std::string right = server_->Remote(server_->Data("S2.FDB"));
    const DiffRun r = Diff({left.c_str(), right.c_str()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ExpectedReport("S1.FDB", "S2.FDB", kLeftLines, RightLines("S2.FDB")));

    // The connection strings reach the report as written, not made into local paths.
    const DiffRun json = Diff({"--format=json", left.c_str(), right.c_str()});
    EXPECT_EQ(json.status, 1);
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.out)).object();
    EXPECT_EQ(doc["left"]["path"].toString().toStdString(), left);
    EXPECT_EQ(doc["left"]["fileName"].toString().toStdString(), "S1.FDB");
    EXPECT_EQ(doc["right"]["path"].toString().toStdString(), right);
}

TEST_F(KvarnelDiffServer, ServerAgainstLocalFileBothWays) {
    const std::string server = server_->Remote(server_->Data("S1.FDB"));
    DiffRun r = Diff({server.c_str(), "L2.GDB"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.out, ExpectedReport("S1.FDB", "L2.GDB", kLeftLines, RightLines("L2.GDB")));
    r = Diff({local_->File("L2.GDB").c_str(), server.c_str()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ExpectedReport("L2.GDB", "S1.FDB", RightLines("L2.GDB"), kLeftLines));
}

// An alias of the server's databases.conf; its name stands in the header.
TEST_F(KvarnelDiffServer, AliasFormNamesTheAlias) {
    const std::string alias = server_->Remote("shop");
    const DiffRun r = Diff({alias.c_str(), server_->Remote(server_->Data("S2.FDB")).c_str()});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, ExpectedReport("shop", "S2.FDB", kLeftLines, RightLines("S2.FDB")));
}

// A server database and a local copy of it share a name: they are compared as any pair. One
// server database named twice is refused, with nothing attached.
TEST_F(KvarnelDiffServer, ServerFileAndItsLocalCopyOfOneNameAreCompared) {
    const std::string server = server_->Remote(server_->Data("S1.FDB"));
    DiffRun r = Diff({server.c_str(), "S1.FDB"});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_EQ(r.err, "");
    // Both copies alike: only the tables KORVENT may not read, on either side.
    const std::vector<std::string> unreadable = {report::TableUnreadable("ONLY_OLD"),
                                                 report::TableUnreadable("PAYROLL")};
    EXPECT_EQ(r.out, ExpectedReport("S1.FDB", "S1.FDB", unreadable, unreadable));

    r = Diff({server.c_str(), server.c_str()});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "\n");
    EXPECT_EQ(r.err,
              "FIGYELEM: A két GDB nem lehet ugyanaz!!!\nFIGYELEM: A két GDB nem lehet "
              "ugyanaz!!!\n");
}

TEST_F(KvarnelDiffServer, WrongPasswordGivesTheServersMessageAndShowsNoPassword) {
    const std::string left = server_->Remote(server_->Data("S1.FDB"));
    const DiffRun r = Diff({"--format=json", left.c_str(), "L2.GDB"}, Environment(kWrongPassword));
    const std::string message =
        "Your user name and password are not defined. Ask your database administrator to set "
        "up a Firebird login.";
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "Kvarnel: " + message + "\n");
    const QJsonObject doc = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
    EXPECT_EQ(doc["failure"]["message"].toString().toStdString(), message);
    for (const std::string& text : {r.out, r.err, LogSinceStart()}) {
        EXPECT_EQ(text.find(kWrongPassword), std::string::npos) << text;
        EXPECT_EQ(text.find(kPassword), std::string::npos) << text;
    }
}

// Nothing listens on the port: refused at once.
TEST_F(KvarnelDiffServer, ServerNotRunningFailsAtOnce) {
    int port = 0;
    {
        const LocalSocket closed(false);
        port = closed.Port();
    }
    const std::string left = "127.0.0.1/" + std::to_string(port) + ":/srv/S1.FDB";
    const DiffRun r = Diff({left.c_str(), "L2.GDB"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kSep + "\n" + kFoot + "\n\n");
    EXPECT_EQ(r.err,
              "Kvarnel: Unable to complete network request to host \"127.0.0.1\".\n"
              "Failed to establish a connection.\n");
    EXPECT_LT(r.milliseconds, 5000);
    std::cout << "[ refused  ] after " << r.milliseconds << " ms\n";
}

// A host that takes the connection but never answers: the connect timeout ends the wait. While
// it waits, the process listing shows no password.
TEST_F(KvarnelDiffServer, ServerThatNeverAnswersFailsAfterTheConnectTimeout) {
    const LocalSocket silent(true);
    const std::string left = "127.0.0.1/" + std::to_string(silent.Port()) + ":/srv/S1.FDB";
    std::string commandLine;
    const DiffRun r = Diff({left.c_str(), "L2.GDB"}, Environment(), [&](qint64 pid) {
        QThread::msleep(1000);
        std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        commandLine.assign(std::istreambuf_iterator<char>(cmdline),
                           std::istreambuf_iterator<char>());
    });
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, kSep + "\n" + kFoot + "\n\n");
    EXPECT_EQ(r.err, "Kvarnel: connection rejected by remote interface.\n");
    EXPECT_NE(commandLine.find(left), std::string::npos) << commandLine;
    EXPECT_EQ(commandLine.find(kPassword), std::string::npos) << commandLine;
    EXPECT_GE(r.milliseconds, 9000);
    EXPECT_LT(r.milliseconds, 20000);
    std::cout << "[ timeout  ] after " << r.milliseconds << " ms\n";
}

}  // namespace
}  // namespace kvarnel::testing
