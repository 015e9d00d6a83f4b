// kvarnel-diff handed what is not a sound database, or a sound one with hostile names: every run
// ends by its exit status (no signal) within a bounded time, says what went wrong, and leaves
// every file of the run as it found it. One row per distinct behaviour.

#include "report/report_lines.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace kvarnel::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kBoundMs = 60000;
const std::string kSep = report::kSeparator;
const std::string kFoot = report::kFooter;
// What stdout holds when the first connect of the first pass fails: no header, no finding.
const std::string kEndedAtConnect = kSep + "\n" + kFoot + "\n\n";

struct ProcessRun {
    bool finished = false;  // within the bound
    bool exited = false;    // by its own exit status, not by a signal
    int status = -1;
    std::string out, err;
};

// Runs program to its end, or kills it after the bound.
ProcessRun RunProcess(const QString& program, const QStringList& args, const std::string& input,
                      const QProcessEnvironment& env, const std::string& workingDirectory) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(workingDirectory));
    p.start(program, args);
    ProcessRun run;
    if (!p.waitForStarted(kBoundMs)) return run;
    p.write(input.data(), static_cast<qint64>(input.size()));
    p.closeWriteChannel();
    run.finished = p.waitForFinished(kBoundMs);
    if (!run.finished) {
        p.kill();
        p.waitForFinished(kBoundMs);
    }
    run.exited = run.finished && p.exitStatus() == QProcess::NormalExit;
    run.status = run.exited ? p.exitCode() : -1;
    run.out = p.readAllStandardOutput().toStdString();
    run.err = p.readAllStandardError().toStdString();
    return run;
}

std::string Isql(const QStringList& args, const std::string& input = {}) {
    const ProcessRun r = RunProcess("isql-fb", args, input, QProcessEnvironment::systemEnvironment(),
                                    fs::temp_directory_path().string());
    EXPECT_TRUE(r.exited && r.status == 0 && r.err.empty())
        << "isql-fb " << args.join(' ').toStdString() << ": " << r.err;
    return r.out;
}

std::string Quoted(const std::string& name) {
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

// A real database as the engine shows it: the metadata isql-fb extracts, and every row of every
// table (found in the catalogue, so a table made or dropped would show too).
struct Contents {
    std::string metadata, rows;
    bool operator==(const Contents&) const = default;
};

// The name of each table as the extracted metadata writes it (quoted where it must be).
std::vector<std::string> TablesIn(const std::string& metadata) {
    std::vector<std::string> tables;
    std::istringstream lines(metadata);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("CREATE TABLE ")) continue;
        const std::string rest = line.substr(13);
        std::size_t end = 0;
        if (rest.starts_with('"')) {
            for (end = 1; end < rest.size(); ++end) {
                if (rest[end] != '"') continue;
                if (end + 1 < rest.size() && rest[end + 1] == '"') {
                    ++end;
                } else {
                    ++end;
                    break;
                }
            }
        } else {
            end = std::min(rest.find(' '), rest.size());
        }
        tables.push_back(rest.substr(0, end));
    }
    return tables;
}

Contents Extract(const std::string& path) {
    const QString file = QString::fromStdString(path);
    Contents c;
    c.metadata = Isql({"-x", "-user", "SYSDBA", file});
    const auto tables = TablesIn(c.metadata);
    EXPECT_FALSE(tables.empty()) << "no table in " << path << ":\n" << c.metadata;
    std::string selects = "SET LIST ON;\nSET ECHO ON;\n";
    for (const auto& table : tables) selects += "SELECT * FROM " + table + ";\n";
    c.rows = Isql({"-q", "-user", "SYSDBA", file}, selects);
    return c;
}

// What a path that is not a database is, byte for byte where it is a file.
std::string Fingerprint(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) return "missing";
    std::string print = "mode " + std::to_string(st.st_mode) + " ";
    if (S_ISLNK(st.st_mode)) {
        return print + "link to " + fs::read_symlink(path).string() +
               (fs::exists(path) ? "" : " (dangling)");
    }
    if (S_ISDIR(st.st_mode)) {
        for (const auto& entry : fs::directory_iterator(path)) print += entry.path().string() + ";";
        return print;
    }
    if (S_ISREG(st.st_mode)) {
        std::ifstream in(path, std::ios::binary);
        return print + std::string(std::istreambuf_iterator<char>(in), {});
    }
    return print;
}

// One run of kvarnel-diff LEFT.GDB RIGHT.GDB in a fresh directory: bad is the file under test,
// good the other one, a real database.
struct Files {
    fixture::TempDir dir;
    std::string bad = "LEFT.GDB", good = "RIGHT.GDB";
    std::string Bad() const { return dir.File(bad); }
    std::string Good() const { return dir.File(good); }
};

