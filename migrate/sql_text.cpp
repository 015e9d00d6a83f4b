/*
 * Turns text taken from a database into SQL a script can hold. WritableName checks a name against
 * the dialect's rules, using Reserved and PlainIdentifier for dialect 1 and Delimitable for
 * dialect 3. StringLiteral quotes text, or writes it as hex bytes when isql would alter it.
 * EndedSource, CutOnCharacter and BodyTerminator shape source text and SET TERM. SourceTokens
 * scans a source, using QuotedEnd and AlternativeLiteralEnd to skip over literals. No state is
 * shared, so the functions can be called in any order.
 */
#include "migrate/sql_text.h"

#include "core/utf8.h"

#include <algorithm>
#include <iterator>
#include <cctype>

namespace kvarnel::migrate {

namespace {

// Firebird 3's reserved words: each was refused as a bare table name by the engine.
constexpr std::string_view kReserved[] = {
    "ADD", "ADMIN", "ALL", "ALTER", "AND", "ANY", "AS", "AT", "AVG", "BEGIN", "BETWEEN", "BIGINT",
    "BIT_LENGTH", "BLOB", "BOOLEAN", "BOTH", "BY", "CASE", "CAST", "CHAR", "CHAR_LENGTH",
    "CHARACTER", "CHARACTER_LENGTH", "CHECK", "CLOSE", "COLLATE", "COLUMN", "COMMIT", "CONNECT",
    "CONSTRAINT", "CORR", "COUNT", "COVAR_POP", "COVAR_SAMP", "CREATE", "CROSS", "CURRENT",
    "CURRENT_CONNECTION", "CURRENT_DATE", "CURRENT_ROLE", "CURRENT_TIME", "CURRENT_TIMESTAMP",
    "CURRENT_TRANSACTION", "CURRENT_USER", "CURSOR", "DATE", "DAY", "DEC", "DECIMAL", "DECLARE",
    "DEFAULT", "DELETE", "DELETING", "DETERMINISTIC", "DISCONNECT", "DISTINCT", "DOUBLE", "DROP",
    "ELSE", "END", "ESCAPE", "EXECUTE", "EXISTS", "EXTERNAL", "EXTRACT", "FALSE", "FETCH",
    "FILTER", "FLOAT", "FOR", "FOREIGN", "FROM", "FULL", "FUNCTION", "GDSCODE", "GLOBAL", "GRANT",
    "GROUP", "HAVING", "HOUR", "IN", "INDEX", "INNER", "INSENSITIVE", "INSERT", "INSERTING",
    "INT", "INTEGER", "INTO", "IS", "JOIN", "LEADING", "LEFT", "LIKE", "LONG", "LOWER", "MAX",
    "MERGE", "MIN", "MINUTE", "MONTH", "NATIONAL", "NATURAL", "NCHAR", "NO", "NOT", "NULL",
    "NUMERIC", "OCTET_LENGTH", "OF", "OFFSET", "ON", "ONLY", "OPEN", "OR", "ORDER", "OUTER",
    "OVER", "PARAMETER", "PLAN", "POSITION", "POST_EVENT", "PRECISION", "PRIMARY", "PROCEDURE",
    "RDB$DB_KEY", "RDB$RECORD_VERSION", "REAL", "RECORD_VERSION", "RECREATE", "RECURSIVE",
    "REFERENCES", "REGR_AVGX", "REGR_AVGY", "REGR_COUNT", "REGR_INTERCEPT", "REGR_R2",
    "REGR_SLOPE", "REGR_SXX", "REGR_SXY", "REGR_SYY", "RELEASE", "RETURN", "RETURNING_VALUES",
    "RETURNS", "REVOKE", "RIGHT", "ROLLBACK", "ROW", "ROW_COUNT", "ROWS", "SAVEPOINT", "SCROLL",
    "SECOND", "SELECT", "SENSITIVE", "SET", "SIMILAR", "SMALLINT", "SOME", "SQLCODE", "SQLSTATE",
    "START", "STDDEV_POP", "STDDEV_SAMP", "SUM", "TABLE", "THEN", "TIME", "TIMESTAMP", "TO",
    "TRAILING", "TRIGGER", "TRIM", "TRUE", "UNION", "UNIQUE", "UNKNOWN", "UPDATE", "UPDATING",
    "UPPER", "USER", "USING", "VALUE", "VALUES", "VAR_POP", "VAR_SAMP", "VARCHAR", "VARIABLE",
    "VARYING", "VIEW", "WHEN", "WHERE", "WHILE", "WITH", "YEAR",
};

// A linear scan with exact, case-sensitive comparison. WritableName reaches it only for names
// PlainIdentifier admitted, which are all upper-case.
bool Reserved(std::string_view name) {
    return std::find(std::begin(kReserved), std::end(kReserved), name) != std::end(kReserved);
}

bool PlainIdentifier(std::string_view name) {
    // The name must start with an upper-case ASCII letter and be at most kNameBytes (31) bytes
    // long. For example, "ORDER_2" passes here, while "2ND" and "_X" fail.
    if (name.empty() || name.size() > kNameBytes || name[0] < 'A' || name[0] > 'Z') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$';
    });
}

