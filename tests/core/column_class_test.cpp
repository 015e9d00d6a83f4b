/*
 * Checks that ClassifyColumn maps a column's type code, scale, subtype and length to an optional
 * ColumnClass holding a field type, size and precision, or to no class at all. A parameterised
 * suite runs each ClassCase twice, the second time with the low bit of the type code set. A plain
 * test then compares the field types of scaled and unscaled integers across the three widths.
 */
#include "core/column_class.h"

#include <gtest/gtest.h>

namespace kvarnel {
namespace {

// One row of the table: a display name, the four ClassifyColumn arguments in call order, and the
// expected result, where an empty optional means the code gets no field class.
struct ClassCase {
    const char* name;
    int sqltype, scale, subtype, len;
    std::optional<ColumnClass> expected;
};

// Found by GoogleTest through argument lookup, so a failing case prints as its name instead of as
// raw bytes.
void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }

class ClassifyColumnCases : public ::testing::TestWithParam<ClassCase> {};

TEST_P(ClassifyColumnCases, GivesClassSizeAndPrecision) {
    const auto& c = GetParam();
    EXPECT_EQ(ClassifyColumn(c.sqltype, c.scale, c.subtype, c.len), c.expected);
    // The nullable bit never changes the class.
    EXPECT_EQ(ClassifyColumn(c.sqltype | 1, c.scale, c.subtype, c.len), c.expected);
}

// Names the empty result so that the unsupported rows at the end of the table read as having no
// field.
constexpr std::nullopt_t kNoField = std::nullopt;

// Size follows the length only for strings and blobs, while a scaled integer takes the negated
// scale as size and a precision fixed by width: 9 for Long, 4 for Short, 18 for Int64. Long and
// Int64 fall to ftFloat once the scale passes -4, yet Short at -6 stays BCD. Subtype 1 alone turns
// a blob into ftMemo; 0 and -7 both give ftBlob.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassifyColumnCases,
    ::testing::Values(
        ClassCase{"Varying10", 448, 0, 0, 10, ColumnClass{ftString, 10, 0}},
        ClassCase{"Text10", 452, 0, 0, 10, ColumnClass{ftString, 10, 0}},
        ClassCase{"Varying30Utf8", 448, 0, 4, 30, ColumnClass{ftString, 30, 0}},
        ClassCase{"Double", 480, 0, 0, 8, ColumnClass{ftFloat, 0, 0}},
        ClassCase{"Float", 482, 0, 0, 4, ColumnClass{ftFloat, 0, 0}},
        ClassCase{"LongScale0", 496, 0, 0, 4, ColumnClass{ftInteger, 0, 0}},
        ClassCase{"LongScaleMinus1", 496, -1, 0, 4, ColumnClass{ftBCD, 1, 9}},
        ClassCase{"LongScaleMinus4", 496, -4, 0, 4, ColumnClass{ftBCD, 4, 9}},
        ClassCase{"LongScaleMinus5", 496, -5, 0, 4, ColumnClass{ftFloat, 0, 0}},
        ClassCase{"ShortScale0", 500, 0, 0, 2, ColumnClass{ftSmallint, 0, 0}},
        ClassCase{"ShortScaleMinus1", 500, -1, 0, 2, ColumnClass{ftBCD, 1, 4}},
        ClassCase{"ShortScaleMinus6", 500, -6, 0, 2, ColumnClass{ftBCD, 6, 4}},
        ClassCase{"Timestamp", 510, 0, 0, 8, ColumnClass{ftDateTime, 0, 0}},
        ClassCase{"BlobText", 520, 0, 1, 8, ColumnClass{ftMemo, 8, 0}},
        ClassCase{"BlobBinary", 520, 0, 0, 8, ColumnClass{ftBlob, 8, 0}},
        ClassCase{"BlobNegativeSubtype", 520, 0, -7, 8, ColumnClass{ftBlob, 8, 0}},
        ClassCase{"Time", 560, 0, 0, 4, ColumnClass{ftTime, 0, 0}},
        ClassCase{"Date", 570, 0, 0, 4, ColumnClass{ftDate, 0, 0}},
        ClassCase{"Int64Scale0", 580, 0, 0, 8, ColumnClass{ftLargeint, 0, 0}},
        ClassCase{"Int64ScaleMinus2", 580, -2, 0, 8, ColumnClass{ftBCD, 2, 18}},
        ClassCase{"Int64ScaleMinus4", 580, -4, 0, 8, ColumnClass{ftBCD, 4, 18}},
        ClassCase{"Int64ScaleMinus5", 580, -5, 0, 8, ColumnClass{ftFloat, 0, 0}},
        ClassCase{"Boolean", 32764, 0, 0, 1, ColumnClass{ftBoolean, 0, 0}},
        ClassCase{"DFloat", 530, 0, 0, 8, kNoField},
        ClassCase{"Array", 540, 0, 0, 8, kNoField},
        ClassCase{"Quad", 550, 0, 0, 8, kNoField},
        ClassCase{"UnknownCode", 590, 0, 0, 8, kNoField}),
    [](const auto& info) { return std::string(info.param.name); });

// At scale -2 the Long, Short and Int64 codes all give the same BCD type. At scale 0 each width
// keeps its own type, so a change that merged widths at scale 0 fails here even though the scaled
// checks pass.
TEST(ClassifyColumn, ScaledIntegersOfAnyWidthShareTheBcdClass) {
    EXPECT_EQ(ClassifyColumn(496, -2, 0, 4)->type, ClassifyColumn(580, -2, 0, 8)->type);
    EXPECT_EQ(ClassifyColumn(500, -2, 0, 2)->type, ClassifyColumn(580, -2, 0, 8)->type);
    EXPECT_NE(ClassifyColumn(496, 0, 0, 4)->type, ClassifyColumn(580, 0, 0, 8)->type);
    EXPECT_NE(ClassifyColumn(500, 0, 0, 2)->type, ClassifyColumn(496, 0, 0, 4)->type);
}

}  // namespace
}  // namespace kvarnel
