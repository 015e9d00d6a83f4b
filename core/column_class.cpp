/*
 * Turns a described output column's type code, scale, subtype and length into a field class with
 * its size and precision, or into nothing for any code not listed. The 32- and 64-bit integer
 * codes share one scale rule through ScaledInteger and differ only in the BCD precision they pass
 * in.
 */
#include "core/column_class.h"

namespace kvarnel {

namespace {

// The client library's type codes, as the server describes them.
enum : int {
    kVarying = 448,
    kText = 452,
    kDouble = 480,
    kFloat = 482,
    kLong = 496,
    kShort = 500,
    kTimestamp = 510,
    kBlob = 520,
    kTime = 560,
    kDate = 570,
    kInt64 = 580,
    kBoolean = 32764,
};

// 32- and 64-bit integers: scale 0 is their own class, -1 to -4 a BCD, anything lower a float.
ColumnClass ScaledInteger(FieldTypeClass unscaled, int scale, int bcdPrecision) {
    if (scale == 0) return {unscaled, 0, 0};
    // Scale -2 on a 32-bit integer gives {ftBCD, 2, 9}; scale -5 skips this branch and becomes
    // ftFloat.
    if (scale >= -4) return {ftBCD, -scale, bcdPrecision};
    return {ftFloat, 0, 0};
}

}  // namespace

std::optional<ColumnClass> ClassifyColumn(int sqltype, int sqlscale, int sqlsubtype, int sqllen) {
    // Clearing the lowest bit sends a nullable code such as 449 to the same case as 448.
    switch (sqltype & ~1) {
        case kVarying:
        case kText: return ColumnClass{ftString, sqllen, 0};
        case kDouble:
        case kFloat: return ColumnClass{ftFloat, 0, 0};
        case kLong: return ScaledInteger(ftInteger, sqlscale, 9);
        case kShort:
            if (sqlscale == 0) return ColumnClass{ftSmallint, 0, 0};
            // Unlike ScaledInteger, every nonzero scale on a short becomes a BCD, even below -4:
            // scale -6 gives {ftBCD, 6, 4}.
            return ColumnClass{ftBCD, -sqlscale, 4};
        case kTimestamp: return ColumnClass{ftDateTime, 0, 0};
        case kBlob: return ColumnClass{sqlsubtype == 1 ? ftMemo : ftBlob, 8, 0};
        case kTime: return ColumnClass{ftTime, 0, 0};
        case kDate: return ColumnClass{ftDate, 0, 0};
        case kInt64: return ScaledInteger(ftLargeint, sqlscale, 18);
        case kBoolean: return ColumnClass{ftBoolean, 0, 0};
        default: return std::nullopt;
    }
}

}  // namespace kvarnel
