/*
 * Wraps text in one quote character and doubles each such quote inside, so a name or literal goes
 * into SQL text whole.
 */
#include "firebird/sql_quote.h"

namespace kvarnel {

namespace {

std::string Quoted(std::string_view text, char quote) {
    std::string quoted(1, quote);
    quoted.reserve(text.size() + 2);
    for (const char c : text) {
        quoted += c;
        // Doubling keeps an embedded quote from ending the text: a'b becomes 'a''b'.
        if (c == quote) quoted += quote;
    }
    return quoted + quote;
}

}  // namespace

std::string QuoteIdentifier(std::string_view name) { return Quoted(name, '"'); }

std::string QuoteString(std::string_view text) { return Quoted(text, '\''); }

}  // namespace kvarnel