const std::vector<std::string> kGoodTables = {
    "CREATE TABLE ITEMS (ID INTEGER, NAME VARCHAR(20))",
    "INSERT INTO ITEMS VALUES (1, 'first')",
    "GRANT SELECT ON ITEMS TO KORVENT",
};

// Overwrites count pages of 4096 bytes from page first with bytes of a fixed seed.
void Scramble(const std::string& path, int first, int count) {
    std::mt19937 bytes(20240601);
    std::string noise;
    for (int i = 0; i < count * 4096; ++i) noise += static_cast<char>(bytes() & 0xff);
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(static_cast<std::streamoff>(first) * 4096);
    f.write(noise.data(), static_cast<std::streamsize>(noise.size()));
    if (!f) throw std::runtime_error("cannot scramble " + path);
}

// The header page of an InterBase file of on-disk structure 10: the version word at byte 18,
// without Firebird's flag bit.
void MarkOnDiskStructure10(const std::string& path) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(18);
    f.write("\x0a\x00", 2);
    if (!f) throw std::runtime_error("cannot write the header of " + path);
}

void Gfix(const QStringList& args) {
    const ProcessRun r = RunProcess("gfix", args, {}, QProcessEnvironment::systemEnvironment(),
                                    fs::temp_directory_path().string());
    if (!r.exited || r.status != 0) throw std::runtime_error("gfix: " + r.err);
}

const std::vector<std::string> kHostileNames = {
    "it's", "say \"hi\"", " lead blank", "árvíztűrő tükör", "lower", "Mixed Case",
    "X'; DROP TABLE T; --", "T",
};

// Tables of the given names, each with one row and granted to KORVENT.
std::vector<std::string> HostileTables(const std::vector<std::string>& names,
                                       const std::string& columns) {
    std::vector<std::string> ddl;
    for (const auto& name : names) {
        ddl.push_back("CREATE TABLE " + Quoted(name) + " (" + columns + ")");
        ddl.push_back("INSERT INTO " + Quoted(name) + " (ID) VALUES (1)");
        ddl.push_back("GRANT SELECT ON " + Quoted(name) + " TO KORVENT");
    }
    return ddl;
}

// LEFT holds a table of each hostile name and one more; RIGHT's tables of the same names have
// two more fields with hostile names.
void MakeHostilePair(const Files& run) {
    auto leftNames = kHostileNames;
    leftNames.push_back("a\"b'c");
    fixture::CreateDatabase(run.Bad(), 3, HostileTables(leftNames, "ID INTEGER"));
    fixture::CreateDatabase(
        run.Good(), 3,
        HostileTables(kHostileNames, "ID INTEGER, \"it's \"\"f\"\"\" INTEGER, \"x'; --\" VARCHAR(5)"));
}

std::string HostileReport() {
    // In the order the name lists give under LANG=C.UTF-8.
    const std::vector<std::string> order = {" lead blank", "it's",  "lower",
                                            "Mixed Case",  "say \"hi\"", "T",
                                            "X'; DROP TABLE T; --", "árvíztűrő tükör"};
    std::string left = report::Header("LEFT.GDB", "RIGHT.GDB") + "\n" + kSep + "\n";
    for (const auto& table : order) {
        left += report::MissingField("it's \"f\"", table) + "\n";
        left += report::MissingField("x'; --", table) + "\n";
    }
    left += kSep + "\n" + kFoot + "\n";
    const std::string right = report::Header("RIGHT.GDB", "LEFT.GDB") + "\n" + kSep + "\n" +
                              report::MissingTable("a\"b'c", "RIGHT.GDB") + "\n" + kSep + "\n" +
                              kFoot + "\n";
    return left + "\n" + right;
}

std::string EqualReport() {
    return report::Header("LEFT.GDB", "RIGHT.GDB") + "\n" + kSep + "\n" + kSep + "\n" + kFoot +
           "\n\n" + report::Header("RIGHT.GDB", "LEFT.GDB") + "\n" + kSep + "\n" + kSep + "\n" +
           kFoot + "\n";
}

struct BadInput {
    const char* name;
    // Makes the bad file; the good one already holds a real database unless ownPair.
    std::function<void(const Files&)> make;
    int status;
    // Expected stderr; "{path}" stands for the bad file's absolute path. Only a prefix where the
    // rest names the engine's own version.
    std::string err;
    bool errIsPrefix = false;
    std::string out = kEndedAtConnect;
    bool badIsDatabase = false;  // the bad file is a real database, extracted before and after
    bool ownPair = false;        // make creates both databases
    bool badRight = false;       // the bad file is RIGHT, LEFT the good database
    uid_t user = 0;              // run as this ordinary user (through setpriv) when not 0
    // The bad file's permissions during the run; the extraction before and after runs with the
    // owner's read and write (the engine refuses root a file without write permission too).
    std::optional<fs::perms> perms = std::nullopt;
    bool held = false;           // another process holds an attachment of the bad file
};

