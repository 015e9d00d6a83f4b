#include "db/connection_factory.h"

#include "db/ib_database.h"

namespace kvarnel {

std::unique_ptr<DatabaseConnection> CreateDatabaseConnection(const std::string& componentName) {
    return std::make_unique<ib::IBDatabase>(componentName);
}

}  // namespace kvarnel
