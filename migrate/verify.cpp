#include "migrate/verify.h"

#include "core/connection_string.h"
#include "core/stop_cleanup.h"
#include "firebird/create_database.h"
#include "firebird/ib_database.h"
#include "firebird/ib_service.h"
#include "migrate/left_data.h"
#include "migrate/script_generator.h"
#include "schema/schema_reader.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kvarnel::migrate {

namespace {

constexpr const char* kIsql = "isql-fb";

void RemoveAll(const std::string& path) noexcept {
    // A file made in it meanwhile (the engine's, before its process ends) fails the last
    // step once: tried again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::error_code error;
        std::filesystem::remove_all(path, error);
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return;
    }
}

// A directory only this process uses, removed with all it holds when the value goes, or when a
// stopping signal ends the process first.
class PrivateDirectory {
public:
    PrivateDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") +
                              "/kvarnel-verify-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("Az ideiglenes könyvtár nem hozható létre: " + pattern +
                                     ": " + std::strerror(errno));
        }
        path_ = pattern;
        stop_.emplace(&Remove, this);
    }
    ~PrivateDirectory() {
        RemoveAll(path_);
        stop_.reset();
    }
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    const std::string& Path() const noexcept { return path_; }

private:
    static void Remove(void* self) noexcept { RemoveAll(static_cast<PrivateDirectory*>(self)->path_); }

    std::string path_;
    std::optional<StopCleanup> stop_;  // goes before path_
};

bool IsLinger(const Statement& s) {
    return s.kind == schema::ObjectKind::Database && s.text.find("LINGER") != std::string::npos;
}

// Each persistent table's rows, by name; a table whose count the engine refused (or whose name
// the dialect cannot write) is in uncounted instead.
struct RowCounts {
    std::map<std::string, long long> rows;
    std::set<std::string> uncounted;
};

// Read as SYSDBA, who changes the copy, so that the copy's own triggers (LEFT's, made on it)
// stay quiet whoever owns it. With counts, every persistent table's rows are counted too, on the
// same attachment, one SELECT COUNT(*) each.
schema::Model Read(const std::string& path, RowCounts* counts = nullptr) {
    auto database = std::make_unique<ib::IBDatabase>("IBDatabase1");
    database->SetDatabaseName(path);
    database->SetUserName("SYSDBA");
    database->SetSkipDatabaseTriggers(true);
    schema::Model model = schema::SchemaReader(*database).Read();
    if (counts != nullptr) {
        // Temporary tables hold no rows on an attachment of their own, an external one's rows
        // are in a file of LEFT's: neither is counted.
        DatabaseLeftData data(path, model.database.dialect, std::move(database));
        for (const auto& table : model.tables) {
            if (table.kind != schema::TableKind::Persistent) continue;
            const std::optional<long long> rows = data.Rows(table.name);
            if (rows) {
                counts->rows[table.name] = *rows;
            } else {
                counts->uncounted.insert(table.name);
            }
        }
        data.Close();
        return model;
    }
    database->Disconnect();
    return model;
}

// The names the script may refer to that the comparison does not hold: every constraint's own
// and its index's, engine-made ones too. What the copy lacks, as findings of copy against left.
std::vector<schema::Finding> NameDifferences(const schema::Model& copy, const schema::Model& left) {
    std::set<std::tuple<std::string, std::string, std::string>> made;
    for (const auto& c : copy.constraints) made.insert({c.table, c.name, c.index});
    std::vector<schema::Finding> missing;
    for (const auto& c : left.constraints) {
        if (made.count({c.table, c.name, c.index}) != 0) continue;
        schema::Finding f;
        f.kind = schema::ObjectKind::Constraint;
        f.table = c.table;
        f.name = c.name;
        f.change = schema::Change::OnlyRight;
        missing.push_back(std::move(f));
    }
    return missing;
}

// The first executable file called name in a directory of PATH; empty when there is none.
std::string FindOnPath(const std::string& name) {
    const char* variable = std::getenv("PATH");
    const std::string path = variable != nullptr ? variable : "/usr/local/bin:/usr/bin:/bin";
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = path.find(':', from);
        std::string directory = path.substr(from, to == std::string::npos ? to : to - from);
        if (directory.empty()) directory = ".";
        const std::string candidate = directory + "/" + name;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) &&
            access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
        if (to == std::string::npos) return {};
        from = to + 1;
    }
}

class Descriptor {
public:
    explicit Descriptor(int fd = -1) noexcept : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const noexcept { return fd_; }
    void Close() noexcept {
        if (fd_ >= 0) close(fd_);
        fd_ = -1;
    }

private:
    int fd_;
};

