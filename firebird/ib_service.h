#pragma once

// The engine's backup and restore, run by the service manager of the embedded engine in this
// process (service_mgr, no host) through the loaded client library. The embedded engine takes
// the user name as given and checks no password, as for the files Kvarnel makes itself
// (firebird/create_database.h); what it does check is whether that user may do the task (a
// backup: the database's owner or SYSDBA), and the operating-system user's access to the files.

#include <string>

namespace kvarnel::ib {

// How a task ended: done, or the engine's refusal.
struct ServiceOutcome {
    bool done = false;
    // The engine's lines, one per line, its final "." removed; empty when done.
    std::string message;
    // Refused because the user is neither the database's owner nor SYSDBA.
    bool denied = false;
    // The file system ran out of space (the engine's "free disk space exhausted", or an
    // operating-system error ENOSPC among its lines).
    bool diskFull = false;
};

// Backs up the local database file `database` into the new file `backupFile`, attached to the
// service manager as `user`. The database is only read: no garbage collection (old record
// versions stay where they are), and none of its own connect and transaction triggers fire.
// Blocks until the task has ended. A library without the service calls, or a name longer than
// a parameter block holds, is an outcome that is not done, with its message.
ServiceOutcome BackupDatabase(const std::string& database, const std::string& backupFile,
                              const std::string& user);

// Restores backupFile into the new database file `database`, which `user` owns, read-write
// whatever the backed-up database was, and without the backed-up database's shadows (their
// files are that database's, elsewhere). Blocks until the task has ended.
ServiceOutcome RestoreDatabase(const std::string& backupFile, const std::string& database,
                               const std::string& user);

}  // namespace kvarnel::ib
