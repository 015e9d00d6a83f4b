/*
 * Strips the blank padding that catalogue columns give to names.
 */
#include "firebird/catalogue_query.h"

namespace kvarnel {

std::string_view TrimTrailing(std::string_view name) noexcept {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
    return name;
}

}  // namespace kvarnel
