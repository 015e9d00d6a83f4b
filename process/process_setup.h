#pragma once

// What a front end sets up before the client library is first used.

namespace kvarnel {

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. The embedded engine
// opens its lock and trace files with the lowest free descriptors: left closed, a report
// written to standard output would land in one of them.
void EnsureStandardDescriptors() noexcept;

// Takes the user's locale for everything. The client library converts a database path to the
// engine's character set by the locale's character set, fixed at the first attach: under the
// plain C locale (ASCII) a path with an accented letter cannot be opened at all. Since file
// names on this system are UTF-8, the C locale's character type becomes C.UTF-8 then, as
// Python does for the same reason; any other locale is used as it is.
void TakeUserLocale() noexcept;

}  // namespace kvarnel
