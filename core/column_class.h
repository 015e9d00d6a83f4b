#pragma once

// How a described output column becomes a field: its type code, scale and subtype give the class,
// the size and the precision. Plain integers in, so it is checked without a database.

#include "core/field_type.h"

#include <optional>

namespace kvarnel {

struct ColumnClass {
    FieldTypeClass type;
    int size;
    int precision;

    bool operator==(const ColumnClass&) const = default;
};

// The class of a column described with these values; nothing for a type that gets no field
// (arrays, quads, D_FLOAT and any unknown code). The lowest bit of sqltype (nullable) is ignored.
std::optional<ColumnClass> ClassifyColumn(int sqltype, int sqlscale, int sqlsubtype, int sqllen);

}  // namespace kvarnel
