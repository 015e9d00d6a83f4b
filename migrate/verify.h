#pragma once

// kvarnel-diff --script --verify: the script's very text, as printed, run by isql-fb on a
// metadata-only copy of LEFT in a private temporary directory. The copy is a new empty database
// of LEFT's dialect into which the statements from an empty schema to LEFT's are run, with every
// name the engine gave LEFT's keys, checks and their indexes (INTEG_n, RDB$PRIMARYn, ...), since
// the script refers to them; the copy is then compared with LEFT. After isql the copy is compared
// with RIGHT. LEFT and RIGHT are never written. The copy and its directory go whatever happens,
// on a stopping signal too (core/stop_cleanup.h), and so does the isql-fb it started.
//
// kvarnel-diff --script --verify=data: the same run on a full copy of LEFT instead, rows and all:
// the engine's backup of LEFT (firebird/ib_service.h) restored into a new database in the
// private directory. Every persistent table's rows are counted on the copy before isql and
// after it (one SELECT COUNT(*) each), and a table whose count changed without a warning of the
// script that names it fails the verification.

#include "migrate/script_generator.h"
#include "schema/model.h"
#include "schema/schema_compare.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kvarnel::migrate {

// A table's rows on the full copy before the script and after it; nullopt where the copy had no
// such table (one the script made, or one it dropped).
struct TableRows {
    std::string table;
    std::optional<long long> before;
    std::optional<long long> after;
    // A warning of a statement the script writes out names the table.
    bool warned = false;
};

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

    // Made on a full copy (VerifyScriptTextOnFullCopy).
    bool fullCopy = false;
    // The engine refused the backup of LEFT, or the restore of that backup into the copy: its
    // lines, nothing escaped.
    std::string backupFailure;
    std::string restoreFailure;
    // The backup was refused because the user is neither LEFT's owner nor SYSDBA.
    bool backupDenied = false;
    // The backup or the restore ran out of space in the temporary directory.
    bool diskFull = false;
    // The persistent tables whose rows were counted on the copy before the script, and whether
    // they were counted again after it (once isql ran and the copy could be read).
    int tablesCounted = 0;
    bool countedAfter = false;
    // Every table whose count after the script is not what it was before, a table missing on
    // one side counting as none, in the order of the names' bytes; counted once isql has run,
    // whatever its status.
    std::vector<TableRows> changedRows;

    // Whether every table in changedRows is named by a warning.
    bool RowsAsWarned() const;
};

// The tables that a statement the script writes out with a loss names as its object (a table
// dropped, or given over to a view): those whose rows the script may change with a warning.
std::set<std::string> TablesNamedByWarnings(const Script& script, bool allowDataLoss);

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

// As VerifyScriptText, on a full copy of the local database file leftPath, whose schema left is:
// the engine's service manager backs leftPath up as kvarnel-diff's own user (KORVENT; the engine
// lets only the database's owner and SYSDBA do it) into the private directory, without garbage
// collection and without LEFT's triggers, and restores it there into the copy, owned by LEFT's
// owner; the backup goes once restored. A linger setting is dropped from the copy before it is
// compared with left. The rows are counted as SYSDBA. A refused backup or restore is told in
// backupFailure or restoreFailure, a leftPath on a server in notRun; the rest is as
// VerifyScriptText, with changedRows marked by warnedTables (TablesNamedByWarnings).
Verification VerifyScriptTextOnFullCopy(const std::string& leftPath, const schema::Model& left,
                                        const schema::Model& right, const std::string& text,
                                        const std::set<std::string>& warnedTables);

}  // namespace kvarnel::migrate
