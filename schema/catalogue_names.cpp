/*
 * Turns catalogue values into the model's text: it trims CHAR padding, recognises engine-made
 * names, and spells out a stored trigger type as a phase and its events. Trigger types are told
 * apart by bit 14 first (DDL), then bit 13 (database); anything else is treated as a relation
 * trigger.
 */
#include "schema/catalogue_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

namespace kvarnel::schema {

std::string TrimPadding(std::string text) {
    std::size_t length = text.size();
    while (length > 0 && text[length - 1] == ' ') --length;
    // When nothing is trimmed, the string is returned as it came, with no copy; "ABC  " instead
    // becomes "ABC".
    if (length == text.size()) return text;
    // A copy of the name's own size: the padded buffer would stay allocated with it.
    return text.substr(0, length);
}

bool IsGeneratedName(std::string_view name, std::string_view prefix) {
    // The prefix alone is not enough: with the prefix RDB$, "RDB$" and "RDB$1A" give false and
    // "RDB$12" gives true.
    if (name.size() <= prefix.size() || !name.starts_with(prefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

TriggerTypeText DecodeTriggerType(long long type) {
    constexpr long long kDatabaseTrigger = 8192;
    constexpr long long kDdlTrigger = 16384;
    if ((type & kDdlTrigger) != 0) {
        // Bit 0 is the phase, each other bit one statement: bits 1 to 12 the first twelve
        // below, bits 16 on the rest (bit 13 marks database triggers, bit 14 DDL ones).
        static const char* const kStatements[] = {
            "CREATE TABLE",      "ALTER TABLE",      "DROP TABLE",      "CREATE PROCEDURE",
            "ALTER PROCEDURE",   "DROP PROCEDURE",   "CREATE FUNCTION", "ALTER FUNCTION",
            "DROP FUNCTION",     "CREATE TRIGGER",   "ALTER TRIGGER",   "DROP TRIGGER",
            "CREATE EXCEPTION",  "ALTER EXCEPTION",  "DROP EXCEPTION",  "CREATE VIEW",
            "ALTER VIEW",        "DROP VIEW",        "CREATE DOMAIN",   "ALTER DOMAIN",
            "DROP DOMAIN",       "CREATE ROLE",      "ALTER ROLE",      "DROP ROLE",
            "CREATE INDEX",      "ALTER INDEX",      "DROP INDEX",      "CREATE SEQUENCE",
            "ALTER SEQUENCE",    "DROP SEQUENCE",    "CREATE USER",     "ALTER USER",
            "DROP USER",         "CREATE COLLATION", "DROP COLLATION",  "ALTER CHARACTER SET",
            "CREATE PACKAGE",    "ALTER PACKAGE",    "DROP PACKAGE",    "CREATE PACKAGE BODY",
            "DROP PACKAGE BODY", "CREATE MAPPING",   "ALTER MAPPING",   "DROP MAPPING"};
        constexpr long long kAnyStatement = 0x7FFFFFFFFFFFDFFELL;
        TriggerTypeText text{(type & 1) != 0 ? "AFTER" : "BEFORE", ""};
        // The constant has every bit from 1 to 62 set except bit 13, so only a trigger on every
        // statement matches it.
        if ((type & ~1LL) == kAnyStatement) {
            text.events = "ANY DDL STATEMENT";
            return text;
        }
        for (int bit = 1; bit < 63; ++bit) {
            if (bit == 13 || bit == 14 || ((type >> bit) & 1) == 0) continue;
            // Bits 13 and 14 are flags, so bits from 16 on shift down by four: bit 1 is CREATE
            // TABLE, bit 12 is DROP TRIGGER and bit 16 is CREATE EXCEPTION.
            const int statement = bit <= 12 ? bit - 1 : bit - 4;
            if (!text.events.empty()) text.events += " OR ";
            // Bit 15 would map to DROP TRIGGER a second time, and bits past the table's 44 entries
            // have no name, so both print as "DDL <bit>", for example "DDL 48".
            if (bit != 15 && statement >= 0 &&
                statement < static_cast<int>(std::size(kStatements))) {
                text.events += kStatements[statement];
            } else {
                text.events += "DDL " + std::to_string(bit);
            }
        }
        return text;
    }
    if ((type & kDatabaseTrigger) != 0) {
        static const char* const kEvents[] = {"CONNECT", "DISCONNECT", "TRANSACTION START",
                                              "TRANSACTION COMMIT", "TRANSACTION ROLLBACK"};
        // Database events are numbered from 0 above the flag: 8193 gives DISCONNECT, and 8200
        // gives "DATABASE 8".
        const long long n = type - kDatabaseTrigger;
        if (n >= 0 && n < 5) return {"", kEvents[n]};
        return {"", "DATABASE " + std::to_string(n)};
    }
    // Relation triggers: type + 1 holds the phase in bit 0 (0 BEFORE, 1 AFTER) and up to three
    // events of two bits each from bit 1 on (1 INSERT, 2 UPDATE, 3 DELETE).
    static const char* const kActions[] = {"", "INSERT", "UPDATE", "DELETE"};
    const long long code = type + 1;
    TriggerTypeText text{(code & 1) != 0 ? "AFTER" : "BEFORE", ""};
    for (int slot = 0; slot < 3; ++slot) {
        // For example, type 17 gives code 18: bit 0 is clear so the phase is BEFORE, slot 0 holds
        // 1 and slot 1 holds 2, giving "BEFORE INSERT OR UPDATE".
        const long long action = (code >> (1 + 2 * slot)) & 3;
        if (action == 0) continue;
        if (!text.events.empty()) text.events += " OR ";
        text.events += kActions[action];
    }
    return text;
}

}  // namespace kvarnel::schema
