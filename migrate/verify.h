#pragma once

// kvarnel-diff --script --verify: a metadata-only copy of LEFT in a private temporary
// directory, made by a new empty database of LEFT's dialect into which the script from an
// empty schema to LEFT's is run (and the copy then compared with LEFT); the script from LEFT to
// RIGHT is run on the copy, and the copy compared with RIGHT. LEFT and RIGHT are never written.
// The copy and its directory go whatever happens.

#include "migrate/script_generator.h"
#include "schema/model.h"
#include "schema/schema_compare.h"

#include <string>
#include <vector>

namespace kvarnel::migrate {

struct Verification {
    // The copy did not come out equal to LEFT: the script cannot be tried on it.
    std::vector<schema::Finding> copyDifferences;
    // After the script: what still differs from RIGHT (empty when it converged).
    std::vector<schema::Finding> remaining;
    // The statement the engine refused, with its message; empty when none was refused. When
    // copyFailed, it was one that makes the copy.
    bool copyFailed = false;
    std::string failedStatement;
    std::string failure;
};

// Makes the copy, then runs on it, as SYSDBA, the script from the copy's own schema to right
// (the same statements as from left, but for the names the engine gave its own objects on the
// copy; those with a loss only when allowDataLoss, judged by left's rows in `data`), and
// compares the copy with right. A linger setting is left out on the copy (the
// engine would hold the file open after the detach). Throws when the temporary directory or the
// copy cannot be made or read.
Verification VerifyScript(const schema::Model& left, const schema::Model& right, bool allowDataLoss,
                          LeftData* data);

}  // namespace kvarnel::migrate
