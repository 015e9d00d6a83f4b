/*
 * Reads a Firebird database's catalogue tables into a Model. SchemaReader::Read connects, starts
 * one read-only concurrency transaction, and runs each catalogue query through Catalogue::Each,
 * which hands every fetched row to a callback as a Row whose columns are found by name. The
 * RDB$FIELDS rows are read first into a TypeTable, where each distinct DataType is kept once, and
 * a FieldTable sorted by name; columns, parameters and domains later look their types up there by
 * source name. Lookup maps (character sets, collations, relation, index and constraint positions,
 * check triggers) are filled by earlier queries and used by later ones, so the order of the Each
 * calls matters. Dependencies are read last, against the finished model, and the transaction is
 * committed before the model is returned.
 */
#include "schema/schema_reader.h"

#include "core/errors.h"
#include "firebird/ib_blob.h"
#include "firebird/ib_database.h"
#include "firebird/ib_statement.h"
#include "firebird/ib_transaction.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace kvarnel::schema {

namespace {

// One fetched row, its columns found by their output names. Each name's index is looked up
// once per statement: the callers pass the same literals for every row.
class Row {
public:
    // Each constructs one Row after executing and passes it for every fetched row, so the
    // name-to-index cache built on the first row serves the rest. A Row must not outlive its
    // statement.
    Row(const ib::SqlDescriptor& data, const ib::DatabaseHandle& database,
        ib::IBTransaction& transaction)
        : data_(data), database_(database), transaction_(transaction) {}

    // Throws EDatabaseError, through Index, when the statement has no output column of that name.
    bool IsNull(const char* column) const { return data_.IsNull(Index(column)); }

    // A name column, without its padding; empty when null.
    std::string Name(const char* column) const { return std::string(NameView(column)); }

    // The same, valid until the next row is fetched or the next name is asked for.
    std::string_view NameView(const char* column) const {
        // A null column gives an empty view before its data is looked at.
        const int index = Index(column);
        if (data_.IsNull(index)) return {};
        const XSQLVAR& var = data_.Var(index);
        if (var.sqldata == nullptr) return {};
        // sqllen is read as unsigned 16 bits, so a declared length above 32767 is not taken as
        // negative.
        const auto length = static_cast<std::size_t>(static_cast<unsigned short>(var.sqllen));
        std::string_view text;
        // The low bit of sqltype marks a nullable column; masking it lets nullable and not-null
        // columns of one type take the same case.
        switch (var.sqltype & ~1) {
            // CHAR data is the full declared length, blank-padded; the loop below trims it.
            case SQL_TEXT: text = {var.sqldata, length}; break;
            // VARCHAR data starts with a two-byte length. memcpy reads it whatever the buffer's
            // alignment, and the text is capped at sqllen bytes whatever that prefix says.
            case SQL_VARYING: {
                short actual = 0;
                std::memcpy(&actual, var.sqldata, sizeof actual);
                text = {var.sqldata + sizeof actual,
                        std::min<std::size_t>(static_cast<unsigned short>(actual), length)};
                break;
            }
            // Any other type (a blob) is read whole through Raw and kept trimmed in other_, so the
            // view has somewhere to point. The next such name overwrites it.
            default: other_ = TrimPadding(Raw(index).value_or("")); return other_;
        }
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        return text;
    }

    // A character or blob column as stored; empty when null.
    OptionalText Text(const char* column) const { return Raw(Index(column)); }

    // ifNull is returned for a null column, so callers choose 1, for example, where a null stands
    // for a default other than 0.
    long long Int(const char* column, long long ifNull = 0) const {
        const int index = Index(column);
        if (data_.IsNull(index)) return ifNull;
        const XSQLVAR& var = data_.Var(index);
        // The nullable bit is masked as in NameView. Integer types are read directly.
        switch (var.sqltype & ~1) {
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: return data_.Integer(index);
            case SQL_DOUBLE: {
                double v = 0;
                std::memcpy(&v, var.sqldata, sizeof v);
                // The cast truncates toward zero, so 7.0 gives 7 and 2.9 gives 2.
                return static_cast<long long>(v);
            }
            case SQL_TEXT:
            // Text columns are parsed with std::stoll. This is how the varchar(20) casts of
            // trigger types and generator values come back as numbers. Text that is not a number
            // throws from stoll.
            case SQL_VARYING: return std::stoll(data_.Text(index));
            // Any other type is an error naming the column, not a silent 0.
            default: throw EDatabaseError(std::string("Column is not a number: ") + column);
        }
    }

private:
    // The cache compares pointers, not text. A name passed from another address with equal text
    // misses, does the IndexOf search again and adds a second entry with the same, correct index.
    int Index(const char* column) const {
        for (const auto& [name, index] : indexes_) {
            if (name == column) return index;
        }
        const int index = data_.IndexOf(column);
        // IndexOf gives a negative number for an unknown output name. Every query here names its
        // columns, so a misspelt column name throws on its first use.
        if (index < 0) throw EDatabaseError(std::string("Field '") + column + "' not found");
        indexes_.emplace_back(column, index);
        return index;
    }

    // Blobs are read whole through ReadBlob in the reader's own transaction, so a blob's text
    // comes from the same snapshot as its row.
    OptionalText Raw(int index) const {
        if (data_.IsNull(index)) return std::nullopt;
        if ((data_.Var(index).sqltype & ~1) == SQL_BLOB) {
            return ib::ReadBlob(data_, index, database_, transaction_);
        }
        return data_.Text(index);
    }

