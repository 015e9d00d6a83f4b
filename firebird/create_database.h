#pragma once

// New database files, made through the loaded client library and its embedded engine, for the
// example pair a new user compares first.

#include <string>
#include <vector>

namespace kvarnel {

// Creates the database file path (which must not exist yet) with the given SQL dialect, owned
// by the database user owner, as the operating-system user running the process; then runs each
// statement in a transaction of its own and detaches. Loads the client library first when that
// has not happened yet. A failure raises the client library's error; a file this call created
// is removed again before the failure goes on, so nothing is left half-made.
void CreateDatabaseFile(const std::string& path, const std::string& owner, int dialect,
                        const std::vector<std::string>& statements);

// Attaches the existing database file path as the database user `user` (the embedded engine
// takes the name as given), runs each statement in a transaction of its own, in the given SQL
// dialect, over a UTF-8 connection with the database's own triggers quiet (as isql -ch UTF8
// -nodbtriggers), and detaches. Stops
// at the first statement the engine refuses: returns its index and
// puts the engine's message in `failure`; returns -1 when every statement ran. A file that cannot
// be attached, or a detach that fails after every statement ran, raises the client library's
// error; after a refused statement, a failed detach is not told.
int RunStatementsAs(const std::string& path, const std::string& user, int dialect,
                    const std::vector<std::string>& statements, std::string& failure);

}  // namespace kvarnel
