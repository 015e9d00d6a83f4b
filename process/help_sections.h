/*
 * Three fixed help sections, kept as compile-time string views so they can be printed or joined
 * without building strings at run time. kEnvironment and kFiles each end in "\n\n" and kLimits in
 * a single "\n", so printing them in this order leaves one blank line between sections and none
 * after the last.
 */
#pragma once

// What both programs' --help says about the settings the client-library side reads, the files
// it uses and the limits the engine sets. The manual pages are made from --help, so this is
// also their text for these parts.

#include <string_view>

namespace kvarnel::help {

// Each variable's name starts at column 2 and its description at column 26, with continuation
// lines indented 26 spaces to match. The longest name, KVARNEL_CLIENT_LIBRARY (22 characters),
// reaches column 24 and leaves exactly two spaces before its text. A longer name would push its
// first description line out of line with the rest.
inline constexpr std::string_view kEnvironment =
    "Environment:\n"
    "  KVARNEL_PASSWORD        password of the database user KORVENT: exactly four\n"
    "                          digits; there is no built-in value. The embedded\n"
    "                          engine does not check passwords, so for local files\n"
    "                          any four digits serve; a Firebird server checks it.\n"
    "                          The password is never printed, logged or stored,\n"
    "                          but the environment is not secret: ps eww shows\n"
    "                          it to the same user and to root.\n"
    "  KVARNEL_PASSWORD_FILE   instead of KVARNEL_PASSWORD: a file that holds the\n"
    "                          four digits (a trailing newline allowed). Refused,\n"
    "                          as ssh refuses a private key, when it is not a\n"
    "                          regular file, when group or others may read or write\n"
    "                          it (chmod 600) or when it is not the user's own.\n"
    "                          Setting both KVARNEL_PASSWORD and this is refused.\n"
    "  KVARNEL_CLIENT_LIBRARY  the client library to load (default libfbclient.so.2)\n"
    "  FIREBIRD_LOCK           the directory of the embedded engine's lock files\n"
    "                          (default /tmp/firebird). When it is not set and\n"
    "                          /tmp/firebird exists but is not writable for the user\n"
    "                          (root, another user or a server made it), it is set\n"
    "                          before the client library is loaded, to a private\n"
    "                          directory of the user's own: $XDG_RUNTIME_DIR/firebird,\n"
    "                          else /tmp/firebird-UID, made with mode 0700. The\n"
    "                          engine also locks each database file itself, so a file\n"
    "                          that another process holds open is refused at once.\n"
    "\n";

// Here the description column is 21: "  *.GDB" is padded with 14 spaces and "  libfbclient.so.2"
// with 3. A new entry needs a name of at most 17 characters to keep that column and still leave a
// blank before its text.
inline constexpr std::string_view kFiles =
    "Files:\n"
    "  *.GDB              the database files compared (any letter case of .gdb)\n"
    "  libfbclient.so.2   the Firebird 3 client library with its embedded engine,\n"
    "                     loaded at start-up; a plain path is opened in-process, with\n"
    "                     no server\n"
    "  /tmp/firebird      the embedded engine's lock directory (see FIREBIRD_LOCK)\n"
    "\n";

// Unlike the other two sections, the text is plain paragraphs indented two spaces, with no name
// column. Its single trailing newline, rather than a blank line, makes it the section that closes
// the help output.
inline constexpr std::string_view kLimits =
    "Limits:\n"
    "  The embedded engine opens a database file for writing even to read it: the\n"
    "  user needs write permission on both files. A database's ON CONNECT and ON\n"
    "  TRANSACTION COMMIT triggers run on each comparison as they do for any other\n"
    "  client, as the user KORVENT. Firebird 3 opens only its own on-disk structure\n"
    "  (ODS 12): files of InterBase or of older Firebird versions (ODS 10, ODS 11)\n"
    "  must be brought over by a backup and a restore first. The engine opens a\n"
    "  file exclusively: while another process has it open, it is refused. The\n"
    "  engine reads a ':' in a local path as the end of a server's name. It drops\n"
    "  blanks at both ends of a path, so a path with blanks at its ends is refused\n"
    "  before any attach.\n"
    "  No schema or row is ever changed, but every run writes to both files: for\n"
    "  each transaction the engine raises the next-transaction number in the\n"
    "  file's header page and writes that page, and each attachment writes a\n"
    "  transaction inventory page. One run over two files of 50 tables each raised\n"
    "  each file's next transaction by about 505 and wrote about 506 pages to each\n"
    "  (about 10 per table per file); over the example pair (5 tables each), by 36,\n"
    "  with 38 page writes per file. With forced writes on, the engine's default for\n"
    "  a new file, each of those writes is synchronous. A file's bytes and its\n"
    "  modification time change with every comparison. A database marked read-only\n"
    "  (gfix -mode read_only) is not written.\n";

}  // namespace kvarnel::help
