#pragma once

// Names and texts written into SQL: the one place that quotes them.

#include <string>
#include <string_view>

namespace kvarnel {

// A delimited identifier: in double quotes, each double quote doubled. Dialect 3 only.
std::string QuoteIdentifier(std::string_view name);
// An SQL string literal: in single quotes, each single quote doubled.
std::string QuoteString(std::string_view text);

}  // namespace kvarnel
