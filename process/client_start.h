#pragma once

// The order in which a program starts the client library: the user's locale first (the
// library fixes the character set of database paths at its first attach), the name rules of
// that locale, then the library itself with its lock directory (firebird/connection_factory.h).

namespace kvarnel {

// Takes the user's locale and its name rules, once per process, then loads the client library
// (once per process too). Fails as LoadClientLibrary does.
void StartClientLibrary();

}  // namespace kvarnel