// A started child that a stopping signal kills and waits for before the process ends; until
// it is known to have ended it is not reaped, so its number cannot go to another process.
class Child {
public:
    Child() : stop_(std::in_place, &Kill, this) {}
    ~Child() {
        if (pid_.load() > 0) {
            kill(pid_.load(), SIGKILL);
            Wait();
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    void Started(pid_t pid) noexcept { pid_.store(pid); }
    // Waits for the child's end and reaps it: its wait status.
    int Wait() noexcept {
        const pid_t pid = pid_.load();
        siginfo_t info;
        while (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) != 0 &&
               errno == EINTR) {
        }
        stop_.reset();
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        pid_.store(0);
        return status;
    }

private:
    static void Kill(void* self) noexcept {
        const pid_t pid = static_cast<Child*>(self)->pid_.load();
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }

    std::atomic<pid_t> pid_{0};
    std::optional<StopCleanup> stop_;
};

// Runs program with arguments (argv[0] the program's name), stdin and stdout on /dev/null,
// stderr into `errors`. Returns the wait status; false in `started` and the reason in `errors`
// when it could not be started.
int RunChild(const std::string& program, const std::vector<std::string>& arguments,
             bool& started, std::string& errors) {
    started = false;
    std::vector<char*> argv;
    for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    int output[2], report[2];
    if (pipe2(output, O_CLOEXEC) != 0) {
        errors = std::strerror(errno);
        return 0;
    }
    Descriptor readOutput(output[0]), writeOutput(output[1]);
    if (pipe2(report, O_CLOEXEC) != 0) {
        errors = std::strerror(errno);
        return 0;
    }
    Descriptor readReport(report[0]), writeReport(report[1]);
    Descriptor null(open("/dev/null", O_RDWR | O_CLOEXEC));
    if (null.Get() < 0) {
        errors = std::strerror(errno);
        return 0;
    }
    const pid_t parent = getpid();
    Child child;
    const pid_t pid = fork();
    if (pid < 0) {
        errors = std::strerror(errno);
        return 0;
    }
    if (pid == 0) {
        // Only calls that are safe after fork in a process with threads, up to exec. The
        // child dies with this process, even one ended before it knew the child's number.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(127);
        // This process blocks the stopping signals for its signal thread; the child takes
        // them as any program does.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        dup2(null.Get(), STDIN_FILENO);
        dup2(null.Get(), STDOUT_FILENO);
        dup2(writeOutput.Get(), STDERR_FILENO);
        // Nothing else of this process's files goes along (the engine's among them).
        if (close_range(3, ~0U, CLOSE_RANGE_CLOEXEC) != 0) {
            for (int fd = 3; fd < 65536; ++fd) fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        execv(program.c_str(), argv.data());
        const int error = errno;
        const ssize_t ignored = write(writeReport.Get(), &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    child.Started(pid);
    writeOutput.Close();
    writeReport.Close();
    int error = 0;
    ssize_t got;
    while ((got = read(readReport.Get(), &error, sizeof error)) < 0 && errno == EINTR) {
    }
    if (got == static_cast<ssize_t>(sizeof error)) {
        child.Wait();
        errors = std::strerror(error);
        return 0;
    }
    started = true;
    // Kept to what the message needs; the rest is read and dropped, so the child never waits
    // on a full pipe.
    constexpr std::size_t kKept = 64 * 1024;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(readOutput.Get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (errors.size() < kKept) errors.append(buffer, static_cast<std::size_t>(n));
    }
    return child.Wait();
}

// The line on which the first statement after line `after` of text begins: the first after it
// that is neither empty nor a comment line, as the script writes its comments. 0 when none.
std::size_t StatementLine(const std::string& text, std::size_t after) {
    std::istringstream in(text);
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        if (++number <= after) continue;
        const std::size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line.compare(first, 2, "--") == 0) continue;
        return number;
    }
    return 0;
}

// isql's lines for a statement it refused: from "Statement failed" on (or from the start, when
// it wrote none: the script could not be read), without its "After line N in file F" (N is
// where the statement before ended), for which the line of text the statement begins on is
// told.
std::string IsqlFailure(const std::string& output, const std::string& script) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    std::size_t first = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].rfind("Statement failed", 0) == 0) {
            first = i;
            break;
        }
    }
    constexpr std::size_t kLines = 12;
    std::string text;
    std::string after;
    std::size_t kept = 0;
    for (std::size_t i = first; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.rfind("After line ", 0) == 0) {
            const std::size_t digits = line.find_first_not_of("0123456789", 11);
            if (digits != 11) after = line.substr(11, digits - 11);
            break;
        }
        if (line.empty() || kept == kLines) continue;
        if (!text.empty()) text += '\n';
        text += line;
        ++kept;
    }
    const std::size_t line = after.empty() ? 0 : StatementLine(script, std::stoul(after));
    if (line != 0) {
        if (!text.empty()) text += '\n';
        text += "(a szkript " + std::to_string(line) + ". sorában kezdődő utasítás)";
    }
    return text;
}

}  // namespace