    const ib::SqlDescriptor& data_;
    const ib::DatabaseHandle& database_;
    ib::IBTransaction& transaction_;
    // The names asked for so far, by the address of their text, with their indexes.
    mutable std::vector<std::pair<const char*, int>> indexes_;
    // The last name of a column that is not of a character type (a blob).
    mutable std::string other_;
};

// The database's owner is the owner of RDB$DATABASE's relation.
const char* const kDatabaseQuery =
    "select RDB$CHARACTER_SET_NAME, RDB$LINGER, RDB$DESCRIPTION, "
    "(select RDB$OWNER_NAME from RDB$RELATIONS where RDB$RELATION_NAME = 'RDB$DATABASE') "
    "as RDB$OWNER_NAME from RDB$DATABASE";
// Read whole: the id-to-name map built from it turns every character set number met later into a
// name.
const char* const kCharacterSetsQuery =
    "select RDB$CHARACTER_SET_ID, RDB$CHARACTER_SET_NAME, RDB$DEFAULT_COLLATE_NAME, "
    "RDB$DESCRIPTION from RDB$CHARACTER_SETS";
// System collations are read too. Types and columns name their collation by number, and any
// number, system or not, must resolve; only user collations go into the model.
const char* const kCollationsQuery =
    "select RDB$COLLATION_NAME, RDB$COLLATION_ID, RDB$CHARACTER_SET_ID, "
    "RDB$BASE_COLLATION_NAME, RDB$COLLATION_ATTRIBUTES, RDB$SPECIFIC_ATTRIBUTES, "
    "RDB$SYSTEM_FLAG, RDB$DESCRIPTION from RDB$COLLATIONS";
// Only user fields: engine-owned domains never enter the model, and neither do their dimensions
// nor any column typed by them.
const char* const kFieldsQuery =
    "select RDB$FIELD_NAME, RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE, RDB$FIELD_LENGTH, "
    "RDB$FIELD_PRECISION, RDB$FIELD_SCALE, RDB$CHARACTER_LENGTH, RDB$CHARACTER_SET_ID, "
    "RDB$COLLATION_ID, RDB$NULL_FLAG, RDB$DEFAULT_SOURCE, RDB$VALIDATION_SOURCE, "
    "RDB$COMPUTED_SOURCE, RDB$DESCRIPTION, RDB$SEGMENT_LENGTH from RDB$FIELDS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// All dimension rows are read; rows whose field was not read are skipped when they are applied.
const char* const kDimensionsQuery =
    "select RDB$FIELD_NAME, RDB$DIMENSION, RDB$LOWER_BOUND, RDB$UPPER_BOUND "
    "from RDB$FIELD_DIMENSIONS";
// A relation with view BLR is a view; every other user relation is a table.
const char* const kRelationsQuery =
    "select RDB$RELATION_NAME, RDB$RELATION_TYPE, RDB$EXTERNAL_FILE, RDB$VIEW_SOURCE, "
    "iif(RDB$VIEW_BLR is null, 0, 1) as IS_VIEW, RDB$DESCRIPTION from RDB$RELATIONS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Rows are not ordered by relation; the reader gathers them by relation as they come.
const char* const kRelationFieldsQuery =
    "select RDB$RELATION_NAME, RDB$FIELD_NAME, RDB$FIELD_POSITION, RDB$FIELD_SOURCE, "
    "RDB$NULL_FLAG, RDB$DEFAULT_SOURCE, RDB$COLLATION_ID, RDB$IDENTITY_TYPE, "
    "RDB$GENERATOR_NAME, RDB$DESCRIPTION from RDB$RELATION_FIELDS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// All constraints are read; those of relations that are not tables in the model are dropped as
// they are met.
const char* const kConstraintsQuery =
    "select RDB$CONSTRAINT_NAME, RDB$CONSTRAINT_TYPE, RDB$RELATION_NAME, RDB$INDEX_NAME "
    "from RDB$RELATION_CONSTRAINTS";
// Keyed by the foreign key's name; RDB$CONST_NAME_UQ names the primary or unique key it points at.
const char* const kRefConstraintsQuery =
    "select RDB$CONSTRAINT_NAME, RDB$CONST_NAME_UQ, RDB$UPDATE_RULE, RDB$DELETE_RULE "
    "from RDB$REF_CONSTRAINTS";
// A check constraint can have several rows, one per trigger that carries its condition.
const char* const kCheckConstraintsQuery =
    "select RDB$CONSTRAINT_NAME, RDB$TRIGGER_NAME from RDB$CHECK_CONSTRAINTS";
// Only user indexes; their columns come from kSegmentsQuery.
const char* const kIndicesQuery =
    "select RDB$INDEX_NAME, RDB$RELATION_NAME, RDB$UNIQUE_FLAG, RDB$INDEX_TYPE, "
    "RDB$INDEX_INACTIVE, RDB$EXPRESSION_SOURCE, RDB$DESCRIPTION from RDB$INDICES "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Read whole and applied by index name, ordered by position afterwards.
const char* const kSegmentsQuery =
    "select RDB$INDEX_NAME, RDB$FIELD_NAME, RDB$FIELD_POSITION from RDB$INDEX_SEGMENTS";
// System flag 3 rows are the check constraints' triggers, read only for their sources. The type is
// cast to text, like the generators' 64-bit values, and parsed back by Row::Int.
const char* const kTriggersQuery =
    "select RDB$TRIGGER_NAME, RDB$RELATION_NAME, RDB$TRIGGER_SEQUENCE, "
    "cast(RDB$TRIGGER_TYPE as varchar(20)) as RDB$TRIGGER_TYPE, "
    "RDB$TRIGGER_SOURCE, RDB$TRIGGER_INACTIVE, RDB$SYSTEM_FLAG, RDB$ENGINE_NAME, "
    "RDB$ENTRYPOINT, RDB$DESCRIPTION from RDB$TRIGGERS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) in (0, 3)";
// RDB$PROCEDURE_TYPE 1 is taken as selectable.
const char* const kProceduresQuery =
    "select RDB$PROCEDURE_NAME, RDB$PACKAGE_NAME, RDB$PROCEDURE_TYPE, RDB$PRIVATE_FLAG, "
    "RDB$PROCEDURE_SOURCE, RDB$ENGINE_NAME, RDB$ENTRYPOINT, RDB$DESCRIPTION "
    "from RDB$PROCEDURES where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// The package column is read so a packaged procedure's parameters meet their procedure by
// RoutineKey.
const char* const kProcedureParametersQuery =
    "select RDB$PROCEDURE_NAME, RDB$PACKAGE_NAME, RDB$PARAMETER_NAME, RDB$PARAMETER_NUMBER, "
    "RDB$PARAMETER_TYPE, RDB$FIELD_SOURCE, RDB$NULL_FLAG, RDB$DEFAULT_SOURCE, "
    "RDB$COLLATION_ID, RDB$PARAMETER_MECHANISM, RDB$FIELD_NAME, RDB$RELATION_NAME, "
    "RDB$DESCRIPTION from RDB$PROCEDURE_PARAMETERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Legacy functions and PSQL or external ones come from one table; RDB$LEGACY_FLAG tells them
// apart.
const char* const kFunctionsQuery =
    "select RDB$FUNCTION_NAME, RDB$PACKAGE_NAME, RDB$MODULE_NAME, RDB$ENTRYPOINT, "
    "RDB$RETURN_ARGUMENT, RDB$ENGINE_NAME, RDB$FUNCTION_SOURCE, RDB$DETERMINISTIC_FLAG, "
    "RDB$PRIVATE_FLAG, RDB$LEGACY_FLAG, RDB$DESCRIPTION from RDB$FUNCTIONS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// The RDB$FIELD_* type columns are read because a legacy function's argument has no field source
// and describes its type itself.
const char* const kFunctionArgumentsQuery =
    "select RDB$FUNCTION_NAME, RDB$PACKAGE_NAME, RDB$ARGUMENT_POSITION, RDB$ARGUMENT_NAME, "
    "RDB$MECHANISM, RDB$FIELD_TYPE, RDB$FIELD_SUB_TYPE, RDB$FIELD_LENGTH, RDB$FIELD_PRECISION, "
    "RDB$FIELD_SCALE, RDB$CHARACTER_LENGTH, RDB$CHARACTER_SET_ID, RDB$FIELD_SOURCE, "
    "RDB$DEFAULT_SOURCE, RDB$COLLATION_ID, RDB$NULL_FLAG, RDB$ARGUMENT_MECHANISM, "
    "RDB$FIELD_NAME, RDB$RELATION_NAME, RDB$DESCRIPTION from RDB$FUNCTION_ARGUMENTS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Header and body sources are kept apart; either may be null.
const char* const kPackagesQuery =
    "select RDB$PACKAGE_NAME, RDB$PACKAGE_HEADER_SOURCE, RDB$PACKAGE_BODY_SOURCE, "
    "RDB$DESCRIPTION from RDB$PACKAGES where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Identity columns' own sequences (system flag 6) are read for their start values. The 64-bit
// values come as text: a dialect 1 statement would hand them over as doubles.
const char* const kGeneratorsQuery =
    "select RDB$GENERATOR_NAME, RDB$SYSTEM_FLAG, "
    "cast(RDB$INITIAL_VALUE as varchar(20)) as RDB$INITIAL_VALUE, RDB$GENERATOR_INCREMENT, "
    "RDB$DESCRIPTION from RDB$GENERATORS where coalesce(RDB$SYSTEM_FLAG, 0) in (0, 6)";
// A null message becomes an empty string in the model.
const char* const kExceptionsQuery =
    "select RDB$EXCEPTION_NAME, RDB$MESSAGE, RDB$DESCRIPTION from RDB$EXCEPTIONS "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Filters are identified by RDB$FUNCTION_NAME and carry both blob subtypes.
const char* const kFiltersQuery =
    "select RDB$FUNCTION_NAME, RDB$INPUT_SUB_TYPE, RDB$OUTPUT_SUB_TYPE, RDB$ENTRYPOINT, "
    "RDB$MODULE_NAME, RDB$DESCRIPTION from RDB$FILTERS where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Only mappings of this database; the target type stays a number.
const char* const kMappingsQuery =
    "select RDB$MAP_NAME, RDB$MAP_USING, RDB$MAP_PLUGIN, RDB$MAP_DB, RDB$MAP_FROM_TYPE, "
    "RDB$MAP_FROM, RDB$MAP_TO_TYPE, RDB$MAP_TO from RDB$AUTH_MAPPING "
    "where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Roles are read with their descriptions only.
const char* const kRolesQuery =
    "select RDB$ROLE_NAME, RDB$DESCRIPTION from RDB$ROLES where coalesce(RDB$SYSTEM_FLAG, 0) = 0";
// Rows without a grantor are the engine's own (on character sets, collations, the database).
// The grants a user got on creating an object (grantee = grantor, a user) are most of the
// rest; the comparison leaves them out (see below), so they are not fetched either. Like the
// reader's names, a comparison of CHAR values ignores the blanks that pad them, and a null
// user type or user counts as 0 or as no name. The empty literal is compared with only where
// the user is null: a row's column against a literal of another character set costs the engine
// a conversion, which for every row took longer than reading the table.
const char* const kPrivilegesQuery =
    "select RDB$USER, RDB$GRANTOR, RDB$PRIVILEGE, RDB$GRANT_OPTION, RDB$RELATION_NAME, "
    "RDB$FIELD_NAME, RDB$USER_TYPE, RDB$OBJECT_TYPE from RDB$USER_PRIVILEGES "
    "where RDB$GRANTOR is not null and (RDB$USER_TYPE is distinct from 8 "
    "or (RDB$USER is not null and RDB$USER <> RDB$GRANTOR) "
    "or (RDB$USER is null and RDB$GRANTOR <> ''))";

// Every dependency the engine recorded; those of system objects are left out as they are met.
const char* const kDependenciesQuery =
    "select RDB$DEPENDENT_NAME, RDB$DEPENDENT_TYPE, RDB$DEPENDED_ON_NAME, RDB$DEPENDED_ON_TYPE, "
    "RDB$FIELD_NAME, RDB$PACKAGE_NAME from RDB$DEPENDENCIES";

// RDB$OBJECT_TYPE values of the objects a grant can be on.
constexpr int kObjRelation = 0;
// A view's name goes in under this type and under kObjRelation, so a grant on a view is kept
// whichever of the two its row gives.
constexpr int kObjView = 1;
constexpr int kObjTrigger = 2;
constexpr int kObjProcedure = 5;
constexpr int kObjException = 7;
// A grantee of this type whose name equals the grantor is the creator's own grant, which Read
// drops.
constexpr int kObjUser = 8;
constexpr int kObjDomain = 9;
constexpr int kObjRole = 13;
constexpr int kObjGenerator = 14;
constexpr int kObjFunction = 15;
constexpr int kObjCollation = 17;
constexpr int kObjPackage = 18;
// From here on the object classes of DDL privileges (SQL$TABLES, SQL$VIEWS, ...).
constexpr int kObjFirstDdlClass = 20;

// A packaged routine is keyed "PACKAGE.NAME" and a standalone one by its name alone, so package P
// with function F gives "P.F". Model names, parameter matching and dependency lookups all use this
// form.
std::string RoutineKey(const std::string& package, const std::string& name) {
    return package.empty() ? name : package + "." + name;
}

// The data types of the RDB$FIELDS rows, each kept once and known by its number: a database
// holds an implicit domain for nearly every column, of a few dozen types all told.
class TypeTable {
public:
    // try_emplace inserts only a type not yet seen, with the next free number. Add(A) gives 0,
    // Add(B) gives 1, and Add(A) again gives 0 without a new allocation.
    std::uint32_t Add(const DataType& type) {
        const auto [at, added] =
            numbers_.try_emplace(type, static_cast<std::uint32_t>(types_.size()));
        if (added) types_.push_back(std::make_shared<const DataType>(type));
        return at->second;
    }
    // The number must be one Add returned; types are never removed, so such numbers stay valid.
    const DataType& operator[](std::uint32_t number) const { return *types_[number]; }
    // The type for the columns that have it, shared among them.
    const SharedType& Shared(std::uint32_t number) const { return types_[number]; }

private:
    std::map<DataType, std::uint32_t> numbers_;  // in the order of all a type holds
    // Held by shared_ptr, so every column of a type shares one object through Shared.
    std::vector<SharedType> types_;
};

// The texts of an RDB$FIELDS row, which most rows (implicit domains) have none of.
struct FieldTexts {
    // Each of the four is optional; a FieldRow holds this struct only when at least one is set.
    OptionalText defaultSource;
    OptionalText checkSource;
    OptionalText computedSource;
    OptionalText description;
};

// An RDB$FIELDS row as read, before it is known whether it is a domain of its own.
struct FieldRow {
    std::uint32_t type = 0;  // in the reader's TypeTable
    bool notNull = false;
    std::unique_ptr<const FieldTexts> texts;  // null when all four are null
};

// The RDB$FIELDS rows by name, in one block sorted once all are read: there is one for nearly
// every column, and a tree's node would take twice the room of the row.
class FieldTable {
public:
    using Entry = std::pair<std::string, FieldRow>;

