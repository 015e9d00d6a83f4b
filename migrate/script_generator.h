#pragma once

// The statements that make one database's schema (LEFT) equal another's (RIGHT), from their two
// models: Firebird 3 DDL in isql syntax, in an order the engine accepts. Standard C++ only.
//
// Order: stubs that let go of what is about to change (routines and triggers get empty bodies,
// views and package bodies are dropped), then the drops (triggers, keys and indexes, routines,
// columns, tables, domains and the rest), then the creates and alters in dependency order
// (database, collations, domains, sequences, exceptions, roles, tables and columns, keys before
// foreign keys, checks, indexes, routine stubs with their real parameters, package headers,
// then views and the routines' real bodies in one order by what each reads, package bodies,
// triggers), revokes, grants, comments. What uses what comes from the models' dependencies (the
// catalogue's); a source is scanned for names only where a model records nothing.
//
// What the engine cannot change in place (a column to or from computed or identity, a new
// collation, a type the engine will not convert in place: migrate/type_change.h) is rebuilt: a
// new column, an UPDATE that copies, the old column dropped, the new one renamed and moved to
// its place. What cannot be made at all is named in `refusals`.

#include "migrate/count_queries.h"
#include "schema/model.h"
#include "schema/schema_compare.h"

#include <optional>
#include <string>
#include <vector>

