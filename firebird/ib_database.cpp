#include "firebird/ib_database.h"

#include "core/connection_string.h"
#include "core/errors.h"
#include "firebird/catalogue_query.h"
#include "firebird/connection_factory.h"
#include "firebird/ib_error.h"
#include "firebird/ib_info.h"
#include "firebird/ib_statement.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvarnel::ib {

namespace {

constexpr std::size_t kPasswordLength = 4;
constexpr short kDatabaseInfoBufferSize = 512;
// How long a connect to a server may wait for the host before it fails.
constexpr int kServerConnectTimeoutSeconds = 10;

// Keeps a name list in update mode for as long as it is being filled, whatever happens.
class UpdateScope {
public:
    explicit UpdateScope(NameList& list) noexcept : list_(list) { list_.BeginUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;
    ~UpdateScope() { list_.EndUpdate(); }

private:
    NameList& list_;
};

}  // namespace

int DialectFromInfo(std::span<const char> answer) {
    return static_cast<int>(ReadInfoInteger(answer, isc_info_db_sql_dialect).value_or(1));
}

IBDatabase::IBDatabase(std::string componentName)
    : componentName_(std::move(componentName)),
      internal_(handle_),
      default_(handle_),
      table_(*this, default_) {
    LoadClientLibrary();
    default_.SetBeforeEnd([this] { table_.BeforeTransactionEnd(); });
}

IBDatabase::~IBDatabase() {
    try {
        Disconnect();
    } catch (...) {
        // At the end nothing is reported; a failed detach is retried quietly by the handle.
    }
    explicit_bzero(parameterBlock_.data(), parameterBlock_.size());
}

void IBDatabase::SetDatabaseName(const std::string& path) {
    if (path == databaseName_) return;
    if (Connected()) throw EIBClientError("Cannot perform operation -- DB is currently open");
    databaseName_ = path;
    table_.ClearColumnCache();
}

std::span<const char> IBDatabase::ParameterBlock() const noexcept {
    if (!parameterBlockBuilt_) return {};
    return {parameterBlock_.data(), parameterBlockLength_};
}

namespace {

constexpr std::size_t kPasswordFileLimit = 64;

bool IsPassword(std::string_view text) {
    return text.size() == kPasswordLength &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string PasswordFileFailure(const std::string& path, const std::string& why) {
    return "A(z) " + path + " jelszófájl (KVARNEL_PASSWORD_FILE) " + why;
}

// Closes the descriptor and wipes what was read, whatever happens.
struct PasswordFileReading {
    int fd = -1;
    std::array<char, kPasswordFileLimit + 1> buffer{};
    ~PasswordFileReading() {
        if (fd >= 0) close(fd);
        explicit_bzero(buffer.data(), buffer.size());
    }
};

// The four digits of a password file, copied into password. Refused, as ssh refuses a private
// key, when it is not a regular file, when group or others may read or write it, or when it is
// not the user's own; the messages name the file, never what it holds.
void ReadPasswordFile(const std::string& path, std::array<char, kPasswordLength>& password) {
    PasswordFileReading reading;
    // O_NONBLOCK: a FIFO named here must be refused, not waited on.
    reading.fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (reading.fd < 0) {
        const int error = errno;
        throw EIBClientError(PasswordFileFailure(
            path, error == ENOENT   ? "nem létezik"
                  : error == EACCES ? "nem olvasható: nincs rá olvasási jog"
                                    : "nem nyitható meg (hibakód " + std::to_string(error) + ")"));
    }
    struct stat status {};
    if (fstat(reading.fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        throw EIBClientError(PasswordFileFailure(path, "nem közönséges fájl"));
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
        throw EIBClientError(PasswordFileFailure(
            path, std::string("jogai (") + mode +
                      ") túl tágak: a csoport és mások nem olvashatják és nem írhatják "
                      "(chmod 600)"));
    }
    if (status.st_uid != geteuid()) {
        throw EIBClientError(PasswordFileFailure(path, "nem a felhasználó tulajdona"));
    }
    std::size_t length = 0;
    while (length < reading.buffer.size()) {
        const ssize_t got =
            read(reading.fd, reading.buffer.data() + length, reading.buffer.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            throw EIBClientError(PasswordFileFailure(path, "nem olvasható"));
        }
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    std::string_view text(reading.buffer.data(), length);
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (!IsPassword(text)) {
        throw EIBClientError(PasswordFileFailure(
            path, "hibás: pontosan négy számjegyet tartalmazhat, utána legfeljebb egy sorvéget"));
    }
    std::copy(text.begin(), text.end(), password.begin());
}

}  // namespace

// Block version, then each item as code, length and bytes: the user name KORVENT and the four
// password digits. The password is read here, from KVARNEL_PASSWORD or from the file that
// KVARNEL_PASSWORD_FILE names (both at once is refused), and copied into the block only.
void IBDatabase::BuildParameterBlock() {
    const char* fromEnvironment = std::getenv("KVARNEL_PASSWORD");
    const char* file = std::getenv("KVARNEL_PASSWORD_FILE");
    std::array<char, kPasswordLength> password{};
    struct Wipe {
        std::array<char, kPasswordLength>& digits;
        ~Wipe() { explicit_bzero(digits.data(), digits.size()); }
    } wipe{password};
    if (fromEnvironment != nullptr && file != nullptr) {
        throw EIBClientError(
            "A KVARNEL_PASSWORD és a KVARNEL_PASSWORD_FILE beállítás közül csak az egyik adható "
            "meg: a jelszó vagy a környezetben, vagy a fájlban legyen");
    }
    if (file != nullptr) {
        ReadPasswordFile(file, password);
    } else if (fromEnvironment == nullptr) {
        throw EIBClientError(
            "Nincs megadva az adatbázis jelszava: állítsa be a KVARNEL_PASSWORD környezeti "
            "változót (pontosan négy számjegy)");
    } else if (!IsPassword(fromEnvironment)) {
        throw EIBClientError(
            "Hibás a KVARNEL_PASSWORD környezeti változó: az adatbázis jelszava pontosan négy "
            "számjegyből állhat");
    } else {
        std::copy_n(fromEnvironment, kPasswordLength, password.begin());
    }

    const std::string& user = userName_.empty() ? std::string(kDefaultUserName) : userName_;
    std::size_t at = 0;
    parameterBlock_[at++] = isc_dpb_version1;
    parameterBlock_[at++] = isc_dpb_user_name;
    parameterBlock_[at++] = static_cast<char>(user.size());
    for (const char c : user) parameterBlock_[at++] = c;
    parameterBlock_[at++] = isc_dpb_password;
    parameterBlock_[at++] = static_cast<char>(kPasswordLength);
    for (std::size_t i = 0; i < kPasswordLength; ++i) parameterBlock_[at++] = password[i];
    parameterBlockLength_ = at;
    userAndPasswordLength_ = at;
    parameterBlockBuilt_ = true;
}

void IBDatabase::SetUserName(std::string user) {
    // A name of the engine's own length at most, so that the block holds it.
    if (user.empty() || user.size() > 31 || parameterBlockBuilt_) {
        throw EIBClientError("Érvénytelen adatbázis-felhasználónév: " + user);
    }
    userName_ = std::move(user);
}

// A local file is opened in-process and needs no timeout: its block stays the user and password,
// followed by the page cache's setting when one was asked for. A server's gets the connect
// timeout after them, as a 4-byte little-endian number of seconds.
void IBDatabase::FitParameterBlockTo(const std::string& databaseName, bool skipTriggers) {
    std::size_t at = userAndPasswordLength_;
    if (IsServerDatabase(databaseName)) {
        parameterBlock_[at++] = isc_dpb_connect_timeout;
        parameterBlock_[at++] = 4;
        for (int shift = 0; shift < 32; shift += 8) {
            parameterBlock_[at++] =
                static_cast<char>((kServerConnectTimeoutSeconds >> shift) & 0xff);
        }
    } else if (pageCache_ > 0) {
        const std::string setting = "DefaultDbCachePages=" + std::to_string(pageCache_);
        parameterBlock_[at++] = isc_dpb_config;
        parameterBlock_[at++] = static_cast<char>(setting.size());
        for (const char c : setting) parameterBlock_[at++] = c;
    }
    if (skipTriggers) {
        parameterBlock_[at++] = isc_dpb_no_db_triggers;
        parameterBlock_[at++] = 1;
        parameterBlock_[at++] = 1;
    }
    parameterBlockLength_ = at;
}

bool IBDatabase::Attach(ISC_STATUS* status) {
    const auto pathLength = static_cast<short>(
        std::min<std::size_t>(databaseName_.size(), std::numeric_limits<short>::max()));
    if (Client().isc_attach_database(status, pathLength, databaseName_.data(),
                                     handle_.Address(), static_cast<short>(parameterBlockLength_),
                                     parameterBlock_.data()) != 0) {
        handle_.Reset();
        return false;
    }
    return true;
}

void IBDatabase::Connect() {
    if (Connected()) return;
    if (databaseName_.empty()) throw EIBClientError("Database name is missing");
    CheckDatabasePath(databaseName_);
    if (!parameterBlockBuilt_) BuildParameterBlock();
    FitParameterBlockTo(databaseName_, skipDatabaseTriggers_);
    triggersSkipped_ = skipDatabaseTriggers_;

    StatusVector status;
    bool attached = Attach(status.get());
    if (!attached && skipDatabaseTriggers_ && status.get()[0] == isc_arg_gds &&
        status.get()[1] == isc_adm_task_denied) {
        // Neither the owner nor SYSDBA: the engine fires the triggers for this user.
        FitParameterBlockTo(databaseName_, false);
        triggersSkipped_ = false;
        StatusVector again;
        attached = Attach(again.get());
        if (!attached) RaiseDatabaseError(again.get());
    } else if (!attached) {
        RaiseDatabaseError(status.get());
    }
    table_.ForgetRefusals();
    ReadDialect();
}

// A failure here leaves the database attached: the disconnect that ends the pass releases it.
void IBDatabase::ReadDialect() {
    const char items[] = {isc_info_db_sql_dialect};
    char answer[kDatabaseInfoBufferSize] = {};
    StatusVector status;
    Check(Client().isc_database_info(status.get(), handle_.Address(), sizeof items, items,
                                     sizeof answer, answer),
          status);
    dbSqlDialect_ = DialectFromInfo(answer);
    // The dialect of this file alone: one that an earlier file lowered it to must not decide
    // how this file's names are written and looked up.
    sqlDialect_ = std::min(kDefaultSQLDialect, dbSqlDialect_);
}

template <typename Work>
void IBDatabase::AtPlace(const std::string& table, Work&& work) {
    try {
        work();
    } catch (Exception& failure) {
        failure.RecordPlace(databaseName_, table);
        throw;
    }
}

void IBDatabase::Disconnect() {
    if (!Connected()) return;
    AtPlace({}, [&] {
        internal_.ForcedCommit();
        default_.ForcedCommit();  // closes the table reader first
        table_.BeforeTransactionEnd();

        StatusVector status;
        Check(Client().isc_detach_database(status.get(), handle_.Address()), status);
        handle_.Reset();
        table_.ForgetCatalogueReads();
        dbSqlDialect_ = 1;
    });
}

void IBDatabase::ListTableNames(NameList& target) {
    Connect();
    AtPlace({}, [&] {
        internal_.StartTransaction();
        ListNames(kTableNamesQuery, {}, nullptr, target);
    });
}

void IBDatabase::ListFieldNames(const std::string& tableName, NameList& target) {
    if (tableName.empty()) throw EIBClientError("No Table Name assigned");
    Connect();
    AtPlace(tableName, [&] {
        internal_.StartTransaction();
        // The name goes as a parameter value, never into the statement's text, exactly as given.
        ListNames(kFieldNamesQuery, kFieldNameColumn, &tableName, target);
    });
}

// From the statement's creation on, its close and drop and the commit run whatever happens; a
// failure of one of them replaces the failure under way and skips the steps after it.
void IBDatabase::ListNames(std::string_view query, std::string_view column,
                           const std::string* parameter, NameList& target) {
    std::exception_ptr failure;
    IBStatement statement(handle_, internal_, sqlDialect_);
    try {
        statement.Prepare(std::string(query) + "\r\n");
        statement.ReadStatementType();
        statement.Describe();
        if (parameter != nullptr) {
            statement.DescribeInput();
            statement.Input().SetText(0, *parameter);
        }
        statement.Execute();
        statement.SetCursorName(RandomCursorName());
        int index = 0;
        if (!column.empty()) {
            index = statement.Output().IndexOf(column);
            if (index < 0) throw EDatabaseError("Field '" + std::string(column) + "' not found");
        }

        UpdateScope update(target);
        target.Clear();
        while (statement.Fetch()) target.Add(TrimTrailing(statement.Output().Text(index)));
    } catch (...) {
        failure = std::current_exception();
    }

    try {
        statement.Close();
        statement.Drop();
        internal_.Commit();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) std::rethrow_exception(failure);
}

void IBDatabase::CloseTable() {
    AtPlace(table_.TableName(), [&] { table_.Close(); });
}

void IBDatabase::SetTableName(const std::string& tableName) {
    AtPlace(tableName, [&] { table_.SetTableName(tableName); });
}

void IBDatabase::OpenTable() {
    AtPlace(table_.TableName(), [&] { table_.Open(); });
}

const Field* IBDatabase::FindField(const std::string& fieldName) const {
    return table_.FindField(fieldName);
}

}  // namespace kvarnel::ib