    // Rows are appended unsorted; Find and Entries are only meaningful after Finish.
    void Add(std::string name, FieldRow row) {
        entries_.emplace_back(std::move(name), std::move(row));
    }
    // Sorts by name; of two rows of one name the later one stays.
    void Finish() {
        // A stable sort keeps rows of one name in read order, so the row read last ends its run.
        std::stable_sort(entries_.begin(), entries_.end(),
                         [](const Entry& a, const Entry& b) { return a.first < b.first; });
        // unique run over reverse iterators keeps the first of each run seen from the back, the
        // last-read row, and packs the survivors toward the end. [A1, A2, B] reversed is [B, A2,
        // A1]; unique leaves B, A2 at the back, which reads forward as [moved-from, A2, B].
        const auto last =
            std::unique(entries_.rbegin(), entries_.rend(),
                        [](const Entry& a, const Entry& b) { return a.first == b.first; });
        // last.base() marks where the survivors start; the moved-from entries before it are
        // erased, leaving the kept rows sorted.
        entries_.erase(entries_.begin(), last.base());
        // The table lives for the whole read; this gives back the room the dropped rows and spare
        // capacity held.
        entries_.shrink_to_fit();
    }
    // After Finish: the row of that name, null when none.
    FieldRow* Find(std::string_view name) {
        // Binary search over the sorted block, compared as string_view so a lookup builds no
        // string.
        const auto at = std::lower_bound(
            entries_.begin(), entries_.end(), name,
            [](const Entry& entry, std::string_view key) { return entry.first < key; });
        // Null when the search ran past the end or stopped at a larger name.
        return at != entries_.end() && at->first == name ? &at->second : nullptr;
    }
    // In name order, after Finish.
    const std::vector<Entry>& Entries() const noexcept { return entries_; }

private:
    std::vector<Entry> entries_;
};

class Catalogue {
public:
    // statements is the caller's counter, held by reference; each Each call adds one.
    Catalogue(ib::IBDatabase& database, ib::IBTransaction& transaction, int& statements)
        : database_(database), transaction_(transaction), statements_(statements) {}

