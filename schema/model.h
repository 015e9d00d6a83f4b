#pragma once

// One database's schema as plain values: what the schema reader fills from the system catalogue
// and what the schema comparison looks at. Standard C++ only. Names are kept exactly as the
// catalogue stores them, without the blanks a CHAR column pads with. Text that the catalogue
// keeps as null is an empty optional, so "no default" and "default ''" stay apart.

#include <compare>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvarnel::schema {

// Text that may be absent, in the room of one pointer: it works as std::optional<std::string>
// in the part of that interface the code uses, but a model holds three for every column and
// most of them are absent, so an absent one takes 8 bytes instead of 40.
class OptionalText {
public:
    OptionalText() noexcept = default;
    OptionalText(std::nullopt_t) noexcept {}
    OptionalText(std::string text) : text_(std::make_unique<std::string>(std::move(text))) {}
    OptionalText(const char* text) : OptionalText(std::string(text)) {}
    OptionalText(std::optional<std::string> text) {
        if (text) text_ = std::make_unique<std::string>(std::move(*text));
    }
    OptionalText(const OptionalText& other)
        : text_(other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr) {}
    OptionalText(OptionalText&&) noexcept = default;
    OptionalText& operator=(const OptionalText& other) {
        if (this != &other) *this = OptionalText(other);
        return *this;
    }
    OptionalText& operator=(OptionalText&&) noexcept = default;
    ~OptionalText() = default;

    bool has_value() const noexcept { return text_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    const std::string& operator*() const noexcept { return *text_; }
    const std::string* operator->() const noexcept { return text_.get(); }
    std::string value_or(std::string absent) const { return text_ ? *text_ : std::move(absent); }

    // Two absent texts are equal, an absent one equals no text.
    friend bool operator==(const OptionalText& a, const OptionalText& b) {
        return a.has_value() == b.has_value() && (!a || *a == *b);
    }

private:
    std::unique_ptr<std::string> text_;
};

// A data type as RDB$FIELDS (or a routine argument) describes it. Character set and collation
// are kept by name, so that two databases that numbered their own collations differently still
// compare equal.
struct DataType {
    int fieldType = 0;  // RDB$FIELD_TYPE: 7 smallint, 8 integer, 16 bigint, 37 varchar, ...
    int subType = 0;
    int length = 0;  // bytes
    int precision = 0;
    int scale = 0;
    std::optional<int> charLength;
    std::string characterSet;                     // empty when the type has none
    std::string collation;                        // empty when the type has none
    std::vector<std::pair<int, int>> dimensions;  // lower and upper bound of each, in order
    int segmentLength = 0;  // a blob's SEGMENT SIZE, 0 when not a blob or not known

