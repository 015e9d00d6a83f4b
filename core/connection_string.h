#pragma once

// A database name as the client library reads it: a local file, or a database on a Firebird
// server in one of its connection-string forms. The one parser of that grammar:
//
//   /data/SHOP.GDB, SHOP.GDB       a local file (starts with "/", or holds no ':')
//   host:/srv/shop.fdb             a path on the server host
//   host:shop                      an alias of the server's databases.conf
//   host/3051:/srv/shop.fdb        another port (a number or a service name)
//   [::1]:/srv/shop.fdb            an IPv6 address in brackets, with or without "/port"
//
// A name that does not start with "/" and holds a ':' is a server's, since the client library
// takes the text before such a ':' as a host whatever it is ("C:SHOP.GDB" is host "C" and alias
// "SHOP.GDB"). A local path is the whole name, ':' included: "/data/a:b.GDB" is a local path
// here, though the engine itself reads its ':' as the end of a host name.

#include <string>
#include <string_view>

namespace kvarnel {

// What makes a server's connection string one that cannot name a database.
enum class ConnectionStringProblem {
    None,
    EmptyHost,    // ":/db", "::1:/db" (an IPv6 address needs its brackets), "[]:/db"
    BadBrackets,  // "[::1" without its "]", or "[::1]x:/db"
    BadPort,      // "/port" that is not a number from 1 to 65535
    NoDatabase,   // "dbhost:" with nothing after the host's ':'
};

struct ConnectionString {
    std::string text;        // the name exactly as given
    bool server = false;     // a server's connection string
    std::string host;        // the host without IPv6 brackets; empty for a local file
    bool bracketed = false;  // the host was written in [ ]
    std::string port;        // the text after the host's "/", empty when none was given
    std::string database;    // the path or alias on the server, or the local path

    // The text after the database part's last "/", the whole database part if it holds none:
    // "SHOP.GDB" for /data/SHOP.GDB, "shop.fdb" for host:/srv/shop.fdb, "shop" for host:shop.
    std::string FileName() const;
    // None for a local file and for a well-formed server string.
    ConnectionStringProblem problem = ConnectionStringProblem::None;
    ConnectionStringProblem Problem() const { return problem; }
};

ConnectionString ParseConnectionString(std::string_view text);

// True when both names reach the same database: for two local files the same file after
// resolving links (the same device and inode: a symbolic or hard link, "./A.GDB" and "A.GDB"),
// or, for a file that cannot be looked at, the same path once "." and ".." are resolved; for
// two server strings the same host (letter case ignored), the same port (none given is 3050)
// and the same path or alias. A local file and a server's database are never the same here.
bool SameDatabase(std::string_view a, std::string_view b);

// True for a server's connection string.
bool IsServerDatabase(std::string_view name);
// The file name of a database name (ConnectionString::FileName).
std::string FileNameOf(std::string_view name);

}  // namespace kvarnel