    // Runs the query and calls each(row) for every row fetched.
    template <class Callback>
    void Each(const char* query, Callback&& each) {
        // Counted before preparing, so a query that fails is counted too.
        ++statements_;
        // The statement takes the connection's dialect, which decides how some values are handed
        // over (see kGeneratorsQuery).
        ib::IBStatement statement(database_.Handle(), transaction_, database_.SQLDialect());
        // A failure in preparing, executing, fetching or the callback is held, not thrown at once,
        // so the statement is still closed and dropped.
        std::exception_ptr failure;
        try {
            statement.Prepare(query);
            statement.ReadStatementType();
            statement.Describe();
            statement.Execute();
            // Output() is the descriptor each Fetch fills, so the one Row sees the current row.
            const Row row(statement.Output(), database_.Handle(), transaction_);
            while (statement.Fetch()) each(row);
        } catch (...) {
            failure = std::current_exception();
        }
        // Close and Drop run on success and on failure alike.
        try {
            statement.Close();
            statement.Drop();
        } catch (...) {
            // A cleanup failure is kept only when nothing failed before it; the first failure is
            // the one rethrown.
            if (!failure) failure = std::current_exception();
        }
        if (failure) std::rethrow_exception(failure);
    }

private:
    ib::IBDatabase& database_;
    ib::IBTransaction& transaction_;
    int& statements_;
};

// The catalogue's dependencies in the model's names. A dependant or a used object the model
// does not have (a system object, a check trigger of a view) is left out, and so is a row of a
// kind nothing here plans by (users, roles, filters).
void ReadDependencies(Catalogue& catalogue, Model& model,
                      const std::map<std::string, std::string>& computedColumns,
                      const std::map<std::string, std::string>& viewFields,
                      const std::map<std::string, std::string>& checkOfTrigger) {
    // Built from the finished model, so ReadDependencies must run after every list it names is
    // filled.
    std::set<std::string> tables, views, triggers, procedures, functions, packages, exceptions,
        sequences, domains, indexes, collations;
    for (const auto& t : model.tables) tables.insert(t.name);
    for (const auto& v : model.views) views.insert(v.name);
    for (const auto& t : model.triggers) triggers.insert(t.name);
    for (const auto& p : model.procedures) procedures.insert(p.name);
    for (const auto& f : model.functions) functions.insert(f.name);
    for (const auto& p : model.packages) packages.insert(p.name);
    for (const auto& e : model.exceptions) exceptions.insert(e.name);
    for (const auto& s : model.sequences) sequences.insert(s.name);
    for (const auto& d : model.domains) domains.insert(d.name);
    for (const auto& i : model.indexes) indexes.insert(i.name);
    for (const auto& c : model.collations) collations.insert(c.name);
    // Membership test over one of the name sets above.
    const auto known = [](const std::set<std::string>& names, const std::string& name) {
        return names.count(name) != 0;
    };
    // RDB$DEPENDENT_TYPE and RDB$DEPENDED_ON_TYPE: 0 relation, 1 view, 2 trigger, 3 computed
    // field, 4 validation, 5 procedure, 6 expression index, 7 exception, 9 field (domain),
    // 14 generator, 15 function, 17 collation, 18 package header, 19 package body.
    const auto dependent = [&](int type, const std::string& name, std::string& out) {
        // Gives the dependent's kind and puts its model name in out. Other means the row is
        // dropped before the used side is looked at.
        switch (type) {
            case 0: out = name; return known(tables, name) ? DependencyKind::Table : DependencyKind::Other;
            case 1: out = name; return known(views, name) ? DependencyKind::View : DependencyKind::Other;
            case 2: {
                // A check constraint's trigger is reported as its check. A trigger that
                // checkOfTrigger maps to constraint C gives Check with name C, so both triggers of
                // one check yield the same dependant.
                if (const auto c = checkOfTrigger.find(name); c != checkOfTrigger.end()) {
                    out = c->second;
                    return DependencyKind::Check;
                }
                out = name;
                return known(triggers, name) ? DependencyKind::Trigger : DependencyKind::Other;
            }
            case 3: {
                // A table's computed column first: a view that selects it shares its field.
                if (const auto c = computedColumns.find(name); c != computedColumns.end()) {
                    out = c->second;
                    return DependencyKind::Column;
                }
                // Failing that, a view's expression field gives the view's name; any other field
                // is dropped.
                const auto v = viewFields.find(name);
                if (v == viewFields.end()) return DependencyKind::Other;
                out = v->second;
                return DependencyKind::View;
            }
            // A validation belongs to a domain's check, reported under the domain.
            case 4: out = name; return known(domains, name) ? DependencyKind::Domain : DependencyKind::Other;
            case 5: out = name; return known(procedures, name) ? DependencyKind::Procedure : DependencyKind::Other;
            // An expression index is reported under its index name.
            case 6: out = name; return known(indexes, name) ? DependencyKind::Index : DependencyKind::Other;
            case 15: out = name; return known(functions, name) ? DependencyKind::Function : DependencyKind::Other;
            case 18: out = name; return known(packages, name) ? DependencyKind::PackageHeader : DependencyKind::Other;
            case 19: out = name; return known(packages, name) ? DependencyKind::PackageBody : DependencyKind::Other;
            // Other dependant types (exceptions, generators, users, packaged routines and the
            // rest) are dropped.
            default: return DependencyKind::Other;
        }
    };
    const auto used = [&](int type, const std::string& name, const std::string& package,
                          std::string& out) {
        // out starts as the bare name; only routines replace it below.
        out = name;
        switch (type) {
            // Types 0 and 1 are both tried as a table first, then as a view, whichever type the
            // row records.
            case 0:
            case 1:
                if (known(tables, name)) return DependencyKind::Table;
                return known(views, name) ? DependencyKind::View : DependencyKind::Other;
            case 2: return known(triggers, name) ? DependencyKind::Trigger : DependencyKind::Other;
            case 5:
                // Packaged procedures and functions are keyed with their package, as the model
                // names them.
                out = RoutineKey(package, name);
                return known(procedures, out) ? DependencyKind::Procedure : DependencyKind::Other;
            case 7: return known(exceptions, name) ? DependencyKind::Exception : DependencyKind::Other;
            case 9: return known(domains, name) ? DependencyKind::Domain : DependencyKind::Other;
            case 14: return known(sequences, name) ? DependencyKind::Sequence : DependencyKind::Other;
            case 15:
                out = RoutineKey(package, name);
                return known(functions, out) ? DependencyKind::Function : DependencyKind::Other;
            case 17: return known(collations, name) ? DependencyKind::Collation : DependencyKind::Other;
            // A package's header and body as used objects both count as the package's header.
            case 18:
            case 19: return known(packages, name) ? DependencyKind::PackageHeader : DependencyKind::Other;
            default: return DependencyKind::Other;
        }
    };
    // One Dependency per kept row; the used side is only resolved for a kept dependant.
    catalogue.Each(kDependenciesQuery, [&](const Row& row) {
        Dependency d;
        d.dependentKind = dependent(static_cast<int>(row.Int("RDB$DEPENDENT_TYPE")),
                                    row.Name("RDB$DEPENDENT_NAME"), d.dependent);
        if (d.dependentKind == DependencyKind::Other) return;
        d.usedKind = used(static_cast<int>(row.Int("RDB$DEPENDED_ON_TYPE")),
                          row.Name("RDB$DEPENDED_ON_NAME"), row.Name("RDB$PACKAGE_NAME"), d.used);
        if (d.usedKind == DependencyKind::Other) return;
        // The used column's name; empty when the row names none.
        d.usedColumn = row.Name("RDB$FIELD_NAME");
        model.dependencies.push_back(std::move(d));
    });
    // Rows can map to one Dependency, such as the insert and update triggers of one check using
    // the same column. Sorting then unique keeps one of each, in a fixed order.
    std::sort(model.dependencies.begin(), model.dependencies.end());
    model.dependencies.erase(std::unique(model.dependencies.begin(), model.dependencies.end()),
                             model.dependencies.end());
}

}  // namespace

