#include "firebird/connection_factory.h"

#include "core/errors.h"
#include "firebird/ib_database.h"

namespace kvarnel {

void CheckDatabasePath(const std::string& path) {
    if (!path.empty() && (path.front() == ' ' || path.back() == ' ')) {
        throw EIBClientError("Az adatbázis elérési útja szóközzel kezdődik vagy végződik: \"" +
                             path +
                             "\". Az adatbázismotor levágná a szóközt, és egy másik fájlt nyitna "
                             "meg");
    }
}

std::unique_ptr<DatabaseConnection> CreateDatabaseConnection(const std::string& componentName) {
    return std::make_unique<ib::IBDatabase>(componentName);
}

}  // namespace kvarnel
