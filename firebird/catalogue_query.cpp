#include "firebird/catalogue_query.h"

#include "core/name_collation.h"
#include "core/utf8.h"

namespace kvarnel {

std::string_view TrimTrailing(std::string_view name) noexcept {
    while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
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

std::string CatalogueTableName(std::string_view tableName, int /*dialect*/) {
    return std::string(tableName);
}

}  // namespace kvarnel
