#pragma once

// The SQL of every count Kvarnel takes of LEFT: the row counts that the script generator decides
// a statement's safety from, and the fingerprint of LEFT's schema. DatabaseLeftData runs them
// when the script is made, and the script's guard runs the very same text again before the
// script changes anything. Standard C++ only; names are written as the dialect needs them
// (bare in dialect 1, delimited in dialect 3), and a count over a name the dialect cannot
// write has no query.

#include "schema/model.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kvarnel::migrate {

// What a count counts. Every one that a statement relies on was 0 when the script was made.
enum class CountKind {
    Rows,        // the table's rows
    Nulls,       // the rows whose column is NULL
    Values,      // the rows whose column is not NULL
    Duplicates,  // the rows whose values in columns repeat, as a unique key compares them
    Orphans,     // the rows whose columns point at no row of the referenced table
    Misfits,     // the rows whose column's value the type `to` cannot hold
};

// One count over LEFT's rows, and what it is over.
struct Premise {
    CountKind kind = CountKind::Rows;
    std::string table;
    // Nulls, Values, Misfits: the one column; Duplicates, Orphans: the key's columns.
    std::vector<std::string> columns;
    // Duplicates: empty, or one per column (empty: its own), the collation compared in.
    std::vector<std::string> collations;
    // Orphans: the parent table and its columns; empty when the parent is new (every row
    // whose columns are none NULL is an orphan then).
    std::string referenced;
    std::vector<std::string> referencedColumns;
    schema::DataType to;  // Misfits
    // LEFT's count could not be made when the script was (a table KORVENT may not read): the
    // guard makes it, as the script's user.
    bool uncounted = false;

    static Premise Rows(std::string table) {
        Premise p;
        p.table = std::move(table);
        return p;
    }
    // Nulls or Values of the column.
    static Premise Column(CountKind kind, std::string table, std::string column) {
        Premise p;
        p.kind = kind;
        p.table = std::move(table);
        p.columns = {std::move(column)};
        return p;
    }
    static Premise Duplicates(std::string table, std::vector<std::string> columns,
                              std::vector<std::string> collations) {
        Premise p;
        p.kind = CountKind::Duplicates;
        p.table = std::move(table);
        p.columns = std::move(columns);
        p.collations = std::move(collations);
        return p;
    }
    static Premise Orphans(std::string table, std::vector<std::string> columns,
                           std::string referenced, std::vector<std::string> referencedColumns) {
        Premise p;
        p.kind = CountKind::Orphans;
        p.table = std::move(table);
        p.columns = std::move(columns);
        p.referenced = std::move(referenced);
        p.referencedColumns = std::move(referencedColumns);
        return p;
    }
    static Premise Misfits(std::string table, std::string column, schema::DataType to) {
        Premise p = Column(CountKind::Misfits, std::move(table), std::move(column));
        p.to = std::move(to);
        return p;
    }

    bool operator==(const Premise&) const = default;
};

// The query whose one value is the count; none when a name cannot be written in the dialect
// or the count is not taken (Misfits of a type other than a string or an exact number of
// scale 0 or below, or of an array).
std::optional<std::string> CountQuery(const Premise& premise, int dialect);

// The table's rows and the column's values that are not NULL, by one statement (two values).
std::optional<std::string> RowsAndValuesQuery(const std::string& table, const std::string& column,
                                              int dialect);

// Each table's record formats so far: its name and their number.
// Every name given is one the dialect can write (an empty one stands for none).
bool Writable(const std::vector<std::string>& names, int dialect);
// A name as a count writes it: bare in dialect 1, delimited in dialect 3.
std::string Name(const std::string& name, int dialect);

std::string RecordFormatsQuery();

// LEFT's user schema summed up in two values: how many objects, columns and parameters it has,
// and the sum of a hash of each one's description, taken modulo 2147483647. What goes in is what
// the schema comparison looks at, as the catalogue stores it: tables, their columns (in their
// order) with type, domain, NOT NULL, default, computed expression, COLLATE and identity, views
// and their columns, domains, indexes with their columns, keys, foreign keys and checks with
// their rules and conditions, triggers, procedures and functions with their parameters,
// packages, sequences, exceptions and collations. Left out is what a copy made from the same
// DDL numbers or names by itself (implicit domains' RDB$n, NOT NULL constraints, positions'
// gaps, collation and object numbers), and in sources the blanks and line ends only. System
// objects stay out. Runs the same in dialect 1 and 3.
std::string SchemaFingerprintQuery();

struct SchemaFingerprint {
    long long objects = 0;
    long long hash = 0;

    bool operator==(const SchemaFingerprint&) const = default;
};

}  // namespace kvarnel::migrate