    bool operator==(const DataType&) const = default;
    auto operator<=>(const DataType&) const = default;
};

// A column's data type, shared by the columns that have the same one: thousands of columns
// have a few dozen types among them. Never null; a column whose type is not known has the
// default DataType.
using SharedType = std::shared_ptr<const DataType>;

inline const SharedType& DefaultType() {
    static const SharedType type = std::make_shared<const DataType>();
    return type;
}

struct Database {
    int dialect = 3;
    std::string defaultCharacterSet;
    int linger = 0;
    OptionalText description;
    // The user who made the database; not compared, but the grants it made are written without
    // GRANTED BY (see Privilege).
    std::string owner;
};

struct Domain {
    std::string name;
    DataType type;
    bool notNull = false;
    OptionalText defaultSource;
    OptionalText checkSource;
    OptionalText description;
};

enum class TableKind { Persistent, GlobalTemporaryPreserve, GlobalTemporaryDelete, External };

// The members are laid out with no padding between them: a model holds one for every column.
struct Column {
    std::string name;
    // A user domain's name; empty when the column has a type of its own (an implicit RDB$n
    // domain, whose type is in `type`).
    std::string domain;
    SharedType type = DefaultType();  // the resolved type, of the domain or the column's own
    std::string collation;            // the column's own COLLATE, empty when none
    OptionalText defaultSource;
    OptionalText computedSource;
    OptionalText description;
    long long identityStart = 0;
    int position = 0;
    bool notNull = false;
    bool identity = false;
};

enum class ConstraintKind { PrimaryKey, Unique, ForeignKey, Check };

struct Constraint {
    std::string name;
    std::string table;
    ConstraintKind kind = ConstraintKind::PrimaryKey;
    std::vector<std::string> columns;  // in index order; empty for a check
    std::string referencedTable;       // a foreign key's
    std::vector<std::string> referencedColumns;
    std::string updateRule;  // a foreign key's: RESTRICT, NO ACTION, CASCADE, SET NULL, SET DEFAULT
    std::string deleteRule;
    OptionalText checkSource;
    std::string index;  // the index behind it, empty for a check
};

struct Index {
    std::string name;
    std::string table;
    std::vector<std::string> segments;  // in order; empty for an expression index
    OptionalText expressionSource;
    bool unique = false;
    bool descending = false;
    bool active = true;
    OptionalText description;
};

struct View {
    std::string name;
    std::vector<Column> columns;  // in order; only name, position and description are read
    OptionalText source;
    OptionalText description;
};

struct Table {
    std::string name;
    TableKind kind = TableKind::Persistent;
    std::string externalFile;
    std::vector<Column> columns;  // in position order
    OptionalText description;
};

enum class TriggerTarget { Table, Database, Ddl };

struct Trigger {
    std::string name;
    std::string relation;  // empty for a database or DDL trigger
    TriggerTarget target = TriggerTarget::Table;
    long long type = 0;  // RDB$TRIGGER_TYPE as stored
    std::string phase;   // BEFORE / AFTER; empty for a database trigger
    std::string events;  // e.g. "INSERT OR UPDATE", "CONNECT", "DDL 0x..."
    int position = 0;
    bool active = true;
    OptionalText source;
    std::string engine;
    std::string entryPoint;
    OptionalText description;
};

struct Parameter {
    std::string name;
    int position = 0;
    bool output = false;      // a procedure's output parameter, or a function's return value
    std::string domain;       // a user domain's name, empty for a type of its own
    bool typeOf = false;      // TYPE OF the domain (or column) rather than the domain itself
    std::string typeOfTable;  // TYPE OF COLUMN table.column
    std::string typeOfColumn;
    DataType type;
    bool notNull = false;
    OptionalText defaultSource;
    // A legacy function's argument passing (BY VALUE, BY REFERENCE, BY DESCRIPTOR, BY BLOB
    // DESCRIPTOR, BY SCALAR ARRAY, NULL: by reference with NULL passed as a null pointer; a
    // return value may end in FREE_IT), else empty.
    std::string mechanism;
    OptionalText description;
};

struct Procedure {
    std::string name;  // packaged: PACKAGE.NAME
    std::string package;
    bool selectable = false;
    bool isPrivate = false;
    std::vector<Parameter> parameters;  // inputs, then outputs, each in order
    OptionalText source;
    std::string engine;
    std::string entryPoint;
    OptionalText description;
};

struct Function {
    std::string name;  // packaged: PACKAGE.NAME
    std::string package;
    bool legacy = false;  // DECLARE EXTERNAL FUNCTION
    std::string module;   // a legacy function's library
    std::string entryPoint;
    std::string engine;
    bool deterministic = false;
    bool isPrivate = false;
    int returnArgument = 0;
    std::vector<Parameter> arguments;  // in position order; the return value is output
    OptionalText source;
    OptionalText description;
};

struct Package {
    std::string name;
    OptionalText headerSource;
    OptionalText bodySource;
    OptionalText description;
};

struct Sequence {
    std::string name;
    long long initialValue = 0;
    long long increment = 1;
    OptionalText description;
};

struct Exception {
    std::string name;
    std::string message;
    OptionalText description;
};

struct Role {
    std::string name;
    OptionalText description;
};

// A character set the user changed: its default collation (ALTER CHARACTER SET ... SET DEFAULT
// COLLATION, CREATE DATABASE ... COLLATION) or its comment. The others are the engine's as it
// made them and are not kept.
struct CharacterSet {
    std::string name;
    std::string defaultCollation;  // the set's own name when unchanged
    OptionalText description;
};

// A blob filter (DECLARE FILTER).
struct Filter {
    std::string name;
    int inputType = 0;   // blob sub-types
    int outputType = 0;
    std::string entryPoint;
    std::string module;
    OptionalText description;
};

// A mapping of this database (CREATE MAPPING): who logs in through what, becoming which user
// or role.
struct Mapping {
    std::string name;
    std::string using_;    // RDB$MAP_USING: P a plugin (any when none is named), S any plugin
                           // server-wide, M mapping, * any method
    std::string plugin;    // empty: any
    std::string database;  // IN database; empty when none
    std::string fromType;  // USER, GROUP, ...
    std::string from;      // * for ANY
    int toType = 0;        // 0 a user, 1 a role
    std::string to;        // empty: the same name

