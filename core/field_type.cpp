/*
 * Maps each field type class to the text of its enumerator's name, for messages and output that
 * show a class.
 */
#include "core/field_type.h"

namespace kvarnel {

const char* FieldTypeClassName(FieldTypeClass type) noexcept {
    switch (type) {
        case ftUnknown: return "ftUnknown";
        case ftString: return "ftString";
        case ftSmallint: return "ftSmallint";
        case ftInteger: return "ftInteger";
        case ftFloat: return "ftFloat";
        case ftBCD: return "ftBCD";
        case ftDate: return "ftDate";
        case ftTime: return "ftTime";
        case ftDateTime: return "ftDateTime";
        case ftBlob: return "ftBlob";
        case ftMemo: return "ftMemo";
        case ftLargeint: return "ftLargeint";
        case ftBoolean: return "ftBoolean";
    }
    // Reached only by a value that no case matches, such as an integer cast past ftBoolean.
    return "?";
}

}  // namespace kvarnel