// Runs the queries in an order where every map a step uses was filled by an earlier one.
Model SchemaReader::Read() {
    // Connects first; the transaction and every statement use this connection's handle.
    database_.Connect();
    ib::IBTransaction transaction(database_.Handle());
    // A read-only snapshot: every catalogue table is read as of one moment.
    transaction.SetParameterBlock(std::string{static_cast<char>(isc_tpb_version3),
                                              static_cast<char>(isc_tpb_read),
                                              static_cast<char>(isc_tpb_concurrency)});
    // Every Each below runs inside this one transaction.
    transaction.StartTransaction();
    // statements_ counts the queries run, through the Catalogue.
    Catalogue catalogue(database_, transaction, statements_);
    Model model;
    // The database's own dialect, as distinct from the connection's dialect used for statements.
    model.database.dialect = database_.DBSQLDialect();

    // RDB$DATABASE has a single row; the owner comes from the subquery on RDB$RELATIONS.
    catalogue.Each(kDatabaseQuery, [&](const Row& row) {
        model.database.defaultCharacterSet = row.Name("RDB$CHARACTER_SET_NAME");
        // A null linger reads as 0.
        model.database.linger = static_cast<int>(row.Int("RDB$LINGER"));
        model.database.description = row.Text("RDB$DESCRIPTION");
        model.database.owner = row.Name("RDB$OWNER_NAME");
    });

    // Character set id to name, filled for every set and used by the collation and type steps
    // below.
    std::map<long long, std::string> characterSets;
    catalogue.Each(kCharacterSetsQuery, [&](const Row& row) {
        const std::string name = row.Name("RDB$CHARACTER_SET_NAME");
        // The map is filled before the test below, so a set left out of the model still names
        // types.
        characterSets[row.Int("RDB$CHARACTER_SET_ID")] = name;
        std::string defaultCollation = row.Name("RDB$DEFAULT_COLLATE_NAME");
        // A null default collation counts as the set's own name.
        if (defaultCollation.empty()) defaultCollation = name;
        auto description = row.Text("RDB$DESCRIPTION");
        // Only a set whose default collation differs from its own name, or that has a description,
        // goes into the model; all others look alike.
        if (defaultCollation != name || description) {
            model.characterSets.push_back({name, std::move(defaultCollation), std::move(description)});
        }
    });
    // Every collation by (set id, collation id), system ones included, so any type's collation
    // number can be named.
    std::map<std::pair<long long, long long>, std::string> collationNames;
    catalogue.Each(kCollationsQuery, [&](const Row& row) {
        const long long set = row.Int("RDB$CHARACTER_SET_ID");
        collationNames[{set, row.Int("RDB$COLLATION_ID")}] = row.Name("RDB$COLLATION_NAME");
        // System collations stop here, after they are recorded for naming.
        if (row.Int("RDB$SYSTEM_FLAG") != 0) return;
        Collation collation;
        collation.name = row.Name("RDB$COLLATION_NAME");
        // count is tested first so the lookup adds no entry; an unknown set gives an empty name.
        collation.characterSet = characterSets.count(set) ? characterSets[set] : "";
        collation.baseCollation = row.Name("RDB$BASE_COLLATION_NAME");
        collation.attributes = static_cast<int>(row.Int("RDB$COLLATION_ATTRIBUTES"));
        collation.specificAttributes = row.Text("RDB$SPECIFIC_ATTRIBUTES");
        collation.description = row.Text("RDB$DESCRIPTION");
        model.collations.push_back(std::move(collation));
    });
    // A null or unknown set id gives an empty name.
    const auto setName = [&](const Row& row, const char* column) -> std::string {
        if (row.IsNull(column)) return {};
        const auto found = characterSets.find(row.Int(column));
        return found == characterSets.end() ? std::string() : found->second;
    };
    // A null collation is the character set's default one, number 0.
    const auto collationName = [&](const Row& row, const char* setColumn,
                                   const char* collationColumn) -> std::string {
        // With no set id there is no collation name, whatever the collation column holds.
        if (row.IsNull(setColumn)) return {};
        // A null collation id looks up number 0. Set 4 with a null collation looks up (4, 0), the
        // set's default.
        const auto found = collationNames.find({row.Int(setColumn), row.Int(collationColumn, 0)});
        return found == collationNames.end() ? std::string() : found->second;
    };
    // Shared by RDB$FIELDS rows and legacy function arguments, which use the same column names.
    const auto readType = [&](const Row& row, DataType& type) {
        type.fieldType = static_cast<int>(row.Int("RDB$FIELD_TYPE"));
        type.subType = static_cast<int>(row.Int("RDB$FIELD_SUB_TYPE"));
        type.length = static_cast<int>(row.Int("RDB$FIELD_LENGTH"));
        type.precision = static_cast<int>(row.Int("RDB$FIELD_PRECISION"));
        type.scale = static_cast<int>(row.Int("RDB$FIELD_SCALE"));
        // A null character length leaves charLength at DataType's default, so no null-as-0 value
        // enters type comparisons.
        if (!row.IsNull("RDB$CHARACTER_LENGTH")) {
            type.charLength = static_cast<int>(row.Int("RDB$CHARACTER_LENGTH"));
        }
        type.characterSet = setName(row, "RDB$CHARACTER_SET_ID");
        type.collation = collationName(row, "RDB$CHARACTER_SET_ID", "RDB$COLLATION_ID");
    };

    TypeTable types;
    FieldTable fields;
    catalogue.Each(kFieldsQuery, [&](const Row& row) {
        FieldRow field;
        DataType type;
        readType(row, type);
        // 261 is the blob type code in RDB$FIELDS. The segment length is kept only for blobs, so
        // non-blob types that differ only in that column stay one type in the TypeTable.
        if (type.fieldType == 261) {
            type.segmentLength = static_cast<int>(row.Int("RDB$SEGMENT_LENGTH"));
        }
        // The type gets its number before its dimensions are known; array fields are given a new
        // number below.
        field.type = types.Add(type);
        // Only a flag of 1 is not null; a null flag reads as 0.
        field.notNull = row.Int("RDB$NULL_FLAG") == 1;
        FieldTexts texts{row.Text("RDB$DEFAULT_SOURCE"), row.Text("RDB$VALIDATION_SOURCE"),
                         row.Text("RDB$COMPUTED_SOURCE"), row.Text("RDB$DESCRIPTION")};
        // The texts get an allocation only when one is set, which most implicit domains skip.
        if (texts.defaultSource || texts.checkSource || texts.computedSource || texts.description) {
            field.texts = std::make_unique<const FieldTexts>(std::move(texts));
        }
        fields.Add(row.Name("RDB$FIELD_NAME"), std::move(field));
    });
    // Must run before any Find, the first of which is in the dimensions loop.
    fields.Finish();
    // Field name, then dimension number, then bounds. The inner map's order lets the bounds be
    // pushed in dimension order.
    std::map<std::string, std::map<long long, std::pair<int, int>>> dimensions;
    catalogue.Each(kDimensionsQuery, [&](const Row& row) {
        dimensions[row.Name("RDB$FIELD_NAME")][row.Int("RDB$DIMENSION")] = {
            static_cast<int>(row.Int("RDB$LOWER_BOUND")),
            static_cast<int>(row.Int("RDB$UPPER_BOUND"))};
    });
    // An array field gets a copy of its type with the bounds added, as a type of its own. INTEGER
    // bounded (1,3) then (0,5) becomes one type with dimensions {(1,3), (0,5)}.
    for (const auto& [name, bounds] : dimensions) {
        FieldRow* field = fields.Find(name);
        // Bounds of a field that was not read are ignored.
        if (field == nullptr) continue;
        DataType type = types[field->type];
        for (const auto& [n, pair] : bounds) type.dimensions.push_back(pair);
        field->type = types.Add(type);
    }
    // Names IsGeneratedName takes as engine-made under "RDB$" are implicit domains, never reported
    // as domains.
    const auto isImplicit = [](const std::string& name) { return IsGeneratedName(name, "RDB$"); };
    // Entries is sorted, so the domains come in name order.
    for (const auto& [name, field] : fields.Entries()) {
        if (isImplicit(name)) continue;
        // Stands in for a row with no texts, so every domain is built one way.
        const FieldTexts none;
        const FieldTexts& texts = field.texts ? *field.texts : none;
        model.domains.push_back({name, types[field.type], field.notNull, texts.defaultSource,
                                 texts.checkSource, texts.description});
    }

    // Relations: tables and views, their columns.
    std::map<std::string, std::size_t, std::less<>> tableAt, viewAt;
    // tableAt and viewAt give a relation's position in model.tables or model.views. std::less<>
    // lets the relation-fields step look them up by string_view.
    catalogue.Each(kRelationsQuery, [&](const Row& row) {
        const std::string name = row.Name("RDB$RELATION_NAME");
        // A view's columns are filled in by the relation-fields step.
        if (row.Int("IS_VIEW") != 0) {
            viewAt[name] = model.views.size();
            model.views.push_back(
                {name, {}, row.Text("RDB$VIEW_SOURCE"), row.Text("RDB$DESCRIPTION")});
            return;
        }
        Table table;
        table.name = name;
        // 4 and 5 are global temporary tables, preserving or deleting rows; 2 is external;
        // anything else is persistent.
        switch (row.Int("RDB$RELATION_TYPE")) {
            case 4: table.kind = TableKind::GlobalTemporaryPreserve; break;
            case 5: table.kind = TableKind::GlobalTemporaryDelete; break;
            case 2: table.kind = TableKind::External; break;
            default: table.kind = TableKind::Persistent; break;
        }
        table.externalFile = TrimPadding(row.Text("RDB$EXTERNAL_FILE").value_or(""));
        // A non-empty external file makes the table External whatever its relation type said.
        if (!table.externalFile.empty()) table.kind = TableKind::External;
        table.description = row.Text("RDB$DESCRIPTION");
        // The position is taken before push_back, so it is the new element's index.
        tableAt[name] = model.tables.size();
        model.tables.push_back(std::move(table));
    });
    // A column's own COLLATE is known by its number within the character set of its type, the
    // set by name: the last of the collations that match, in the order of their numbers.
    std::map<std::pair<std::string, long long>, std::string> collationsBySetName;
    // Rekeyed by set name; collations of sets with no known name are skipped.
    for (const auto& [key, name] : collationNames) {
        const auto set = characterSets.find(key.first);
        if (set != characterSets.end()) collationsBySetName[{set->second, key.second}] = name;
    }
    // The columns go to their table or view, which sorts them afterwards. The rows come table
    // by table as a rule: those of one relation gather in a list of their own, handed over in
    // one allocation of their number when the rows go on to another relation.
    struct IdentityColumn {
        // Points into a table's or view's column vector. model.tables and model.views get no new
        // elements after the relations step, so the pointer stays valid.
        std::vector<Column>* columns;
        // The column is found again by name, since handOver moves it out of gathered.
        std::string name;
        std::string generator;
    };
    std::vector<IdentityColumn> identityColumns;
    std::vector<Column>* filling = nullptr;
    std::vector<Column> gathered;
    // Moves the gathered columns onto their relation with one reserve. Rows of T1, T1, T2, T1 give
    // T1 two columns, then T2 one, then T1 one more appended, so a relation met twice still gets
    // all its columns.
    const auto handOver = [&] {
        // Before the first kept row there is no relation to hand over to, and gathered is still
        // empty.
        if (filling == nullptr) return;
        filling->reserve(filling->size() + gathered.size());
        std::move(gathered.begin(), gathered.end(), std::back_inserter(*filling));
        gathered.clear();
    };
    // A computed column's implicit domain, by which the catalogue's dependencies name it.
    std::map<std::string, std::string> computedColumns, viewFields;
    catalogue.Each(kRelationFieldsQuery, [&](const Row& row) {
        // Looked up as a view into the row, with no string built.
        const std::string_view relation = row.NameView("RDB$RELATION_NAME");
        // Stays null for a relation that is neither a table nor a view in the model.
        std::vector<Column>* columns = nullptr;
        if (const auto t = tableAt.find(relation); t != tableAt.end()) {
            columns = &model.tables[t->second].columns;
        } else if (const auto v = viewAt.find(relation); v != viewAt.end()) {
            columns = &model.views[v->second].columns;
        }
        Column c;
        c.name = row.Name("RDB$FIELD_NAME");
        c.position = static_cast<int>(row.Int("RDB$FIELD_POSITION"));
        // The RDB$FIELDS row that gives the column its type: a named domain or an implicit one.
        const std::string source = row.Name("RDB$FIELD_SOURCE");
        const bool implicit = isImplicit(source);
        // The column shares the field's interned type. Computed and default sources move onto the
        // column only from an implicit domain; a named domain's texts stay with the domain.
        if (const FieldRow* field = fields.Find(source)) {
            c.type = types.Shared(field->type);
            if (implicit && field->texts) {
                c.computedSource = field->texts->computedSource;
                c.defaultSource = field->texts->defaultSource;
            }
        }
        // A column built on a named domain records its name; an implicit one records none.
        if (!implicit) c.domain = source;
        c.notNull = row.Int("RDB$NULL_FLAG") == 1;
        // The column's own default replaces one taken from its implicit domain.
        if (!row.IsNull("RDB$DEFAULT_SOURCE")) c.defaultSource = row.Text("RDB$DEFAULT_SOURCE");
        // The collation number is resolved within the character set of the column's type; a type
        // with no set gives no collation.
        if (!row.IsNull("RDB$COLLATION_ID") && !c.type->characterSet.empty()) {
            const auto found =
                collationsBySetName.find({c.type->characterSet, row.Int("RDB$COLLATION_ID")});
            if (found != collationsBySetName.end()) c.collation = found->second;
        }
        // Any non-null identity type marks an identity column.
        c.identity = !row.IsNull("RDB$IDENTITY_TYPE");
        // Computed columns of tables and expression fields of views are recorded by their implicit
        // domain's name for ReadDependencies.
        if (implicit && c.computedSource && columns != nullptr && tableAt.count(relation)) {
            computedColumns.emplace(source, std::string(relation) + "." + c.name);
        } else if (implicit && columns != nullptr && viewAt.count(relation)) {
            // A view's expression column: what it reads is what the view reads.
            viewFields.emplace(source, std::string(relation));
        }
        // Read before the early return, as every column of the row is.
        const std::string generator = row.Name("RDB$GENERATOR_NAME");
        c.description = row.Text("RDB$DESCRIPTION");
        // Columns of relations outside the model go no further.
        if (columns == nullptr) return;
        // A row of another relation first hands the gathered columns to the one before.
        if (columns != filling) {
            handOver();
            filling = columns;
        }
        // Recorded with its relation's vector, which the column joins at the next handOver.
        if (c.identity) identityColumns.push_back({columns, c.name, generator});
        gathered.push_back(std::move(c));
    });
    // Hands over the last relation's columns; swapping with an empty vector then frees gathered's
    // buffer.
    handOver();
    std::vector<Column>().swap(gathered);

    // An identity column's generator name to its start value.
    std::map<std::string, long long> identityStarts;
    catalogue.Each(kGeneratorsQuery, [&](const Row& row) {
        const std::string name = row.Name("RDB$GENERATOR_NAME");
        // System flag 6 generators belong to identity columns and never become sequences.
        if (row.Int("RDB$SYSTEM_FLAG") == 6) {
            identityStarts[name] = row.Int("RDB$INITIAL_VALUE");
            return;
        }
        // A null increment reads as 1; the initial value is parsed from its varchar(20) text.
        model.sequences.push_back({name, row.Int("RDB$INITIAL_VALUE"),
                                   row.Int("RDB$GENERATOR_INCREMENT", 1),
                                   row.Text("RDB$DESCRIPTION")});
    });

    // Needs both the identity columns and identityStarts, so it runs after the generators query.
    for (const auto& identity : identityColumns) {
        const auto start = identityStarts.find(identity.generator);
        // A generator not read leaves the column's identityStart unset.
        if (start == identityStarts.end()) continue;
        for (auto& c : *identity.columns) {
            if (c.name == identity.name) c.identityStart = start->second;
        }
    }
    // Position first, then name, so columns with equal positions still come in one fixed order.
    const auto byPosition = [](const Column& a, const Column& b) {
        return std::tie(a.position, a.name) < std::tie(b.position, b.name);
    };
    // Sorted only now, since handOver appended each relation's columns in row order.
    for (auto& table : model.tables) {
        std::sort(table.columns.begin(), table.columns.end(), byPosition);
    }
    for (auto& view : model.views) {
        std::sort(view.columns.begin(), view.columns.end(), byPosition);
    }

    // Indexes and their segments.
    std::map<std::string, std::vector<std::pair<long long, std::string>>> segments;
    // Index name to position in model.indexes, used to find a constraint's columns.
    std::map<std::string, std::size_t> indexAt;
    // Indexes of relations that are not tables in the model are dropped.
    catalogue.Each(kIndicesQuery, [&](const Row& row) {
        Index index;
        index.name = row.Name("RDB$INDEX_NAME");
        index.table = row.Name("RDB$RELATION_NAME");
        if (!tableAt.count(index.table)) return;
        // A flag or type of 1 means unique or descending; an inactive flag of 1 means inactive,
        // and null or 0 means active.
        index.unique = row.Int("RDB$UNIQUE_FLAG") == 1;
        index.descending = row.Int("RDB$INDEX_TYPE") == 1;
        index.active = row.Int("RDB$INDEX_INACTIVE") != 1;
        index.expressionSource = row.Text("RDB$EXPRESSION_SOURCE");
        index.description = row.Text("RDB$DESCRIPTION");
        indexAt[index.name] = model.indexes.size();
        model.indexes.push_back(std::move(index));
    });
    // Segments for every index read, dropped or not.
    catalogue.Each(kSegmentsQuery, [&](const Row& row) {
        segments[row.Name("RDB$INDEX_NAME")].emplace_back(row.Int("RDB$FIELD_POSITION"),
                                                          row.Name("RDB$FIELD_NAME"));
    });
    // operator[] gives an empty list to an index with no segments, such as an expression index.
    for (auto& index : model.indexes) {
        auto& list = segments[index.name];
        // Pairs sort by position, then by field name.
        std::sort(list.begin(), list.end());
        for (const auto& [position, field] : list) index.segments.push_back(field);
    }

    // Triggers, with the check constraints' own kept aside for their sources.
    std::map<std::string, OptionalText> checkTriggerSources;
    // Check triggers go only into checkTriggerSources, keyed by their own name.
    catalogue.Each(kTriggersQuery, [&](const Row& row) {
        const std::string name = row.Name("RDB$TRIGGER_NAME");
        if (row.Int("RDB$SYSTEM_FLAG") == 3) {
            checkTriggerSources[name] = row.Text("RDB$TRIGGER_SOURCE");
            return;
        }
        Trigger trigger;
        trigger.name = name;
        trigger.relation = row.Name("RDB$RELATION_NAME");
        // Parsed from the text cast in kTriggersQuery.
        trigger.type = row.Int("RDB$TRIGGER_TYPE");
        // 16384 set means a DDL trigger; otherwise 8192 set means a database trigger; otherwise a
        // table trigger. A type of 8192 gives Database.
        trigger.target = (trigger.type & 16384) != 0  ? TriggerTarget::Ddl
                         : (trigger.type & 8192) != 0 ? TriggerTarget::Database
                                                      : TriggerTarget::Table;
        // DecodeTriggerType gives the phase and events written out for the report.
        const TriggerTypeText text = DecodeTriggerType(trigger.type);
        trigger.phase = text.phase;
        trigger.events = text.events;
        trigger.position = static_cast<int>(row.Int("RDB$TRIGGER_SEQUENCE"));
        // Only a flag of 1 marks a trigger inactive.
        trigger.active = row.Int("RDB$TRIGGER_INACTIVE") != 1;
        trigger.source = row.Text("RDB$TRIGGER_SOURCE");
        trigger.engine = row.Name("RDB$ENGINE_NAME");
        // A null entry point becomes empty, and padding is trimmed.
        trigger.entryPoint = TrimPadding(row.Text("RDB$ENTRYPOINT").value_or(""));
        trigger.description = row.Text("RDB$DESCRIPTION");
        model.triggers.push_back(std::move(trigger));
    });

    // Constraints: the index behind each gives the columns.
    struct ConstraintRow {
        std::string uniqueName;
        std::string updateRule, deleteRule;
    };
    // Foreign key name to the key it references and its update and delete rules.
    std::map<std::string, ConstraintRow> references;
    catalogue.Each(kRefConstraintsQuery, [&](const Row& row) {
        references[row.Name("RDB$CONSTRAINT_NAME")] = {row.Name("RDB$CONST_NAME_UQ"),
                                                       row.Name("RDB$UPDATE_RULE"),
                                                       row.Name("RDB$DELETE_RULE")};
    });
    // Check name to each of its triggers.
    std::map<std::string, std::vector<std::string>> checkTriggers;
    catalogue.Each(kCheckConstraintsQuery, [&](const Row& row) {
        checkTriggers[row.Name("RDB$CONSTRAINT_NAME")].push_back(row.Name("RDB$TRIGGER_NAME"));
    });
    std::map<std::string, std::string> checkOfTrigger;  // a check's trigger: the check's name
    // Constraint name to position in model.constraints, used to find a foreign key's target.
    std::map<std::string, std::size_t> constraintAt;
    // Constraints of relations that are not tables in the model are dropped.
    catalogue.Each(kConstraintsQuery, [&](const Row& row) {
        Constraint constraint;
        constraint.name = row.Name("RDB$CONSTRAINT_NAME");
        constraint.table = row.Name("RDB$RELATION_NAME");
        if (!tableAt.count(constraint.table)) return;
        const std::string type = row.Name("RDB$CONSTRAINT_TYPE");
        if (type == "PRIMARY KEY") {
            constraint.kind = ConstraintKind::PrimaryKey;
        } else if (type == "UNIQUE") {
            constraint.kind = ConstraintKind::Unique;
        } else if (type == "FOREIGN KEY") {
            constraint.kind = ConstraintKind::ForeignKey;
        } else if (type == "CHECK") {
            constraint.kind = ConstraintKind::Check;
        } else {
            return;  // NOT NULL: the column's nullability tells it
        }
        // The index behind a key gives its columns; a check has none, so its name is empty.
        constraint.index = row.Name("RDB$INDEX_NAME");
        constraintAt[constraint.name] = model.constraints.size();
        model.constraints.push_back(std::move(constraint));
    });
    const auto indexSegments = [&](const std::string& index) {
        const auto found = indexAt.find(index);
        return found == indexAt.end() ? std::vector<std::string>{}
                                      : model.indexes[found->second].segments;
    };
    // Runs after every constraint is read, so a foreign key finds its target whatever order the
    // rows came in.
    for (auto& constraint : model.constraints) {
        if (constraint.kind == ConstraintKind::Check) {
            // The same condition stands in its insert and its update trigger.
            auto names = checkTriggers[constraint.name];
            // Sorted so the source comes from the first trigger by name that has one, the same
            // choice in any database.
            std::sort(names.begin(), names.end());
            // Every trigger of the check maps to it, so ReadDependencies reports both under one
            // check.
            for (const auto& trigger : names) checkOfTrigger[trigger] = constraint.name;
            for (const auto& trigger : names) {
                const auto source = checkTriggerSources.find(trigger);
                if (source != checkTriggerSources.end()) {
                    constraint.checkSource = source->second;
                    break;
                }
            }
            continue;
        }
        // A copy of the index's segments, empty when the index is not in the model.
        constraint.columns = indexSegments(constraint.index);
        if (constraint.kind != ConstraintKind::ForeignKey) continue;
        const auto reference = references.find(constraint.name);
        // A foreign key without an RDB$REF_CONSTRAINTS row keeps empty rules and no target.
        if (reference == references.end()) continue;
        constraint.updateRule = reference->second.updateRule;
        constraint.deleteRule = reference->second.deleteRule;
        // The target key gives the referenced table and, through its index, the columns. An
        // unknown target leaves both empty.
        const auto target = constraintAt.find(reference->second.uniqueName);
        if (target != constraintAt.end()) {
            const Constraint& key = model.constraints[target->second];
            constraint.referencedTable = key.table;
            constraint.referencedColumns = indexSegments(key.index);
        }
    }

    // Routines and their parameters.
    const auto readParameterType = [&](const std::string& source, Parameter& parameter) {
        // The type comes from the field row when one is found. A domain is recorded only for a
        // named, non-implicit source.
        if (const FieldRow* field = fields.Find(source)) parameter.type = types[field->type];
        if (!source.empty() && !isImplicit(source)) parameter.domain = source;
    };
    // Keyed by RoutineKey, as the parameters are looked up.
    std::map<std::string, std::size_t> procedureAt;
    catalogue.Each(kProceduresQuery, [&](const Row& row) {
        Procedure p;
        p.package = row.Name("RDB$PACKAGE_NAME");
        // The model's procedure name carries its package: "P.NAME".
        p.name = RoutineKey(p.package, row.Name("RDB$PROCEDURE_NAME"));
        // Procedure type 1 is selectable; the private flag 1 marks a package-private procedure.
        p.selectable = row.Int("RDB$PROCEDURE_TYPE") == 1;
        p.isPrivate = row.Int("RDB$PRIVATE_FLAG") == 1;
        p.source = row.Text("RDB$PROCEDURE_SOURCE");
        p.engine = row.Name("RDB$ENGINE_NAME");
        p.entryPoint = TrimPadding(row.Text("RDB$ENTRYPOINT").value_or(""));
        p.description = row.Text("RDB$DESCRIPTION");
        procedureAt[p.name] = model.procedures.size();
        model.procedures.push_back(std::move(p));
    });
    // Parameters whose procedure is not in the model are dropped.
    catalogue.Each(kProcedureParametersQuery, [&](const Row& row) {
        const auto found = procedureAt.find(
            RoutineKey(row.Name("RDB$PACKAGE_NAME"), row.Name("RDB$PROCEDURE_NAME")));
        if (found == procedureAt.end()) return;
        Parameter p;
        p.name = row.Name("RDB$PARAMETER_NAME");
        p.position = static_cast<int>(row.Int("RDB$PARAMETER_NUMBER"));
        // Parameter type 1 is an output parameter, anything else an input.
        p.output = row.Int("RDB$PARAMETER_TYPE") == 1;
        readParameterType(row.Name("RDB$FIELD_SOURCE"), p);
        // A mechanism of 1 is TYPE OF, with the relation and field names as read.
        p.typeOf = row.Int("RDB$PARAMETER_MECHANISM") == 1;
        p.typeOfTable = row.Name("RDB$RELATION_NAME");
        p.typeOfColumn = row.Name("RDB$FIELD_NAME");
        p.notNull = row.Int("RDB$NULL_FLAG") == 1;
        p.defaultSource = row.Text("RDB$DEFAULT_SOURCE");
        p.description = row.Text("RDB$DESCRIPTION");
        model.procedures[found->second].parameters.push_back(std::move(p));
    });
    // Inputs sort before outputs (false before true), each by parameter number.
    for (auto& p : model.procedures) {
        std::sort(p.parameters.begin(), p.parameters.end(),
                  [](const Parameter& a, const Parameter& b) {
                      return std::tie(a.output, a.position) < std::tie(b.output, b.position);
                  });
    }
    std::map<std::string, std::size_t> functionAt;
    catalogue.Each(kFunctionsQuery, [&](const Row& row) {
        Function f;
        f.package = row.Name("RDB$PACKAGE_NAME");
        f.name = RoutineKey(f.package, row.Name("RDB$FUNCTION_NAME"));
        // Only a flag of 1 makes a legacy function.
        f.legacy = row.Int("RDB$LEGACY_FLAG") == 1;
        f.module = TrimPadding(row.Text("RDB$MODULE_NAME").value_or(""));
        f.entryPoint = TrimPadding(row.Text("RDB$ENTRYPOINT").value_or(""));
        f.engine = row.Name("RDB$ENGINE_NAME");
        f.deterministic = row.Int("RDB$DETERMINISTIC_FLAG") == 1;
        f.isPrivate = row.Int("RDB$PRIVATE_FLAG") == 1;
        // The position of the argument that is the function's result.
        f.returnArgument = static_cast<int>(row.Int("RDB$RETURN_ARGUMENT"));
        f.source = row.Text("RDB$FUNCTION_SOURCE");
        f.description = row.Text("RDB$DESCRIPTION");
        functionAt[f.name] = model.functions.size();
        model.functions.push_back(std::move(f));
    });
    catalogue.Each(kFunctionArgumentsQuery, [&](const Row& row) {
        const auto found = functionAt.find(
            RoutineKey(row.Name("RDB$PACKAGE_NAME"), row.Name("RDB$FUNCTION_NAME")));
        if (found == functionAt.end()) return;
        Function& f = model.functions[found->second];
        Parameter p;
        p.name = row.Name("RDB$ARGUMENT_NAME");
        p.position = static_cast<int>(row.Int("RDB$ARGUMENT_POSITION"));
        // The argument at returnArgument's position is the result. With returnArgument 0, the
        // argument at position 0 is marked output.
        p.output = p.position == f.returnArgument;
        const std::string source = row.Name("RDB$FIELD_SOURCE");
        // An empty source means the argument carries its own type columns, read by readType.
        if (source.empty()) {
            readType(row, p.type);  // a legacy function's argument describes its own type
        } else {
            readParameterType(source, p);
        }
        p.typeOf = row.Int("RDB$ARGUMENT_MECHANISM") == 1;
        p.typeOfTable = row.Name("RDB$RELATION_NAME");
        p.typeOfColumn = row.Name("RDB$FIELD_NAME");
        p.notNull = row.Int("RDB$NULL_FLAG") == 1;
        p.defaultSource = row.Text("RDB$DEFAULT_SOURCE");
        // The mechanism is spelt out only for legacy functions and only when set.
        if (f.legacy && !row.IsNull("RDB$MECHANISM")) {
            // 5: by reference, a NULL passed as a null pointer (DDL's `INTEGER NULL`).
            static const char* const kMechanisms[] = {"BY VALUE",           "BY REFERENCE",
                                                      "BY DESCRIPTOR",      "BY BLOB DESCRIPTOR",
                                                      "BY SCALAR ARRAY",    "NULL"};
            // The magnitude indexes kMechanisms; a negative value adds FREE_IT. -1 gives "BY
            // REFERENCE FREE_IT", 5 gives "NULL", 7 gives "7".
            const long long m = row.Int("RDB$MECHANISM");
            const long long magnitude = m < 0 ? -m : m;
            p.mechanism = magnitude < 6 ? kMechanisms[magnitude] : std::to_string(m);
            if (m < 0) p.mechanism += " FREE_IT";
        }
        p.description = row.Text("RDB$DESCRIPTION");
        f.arguments.push_back(std::move(p));
    });
    // Arguments sort by position, the result argument included.
    for (auto& f : model.functions) {
        std::sort(f.arguments.begin(), f.arguments.end(),
                  [](const Parameter& a, const Parameter& b) { return a.position < b.position; });
    }
    // Packages keep both sources and the description as read.
    catalogue.Each(kPackagesQuery, [&](const Row& row) {
        model.packages.push_back(
            {row.Name("RDB$PACKAGE_NAME"), row.Text("RDB$PACKAGE_HEADER_SOURCE"),
             row.Text("RDB$PACKAGE_BODY_SOURCE"), row.Text("RDB$DESCRIPTION")});
    });
    // A null message becomes the empty string.
    catalogue.Each(kExceptionsQuery, [&](const Row& row) {
        model.exceptions.push_back({row.Name("RDB$EXCEPTION_NAME"),
                                    row.Text("RDB$MESSAGE").value_or(""),
                                    row.Text("RDB$DESCRIPTION")});
    });
    // The entry point and module are read as names, so their padding is trimmed.
    catalogue.Each(kFiltersQuery, [&](const Row& row) {
        model.filters.push_back({row.Name("RDB$FUNCTION_NAME"),
                                 static_cast<int>(row.Int("RDB$INPUT_SUB_TYPE")),
                                 static_cast<int>(row.Int("RDB$OUTPUT_SUB_TYPE")),
                                 row.Name("RDB$ENTRYPOINT"), row.Name("RDB$MODULE_NAME"),
                                 row.Text("RDB$DESCRIPTION")});
    });
    // Roles carry their name and description only.
    catalogue.Each(kRolesQuery, [&](const Row& row) {
        model.roles.push_back({row.Name("RDB$ROLE_NAME"), row.Text("RDB$DESCRIPTION")});
    });
    // Only the target type is a number; every other mapping column is read as a name.
    catalogue.Each(kMappingsQuery, [&](const Row& row) {
        model.mappings.push_back({row.Name("RDB$MAP_NAME"), row.Name("RDB$MAP_USING"),
                                  row.Name("RDB$MAP_PLUGIN"), row.Name("RDB$MAP_DB"),
                                  row.Name("RDB$MAP_FROM_TYPE"), row.Name("RDB$MAP_FROM"),
                                  static_cast<int>(row.Int("RDB$MAP_TO_TYPE")),
                                  row.Name("RDB$MAP_TO")});
    });

    // Privileges on user objects only. The grants the engine gives an object's creator on
    // creation are its own to itself (grantee = grantor, a user): they name the owner, not the
    // schema, so two databases built by the same script as different users still agree. The
    // query has left them out already; the check stays as the rule's own statement.
    std::map<int, std::set<std::string>> objects;
    // The model's names by grant object type, so a grant is kept only when its object exists here
    // under that type.
    for (const auto& t : model.tables) objects[kObjRelation].insert(t.name);
    for (const auto& v : model.views) {
        objects[kObjRelation].insert(v.name);
        objects[kObjView].insert(v.name);
    }
    for (const auto& t : model.triggers) objects[kObjTrigger].insert(t.name);
    // Only standalone procedures and functions are grant objects here; a packaged routine is
    // granted through its package.
    for (const auto& p : model.procedures) {
        if (p.package.empty()) objects[kObjProcedure].insert(p.name);
    }
    for (const auto& f : model.functions) {
        if (f.package.empty()) objects[kObjFunction].insert(f.name);
    }
    for (const auto& p : model.packages) objects[kObjPackage].insert(p.name);
    for (const auto& e : model.exceptions) objects[kObjException].insert(e.name);
    for (const auto& d : model.domains) objects[kObjDomain].insert(d.name);
    for (const auto& r : model.roles) objects[kObjRole].insert(r.name);
    for (const auto& s : model.sequences) objects[kObjGenerator].insert(s.name);
    for (const auto& c : model.collations) objects[kObjCollation].insert(c.name);
    // Needs every model list, so it runs after all the object queries.
    catalogue.Each(kPrivilegesQuery, [&](const Row& row) {
        Privilege p;
        p.grantee = row.Name("RDB$USER");
        p.granteeType = static_cast<int>(row.Int("RDB$USER_TYPE"));
        const std::string grantor = row.Name("RDB$GRANTOR");
        // A user granting to itself is the creator's own grant, left out by the query already.
        if (p.granteeType == kObjUser && p.grantee == grantor) return;
        p.privilege = row.Name("RDB$PRIVILEGE");
        p.object = row.Name("RDB$RELATION_NAME");
        p.objectType = static_cast<int>(row.Int("RDB$OBJECT_TYPE"));
        p.column = row.Name("RDB$FIELD_NAME");
        // The grant option stays a number, as read.
        p.grantOption = static_cast<int>(row.Int("RDB$GRANT_OPTION"));
        // As isql writes GRANTED BY: for a grantor other than the database's owner.
        if (grantor != model.database.owner) p.grantor = grantor;
        // Grants on DDL classes (type 20 and above) are kept as they are. Others need a known type
        // and an object of that type in the model, which drops grants on system objects.
        if (p.objectType < kObjFirstDdlClass) {
            const auto known = objects.find(p.objectType);
            if (known == objects.end() || !known->second.count(p.object)) return;
        }
        model.privileges.push_back(std::move(p));
    });
    // Sorted so both sides' privileges come in one fixed order whatever the row order.
    std::sort(model.privileges.begin(), model.privileges.end());

    // Last, since it needs the finished model and the maps the column and constraint steps built.
    ReadDependencies(catalogue, model, computedColumns, viewFields, checkOfTrigger);

    // Ends the read-only snapshot; the model is already complete.
    transaction.Commit();
    return model;
}

}  // namespace kvarnel::schema
