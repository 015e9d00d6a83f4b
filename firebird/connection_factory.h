#pragma once

// How a front end gets its database side: the client library, loaded once at start-up, and the
// two connections IBDatabase1 and IBDatabase2 (each with its default transaction and table
// reader). No client-library header is seen from here.

#include "core/database_connection.h"

#include <memory>
#include <string>

namespace kvarnel {

// Loads the client library once per process; later calls do nothing. Before that it chooses the
// engine's lock directory (firebird/lock_directory.h). The programs call it through
// StartClientLibrary (process/client_start.h), which takes the user's locale first. Fails with
// EIBClientError when the library cannot be loaded.
void LoadClientLibrary();
// Stops the embedded engine's threads (a service's among them) before the program ends, every
// attachment detached by then: a thread left running while the process exits can take it down
// after its work is done. Nothing when the library was not loaded.
void StopClientLibrary();
// After a load that failed: the library's name and what the system's loader said of it.
std::string ClientLibraryLoadFailure();
// After a load that failed: one Hungarian line naming the library that was tried, the Debian
// package that brings it and the setting that names another one; empty before such a failure.
std::string ClientLibraryInstallHint();

// Refuses, with EIBClientError, a database name that the engine would not open as written: a
// path with blanks at its ends (the engine drops them, and so would open another file), a path
// that is not UTF-8 under a UTF-8 locale (the client library cannot convert it), and a server
// string the parser finds malformed (no host, broken IPv6 brackets, a port that is not 1 to
// 65535: the client library would wrap it round to another port, no database part).
void CheckDatabasePath(const std::string& path);

// A new, disconnected connection named componentName ("IBDatabase1", "IBDatabase2").
std::unique_ptr<DatabaseConnection> CreateDatabaseConnection(const std::string& componentName);

}  // namespace kvarnel