namespace kvarnel::migrate {

enum class Action { Create, Alter, Drop, Rebuild };

// Why a statement can lose data. None for every statement that cannot.
enum class Loss {
    None,
    DroppedTable,
    DroppedColumn,
    DroppedDomain,
    DroppedRoutine,
    NarrowedType,
    NotNullOverNulls,             // SET NOT NULL on a column that holds NULLs
    NotNullColumnWithoutDefault,  // a NOT NULL column without a default added to a table with rows
    UniqueOverDuplicates,         // a unique key or index over values that repeat
    RecordFormatLimit,            // the table comes near the engine's 255 record formats
    DroppedSequence,              // a sequence goes, with its current value
    ForeignKeyOverOrphans,        // a foreign key over rows whose parent is not there
};

// A column's values converted to another type: those the engine refuses to convert (a string
// longer than the new one, trailing blanks aside; a number beyond the new range; a character
// the new character set lacks; bytes that are no text of it), and those it converts to another
// value (a number rounded to a smaller scale or to a double, a text that reads back otherwise).
struct Misfit {
    long long refused = 0;
    long long changed = 0;
    long long Total() const { return refused + changed; }
};

// What the generator asks about LEFT's rows. Each answer is a count; std::nullopt when it is
// not known (no connection, or the table or column is new).
class LeftData {
public:
    virtual ~LeftData() = default;
    virtual std::optional<long long> Rows(const std::string& table) = 0;
    virtual std::optional<long long> Nulls(const std::string& table, const std::string& column) = 0;
    // The rows whose values in columns occur in more than one row, as a unique key compares
    // them: a NULL equals a NULL, but rows NULL in every column never repeat; a column with a
    // collation given (collations is empty or one per column) compared in it.
    virtual std::optional<long long> Duplicates(const std::string& table,
                                                const std::vector<std::string>& columns,
                                                const std::vector<std::string>& collations) = 0;
    // The rows whose columns, none NULL, match no row of referenced in referencedColumns; with
    // referenced empty, the rows whose columns are none NULL.
    virtual std::optional<long long> Orphans(const std::string& table,
                                             const std::vector<std::string>& columns,
                                             const std::string& referenced,
                                             const std::vector<std::string>& referencedColumns) = 0;
    // The record formats the table has used so far (at most 255).
    virtual std::optional<long long> RecordFormats(const std::string& table) = 0;
    // The column's values that the type `to` cannot hold as they are, counted as the engine
    // converts them: std::nullopt where that is not counted.
    virtual std::optional<Misfit> Misfits(const std::string& table, const std::string& column,
                                          const schema::DataType& to) {
        (void)table;
        (void)column;
        (void)to;
        return std::nullopt;
    }
};

struct Statement {
    schema::ObjectKind kind = schema::ObjectKind::Table;
    std::string object;  // the object's name; a column, constraint or index as TABLE.NAME
    Action action = Action::Create;
    Loss loss = Loss::None;
    std::string warning;  // for a loss: the Hungarian warning with its counts
    std::string text;     // without its terminator
    // The engine would refuse it over LEFT's rows as counted (NULLs under NOT NULL, repeating
    // values under a unique key, rows without a parent under a foreign key, values a narrowed
    // type cannot hold), or may and Kvarnel does not count (a unique index on an expression
    // over rows): never written out, not even with allowDataLoss, so that the script cannot
    // stop midway on it.
    bool failsOnRows = false;
    bool body = false;    // holds PSQL: written between SET TERM ^ and SET TERM ;
    bool commitAfter = false;
    // Statements of one rebuild share a group (0: none): one held back holds back all, so that
    // no old column is dropped whose copy was not made.
    int group = 0;
    // The loss is its group's, which another statement of the group makes: the warning is
    // written above that one.
    bool sharesLoss = false;
    // The counts of LEFT's rows that the statement was found safe by, each of them 0 when the
    // script was made (no NULLs under a new NOT NULL, no repeating values under a new unique
    // key, ...): the script's guard counts them again before anything changes.
    std::vector<Premise> premises;
};

struct Refusal {
    schema::ObjectKind kind = schema::ObjectKind::Table;
    std::string object;
    std::string message;  // Hungarian: what cannot be done and why
};

struct Script {
    std::vector<Statement> statements;
    std::vector<Refusal> refusals;
    int dialect = 3;  // LEFT's: the dialect the statements and the guard's counts are written in
};

struct GenerateOptions {
    // Every key, unique key, foreign key and check is written with its name, the engine's
    // INTEG_n included, and each key with USING [DESC] INDEX and its index's name, RDB$PRIMARYn
    // and the like included; every NOT NULL column gets a name of its own (KV$NN_n), so that the
    // engine's counter takes none of those names. For a schema made from an empty one that is to
    // carry left's names, as the copy that --verify runs the script on.
    bool keepGeneratedNames = false;
};

// The statements that make left like right. `data` is asked about left's rows for the loss
// warnings; without it, counts are unknown.
Script GenerateScript(const schema::Model& left, const schema::Model& right,
                      LeftData* data = nullptr, GenerateOptions options = {});

struct ScriptTextOptions {
    std::string leftName;  // for the header comment
    std::string rightName;
    bool allowDataLoss = false;  // write statements that can lose data, not commented out
    // LEFT's schema as SchemaFingerprintQuery() summed it up when the script was made; without
    // it the guard does not check the schema.
    std::optional<SchemaFingerprint> fingerprint = std::nullopt;
};

// One check of the guard: a query whose values must be as they were when the script was made,
// and the Hungarian message the guard stops the script with when they are not.
struct GuardCheck {
    std::string what;   // "schema", or the premise's count: "rows", "nulls", ...
    std::string query;  // as the guard runs it
    std::vector<long long> expected;  // the query's values then
    std::string message;
};

// What the script runs before it changes anything: one EXECUTE BLOCK, with the SET TERM around
// it, that stops isql -b with the check's message (as the engine's "conversion error from
// string" of it) when LEFT's schema is not the one the script was made for, or when a count a
// written statement relies on is no longer 0. The schema first; each count is run only then, as
// a dynamic statement, so that one over a column that went cannot keep the block from starting.
struct Guard {
    std::vector<GuardCheck> checks;
    std::string text;  // with its SET TERM lines and a COMMIT, ending in a line end
};

// The guard of the script as options write it: std::nullopt when no statement is written out
// or there is nothing to check (no fingerprint, no premise of a written statement).
std::optional<Guard> ScriptGuard(const Script& script, const ScriptTextOptions& options);

// The isql script: a header naming both sides, the guard, every statement with its terminator,
// COMMIT where one is asked for, the refusals as comments. Without allowDataLoss a statement
// with a loss is written commented out, its warning above it; so is one that fails on LEFT's
// rows, whatever allowDataLoss says.
std::string ScriptText(const Script& script, const ScriptTextOptions& options);

// Whether the statement is written commented out.
bool HeldBack(const Statement& statement, bool allowDataLoss);
// The statements written out (not commented out): all, or all without a loss, never one that
// fails on LEFT's rows.
int WrittenStatements(const Script& script, bool allowDataLoss);

// The codes' JSON and README names: "dropped-table", ...; none has none.
const char* LossCode(Loss loss);
const char* ActionName(Action action);

// The data type as DDL writes it, without its COLLATE, for the given dialect.
std::string TypeDdl(const schema::DataType& type, int dialect);

}  // namespace kvarnel::migrate
