#pragma once

// The two catalogue queries and the rules for the names that go in and come out of them. Pure
// text work, no client library.

#include <string_view>

namespace kvarnel {

// Every user table: no views, no system tables, none whose system flag is null. The two blanks
// before "where" are part of the text.
inline constexpr std::string_view kTableNamesQuery =
    "Select RDB$RELATION_NAME from RDB$RELATIONS  where RDB$VIEW_BLR is NULL and "
    "RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME";

// The columns of one table, leaving out a column whose field source has no row in RDB$FIELDS.
// The table's name is the only parameter: exactly as the table list holds it, in every dialect.
// The list holds the stored names themselves, and a name is not always upper case in dialect 1
// (a quoted lower-case name stays when a database moves from dialect 3 to 1): raising it would
// read its upper-case namesake in its place.
inline constexpr std::string_view kFieldNamesQuery =
    "Select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R, RDB$FIELDS F where "
    "R.RDB$RELATION_NAME = ? and R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME ORDER BY "
    "R.RDB$FIELD_NAME";

// The column whose value each row of the field-name query gives.
inline constexpr std::string_view kFieldNameColumn = "RDB$FIELD_NAME";

// The name without the blanks a catalogue column pads it with; nothing else changes: a tab, a
// line feed or any other byte at the end belongs to the name.
std::string_view TrimTrailing(std::string_view name) noexcept;

}  // namespace kvarnel