bool Delimitable(std::string_view name) {
    // Empty text is refused. Any other text isql keeps that is valid UTF-8 passes, spaces and
    // lower case included, since it will be delimited.
    return !name.empty() && IsqlKeeps(name) && DecodeUtf8(name).valid;
}

bool WordCharacter(char c) {
    // The cast to unsigned char keeps bytes above 0x7F from reaching isalnum as negative values.
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '$';
}

// The end of a quoted text that starts at `at` (its opening quote), past its closing quote; a
// doubled quote inside is one quote of the text.
std::size_t QuotedEnd(std::string_view text, std::size_t at, char quote) {
    // For "'it''s' x" with at 0, the quote at 3 is followed by another, so i skips to 5. The quote
    // at 6 is not doubled, so the result is 7.
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] != quote) continue;
        if (i + 1 < text.size() && text[i + 1] == quote) {
            ++i;
            continue;
        }
        return i + 1;
    }
    // An unclosed literal runs to the end of the text, so SourceTokens reads nothing after it.
    return text.size();
}

// The end of q'<d>...<d>' that starts at `at` (its q), past its closing quote: the closing
// delimiter is the opening one's pair for ( [ { <, else the same character.
std::size_t AlternativeLiteralEnd(std::string_view text, std::size_t at) {
    // The caller guarantees at + 2 < text.size().
    const char open = text[at + 2];
    char close = open;
    switch (open) {
        case '(': close = ')'; break;
        case '[': close = ']'; break;
        case '{': close = '}'; break;
        case '<': close = '>'; break;
        default: break;
    }
    // For "q'{it's}'", open is '{' and the inner quote is skipped. The '}' at 7 followed by a
    // quote gives 9.
    for (std::size_t i = at + 3; i + 1 < text.size(); ++i) {
        if (text[i] == close && text[i + 1] == '\'') return i + 2;
    }
    return text.size();
}

}  // namespace

bool WritableName(std::string_view name, int dialect) {
    // Dialect 1 treats double quotes as strings, so only a bare, unreserved identifier works
    // there.
    if (dialect < 3) return PlainIdentifier(name) && !Reserved(name);
    return Delimitable(name);
}

std::string UnwritableReason(std::string_view name, int dialect) {
    // The name is shown in double quotes whatever it holds.
    const std::string shown = "\"" + std::string(name) + "\"";
    if (dialect < 3) {
        return "az 1-es dialektusú adatbázisban a nevek idézőjel nélkül állnak, így a(z) " +
               shown + " név nem írható le SQL-ben (csak nagybetűvel kezdődő, nagybetűkből, " +
               "számjegyekből, _ és $ jelekből álló, nem foglalt szó lehet).";
    }
    return "a(z) " + shown + " név nem írható le az isql-nek (NUL bájtot, sorvég előtti CR-t " +
           "vagy érvénytelen UTF-8 bájtsort tartalmaz).";
}

// Only a CR directly before an LF counts, so a lone CR passes.
bool IsqlKeeps(std::string_view text) {
    return text.find('\0') == std::string_view::npos &&
           text.find("\r\n") == std::string_view::npos;
}

