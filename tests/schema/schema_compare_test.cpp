// The schema comparison over in-memory models: how objects are matched (by name, or for the
// engine-named ones by what they are), how bodies are compared, and the report's lines and
// JSON document.

#include "schema/schema_compare.h"
#include "schema/catalogue_names.h"
#include "cli/schema_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvarnel::schema {
namespace {

// Builds the type that TypeText renders as "INTEGER", as the TypeText test shows. The other tests
// use it as the plain column and domain type.
DataType Integer() {
    DataType t;
    t.fieldType = 8;
    t.length = 4;
    return t;
}

// Each column gets its own shared DataType, so a test can swap one column's type without touching
// the others. No domain is set, so the comparison sees none.
Column MakeColumn(const std::string& name, int position) {
    Column c;
    c.name = name;
    c.position = position;
    c.type = std::make_shared<const DataType>(Integer());
    return c;
}

// A table T (ID, A, B) with a primary key on ID, a unique key on A and a foreign key on B to
// itself, each with the names the engine gives.
Model TableWithKeys(int numbering) {
    Model m;
    Table t;
    t.name = "T";
    t.columns = {MakeColumn("ID", 0), MakeColumn("A", 1), MakeColumn("B", 2)};
    m.tables.push_back(t);
    // Every engine-made name comes from numbering. Two models built with different numbers differ
    // only in those names. For example, 1 gives INTEG_1 to INTEG_4, RDB$PRIMARY1, RDB$2 and
    // RDB$FOREIGN3. 40 gives INTEG_40 to INTEG_43, RDB$PRIMARY40, RDB$41 and RDB$FOREIGN42.
    const std::string n = std::to_string(numbering);
    const std::string n1 = std::to_string(numbering + 1);
    const std::string n2 = std::to_string(numbering + 2);
    // The last field names the constraint's index, which must equal the name of an index pushed
    // below. That lets the comparison reach a key's index through its constraint.
    m.constraints.push_back({"INTEG_" + n,
                             "T",
                             ConstraintKind::PrimaryKey,
                             {"ID"},
                             "",
                             {},
                             "",
                             "",
                             std::nullopt,
                             "RDB$PRIMARY" + n});
    m.constraints.push_back({"INTEG_" + n1,
                             "T",
                             ConstraintKind::Unique,
                             {"A"},
                             "",
                             {},
                             "",
                             "",
                             std::nullopt,
                             "RDB$" + n1});
    // Of the two rule fields, "CASCADE" is the one deleteRule holds, as the ON DELETE finding
    // further down shows.
    m.constraints.push_back({"INTEG_" + n2,
                             "T",
                             ConstraintKind::ForeignKey,
                             {"B"},
                             "T",
                             {"ID"},
                             "RESTRICT",
                             "CASCADE",
                             std::nullopt,
                             "RDB$FOREIGN" + n2});
    // The check has no columns and no index, so only its source can tell it apart from another
    // check on T.
    m.constraints.push_back({"INTEG_" + std::to_string(numbering + 3),
                             "T",
                             ConstraintKind::Check,
                             {},
                             "",
                             {},
                             "",
                             "",
                             "check (A > 0)",
                             ""});
    // Each of the three index names repeats its constraint's index field exactly. A mismatch here
    // would leave the key without its index.
    m.indexes.push_back({"RDB$PRIMARY" + n, "T", {"ID"}, std::nullopt, true, false, true, {}});
    m.indexes.push_back({"RDB$" + n1, "T", {"A"}, std::nullopt, true, false, true, {}});
    m.indexes.push_back({"RDB$FOREIGN" + n2, "T", {"B"}, std::nullopt, false, false, true, {}});
    return m;
}

// Renders findings through FindingLine, the same text the JSON "line" field carries. An empty
// vector therefore means no finding at all.
std::vector<std::string> Lines(const std::vector<Finding>& findings) {
    std::vector<std::string> lines;
    for (const auto& f : findings) lines.push_back(FindingLine(f));
    return lines;
}

// Numbering 1 against 40 changes nothing but engine-made names. The empty result shows that such
// names alone never make a finding.
TEST(SchemaCompare, EngineNamedConstraintsAndIndexesMatchByWhatTheyAre) {
    // The same keys, numbered 1.. on the left and 40.. on the right.
    EXPECT_EQ(Lines(CompareModels(TableWithKeys(1), TableWithKeys(40))),
              std::vector<std::string>{});
}

// The lines name engine-named objects by what they are: "PRIMARY KEY", "FOREIGN KEY (B)" or the
// check's source. A check whose source changed cannot be matched, so it shows as left-only plus
// right-only instead of as differing. The primary key index's new segments give no line of their
// own; only the constraint's column change is reported.
TEST(SchemaCompare, ChangesOfEngineNamedObjectsAreToldWithoutTheirNames) {
    Model right = TableWithKeys(40);
    right.constraints[0].columns = {"ID", "A"};    // the primary key
    right.constraints[2].deleteRule = "SET NULL";  // the foreign key
    right.constraints[3].checkSource = "check (A > 1)";
    right.indexes[2].active = false;  // the foreign key's index
    right.indexes[0].segments = {"ID", "A"};
    EXPECT_EQ(Lines(CompareModels(TableWithKeys(1), right)),
              (std::vector<std::string>{
                  // By kind (CHECK, FOREIGN KEY, PRIMARY KEY), then what tells them apart.
                  "Megszorítás csak a BAL oldalon: check (A > 0) (T tábla)",
                  "Megszorítás csak a JOBB oldalon: check (A > 1) (T tábla)",
                  "Megszorítás eltér: FOREIGN KEY (B) (T tábla): ON DELETE: bal = CASCADE, jobb = "
                  "SET NULL",
                  "Megszorítás eltér: PRIMARY KEY (T tábla): oszlopok: bal = ID, jobb = ID, A",
                  "Index eltér: FOREIGN KEY (B) indexe (T tábla): aktív: bal = igen, jobb = nem",
              }));
}

// The twin check is counted. Left holds two "check (A > 0)" and right holds one, so exactly one
// left-only line remains. The two foreign keys on B are told apart by their referenced table, so
// only the U key's index differs.
TEST(SchemaCompare, EngineNamedTwinsAreCountedNotMerged) {
    // Two engine-named checks with one condition on the left, one on the right; and two
    // engine-named foreign keys on one column, to two tables, on both sides.
    Model left = TableWithKeys(1), right = TableWithKeys(40);
    // The copied check keeps an empty index field, so no index needs to be added for it.
    left.constraints.push_back(left.constraints[3]);
    left.constraints.back().name = "INTEG_9";
    for (Model* m : {&left, &right}) {
        Constraint other = m->constraints[2];
        other.name = "INTEG_" + std::to_string(m == &left ? 20 : 60);
        other.referencedTable = "U";
        other.index = "RDB$FOREIGN" + std::to_string(m == &left ? 20 : 60);
        m->constraints.push_back(other);
        m->indexes.push_back({other.index, "T", {"B"}, std::nullopt, false, false, true, {}});
    }
    // The index pushed last in the loop belongs to the foreign key to U.
    right.indexes.back().descending = true;  // the index of the foreign key to U
    EXPECT_EQ(Lines(CompareModels(left, right)),
              (std::vector<std::string>{
                  "Megszorítás csak a BAL oldalon: check (A > 0) (T tábla)",
                  "Index eltér: FOREIGN KEY (B) indexe (T tábla): DESCENDING: bal = nem, jobb = "
                  "igen",
              }));
}

// "s", "S\t" and "Ś" each stay apart from "S". The tab is shown escaped in the line, and the
// expected lines here come in byte order of the names.
TEST(SchemaCompare, UserNamedObjectsMatchByExactName) {
    Model left, right;
    left.sequences = {{"S", 1, 1, {}}, {"s", 1, 1, {}}, {"S\t", 1, 1, {}}};
    right.sequences = {{"S", 1, 2, {}}, {"Ś", 1, 1, {}}};
    EXPECT_EQ(Lines(CompareModels(left, right)),
              (std::vector<std::string>{
                  "Szekvencia eltér: S: lépésköz: bal = 1, jobb = 2",
                  "Szekvencia csak a BAL oldalon: S\\t",
                  "Szekvencia csak a BAL oldalon: s",
                  "Szekvencia csak a JOBB oldalon: Ś",
              }));
}

// Both sides name the primary key and its index alike, with PK_T against PK_T2.
TEST(SchemaCompare, NamedPrimaryKeyRenamedIsOneFindingAndEngineNameIsNone) {
    Model left = TableWithKeys(1), right = TableWithKeys(1);
    left.constraints[0].name = "PK_T";
    left.indexes[0].name = "PK_T";
    left.constraints[0].index = "PK_T";
    right.constraints[0].name = "PK_T2";
    right.indexes[0].name = "PK_T2";
    right.constraints[0].index = "PK_T2";
    // The index of the constraint's own name is named by no DDL of its own: the constraint's
    // finding tells it.
    EXPECT_EQ(Lines(CompareModels(left, right)),
              (std::vector<std::string>{
                  "Megszorítás eltér: PK_T (T tábla): név: bal = PK_T, jobb = PK_T2",
              }));
    // A name given against one the engine made is a finding; the engine's is none.
    right = TableWithKeys(7);
    EXPECT_EQ(Lines(CompareModels(left, right)),
              (std::vector<std::string>{
                  "Megszorítás eltér: PK_T (T tábla): név: bal = PK_T, jobb = (nincs)",
              }));
    // So is an index named by USING INDEX against the engine's.
    left = TableWithKeys(1);
    left.indexes[0].name = "IX_T";
    left.constraints[0].index = "IX_T";
    EXPECT_EQ(Lines(CompareModels(left, right)),
              (std::vector<std::string>{
                  "Index eltér: IX_T (T tábla): név: bal = IX_T, jobb = (nincs)",
              }));
    // Two names the engine made are none.
    EXPECT_EQ(Lines(CompareModels(TableWithKeys(1), right)), std::vector<std::string>{});
}

// Line breaks become LF only in code and comments. Inside quoted literals, q'{...}' literals and
// delimited names, a CR or CR LF is kept. Blanks at the end of an inner line stay. Only the blanks
// and line ends closing the whole text are dropped.
TEST(SchemaCompare, SourcesAreMadeAlikeOnlyInTheirLineEndsOutsideLiteralsAndNames) {
    struct Case {
        const char* what;
        std::string source, normal;
    };
    const std::vector<Case> cases = {
        {"CR LF of the layout", "begin\r\n  x = 1;\r\nend", "begin\n  x = 1;\nend"},
        {"blanks at a line's end", "x = 1;   \ny = 2;", "x = 1;   \ny = 2;"},
        {"what ends the text", "end \t\r\n\n", "end"},
        {"a lone CR", "a\rb", "a\nb"},
        {"a line comment a CR ends", "x -- c\r'a\r\nb'", "x -- c\n'a\r\nb'"},
        {"a lone CR in a literal", "'a\rb'", "'a\rb'"},
        {"a literal's line end and blanks", "x = 'a   \r\nb';", "x = 'a   \r\nb';"},
        {"a doubled quote inside a literal", "x = 'it''s  \r\n';\r\n", "x = 'it''s  \r\n';"},
        {"an alternative literal", "x = q'{it's  \r\n}';\r\ny", "x = q'{it's  \r\n}';\ny"},
        {"a delimited name", "select \"A \r\nB\" from t", "select \"A \r\nB\" from t"},
        {"a quote in a line comment", "-- it's\r\nx = 'a\r\n'", "-- it's\nx = 'a\r\n'"},
        {"a quote in a block comment", "/* it's\r\n*/ x = 'a\r\n'", "/* it's\n*/ x = 'a\r\n'"},
        {"a q ending a word", "seq'\r\n'", "seq'\r\n'"},
    };
    for (const auto& c : cases) EXPECT_EQ(NormalizeSource(c.source), c.normal) << c.what;
}

TEST(SchemaCompare, BodiesDifferOnceAtTheirFirstDifferentLine) {
    Model left, right;
    Procedure p;
    p.name = "P";
    p.source = "begin\r\n  x = 1;\r\n  y = 2;\r\n  z = 3;\r\nend\r\n\r\n";
    left.procedures = {p};
    p.source = "begin\n  x = 1;\n  y = 5;\n  z = 4;\nend";
    right.procedures = {p};
    EXPECT_EQ(Lines(CompareModels(left, right)),
              std::vector<std::string>{
                  "Eljárás eltér: P: forrás, 3. sor: bal =   y = 2;, jobb =   y = 5;"});
    // Only the line ends' style and what ends the text differ: no finding.
    right.procedures[0].source = "begin\n  x = 1;\n  y = 2;\n  z = 3;\nend\n";
    EXPECT_EQ(Lines(CompareModels(left, right)), std::vector<std::string>{});
    // Blanks at a line's end are the source as written, and isql -x shows them.
    right.procedures[0].source = "begin\n  x = 1;   \n  y = 2;\n  z = 3;\nend";
    EXPECT_EQ(Lines(CompareModels(left, right)),
              std::vector<std::string>{
                  "Eljárás eltér: P: forrás, 2. sor: bal =   x = 1;, jobb =   x = 1;   "});
    // A body that ends early.
    right.procedures[0].source = "begin\n  x = 1;";
    EXPECT_EQ(Lines(CompareModels(left, right)),
              std::vector<std::string>{
                  "Eljárás eltér: P: forrás, 3. sor: bal =   y = 2;, jobb = (vége)"});
    // Leading blanks are kept.
    right.procedures[0].source = " begin\n  x = 1;\n  y = 2;\n  z = 3;\nend";
    EXPECT_EQ(
        Lines(CompareModels(left, right)),
        std::vector<std::string>{"Eljárás eltér: P: forrás, 1. sor: bal = begin, jobb =  begin"});
}

// The expected vector fixes the report's group order, from the database settings down to comments.
// The view differs only in its comment, so it appears last as a comment finding and not as a view
// change.
TEST(SchemaCompare, GroupsComeInTheReportOrder) {
    Model left, right;
    // Right's linger is never set and shows as 0.
    left.database.linger = 5;
    left.roles = {{"R", {}}};
    left.exceptions = {{"E", "m", {}}};
    left.sequences = {{"S", 0, 1, {}}};
    left.triggers.push_back({});
    left.triggers[0].name = "TR";
    left.packages = {{"PK", "h", "b", {}}};
    left.functions.push_back({});
    left.functions[0].name = "F";
    left.procedures.push_back({});
    left.procedures[0].name = "P";
    left.views.push_back({"V", {}, "select 1 from rdb$database", "megjegyzés"});
    right.views.push_back({"V", {}, "select 1 from rdb$database", {}});
    left.tables.push_back({"T", TableKind::Persistent, "", {}, {}});
    left.domains.push_back({"D", Integer(), false, {}, {}, {}});
    // The two grants differ only in the seventh field. The side with 1 renders WITH GRANT OPTION,
    // and they are reported as one left-only and one right-only line, not as one change.
    left.privileges.push_back({"S", "T", 0, "", "PUBLIC", 8, 0, ""});
    right.privileges.push_back({"S", "T", 0, "", "PUBLIC", 8, 1, ""});
    EXPECT_EQ(Lines(CompareModels(left, right)),
              (std::vector<std::string>{
                  "Adatbázis eltér: adatbázis: LINGER: bal = 5, jobb = 0",
                  "Domén csak a BAL oldalon: D",
                  "Tábla csak a BAL oldalon: T",
                  "Eljárás csak a BAL oldalon: P",
                  "Függvény csak a BAL oldalon: F",
                  "Csomag csak a BAL oldalon: PK",
                  "Trigger csak a BAL oldalon: TR",
                  "Szekvencia csak a BAL oldalon: S",
                  "Kivétel csak a BAL oldalon: E",
                  "Szerepkör csak a BAL oldalon: R",
                  "Jogosultság csak a BAL oldalon: GRANT S ON T TO USER PUBLIC",
                  "Jogosultság csak a JOBB oldalon: GRANT S ON T TO USER PUBLIC WITH GRANT OPTION",
                  "Megjegyzés eltér: nézet V: megjegyzés: bal = megjegyzés, jobb = (nincs)",
              }));
}

// A column with its own type is compared by type, here INTEGER against BIGINT. A column that takes
// a domain is compared by the domain instead. B's type is INTEGER on both sides, so the only line
// is the domain against "(nincs)".
TEST(SchemaCompare, ColumnsOfOwnTypeCompareTypesColumnsOfDomainsTheDomain) {
    Model left, right;
    Table t{"T", TableKind::Persistent, "", {MakeColumn("A", 0), MakeColumn("B", 1)}, {}};
    left.tables = {t};
    DataType bigint = Integer();
    bigint.fieldType = 16;  // BIGINT
    bigint.length = 8;
    t.columns[0].type = std::make_shared<const DataType>(bigint);
    t.columns[1].domain = "D_B";  // INTEGER all the same
    right.tables = {t};
    EXPECT_EQ(Lines(CompareModels(left, right)),
              (std::vector<std::string>{
                  "Oszlop eltér: T.A: típus: bal = INTEGER, jobb = BIGINT",
                  "Oszlop eltér: T.B: domén: bal = (nincs), jobb = D_B",
              }));
}

// TypeText shows the negated scale, so scale -2 reads NUMERIC(9,2). VARCHAR shows the character
// length 10, not the byte length 40. Array bounds are appended as lower:upper pairs. A collation
// is shown for UNICODE_CI but left out for the BLOB, whose collation equals its character set.
TEST(SchemaCompare, TypeText) {
    struct Case {
        DataType type;
        const char* text;
    };
    DataType numeric = Integer();
    numeric.subType = 1;
    numeric.precision = 9;
    numeric.scale = -2;
    DataType varchar;
    varchar.fieldType = 37;
    varchar.length = 40;
    varchar.charLength = 10;
    varchar.characterSet = "UTF8";
    varchar.collation = "UNICODE_CI";
    DataType blob;
    blob.fieldType = 261;
    blob.subType = 1;
    blob.length = 8;
    blob.characterSet = "UTF8";
    blob.collation = "UTF8";
    DataType array = Integer();
    array.dimensions = {{1, 5}, {0, 2}};
    const std::vector<Case> cases = {
        {Integer(), "INTEGER"},
        {numeric, "NUMERIC(9,2)"},
        {varchar, "VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI"},
        {array, "INTEGER [1:5, 0:2]"},
        {blob, "BLOB SUB_TYPE 1 CHARACTER SET UTF8"},
    };
    for (const auto& c : cases) EXPECT_EQ(TypeText(c.type), c.text);
}

// An absent text is no text at all, not even the empty one; a copy keeps its own text.
TEST(SchemaModel, AbsentTextStaysApartFromEmptyText) {
    // OptionalText behaves like std::optional<std::string>. Absent equals only absent, and the
    // empty string is a value.
    struct Case {
        OptionalText left, right;
        bool equal;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, true},
        {std::nullopt, "", false},
        {"", "", true},
        {"x", "x", true},
        {"x", "y", false},
        {std::optional<std::string>("x"), std::string("x"), true},
        {std::optional<std::string>(), std::nullopt, true},
    };
    // Equality is checked in both directions, so neither operand order can hide a difference.
    for (const auto& c : cases) {
        EXPECT_EQ(c.left == c.right, c.equal) << c.left.value_or("(absent)");
        EXPECT_EQ(c.right == c.left, c.equal) << c.right.value_or("(absent)");
        EXPECT_EQ(c.left.has_value(), static_cast<bool>(c.left));
    }
    // Clearing the original must leave the copy's own text intact.
    OptionalText text = "body";
    const OptionalText copy = text;
    text = std::nullopt;
    EXPECT_FALSE(text.has_value());
    EXPECT_EQ(text.value_or("none"), "none");
    ASSERT_TRUE(copy.has_value());
    EXPECT_EQ(*copy, "body");
    EXPECT_EQ(copy->size(), 4u);
}

