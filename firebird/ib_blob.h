#pragma once

// Reading a text blob column whole (metadata sources, descriptions), segment by segment, in the
// transaction its statement fetched the row in.

#include "firebird/ib_handles.h"
#include "firebird/ib_statement.h"
#include "firebird/ib_transaction.h"

#include <optional>
#include <string>

namespace kvarnel::ib {

// The blob that column `index` of the fetched row names, read whole; an empty optional when the
// value is null. Fails for a column that is not a blob, and with the engine's message when the
// blob cannot be read.
std::optional<std::string> ReadBlob(const SqlDescriptor& row, int index,
                                    const DatabaseHandle& database, IBTransaction& transaction);

}  // namespace kvarnel::ib