std::string StringLiteral(std::string_view text) {
    // isql sends a script's text as UTF-8: bytes that are none the engine refuses.
    if (IsqlKeeps(text) && DecodeUtf8(text).valid) {
        // Each single quote is doubled, so it's becomes 'it''s'.
        std::string quoted = "'";
        for (const char c : text) {
            quoted += c;
            if (c == '\'') quoted += '\'';
        }
        return quoted + "'";
    }
    // Each byte becomes two upper-case hex digits, high nibble first, so "\r\n" becomes x'0D0A'.
    static const char* const kDigits = "0123456789ABCDEF";
    std::string hex = "x'";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 15];
    }
    return hex + "'";
}

std::string CutOnCharacter(std::string_view text, std::size_t bytes) {
    // Text that fits is returned whole, and a byte limit of 0 on longer text gives "".
    if (text.size() <= bytes) return std::string(text);
    std::size_t end = bytes;
    // A continuation byte at the cut belongs to the character before it: that one goes whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    // For "a" followed by a two-byte é, with bytes 2, text[2] is é's continuation byte. The cut
    // steps back to 1 and the result is "a".
    return std::string(text.substr(0, end));
}

std::string EndedSource(std::string source) {
    // If the source ends in an LF, from equals its size and nothing is appended. A "--" inside a
    // string literal on the last line still adds the line end.
    const std::size_t lineStart = source.rfind('\n');
    const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    if (source.find("--", from) != std::string::npos) source += '\n';
    return source;
}

std::string BodyTerminator(std::string_view text) {
    // The candidates are tried in order and the first absent one wins. A body holding "^" but not
    // "!!" gets "!!".
    static const char* const kCandidates[] = {"^", "!!", "#", "@@", "~~", "^^^", "&&&", "%%%"};
    for (const char* candidate : kCandidates) {
        if (text.find(candidate) == std::string_view::npos) return candidate;
    }
    // A text that holds every candidate: one longer than any run of '^' in it.
    std::size_t longest = 0;
    // A text holding every candidate holds "^^^", so the result is at least "^^^^". For example, a
    // longest run of 3 gives 4.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = 0;
        while (i + run < text.size() && text[i + run] == '^') ++run;
        longest = std::max(longest, run);
        // The scan steps past a whole run of '^' at once, or one character when there is none.
        i += run == 0 ? 1 : run;
    }
    return std::string(longest + 1, '^');
}

std::set<std::string> SourceTokens(std::string_view text) {
    std::set<std::string> tokens;
    // The q' test comes before the plain quote, so q'...' is skipped as a whole. A word that
    // merely starts with q, as in QTY, falls through to the word branch.
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if ((c == 'q' || c == 'Q') && i + 2 < text.size() && text[i + 1] == '\'') {
            i = AlternativeLiteralEnd(text, i);
        } else if (c == '\'') {
            i = QuotedEnd(text, i, '\'');
        } else if (c == '-' && i + 1 < text.size() && text[i + 1] == '-') {
            // The scan stops on the CR or LF, and the final branch steps past it. A comment with
            // no line end ends the scan.
            i = text.find_first_of("\r\n", i);
            if (i == std::string_view::npos) break;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // An unclosed block comment ends the scan.
            i = text.find("*/", i + 2);
            if (i == std::string_view::npos) break;
            i += 2;
        } else if (c == '"') {
            // A doubled quote inside becomes one quote of the name, and an unclosed name runs to
            // the end of the text.
            std::string name;
            std::size_t k = i + 1;
            while (k < text.size()) {
                if (text[k] == '"') {
                    if (k + 1 < text.size() && text[k + 1] == '"') {
                        name += '"';
                        k += 2;
                        continue;
                    }
                    ++k;
                    break;
                }
                name += text[k++];
            }
            tokens.insert(name);
            i = k;
        } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::string word;
            while (i < text.size() && WordCharacter(text[i])) {
                word += static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
                ++i;
            }
            tokens.insert(word);
        } else {
            ++i;
        }
    }
    return tokens;
}

}  // namespace kvarnel::migrate
