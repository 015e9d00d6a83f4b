#pragma once

// What the comparison needs from one database: a connection with its transactions and its one
// table reader. The comparison runs over this interface alone, so any implementation that keeps
// these promises serves: the client-library one, or an in-memory one in tests.
//
// Every failure is raised as a kvarnel::Exception (db/errors.h) carrying a message for the user.

#include "core/field_type.h"
#include "core/name_list.h"

#include <string>

namespace kvarnel {

// A field of the open table. Owned by the table reader; valid until the reader is next closed.
class Field {
public:
    virtual ~Field() = default;
    virtual FieldTypeClass DataType() const = 0;
    // For ftString: the column's length in bytes plus one.
    virtual int DataSize() const = 0;
};

class DatabaseConnection {
public:
    virtual ~DatabaseConnection() = default;

    // The next connect opens this file. Set only while disconnected.
    virtual void SetDatabaseName(const std::string& path) = 0;
    // Connected := true. Afterwards the listings and the table reader work on this file.
    virtual void Connect() = 0;
    // Connected := false: closes the reader, ends the transactions and releases the file.
    // Does nothing on a connection that is not connected.
    virtual void Disconnect() = 0;

    // Empties the list, then fills it with the names of every user table (no views, no system
    // tables), without trailing blanks.
    virtual void ListTableNames(NameList& target) = 0;
    // Empties the list, then fills it with the column names of the table, without trailing
    // blanks. An empty table name is a failure.
    virtual void ListFieldNames(const std::string& tableName, NameList& target) = 0;

    // Closing a closed reader does nothing.
    virtual void CloseTable() = 0;
    // Set only while the reader is closed; the next open reads this table.
    virtual void SetTableName(const std::string& tableName) = 0;
    // Afterwards every column that has a type class can be found by name. Fails when the table
    // cannot be read.
    virtual void OpenTable() = 0;
    // The field of the open table with this name, letter case ignored; nullptr when none.
    virtual const Field* FindField(const std::string& fieldName) const = 0;
};

}  // namespace kvarnel
