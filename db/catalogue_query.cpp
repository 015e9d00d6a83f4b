/*
 * Applies the name rules around the catalogue queries: trims blank and control bytes, upper-cases
 * names, and gives the table name as dialect 1 compares it.
 */
#include "db/catalogue_query.h"

#include <QString>
#include <QStringDecoder>

namespace kvarnel {

namespace {

// Bytes 0 to 32 count as blank: the space, NUL and every other C0 control.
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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
    // Stateless decoding flags any invalid byte, so a name that is not UTF-8 never reaches Unicode
    // upper-casing.
    if (decoder.hasError()) {
        // Bytes that are not UTF-8 keep their value; only ASCII letters can be raised safely.
        std::string upper(name);
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        }
        return upper;
    }
    const QByteArray upper = text.toUpper().toUtf8();
    return std::string(upper.constData(), static_cast<std::size_t>(upper.size()));
}

std::string CatalogueTableName(std::string_view tableName, int dialect) {
    // Only dialect 1 trims and upper-cases; in any other dialect the name comes back unchanged,
    // blanks included.
    if (dialect == 1) return UpperCase(TrimBoth(tableName));
    return std::string(tableName);
}

}  // namespace kvarnel
