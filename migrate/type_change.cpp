#include "migrate/type_change.h"

#include <cmath>

namespace kvarnel::migrate {

using schema::DataType;

// Field types as RDB$FIELDS numbers them.
namespace {

constexpr int kSmallint = 7, kInteger = 8, kFloat = 10, kDate = 12, kTime = 13, kChar = 14,
              kBigint = 16, kBoolean = 23, kDouble = 27, kTimestamp = 35, kVarchar = 37,
              kBlob = 261;

bool IsString(const DataType& t) { return t.fieldType == kChar || t.fieldType == kVarchar; }
bool IsExact(const DataType& t) {
    return t.fieldType == kSmallint || t.fieldType == kInteger || t.fieldType == kBigint;
}
int Bytes(const DataType& t) {
    return t.fieldType == kSmallint ? 2 : t.fieldType == kInteger ? 4 : 8;
}
int Characters(const DataType& t) { return t.charLength.value_or(t.length); }
// The set's own collation: none named, or the one named as the set.
bool DefaultCollation(const DataType& t) {
    return t.collation.empty() || t.collation == t.characterSet;
}
// Bytes a character of the set takes at most, for the sets whose copies into NONE the matrix
// test measures; 0 for another.
int BytesPerCharacter(const std::string& set) {
    if (set == "NONE" || set == "WIN1250") return 1;
    if (set == "UTF8") return 4;
    return 0;
}

// The same type as DDL writes it, the segment size of a blob aside.
bool Same(const DataType& a, const DataType& b) {
    DataType x = a, y = b;
    x.segmentLength = y.segmentLength = 0;
    return x == y;
}

// The characters of the longest text of a value of a type that is no string, as a copy writes
// it: the storage's digits and sign, with the point of a scale; the longest date, time and
// timestamp; FALSE. 0 for one whose text does not come back as it was (a float, a double).
int TextLength(const DataType& t) {
    switch (t.fieldType) {
        case kSmallint: return 6 + (t.scale < 0 ? 1 : 0);
        case kInteger: return 11 + (t.scale < 0 ? 1 : 0);
        case kBigint: return 20 + (t.scale < 0 ? 1 : 0);
        case kDate: return 10;
        case kTime: return 13;
        case kTimestamp: return 24;
        case kBoolean: return 5;
        default: return 0;
    }
}

// The characters ALTER ... TYPE asks of a string a number, a date or a time becomes: the
// engine's own display lengths.
int AlterLength(const DataType& t) {
    switch (t.fieldType) {
        case kSmallint:
        case kInteger:
        case kBigint: return TextLength(t);
        case kFloat: return 15;
        case kDouble: return 24;
        case kDate: return 10;
        case kTime: return 13;
        case kTimestamp: return 25;
        default: return 0;
    }
}

// The largest value an exact number's storage holds, in its scale.
long double Largest(const DataType& t) {
    const long double storage = t.fieldType == kSmallint  ? 32767.0L
                                : t.fieldType == kInteger ? 2147483647.0L
                                                          : 9223372036854775807.0L;
    return storage * std::pow(10.0L, static_cast<long double>(t.scale));
}

// A text of `from`'s set fits one of `to`'s, and reads back as it was. A set's text copied into
// NONE keeps its bytes, and NONE's bytes copied into WIN1250 too (which takes every byte, also
// those it has no character for); every other pair of sets can meet a character one of them
// lacks (UTF8 into WIN1250, and back for those bytes), or bytes that are no text of the other
// (NONE into UTF8). A set the matrix test does not measure is taken to narrow.
bool TextFits(const DataType& from, const DataType& to, bool lengths) {
    const std::string& a = from.characterSet;
    const std::string& b = to.characterSet;
    if (a == b) return !lengths || Characters(to) >= Characters(from);
    if (b == "NONE") {
        const int perCharacter = BytesPerCharacter(a);
        return perCharacter > 0 && (!lengths || Characters(to) >= Characters(from) * perCharacter);
    }
    if (a == "NONE" && b == "WIN1250") return !lengths || Characters(to) >= Characters(from);
    return false;
}

// What an ALTER ... TYPE names: a type for a column (which keeps its character set and
// collation whatever the statement says, and becomes NONE where a number or a date becomes a
// string), a type for a domain (which takes the set it is given, in the set's own collation),
// or a domain for a column (which takes the domain's type whole).
enum class Target { ColumnType, DomainType, Domain };

// The engine's ALTER ... TYPE, over the types alone.
bool EngineRetypes(const DataType& from, const DataType& to, Target target) {
    const bool takesSet = target != Target::ColumnType;
    const bool takesCollation = target == Target::Domain || DefaultCollation(to);
    // A blob or an array, not even to another segment size.
    if (FixedType(from) || FixedType(to)) return from == to;
    if (Same(from, to)) return true;
    if (from.fieldType == kBoolean || to.fieldType == kBoolean) return false;
    if (IsString(from)) {
        if (!IsString(to) || Characters(to) < Characters(from)) return false;
        return takesSet ? takesCollation
                        : from.characterSet == to.characterSet && from.collation == to.collation;
    }
    if (IsString(to)) {
        const int needs = AlterLength(from);
        return needs > 0 && Characters(to) >= needs && takesCollation &&
               (takesSet || to.characterSet == "NONE");
    }
    if (IsExact(from) && IsExact(to)) {
        // Never a smaller storage; between two precisions, never fewer digits before the
        // point. A scale may shrink (the engine rounds).
        if (Bytes(to) < Bytes(from)) return false;
        return from.precision == 0 || to.precision == 0 ||
               to.precision + to.scale >= from.precision + from.scale;
    }
    if (IsExact(from) && to.fieldType == kFloat) return Bytes(from) == 2;
    if (IsExact(from) && to.fieldType == kDouble) return Bytes(from) <= 4 && to.scale == 0;
    if (from.fieldType == kFloat && to.fieldType == kDouble) return to.scale == 0;
    if (from.fieldType == kDate) return to.fieldType == kTimestamp;
    if (from.fieldType == kTimestamp) return to.fieldType == kDate || to.fieldType == kTime;
    return false;
}

// Over a key (its own or one that references it, or a domain's column in one) the engine
// refuses every change but an exact number's in its own storage: the key's index stays valid.
bool KeepsKeys(const DataType& from, const DataType& to) {
    return IsExact(from) && IsExact(to) && from.fieldType == to.fieldType;
}

}  // namespace

int Digits(const DataType& t) {
    if (t.precision > 0) return t.precision;
    return t.fieldType == kSmallint ? 4 : t.fieldType == kInteger ? 9 : 18;
}

bool FixedType(const DataType& t) { return t.fieldType == kBlob || !t.dimensions.empty(); }

bool Narrows(const DataType& from, const DataType& to) {
    if (Same(from, to)) return false;
    if (!from.dimensions.empty() || !to.dimensions.empty()) return true;
    if (IsExact(from)) {
        if (IsExact(to)) {
            // Every value of the storage, at its scale: the range and the digits after the point.
            return to.scale > from.scale || Largest(to) < Largest(from);
        }
        // A float keeps five digits exactly, a double ten.
        if (to.fieldType == kFloat) return Bytes(from) > 2;
        if (to.fieldType == kDouble) return Bytes(from) > 4 || to.scale != 0;
        if (IsString(to)) return Characters(to) < TextLength(from);
        return to.fieldType != kBlob || to.subType > 1;
    }
    if (from.fieldType == kFloat && to.fieldType == kDouble) return to.scale != 0;
    if (from.fieldType == kDate || from.fieldType == kTime || from.fieldType == kTimestamp ||
        from.fieldType == kBoolean) {
        if (IsString(to)) return Characters(to) < TextLength(from);
        if (to.fieldType == kBlob) return to.subType > 1;
        // A time becomes today's timestamp, and reads back as it was.
        if (to.fieldType == kTimestamp) return from.fieldType != kDate && from.fieldType != kTime;
        return true;
    }
    if (IsString(from)) {
        if (IsString(to)) return !TextFits(from, to, true);
        if (to.fieldType == kBlob && to.subType == 1) return !TextFits(from, to, false);
        return true;
    }
    if (from.fieldType == kBlob && to.fieldType == kBlob) {
        // A binary blob's bytes are as NONE's; a blob of another sub-type keeps its values only
        // in its own.
        if (from.subType > 1 || to.subType > 1) return true;
        DataType a = from, b = to;
        if (a.subType == 0) a.characterSet = "NONE";
        if (b.subType == 0) b.characterSet = "NONE";
        return !TextFits(a, b, false);
    }
    return true;
}

TypeChange ColumnTypeChange(const DataType& from, const DataType& to, const ColumnUses& uses,
                            const ColumnMove& move) {
    TypeChange change;
    change.narrows = Narrows(from, to);
    // Over a key the engine moves no column onto a domain or off one, whatever the types; nor a
    // blob or an array column, not even to the same type.
    const bool moves = move.fromDomain || move.toDomain;
    const bool keys = !uses.Keyed() || (!moves && KeepsKeys(from, to));
    // An identity column stays an exact number of scale 0.
    const bool identity = !uses.identity || (IsExact(to) && to.scale == 0);
    change.inPlace = keys && identity && !(moves && FixedType(from)) &&
                     EngineRetypes(from, to, move.toDomain ? Target::Domain : Target::ColumnType);
    return change;
}

TypeChange DomainTypeChange(const DataType& from, const DataType& to, const ColumnUses& uses) {
    TypeChange change;
    change.narrows = Narrows(from, to);
    change.inPlace = EngineRetypes(from, to, Target::DomainType) &&
                     (!uses.Keyed() || KeepsKeys(from, to)) &&
                     (!uses.identity || (IsExact(to) && to.scale == 0));
    return change;
}

}  // namespace kvarnel::migrate