std::vector<std::string> IsqlCommand(const std::string& scriptFile, const std::string& database) {
    return {kIsql, "-b", "-nodbtriggers", "-ch", "UTF8", "-i", scriptFile, "-user", "SYSDBA",
            database};
}

bool Verification::RowsAsWarned() const {
    for (const auto& t : changedRows) {
        if (!t.warned) return false;
    }
    return true;
}

std::set<std::string> TablesNamedByWarnings(const Script& script, bool allowDataLoss) {
    std::set<std::string> named;
    for (const auto& s : script.statements) {
        if (s.loss != Loss::None && s.kind == schema::ObjectKind::Table &&
            !HeldBack(s, allowDataLoss)) {
            named.insert(s.object);
        }
    }
    return named;
}

namespace {

// Writes text beside the copy at path in directory and runs it there with isql-fb: what stops
// it in result's notRun (nothing was run) or scriptFailure. True when isql ran.
bool RunIsql(const std::string& directory, const std::string& path, const std::string& text,
             Verification& result) {
    const std::string scriptFile = directory + "/script.sql";
    {
        std::ofstream out(scriptFile, std::ios::binary);
        out << text;
        out.flush();
        if (!out) {
            const int error = errno;
            result.notRun = "a szkript nem írható ki a másolat mellé (" + scriptFile + "): " +
                            std::strerror(error);
            return false;
        }
    }
    const std::string isql = FindOnPath(kIsql);
    if (isql.empty()) {
        result.notRun = std::string("az ") + kIsql + " nem található a PATH könyvtáraiban.";
        return false;
    }
    bool started = false;
    std::string errors;
    const int status = RunChild(isql, IsqlCommand(scriptFile, path), started, errors);
    if (!started) {
        result.notRun = "az " + isql + " nem indítható: " + errors;
        return false;
    }
    if (WIFSIGNALED(status)) {
        result.scriptFailure = "az isql-fb leállt a(z) " + std::to_string(WTERMSIG(status)) +
                               ". jelzéstől";
        const std::string lines = IsqlFailure(errors, text);
        if (!lines.empty()) result.scriptFailure += "\n" + lines;
    } else if (WEXITSTATUS(status) != 0) {
        result.scriptFailure = IsqlFailure(errors, text);
        if (result.scriptFailure.empty()) {
            result.scriptFailure =
                "az isql-fb kilépési kódja " + std::to_string(WEXITSTATUS(status));
        }
    }
    return true;
}

// LEFT as the copy is to be before the script: without its linger (the engine would hold the
// file open after the detach, and isql could not open it).
schema::Model Target(const schema::Model& left) {
    schema::Model target = left;
    target.database.linger = 0;
    return target;
}

// RIGHT as the copy is to be after it: with RIGHT's linger only where the script changes it.
schema::Model Goal(const schema::Model& left, const schema::Model& right) {
    schema::Model goal = right;
    if (left.database.linger == right.database.linger) goal.database.linger = 0;
    return goal;
}

// The copy as read against what it was made to be: the schema, then the names the script may
// refer to.
std::vector<schema::Finding> CopyDifferences(const schema::Model& copy,
                                             const schema::Model& target) {
    std::vector<schema::Finding> differences = schema::CompareModels(copy, target);
    if (differences.empty()) differences = NameDifferences(copy, target);
    return differences;
}

}  // namespace

