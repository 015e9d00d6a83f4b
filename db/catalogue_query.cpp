#include "db/catalogue_query.h"

#include <QString>
#include <QStringDecoder>

namespace kvarnel {

namespace {

bool IsBlankOrControl(char c) noexcept { return static_cast<unsigned char>(c) <= 32; }

}  // namespace

std::string FieldNamesQuery(std::string_view tableLiteral) {
    std::string query =
        "Select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R, RDB$FIELDS F where "
        "R.RDB$RELATION_NAME = ";
    query += tableLiteral;
    query += " and R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME ORDER BY R.RDB$FIELD_NAME";
    return query;
}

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

std::string FormatTableNameLiteral(std::string_view tableName, int dialect) {
    const std::string_view trimmed = TrimBoth(tableName);
    std::string name;
    if (dialect != 1 && !trimmed.empty() && trimmed.front() == '"') {
        // The first and the last character go, whatever the last one is.
        std::string_view inner = trimmed.substr(1);
        if (!inner.empty()) inner.remove_suffix(1);
        for (std::size_t i = 0; i < inner.size(); ++i) {
            name += inner[i];
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
        }
    } else {
        name = UpperCase(trimmed);
    }

    std::string literal = "'";
    for (char c : name) {
        literal += c;
        if (c == '\'') literal += '\'';
    }
    literal += '\'';
    return literal;
}

}  // namespace kvarnel
