#pragma once

// Whether the engine changes a column's or a domain's type in place, and whether the change can
// lose values: the rule the script generator goes by, over the types alone. Standard C++ only.

#include "schema/model.h"

namespace kvarnel::migrate {

// What stands on a column whose type changes.
struct ColumnUses {
    bool index = false;       // an index of its own (not a key's) has it as a segment
    bool primaryKey = false;  // its table's primary key is over it
    bool uniqueKey = false;   // a unique key is over it
    bool foreignKey = false;  // a foreign key of its table is over it
    bool referenced = false;  // a foreign key of another table references it
    bool computed = false;    // a computed column reads it
    bool view = false;        // a view reads it
    bool check = false;       // a check reads it
    bool identity = false;    // it is an identity column

    // In a key, or under one: the engine keeps these columns' types.
    bool Keyed() const { return primaryKey || uniqueKey || foreignKey || referenced; }
};

struct TypeChange {
    // The engine takes ALTER TABLE ... ALTER ... TYPE (for a domain ALTER DOMAIN ... TYPE) and
    // the column (the domain) then has the new type.
    bool inPlace = false;
    // A value of the old type may not convert to the new one, or convert to another value.
    bool narrows = false;
};

// Where a column's type comes from, before and after: a user domain, or a type of its own.
struct ColumnMove {
    bool fromDomain = false;
    bool toDomain = false;
};

// A column's type changed from `from` to `to` (each its own or its domain's, resolved), with
// `uses` on it.
TypeChange ColumnTypeChange(const schema::DataType& from, const schema::DataType& to,
                            const ColumnUses& uses, const ColumnMove& move = {});

// A domain's type changed; `uses` are those on any of its columns (whether it has columns at all
// the engine does not look at).
TypeChange DomainTypeChange(const schema::DataType& from, const schema::DataType& to,
                            const ColumnUses& uses);

// Whether a value of type `from` may not be held by `to` as it is.
bool Narrows(const schema::DataType& from, const schema::DataType& to);

// A type the engine never changes in place, not even to the same type by another domain.
bool FixedType(const schema::DataType& t);

// The decimal digits of an exact number: its precision, else its storage's.
int Digits(const schema::DataType& t);

}  // namespace kvarnel::migrate
