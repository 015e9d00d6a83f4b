#pragma once

// The rules by which text from a database goes into a script as SQL: which names a statement
// can hold, how a source text ends, which terminator a PSQL body can take, what names a source
// mentions. Every text here comes from a database and may hold anything, so each rule is about
// what the engine and isql would make of it, not about what it usually looks like. Standard
// C++ only.

#include <set>
#include <string>
#include <string_view>

namespace kvarnel::migrate {

// The longest name Firebird 3 takes, in bytes.
constexpr std::size_t kNameBytes = 31;

// Whether name can be written into a statement of a database of dialect: in dialect 3 as a
// delimited identifier, which holds any valid UTF-8 but a NUL; in dialect 1, where double
// quotes delimit strings, only bare, so only a plain upper-case identifier that is no
// reserved word.
bool WritableName(std::string_view name, int dialect);

// Why WritableName refused name, in Hungarian, for the script's refusal.
std::string UnwritableReason(std::string_view name, int dialect);

// Whether isql passes text on to the engine as it stands in a script: it reads a line only up
// to a NUL, and drops the CRs before each line end, inside a string or a name too.
bool IsqlKeeps(std::string_view text);

// A string literal of text: in single quotes, each one doubled; as hexadecimal bytes (x'...')
// when isql would not keep the text as it is, or the text is no UTF-8 (the script's character
// set).
std::string StringLiteral(std::string_view text);

// At most `bytes` bytes of text, cut before a UTF-8 sequence, never inside one.
std::string CutOnCharacter(std::string_view text, std::size_t bytes);

// The source text followed by a line end when its last line holds "--": a line comment there
// would otherwise swallow whatever the script writes after the source (a terminator, NOT NULL,
// the next column).
std::string EndedSource(std::string source);

// A terminator for SET TERM that occurs nowhere in text, so that isql cannot end the body
// early: "^" unless the body holds one (the engine reads "^=" as "not equal").
std::string BodyTerminator(std::string_view text);

// The words and delimited names of a source text, as the engine would resolve them: a plain
// word upper-cased, a delimited one exactly. String literals ('it''s', q'{it's}' with any of
// its delimiters) and comments (/* */, and -- to the next LF or CR: the engine ends a line
// comment at either) hold none.
std::set<std::string> SourceTokens(std::string_view text);

}  // namespace kvarnel::migrate
