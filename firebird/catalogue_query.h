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

// The columns of one table, leaving out a column whose field source has no row in RDB$FIELDS.
// The table's name, as the catalogue holds it (CatalogueTableName), is the only parameter.
inline constexpr std::string_view kFieldNamesQuery =
    "Select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R, RDB$FIELDS F where "
    "R.RDB$RELATION_NAME = ? and R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME ORDER BY "
    "R.RDB$FIELD_NAME";

// The column whose value each row of the field-name query gives.
inline constexpr std::string_view kFieldNameColumn = "RDB$FIELD_NAME";

// The name without its trailing bytes of value 0 to 32; nothing else changes.
std::string_view TrimTrailing(std::string_view name) noexcept;
// The name without its leading and trailing bytes of value 0 to 32.
std::string_view TrimBoth(std::string_view name) noexcept;
// Upper case of the name decoded as UTF-8, by the name rules in force (core/name_collation.h),
// encoded back to UTF-8.
std::string UpperCase(std::string_view name);

// The name under which the catalogue holds a table that a table list named tableName. In
// dialect 1 every name is stored trimmed and in upper case; in any other dialect the table list
// holds the stored name itself, so it is looked up exactly as given: a lower-case or accented
// name, or one with a leading blank, must not turn into an upper-case namesake.
std::string CatalogueTableName(std::string_view tableName, int dialect);

}  // namespace kvarnel
