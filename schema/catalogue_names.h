#pragma once

// The rules for names and codes as the system catalogue stores them. Standard C++ only.

#include <string>
#include <string_view>

namespace kvarnel::schema {

// The catalogue's text of a name without the blanks the CHAR column pads it with: only
// trailing ' ' go, nothing else.
std::string TrimPadding(std::string text);

// Whether the name is one the engine made up for an implicit object: the prefix followed by
// one or more digits only (RDB$12, INTEG_3, RDB$PRIMARY7, CHECK_2).
bool IsGeneratedName(std::string_view name, std::string_view prefix);

// The trigger type decoded: phase (BEFORE/AFTER, empty for database triggers), events.
struct TriggerTypeText {
    std::string phase;
    std::string events;
};
TriggerTypeText DecodeTriggerType(long long type);

}  // namespace kvarnel::schema
