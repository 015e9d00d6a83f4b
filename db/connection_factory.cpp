/*
 * Checks database paths, tells server paths from local ones, and makes the client-library
 * connection.
 */
#include "db/connection_factory.h"

#include "db/errors.h"
#include "db/ib_database.h"

namespace kvarnel {

void CheckDatabasePath(const std::string& path) {
    // A path with a leading or trailing space is refused before any connect, since the engine
    // would trim it and open a different file.
    if (!path.empty() && (path.front() == ' ' || path.back() == ' ')) {
        throw EIBClientError("Az adatbázis elérési útja szóközzel kezdődik vagy végződik: \"" +
                             path +
                             "\". Az adatbázismotor levágná a szóközt, és egy másik fájlt nyitna "
                             "meg");
    }
}

bool IsServerDatabase(const std::string& name) {
    // "host:/data/x.fdb" counts as a server database; "/data/x.fdb" and a name with no colon count
    // as local.
    return !name.empty() && name.front() != '/' && name.find(':') != std::string::npos;
}

std::unique_ptr<DatabaseConnection> CreateDatabaseConnection(const std::string& componentName) {
    return std::make_unique<ib::IBDatabase>(componentName);
}

}  // namespace kvarnel
