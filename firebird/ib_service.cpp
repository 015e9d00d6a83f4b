#include "firebird/ib_service.h"

#include "firebird/ib_client.h"
#include "firebird/ib_error.h"
#include "firebird/ib_handles.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string_view>
#include <thread>

namespace kvarnel::ib {

namespace {

constexpr std::string_view kServiceManager = "service_mgr";

// A parameter block for the service calls: items of a tag, a length of one byte (attach) or two
// (a task's strings), and the bytes; numbers as four bytes, least significant first.
class ParameterBlock {
public:
    void Tag(char tag) { bytes_ += tag; }
    bool ShortString(char tag, std::string_view value) {
        if (value.size() > std::numeric_limits<unsigned char>::max()) return false;
        bytes_ += tag;
        bytes_ += static_cast<char>(value.size());
        bytes_ += value;
        return true;
    }
    bool String(char tag, std::string_view value) {
        if (value.size() > std::numeric_limits<unsigned short>::max()) return false;
        bytes_ += tag;
        bytes_ += static_cast<char>(value.size() & 0xff);
        bytes_ += static_cast<char>((value.size() >> 8) & 0xff);
        bytes_ += value;
        return true;
    }
    void Number(char tag, std::uint32_t value) {
        bytes_ += tag;
        for (int shift = 0; shift < 32; shift += 8) {
            bytes_ += static_cast<char>((value >> shift) & 0xff);
        }
    }
    bool Fits() const { return bytes_.size() <= std::numeric_limits<unsigned short>::max(); }
    unsigned short Length() const { return static_cast<unsigned short>(bytes_.size()); }
    const char* Data() const { return bytes_.data(); }

private:
    std::string bytes_;
};

ServiceOutcome Failed(std::string message) {
    ServiceOutcome outcome;
    outcome.message = std::move(message);
    return outcome;
}

// The engine's lines with LF between them (ComposeDatabaseMessage joins them by CR LF).
std::string Lines(const ISC_STATUS* status) {
    std::string composed = ComposeDatabaseMessage(status);
    std::string lines;
    for (std::size_t i = 0; i < composed.size(); ++i) {
        if (composed[i] == '\r' && i + 1 < composed.size() && composed[i + 1] == '\n') continue;
        lines += composed[i];
    }
    return lines;
}

ServiceOutcome Refused(const StatusVector& status) {
    ServiceOutcome outcome = Failed(Lines(status.get()));
    outcome.denied = status.Contains(isc_adm_task_denied);
    outcome.diskFull = status.Contains(isc_gbak_disk_space_ex);
    // The operating system's error numbers among the arguments.
    const ISC_STATUS* values = status.get();
    std::size_t i = 0;
    while (i + 1 < ISC_STATUS_LENGTH && values[i] != isc_arg_end) {
        if (values[i] == isc_arg_unix && values[i + 1] == ENOSPC) outcome.diskFull = true;
        i += values[i] == isc_arg_cstring ? 3 : 2;
    }
    return outcome;
}

// Attaches to the service manager as user, starts the task and reads its output until it has
// ended: the engine reports a task's failure in the answer to a query, once the task stopped.
ServiceOutcome Run(const std::string& user, const ParameterBlock& task) {
    const ClientLibrary& client = Client();
    if (client.isc_service_attach == nullptr || client.isc_service_detach == nullptr ||
        client.isc_service_start == nullptr || client.isc_service_query == nullptr) {
        return Failed("Az adatbázis-kliens könyvtár nem tud a szolgáltatáskezelőn keresztül "
                      "mentést készíteni és visszaállítani");
    }
    if (!task.Fits()) return Failed("A mentés vagy a visszaállítás paraméterei túl hosszúak");
    ParameterBlock attach;
    attach.Tag(isc_spb_version);
    attach.Tag(isc_spb_current_version);
    if (!attach.ShortString(isc_spb_user_name, user)) {
        return Failed("Érvénytelen adatbázis-felhasználónév: " + user);
    }
    ServiceHandle service;
    StatusVector status;
    if (client.isc_service_attach(status.get(), static_cast<unsigned short>(kServiceManager.size()),
                                  kServiceManager.data(), service.Address(), attach.Length(),
                                  attach.Data()) != 0) {
        service.Reset();
        return Refused(status);
    }
    if (client.isc_service_start(status.get(), service.Address(), nullptr, task.Length(),
                                 task.Data()) != 0) {
        return Refused(status);
    }
    // Without verbose output the task writes no lines: each query waits for its end, and an
    // empty line while it still runs is asked again.
    const char line[] = {isc_info_svc_line};
    const char running[] = {isc_info_svc_running};
    char answer[1024];
    // A task that failed may still be ending (a restore removing its file) in the engine's
    // thread of this process: it is waited for, a few seconds at most, before the service is
    // let go of, so that no such thread outlives the program's work.
    const auto refusedOnceEnded = [&](const StatusVector& failure) {
        ServiceOutcome outcome = Refused(failure);
        StatusVector ignored;
        for (int i = 0; i < 250; ++i) {
            if (client.isc_service_query(ignored.get(), service.Address(), nullptr, 0, nullptr,
                                         sizeof running, running, sizeof answer, answer) != 0 ||
                answer[0] != isc_info_svc_running || client.isc_vax_integer(answer + 1, 4) == 0) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return outcome;
    };
    for (;;) {
        if (client.isc_service_query(status.get(), service.Address(), nullptr, 0, nullptr,
                                     sizeof line, line, sizeof answer, answer) != 0) {
            return refusedOnceEnded(status);
        }
        if (answer[0] == isc_info_svc_line &&
            client.isc_vax_integer(answer + 1, 2) != 0) {
            continue;
        }
        if (client.isc_service_query(status.get(), service.Address(), nullptr, 0, nullptr,
                                     sizeof running, running, sizeof answer, answer) != 0) {
            return refusedOnceEnded(status);
        }
        if (answer[0] != isc_info_svc_running || client.isc_vax_integer(answer + 1, 4) == 0) {
            break;
        }
    }
    if (client.isc_service_detach(status.get(), service.Address()) != 0) {
        service.Reset();
        return Refused(status);
    }
    service.Reset();
    ServiceOutcome outcome;
    outcome.done = true;
    return outcome;
}

}  // namespace

ServiceOutcome BackupDatabase(const std::string& database, const std::string& backupFile,
                              const std::string& user) {
    ParameterBlock task;
    task.Tag(isc_action_svc_backup);
    if (!task.String(isc_spb_dbname, database) || !task.String(isc_spb_bkp_file, backupFile)) {
        return Failed("A mentés fájlneve túl hosszú");
    }
    task.Number(isc_spb_options, isc_spb_bkp_no_garbage_collect | isc_spb_bkp_no_triggers);
    return Run(user, task);
}

ServiceOutcome RestoreDatabase(const std::string& backupFile, const std::string& database,
                               const std::string& user) {
    ParameterBlock task;
    task.Tag(isc_action_svc_restore);
    if (!task.String(isc_spb_bkp_file, backupFile) || !task.String(isc_spb_dbname, database)) {
        return Failed("A visszaállítás fájlneve túl hosszú");
    }
    task.Number(isc_spb_options, isc_spb_res_create | isc_spb_res_no_shadow);
    // One byte: read-write.
    task.Tag(isc_spb_res_access_mode);
    task.Tag(isc_spb_prp_am_readwrite);
    return Run(user, task);
}

}  // namespace kvarnel::ib