// The engine's lines, joined by CR LF as the failure's message holds them.
const std::string kOpenFailed =
    "Kvarnel: I/O error during \"open\" operation for file \"{path}\"\n"
    "Error while trying to open file\n";
const std::string kTooShort =
    "Kvarnel: I/O error during \"read\" operation for file \"{path}\"\n"
    "File size is less than expected.\n";
const std::string kReadFailed =
    "Kvarnel: I/O error during \"read\" operation for file \"{path}\"\n"
    "Error while trying to read from file\n";

// A copy of the good database, changed by change.
std::function<void(const Files&)> CopyOfGood(std::function<void(const std::string&)> change = {}) {
    return [change](const Files& r) {
        fs::copy_file(r.Good(), r.Bad());
        if (change) change(r.Bad());
    };
}

constexpr fs::perms kReadOnly = fs::perms::owner_read | fs::perms::group_read;
constexpr fs::perms kReadWrite = kReadOnly | fs::perms::owner_write | fs::perms::group_write;

const std::vector<BadInput> kCases = {
    {.name = "NotADatabase",
     .make = [](const Files& r) { fixture::WriteNotADatabase(r.Bad()); },
     .status = 2,
     .err = "Kvarnel: file {path} is not a valid database.\n"},
    {.name = "EmptyFile",
     .make = [](const Files& r) { fixture::WriteFile(r.Bad()); },
     .status = 2,
     .err = kTooShort},
    {.name = "TruncatedTo1K",
     .make = CopyOfGood([](const std::string& p) { fs::resize_file(p, 1024); }),
     .status = 2,
     .err = "Kvarnel: I/O error during \"read\" operation for file \"{path}\"\n"
            "File size is less than expected\n"
            "internal Firebird consistency check (Can't actualize backup state)\n"},
    {.name = "TruncatedTo8K",
     .make = CopyOfGood([](const std::string& p) { fs::resize_file(p, 8192); }),
     .status = 2,
     .err = kTooShort},
    {.name = "TruncatedToHalf",
     .make = CopyOfGood([](const std::string& p) { fs::resize_file(p, fs::file_size(p) / 2); }),
     .status = 2,
     .err = kTooShort},
    {.name = "RandomBytesOverPages",
     .make = CopyOfGood([](const std::string& p) { Scramble(p, 2, 6); }),
     .status = 2,
     .err = "Kvarnel: database file appears corrupt ({path})\n"
            "wrong page type\n"
            "page 3 is of wrong type (expected pointer, found unknown (14))\n"},
    {.name = "OnDiskStructure10",
     .make = CopyOfGood(MarkOnDiskStructure10),
     .status = 2,
     .err = "Kvarnel: unsupported on-disk structure for file {path}; found 10.0, support ",
     .errIsPrefix = true},
    {.name = "DirectoryNamedGdb",
     .make = [](const Files& r) { fs::create_directory(r.Bad()); },
     .status = 2,
     .err = kReadFailed + "Is a directory.\n"},
    {.name = "MissingPathOnTheRight",
     .make = [](const Files&) {},
     .status = 2,
     .err = kOpenFailed + "No such file or directory.\n",
     .badRight = true},
    {.name = "DanglingSymlink",
     .make = [](const Files& r) { fs::create_symlink(r.dir.File("NOWHERE.GDB"), r.Bad()); },
     .status = 2,
     .err = kOpenFailed + "No such file or directory.\n"},
    {.name = "Fifo",
     .make =
         [](const Files& r) {
             if (mkfifo(r.Bad().c_str(), 0644) != 0) throw std::runtime_error("mkfifo");
         },
     .status = 2,
     .err = kReadFailed + "Illegal seek.\n"},
    {.name = "SymlinkToDevZero",
     .make = [](const Files& r) { fs::create_symlink("/dev/zero", r.Bad()); },
     .status = 2,
     .err = kOpenFailed + "No such file or directory.\n"},
    {.name = "NoReadPermission",
     .make = CopyOfGood(),
     .status = 2,
     .err = kOpenFailed + "Permission denied.\n",
     .badIsDatabase = true,
     .user = 64121,
     .perms = fs::perms::owner_write},
    {.name = "NoWritePermission",
     .make = CopyOfGood(),
     .status = 2,
     .err = "Kvarnel: no permission for read-write access to database {path}.\n",
     .badIsDatabase = true,
     .user = 64122,
     .perms = kReadOnly},
    {.name = "MarkedReadOnlyWithoutWritePermission",
     .make = CopyOfGood([](const std::string& p) {
         Gfix({"-mode", "read_only", "-user", "SYSDBA", QString::fromStdString(p)});
     }),
     .status = 0,
     .err = "",
     .out = EqualReport(),
     .badIsDatabase = true,
     .user = 64123,
     .perms = kReadOnly},
    {.name = "HeldOpenByAnotherProcess",
     .make = CopyOfGood(),
     .status = 2,
     .err = "Kvarnel: I/O error during \"lock\" operation for file \"{path}\"\n"
            "Database already opened with engine instance, incompatible with current.\n",
     .badIsDatabase = true,
     .held = true},
    {.name = "HostileTableAndFieldNames",
     .make = MakeHostilePair,
     .status = 1,
     .err = "",
     .out = HostileReport(),
     .badIsDatabase = true,
     .ownPair = true},
};

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// An isql-fb session that holds an attachment of path until it is closed.
class Holder {
public:
    explicit Holder(const std::string& path) {
        p_.start("isql-fb", {"-q", "-user", "SYSDBA", QString::fromStdString(path)});
        EXPECT_TRUE(p_.waitForStarted(kBoundMs));
        p_.write("SELECT 'attached' || '!' FROM RDB$DATABASE;\n");
        std::string seen;
        while (seen.find("attached!") == std::string::npos && p_.waitForReadyRead(kBoundMs)) {
            seen += p_.readAllStandardOutput().toStdString();
        }
        EXPECT_NE(seen.find("attached!"), std::string::npos) << p_.readAllStandardError().data();
    }
    ~Holder() {
        p_.closeWriteChannel();
        if (!p_.waitForFinished(kBoundMs)) p_.kill();
        p_.waitForFinished(kBoundMs);
    }

private:
    QProcess p_;
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

class KvarnelDiffBadInput : public ::testing::TestWithParam<BadInput> {};

TEST_P(KvarnelDiffBadInput, EndsByStatusWithItsMessageAndChangesNothing) {
    const BadInput& c = GetParam();
    if (c.user != 0 && geteuid() != 0) GTEST_SKIP() << "needs a root test run to drop privileges";
    Files run;
    if (c.badRight) std::swap(run.bad, run.good);
    if (!c.ownPair) fixture::CreateDatabase(run.Good(), 3, kGoodTables);
    c.make(run);

    std::vector<std::string> databases = {run.Good()};
    if (c.badIsDatabase) databases.push_back(run.Bad());
    std::vector<Contents> before;
    for (const auto& path : databases) before.push_back(Extract(path));
    const std::string badBefore = Fingerprint(run.Bad());

    auto env = QProcessEnvironment::systemEnvironment();
    env.insert("KVARNEL_PASSWORD", "4711");
    env.insert("LANG", "C.UTF-8");
    QString program = KVARNEL_DIFF;
    QStringList args;
    const std::string lockDirectory = "/tmp/firebird-" + std::to_string(c.user);
    if (c.user != 0) {
        // The build tree may lie where the user cannot reach (under /root): run a copy.
        fs::copy_file(KVARNEL_DIFF, run.dir.File("kvarnel-diff"));
        run.dir.GiveTo(c.user, c.user);
        fs::remove_all(lockDirectory);
        env.remove("FIREBIRD_LOCK");
        env.remove("XDG_RUNTIME_DIR");
        const QString id = QString::number(c.user);
        args << "--reuid=" + id << "--regid=" + id << "--clear-groups"
             << QString::fromStdString(run.dir.File("kvarnel-diff"));
        program = "setpriv";
    }
    args << "LEFT.GDB" << "RIGHT.GDB";

    ProcessRun r;
    {
        std::unique_ptr<Holder> holder;
        if (c.held) holder = std::make_unique<Holder>(run.Bad());
        if (c.perms) fs::permissions(run.Bad(), *c.perms);
        r = RunProcess(program, args, {}, env, run.dir.Path());
        if (c.perms) fs::permissions(run.Bad(), kReadWrite);
    }
    if (c.user != 0) fs::remove_all(lockDirectory);

    ASSERT_TRUE(r.finished) << "no end within " << kBoundMs / 1000 << " s";
    ASSERT_TRUE(r.exited) << "ended by a signal";
    EXPECT_EQ(r.status, c.status) << r.err;
    const std::string err = Replace(c.err, "{path}", run.Bad());
    if (c.errIsPrefix) {
        EXPECT_TRUE(r.err.starts_with(err) && r.err.ends_with(".\n") &&
                    std::count(r.err.begin(), r.err.end(), '\n') == 1)
            << r.err;
    } else {
        EXPECT_EQ(r.err, err);
    }
    EXPECT_EQ(r.out, c.out);

    for (std::size_t i = 0; i < databases.size(); ++i) {
        EXPECT_EQ(Extract(databases[i]), before[i]) << databases[i] << " changed";
    }
    if (!c.badIsDatabase) {
        EXPECT_EQ(Fingerprint(run.Bad()), badBefore) << run.Bad() << " changed";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KvarnelDiffBadInput, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BadInput>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace kvarnel::testing