Verification VerifyScriptText(const schema::Model& left, const schema::Model& right,
                              const std::string& text) {
    Verification result;
    const schema::Model target = Target(left);
    const schema::Model goal = Goal(left, right);
    schema::Model empty;
    empty.database.dialect = left.database.dialect;
    empty.database.defaultCharacterSet = "NONE";
    // The copy is LEFT's owner's, as LEFT is: a grant is the owner's or names its grantor
    // there as on LEFT, and the script's grants and revokes do the same on both.
    const std::string owner = left.database.owner.empty() ? "SYSDBA" : left.database.owner;
    empty.database.owner = owner;

    PrivateDirectory directory;
    const std::string path = directory.Path() + "/copy.fdb";
    const int dialect = left.database.dialect;
    CreateDatabaseFile(path, owner, dialect, {});
    const Script build = GenerateScript(empty, target, nullptr, {.keepGeneratedNames = true});
    std::vector<std::string> statements;
    for (const auto& s : build.statements) {
        if (!IsLinger(s)) statements.push_back(s.text);
    }
    std::string failure;
    const int refused = RunStatementsAs(path, "SYSDBA", dialect, statements, failure);
    if (refused >= 0) {
        result.copyFailed = true;
        result.failedStatement = statements[static_cast<std::size_t>(refused)];
        result.failure = failure;
        return result;
    }
    // Read and detached: the engine opens a file for one process only, and isql's is another.
    result.copyDifferences = CopyDifferences(Read(path), target);
    if (!result.copyDifferences.empty()) return result;

    if (!RunIsql(directory.Path(), path, text, result) || !result.scriptFailure.empty()) {
        return result;
    }
    result.remaining = schema::CompareModels(Read(path), goal);
    return result;
}

Verification VerifyScriptTextOnFullCopy(const std::string& leftPath, const schema::Model& left,
                                        const schema::Model& right, const std::string& text,
                                        const std::set<std::string>& warnedTables) {
    Verification result;
    result.fullCopy = true;
    // The service manager of the embedded engine reads and writes files of this machine.
    if (IsServerDatabase(leftPath)) {
        result.notRun = "a BAL oldal (" + leftPath +
                        ") kiszolgálón van; teljes másolat csak helyi adatbázisfájlról "
                        "készíthető.";
        return result;
    }
    const schema::Model target = Target(left);
    const schema::Model goal = Goal(left, right);
    // The copy is LEFT's owner's, as LEFT is (see VerifyScriptText).
    const std::string owner = left.database.owner.empty() ? "SYSDBA" : left.database.owner;

    PrivateDirectory directory;
    const std::string backup = directory.Path() + "/left.fbk";
    const std::string path = directory.Path() + "/copy.fdb";
    const ib::ServiceOutcome saved =
        ib::BackupDatabase(leftPath, backup, ib::IBDatabase::kDefaultUserName);
    if (!saved.done) {
        result.backupFailure = saved.message;
        result.backupDenied = saved.denied;
        result.diskFull = saved.diskFull;
        return result;
    }
    const ib::ServiceOutcome restored = ib::RestoreDatabase(backup, path, owner);
    if (!restored.done) {
        result.restoreFailure = restored.message;
        result.diskFull = restored.diskFull;
        return result;
    }
    // Its space is the copy's and isql's from here on.
    std::error_code ignored;
    std::filesystem::remove(backup, ignored);
    if (left.database.linger != 0) {
        std::string failure;
        if (RunStatementsAs(path, "SYSDBA", left.database.dialect, {"ALTER DATABASE DROP LINGER"},
                            failure) >= 0) {
            result.restoreFailure = failure;
            return result;
        }
    }
    RowCounts before;
    result.copyDifferences = CopyDifferences(Read(path, &before), target);
    if (!result.copyDifferences.empty()) return result;
    result.tablesCounted = static_cast<int>(before.rows.size() + before.uncounted.size());

    if (!RunIsql(directory.Path(), path, text, result)) return result;
    RowCounts after;
    if (result.scriptFailure.empty()) {
        result.remaining = schema::CompareModels(Read(path, &after), goal);
    } else {
        // What isql committed before the statement it stopped at is counted too, when the copy
        // can still be read.
        try {
            Read(path, &after);
        } catch (const std::exception&) {
            return result;
        }
    }
    result.countedAfter = true;
    std::set<std::string> names;
    for (const auto& [name, rows] : before.rows) names.insert(name);
    for (const auto& [name, rows] : after.rows) names.insert(name);
    for (const auto& name : names) {
        if (before.uncounted.count(name) != 0 || after.uncounted.count(name) != 0) continue;
        TableRows t;
        t.table = name;
        if (const auto found = before.rows.find(name); found != before.rows.end()) {
            t.before = found->second;
        }
        if (const auto found = after.rows.find(name); found != after.rows.end()) {
            t.after = found->second;
        }
        // A table made empty, or dropped empty, holds as many rows as before: none.
        if (t.before.value_or(0) == t.after.value_or(0)) continue;
        t.warned = warnedTables.count(name) != 0;
        result.changedRows.push_back(std::move(t));
    }
    return result;
}

}  // namespace kvarnel::migrate