// A name is generated only if it is the exact, case-sensitive prefix followed by one or more
// digits and nothing else. "RDB$PRIMARY3" fails against "RDB$" because "PRIMARY3" is not all
// digits. A trailing blank also fails.
TEST(CatalogueNames, GeneratedNamesAreThePrefixAndDigitsOnly) {
    struct Case {
        const char* name;
        const char* prefix;
        bool generated;
    };
    const std::vector<Case> cases = {
        {"INTEG_12", "INTEG_", true},    {"INTEG_", "INTEG_", false},
        {"INTEG_1A", "INTEG_", false},   {"RDB$PRIMARY3", "RDB$PRIMARY", true},
        {"RDB$PRIMARY3", "RDB$", false}, {"rdb$3", "RDB$", false},
        {"CHECK_2 ", "CHECK_", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsGeneratedName(c.name, c.prefix), c.generated) << c.name;
    // TrimPadding removes only trailing spaces. A tab stops it, and a name of spaces becomes
    // empty.
    EXPECT_EQ(TrimPadding("A \t  "), "A \t");
    EXPECT_EQ(TrimPadding("  "), "");
}

TEST(CatalogueNames, TriggerTypesDecodeIntoPhaseAndEvents) {
    struct Case {
        long long type;
        const char* phase;
        const char* events;
    };
    // The cases pin down that a sum of two DDL events is told as both joined by "OR". Connect and
    // transaction triggers get an empty phase.
    const std::vector<Case> cases = {
        {1, "BEFORE", "INSERT"},
        {2, "AFTER", "INSERT"},
        {3, "BEFORE", "UPDATE"},
        {6, "AFTER", "DELETE"},
        {17, "BEFORE", "INSERT OR UPDATE"},
        {114, "AFTER", "INSERT OR UPDATE OR DELETE"},
        {8192, "", "CONNECT"},
        // DDL triggers, as the engine stored them for these CREATE TRIGGER statements.
        {16386, "BEFORE", "CREATE TABLE"},
        {16387, "AFTER", "CREATE TABLE"},
        {20480, "BEFORE", "DROP TRIGGER"},
        {81920, "BEFORE", "CREATE EXCEPTION"},
        {16386 + 65536, "BEFORE", "CREATE TABLE OR CREATE EXCEPTION"},
        {140737488371712, "BEFORE", "DROP MAPPING"},
        {9223372036854767614, "BEFORE", "ANY DDL STATEMENT"},
        {8196, "", "TRANSACTION ROLLBACK"},
    };
    // Each case reports its raw type, so a failing value can be found in the table.
    for (const auto& c : cases) {
        const auto text = DecodeTriggerType(c.type);
        EXPECT_EQ(text.phase, c.phase) << c.type;
        EXPECT_EQ(text.events, c.events) << c.type;
    }
}

TEST(SchemaJson, EveryFindingIsDataAndNamesAreEscaped) {
    const std::vector<Finding> findings = {
        {ObjectKind::Column, "a\"b\\c\x01\tő", "T", Change::Differs, "típus", "INTEGER", "BIGINT"},
        {ObjectKind::Role, "R", "", Change::OnlyRight, "", "", ""},
    };
    // Both paths are written as given. Empty table, attribute and values become null, and a null
    // failure argument gives "failure": null.
    EXPECT_EQ(FindingsJson("/x/L.FDB", "R.FDB", findings, nullptr),
              "{\n"
              "  \"left\": {\"path\": \"/x/L.FDB\"},\n"
              "  \"right\": {\"path\": \"R.FDB\"},\n"
              "  \"findings\": [\n"
              "    {\"kind\": \"column\", \"name\": \"a\\\"b\\\\c\\u0001\\tő\", \"table\": \"T\", "
              "\"change\": \"differs\", \"attribute\": \"típus\", \"left\": \"INTEGER\", "
              "\"right\": \"BIGINT\", \"line\": \"Oszlop eltér: T.a\\\"b\\\\c\\\\x01\\\\tő: "
              "típus: bal = INTEGER, jobb = BIGINT\"},\n"
              "    {\"kind\": \"role\", \"name\": \"R\", \"table\": null, \"change\": "
              "\"only-right\", \"attribute\": null, \"left\": null, \"right\": null, \"line\": "
              "\"Szerepkör csak a JOBB oldalon: R\"}\n"
              "  ],\n"
              "  \"failure\": null\n"
              "}\n");
}

}  // namespace
}  // namespace kvarnel::schema
