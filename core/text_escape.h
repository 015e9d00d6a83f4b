#pragma once

// Text for a terminal: names from a database may hold any bytes, and a line feed in one would
// split a report line, an escape sequence would reach the terminal and act there.

#include <string>
#include <string_view>

namespace kvarnel {

// The text with each control character written as an escape: \t, \n, \r, and \xHH for the
// other bytes below 0x20 and 0x7F; the C1 controls U+0080 to U+009F (UTF-8 C2 80 to C2 9F) as
// \u0080 to \u009f. Every other byte stays as it is, the backslash too, so a line without
// control characters is unchanged.
std::string EscapeControls(std::string_view text);

// The engine's messages end their lines with CR LF; on a Linux stream, as LF alone.
std::string UnixLineEnds(std::string text);

}  // namespace kvarnel
