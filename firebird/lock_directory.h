#pragma once

// The embedded engine keeps its lock files in /tmp/firebird unless FIREBIRD_LOCK names another
// directory. Once root, another user or a server has created /tmp/firebird, nobody else can
// write there and every attach fails, so a normal user gets a private lock directory instead.
// Safe because the engine also locks each database file itself: a file another process holds
// open is refused whatever lock directory either uses.

namespace kvarnel::ib {

// Must run before the client library is loaded. When FIREBIRD_LOCK is unset and /tmp/firebird
// exists but is not writable for this user, sets FIREBIRD_LOCK to $XDG_RUNTIME_DIR/firebird,
// else /tmp/firebird-<uid>, created with mode 0700. Otherwise, or when no private directory
// can be had, changes nothing: the attach then reports the engine's own message.
void PrepareLockDirectory() noexcept;

}  // namespace kvarnel::ib
