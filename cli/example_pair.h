#pragma once

// kvarnel-diff --example DIR: two small database files to try Kvarnel on, RAKTAR.GDB and
// RAKTAR_UJ.GDB, a warehouse database and its newer version. Their comparison shows every kind
// of report line in both reports: a missing table, a missing field, a type difference, a length
// difference, and a table the user KORVENT may not read.

#include <iosfwd>
#include <string>

namespace kvarnel {

inline constexpr const char* kExampleLeft = "RAKTAR.GDB";
inline constexpr const char* kExampleRight = "RAKTAR_UJ.GDB";

// Makes both files in directory, through the client library, owned by the database user SYSDBA.
// Answers 0 when both were made; 2, with a message on err and nothing changed, when directory
// is not a directory, either file exists already or the engine fails.
int RunExampleCommand(const std::string& directory, std::ostream& out, std::ostream& err);

}  // namespace kvarnel
