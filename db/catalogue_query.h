#pragma once

// The two catalogue queries and the rules for the names that go in and come out of them. Pure
// text work, no client library.

#include <string>
#include <string_view>

namespace kvarnel {

// Every user table: no views, no system tables, none whose system flag is null. The two blanks
// before "where" are part of the text.
inline constexpr std::string_view kTableNamesQuery =
    "Select RDB$RELATION_NAME from RDB$RELATIONS  where RDB$VIEW_BLR is NULL and "
    "RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME";

// The column whose value each row of the field-name query gives.
inline constexpr std::string_view kFieldNameColumn = "RDB$FIELD_NAME";

// The columns of the table that tableLiteral (an SQL string literal, FormatTableNameLiteral)
// names, leaving out a column whose field source has no row in RDB$FIELDS.
std::string FieldNamesQuery(std::string_view tableLiteral);

// The name without its trailing bytes of value 0 to 32; nothing else changes.
std::string_view TrimTrailing(std::string_view name) noexcept;
// The name without its leading and trailing bytes of value 0 to 32.
std::string_view TrimBoth(std::string_view name) noexcept;
// Unicode upper case of the name decoded as UTF-8, encoded back to UTF-8.
std::string UpperCase(std::string_view name);

// The table name as the field-name query compares it, written as an SQL string literal: trimmed;
// in dialect 1 upper case; in another dialect a name that begins with a double quote loses its
// first and last character and has each pair of double quotes reduced to one, any other name
// is upper case; then every apostrophe doubled and the whole enclosed in apostrophes.
std::string FormatTableNameLiteral(std::string_view tableName, int dialect);

}  // namespace kvarnel
