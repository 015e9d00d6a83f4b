#include "firebird/catalogue_query.h"

#include "core/name_collation.h"
#include "core/utf8.h"

namespace kvarnel {

namespace {

bool IsBlankOrControl(char c) noexcept { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string_view TrimTrailing(std::string_view name) noexcept {
    while (!name.empty() && IsBlankOrControl(name.back())) name.remove_suffix(1);
    return name;
}

std::string_view TrimBoth(std::string_view name) noexcept {
    name = TrimTrailing(name);
    while (!name.empty() && IsBlankOrControl(name.front())) name.remove_prefix(1);
    return name;
}

std::string UpperCase(std::string_view name) {
    const DecodedName decoded = DecodeUtf8(name);
    if (!decoded.valid) {
        // Bytes that are not UTF-8 keep their value; only ASCII letters can be raised safely.
        std::string upper(name);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return upper;
    }
    return EncodeUtf8(CurrentNameCollation().ToUpper(decoded.text));
}

std::string CatalogueTableName(std::string_view tableName, int dialect) {
    if (dialect == 1) return UpperCase(TrimBoth(tableName));
    return std::string(tableName);
}

}  // namespace kvarnel
