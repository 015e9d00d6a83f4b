#pragma once

// The Compare command and its comparison pass. A pass walks database B's tables and fields and
// reports, line by line, what database A lacks or holds differently. A is always reached through
// IBDatabase1 and B through IBDatabase2; the four name lists keep their names after a pass.

#include "compare/window_services.h"
#include "core/connection_string.h"
#include "core/database_connection.h"
#include "core/name_list.h"

#include <string>

namespace kvarnel {

// What a pass drives. The comparison owns none of it.
struct ComparisonComponents {
    WindowServices& window;
    DatabaseConnection& IBDatabase1;
    DatabaseConnection& IBDatabase2;
    NameList& ListBox1;  // A's table names
    NameList& ListBox2;  // B's table names
    NameList& ListBox3;  // A's field names of the current table
    NameList& ListBox4;  // B's field names of the current table
};

// One pass: A against B, into the pane. A failure of a database operation outside the per-table
// guard goes on to the caller after the pass's ending steps have run.
void CompareStructure(ComparisonComponents& c, const std::string& pathA, const std::string& pathB,
                      Side pane);

// The Compare command: pass 1 left against right into the left pane, then pass 2 the other way
// into the right pane. A failure of pass 1 ends the command; it is the caller's to show.
void CompareCommand(ComparisonComponents& c);

}  // namespace kvarnel
