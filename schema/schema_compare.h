#pragma once

// Compares two schema models into findings. Objects are matched by kind and exact name, except
// those the engine named (INTEG_n constraints, RDB$PRIMARYn / RDB$FOREIGNn / RDB$n indexes,
// implicit RDB$n domains, identity sequences, CHECK_n triggers): these are matched by what they
// are, and their names are never reported. Standard C++ only.

#include "schema/model.h"

#include <map>
#include <string>
#include <vector>

namespace kvarnel::schema {

// In the order of the report's groups.
enum class ObjectKind {
    Database,
    Domain,
    Collation,
    Table,
    Column,
    Constraint,
    Index,
    View,
    Procedure,
    Function,
    ExternalFunction,  // a legacy UDF
    Filter,            // a blob filter
    Package,
    Trigger,
    Sequence,
    Exception,
    Role,
    Mapping,  // CREATE MAPPING of this database
    Privilege,
    Comment,
};

enum class Change { OnlyLeft, OnlyRight, Differs };

struct Finding {
    ObjectKind kind = ObjectKind::Database;
    std::string name;   // the object's name, or for engine-named ones what it is
    std::string table;  // the owning table or view, empty when none
    Change change = Change::Differs;
    std::string attribute;  // for Differs
    std::string left, right;

    bool operator==(const Finding&) const = default;
};

// Every finding, grouped by kind in the report's order, in a stable order inside each group.
std::vector<Finding> CompareModels(const Model& left, const Model& right);

// Constraints by what they are apart from an engine-made name, the key by which CompareModels
// matches them: a table's primary key, a named constraint by its name, an engine-named one by
// its kind and columns or condition. Keys that repeat (two engine-named checks with one
// condition) are numbered in the order of all each holds, so that each side's n-th meets the
// other's n-th. The keys include the table, so any set of constraints may be given at once.
std::map<std::string, const Constraint*> ConstraintsByKey(
    const std::vector<const Constraint*>& constraints);

// A body or expression with only what cannot change its meaning made alike: CR LF and a CR
// alone made LF outside string literals ('...', q'...') and delimited names, where a line end
// is the source's layout (the engine ends a line comment at a CR as at a LF); blanks, tabs and
// line ends at the very end dropped (the engine drops them too). Inside a literal or a name
// every byte is kept, and so is a blank at a line's end.
std::string NormalizeSource(const std::string& text);

// The data type as DDL writes it, e.g. "VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE".
std::string TypeText(const DataType& type);

// The SEGMENT SIZE the engine gives a blob that names none.
constexpr int kDefaultBlobSegment = 80;

// " SEGMENT SIZE n" for a blob whose segment size is not the default, else empty.
std::string BlobSegmentText(const DataType& type);

// The report's name of a kind ("tábla", ...) and its JSON name ("table", ...).
const char* KindJsonName(ObjectKind kind);
const char* ChangeJsonName(Change change);

}  // namespace kvarnel::schema
