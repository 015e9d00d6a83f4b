#pragma once

// How a front end gets its database side: the client library, loaded once at start-up, and the
// two connections IBDatabase1 and IBDatabase2 (each with its default transaction and table
// reader). No client-library header is seen from here.

#include "db/database_connection.h"

#include <memory>
#include <string>

namespace kvarnel {

// Loads the client library once per process; later calls do nothing. Fails with EIBClientError
// when it cannot be loaded.
void LoadClientLibrary();

// A new, disconnected connection named componentName ("IBDatabase1", "IBDatabase2").
std::unique_ptr<DatabaseConnection> CreateDatabaseConnection(const std::string& componentName);

}  // namespace kvarnel
