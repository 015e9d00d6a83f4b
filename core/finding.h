#pragma once

// One finding of a comparison pass as a value: what kind, which table, which field. The window
// and the text output turn it into its report line (report/report_lines.h); other outputs may
// render it as they need.

#include <string>

namespace kvarnel {

enum class FindingKind {
    MissingTable,     // B's table is not among A's tables
    MissingField,     // B's field of a common table is not among A's fields of it
    TypeDiffers,      // the two fields' type classes differ
    LengthDiffers,    // two character fields whose byte lengths differ
    TableUnreadable,  // opening or reading the table failed on either side
};

struct Finding {
    FindingKind kind;
    std::string table;  // as B's table list holds it
    std::string field;  // as B's field list holds it; empty for the table kinds
    std::string fileA;  // name(A): the file a missing table is missing from
    // For TableUnreadable: the message of the failure that made the table unreadable. It is not
    // part of the report line.
    std::string reason;
};

}  // namespace kvarnel
