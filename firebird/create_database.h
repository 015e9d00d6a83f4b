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

}  // namespace kvarnel
