#pragma once

// kvarnel-diff --script --verify: the script's very text, as printed, run by isql-fb on a
// metadata-only copy of LEFT in a private temporary directory. The copy is a new empty database
// of LEFT's dialect into which the statements from an empty schema to LEFT's are run, with every
// name the engine gave LEFT's keys, checks and their indexes (INTEG_n, RDB$PRIMARYn, ...), since
// the script refers to them; the copy is then compared with LEFT. After isql the copy is compared
// with RIGHT. LEFT and RIGHT are never written. The copy and its directory go whatever happens,
// on a stopping signal too (core/stop_cleanup.h), and so does the isql-fb it started.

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
    // A statement that makes the copy was refused: it, and the engine's message.
    bool copyFailed = false;
    std::string failedStatement;
    std::string failure;
    // isql-fb could not be started, or the script's file not written: why (Hungarian).
    std::string notRun;
    // isql-fb ended with a status other than 0: the engine's error lines as isql wrote them
    // (from its "Statement failed" on, at most a dozen), then the line of the script that the
    // statement begins on; nothing escaped.
    std::string scriptFailure;
};

// The command that the script's header names, for a script file and a database: isql-fb -b
// -nodbtriggers -ch UTF8 -i FILE -user SYSDBA DATABASE, one argument each.
std::vector<std::string> IsqlCommand(const std::string& scriptFile, const std::string& database);

// Makes the copy of left, writes text into the copy's directory and runs it there with
// IsqlCommand, as a child process found on PATH that inherits this process's environment (its
// FIREBIRD_LOCK among it); the copy is detached by this process before. Then reads the copy and
// compares it with right. A linger setting is left out of the copy (the engine would hold the
// file open after the detach, and isql could not open it); the copy is compared with right's
// linger only where the script is to change it. Throws when the temporary directory or the copy
// cannot be made or read.
Verification VerifyScriptText(const schema::Model& left, const schema::Model& right,
                              const std::string& text);

}  // namespace kvarnel::migrate
