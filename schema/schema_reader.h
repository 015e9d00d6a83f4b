#pragma once

// Reads the schema of one database into a Model: one read-only snapshot transaction, one
// statement per catalogue table whatever the number of objects, the rows joined in memory.
// System objects are left out. A catalogue table that cannot be read fails the whole read with
// the engine's message; there is never a partial model.

#include "schema/catalogue_names.h"
#include "schema/model.h"

namespace kvarnel::ib {
class IBDatabase;
}

namespace kvarnel::schema {

class SchemaReader {
public:
    explicit SchemaReader(ib::IBDatabase& database) noexcept : database_(database) {}

    // Connects when not connected; leaves the connection connected (the caller disconnects).
    Model Read();

    // Statements prepared by the reads so far.
    int StatementCount() const noexcept { return statements_; }

private:
    ib::IBDatabase& database_;
    int statements_ = 0;
};

}  // namespace kvarnel::schema