    bool operator==(const Mapping&) const = default;
};

struct Collation {
    std::string name;
    std::string characterSet;
    std::string baseCollation;
    int attributes = 0;
    OptionalText specificAttributes;
    OptionalText description;
};

// One row of RDB$USER_PRIVILEGES that a user's grant made.
struct Privilege {
    std::string privilege;  // S, I, U, D, R, X, G, M, C, L, O
    std::string object;     // the object, role (M) or DDL object class (SQL$TABLES ...)
    int objectType = 0;     // RDB$OBJECT_TYPE
    std::string column;     // empty when the grant is for the whole object
    std::string grantee;
    int granteeType = 0;  // RDB$USER_TYPE: 8 user, 13 role, 5 procedure, 2 trigger, ...
    int grantOption = 0;  // 1 WITH GRANT / ADMIN OPTION
    // Who granted it (GRANTED BY), when not the database's owner; empty for the owner's grants,
    // so that two databases whose owners made the same grants agree.
    std::string grantor;

    bool operator==(const Privilege&) const = default;
    auto operator<=>(const Privilege&) const = default;
};

// What one object uses, as the catalogue records it, in the names the model gives objects: a
// computed column as TABLE.COLUMN, a check by its constraint's name, a packaged routine as
// PACKAGE.NAME. `usedColumn` is the column of a table or view, or the output of a procedure,
// that the dependant reads, where the catalogue names one; each object used is also recorded
// once without a column.
enum class DependencyKind {
    Table,
    View,
    Trigger,
    Column,  // a computed column
    Check,   // a table's check constraint
    Domain,  // a domain's check or default, or a domain used by name
    Procedure,
    Function,
    PackageHeader,
    PackageBody,
    Exception,
    Sequence,
    Index,  // an expression index
    Collation,
    Other,
};

struct Dependency {
    DependencyKind dependentKind = DependencyKind::Other;
    std::string dependent;
    DependencyKind usedKind = DependencyKind::Other;
    std::string used;
    std::string usedColumn;

    bool operator==(const Dependency&) const = default;
    auto operator<=>(const Dependency&) const = default;
};

struct Model {
    Database database;
    std::vector<CharacterSet> characterSets;
    std::vector<Domain> domains;
    std::vector<Collation> collations;
    std::vector<Table> tables;
    std::vector<Constraint> constraints;
    std::vector<Index> indexes;
    std::vector<View> views;
    std::vector<Trigger> triggers;
    std::vector<Procedure> procedures;
    std::vector<Function> functions;
    std::vector<Filter> filters;
    std::vector<Package> packages;
    std::vector<Sequence> sequences;
    std::vector<Exception> exceptions;
    std::vector<Role> roles;
    std::vector<Mapping> mappings;
    std::vector<Privilege> privileges;
    std::vector<Dependency> dependencies;  // sorted
};

}  // namespace kvarnel::schema
