#pragma once

namespace kvarnel {

// The data type class of a field of an open table. The order follows the data-access layer's
// own enumeration: ftUnknown first, ftString second. ftUnknown is never the class of a field.
enum FieldTypeClass {
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftFloat,
    ftBCD,
    ftDate,
    ftTime,
    ftDateTime,
    ftBlob,
    ftMemo,
    ftLargeint,
    ftBoolean,  // Firebird 3's SQL_BOOLEAN
};

const char* FieldTypeClassName(FieldTypeClass type) noexcept;

}  // namespace kvarnel
