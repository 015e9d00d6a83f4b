#include "schema/catalogue_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace kvarnel::schema {

std::string TrimPadding(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

bool IsGeneratedName(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](unsigned char c) { return std::isdigit(c) != 0; });
}

TriggerTypeText DecodeTriggerType(long long type) {
    constexpr long long kDatabaseTrigger = 8192;
    constexpr long long kDdlTrigger = 16384;
    if ((type & kDdlTrigger) != 0) {
        char mask[32];
        std::snprintf(mask, sizeof mask, "DDL 0x%llx",
                      static_cast<unsigned long long>(type & ~kDdlTrigger & ~1LL));
        return {(type & 1) != 0 ? "AFTER" : "BEFORE", mask};
    }
    if ((type & kDatabaseTrigger) != 0) {
        static const char* const kEvents[] = {"CONNECT", "DISCONNECT", "TRANSACTION START",
                                              "TRANSACTION COMMIT", "TRANSACTION ROLLBACK"};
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
        const long long action = (code >> (1 + 2 * slot)) & 3;
        if (action == 0) continue;
        if (!text.events.empty()) text.events += " OR ";
        text.events += kActions[action];
    }
    return text;
}

}  // namespace kvarnel::schema
