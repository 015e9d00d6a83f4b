// The engine's answers to every type change, against the rule the script generator goes by
// (migrate/type_change.h). For each type to each other, with each thing that can stand on the
// column (nothing, an index, a primary key, a unique key, a foreign key over it, one that
// references it, a computed column, a view, a check; or the column an identity), the test tries
// ALTER TABLE ... ALTER ... TYPE on a scratch database, each in a transaction of its own, and
// reads back whether the column then has the new type; likewise ALTER DOMAIN ... TYPE with no
// column, a column, an indexed column and a key over a column of the domain, and a column moved
// onto a domain, off one and to another. Where the engine changes a type in place, the values
// under it read back as a copy keeps them. Whether a change can lose values is
// measured by copying values at the edges of each type into a column of the other (an UPDATE per
// value) and reading them back; the count LEFT's data gives for the same copy must be the
// engine's, value for value. On a disagreement the test prints a table of them.

#include "firebird/ib_database.h"
#include "migrate/left_data.h"
#include "migrate/script_generator.h"
#include "migrate/type_change.h"
#include "schema/schema_reader.h"
#include "tests/fixture/database_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace kvarnel::migrate {
namespace {

// Pairs a type's DDL text with literals that the tests insert into columns of that type. The DDL
// text both declares columns and domains and labels the rows of the printed tables.
struct TypeCase {
    std::string ddl;
    // Literals of the type at its edges: the longest text, the widest number, the finest
    // fraction, bytes that are no UTF-8, characters one set has and another lacks.
    std::vector<std::string> samples;
};

// Concatenates text the given number of times; a count of zero or less gives an empty string. For
// example, Repeat("a", 40) builds a sample that fills a VARCHAR(40) exactly.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

// The connection has no character set: a literal of a set is written with its introducer.
const std::vector<TypeCase>& Types() {
    // Built once on first call and shared by every test. A type's position in this list is its
    // index i in every generated name (T<i>, K<i>, C<j>, D<i>_<j>, ...). The 32 entries give 32 ×
    // 31 = 992 ordered pairs of distinct types, and each entry lists at least two samples.
    static const std::vector<TypeCase> types = {
        {"SMALLINT", {"32767", "-32768", "7"}},
        {"INTEGER", {"2147483647", "-2147483648", "7"}},
        {"BIGINT", {"9223372036854775807", "-9223372036854775808", "7"}},
        {"NUMERIC(4,2)", {"327.67", "-327.68", "0.01"}},
        {"NUMERIC(9,2)", {"21474836.47", "-21474836.48", "0.01"}},
        {"NUMERIC(7,1)", {"214748364.7", "-214748364.8", "0.1"}},
        {"NUMERIC(9,4)", {"214748.3647", "-214748.3648", "0.0001"}},
        {"NUMERIC(12,2)", {"92233720368547758.07", "-92233720368547758.08", "0.01"}},
        {"NUMERIC(18,4)", {"922337203685477.5807", "-922337203685477.5808", "0.0001"}},
        {"DECIMAL(4,2)", {"21474836.47", "-21474836.48", "0.01"}},
        {"DECIMAL(18,2)", {"92233720368547758.07", "-92233720368547758.08", "0.01"}},
        {"FLOAT",
         {"CAST(3.4028234e38 AS FLOAT)", "CAST(-1.1754944e-38 AS FLOAT)", "CAST(0.1 AS FLOAT)"}},
        {"DOUBLE PRECISION", {"1.7976931348623157e308", "-1.5e-300", "0.1"}},
        {"DATE", {"DATE '9999-12-31'", "DATE '0001-01-01'"}},
        {"TIME", {"TIME '23:59:59.9999'", "TIME '00:00:00.0001'"}},
        {"TIMESTAMP",
         {"TIMESTAMP '9999-12-31 23:59:59.9999'", "TIMESTAMP '0001-01-01 00:00:00.0001'",
          "TIMESTAMP '2024-01-02 00:00:00'"}},
        {"CHAR(10) CHARACTER SET NONE", {"'abcdefghij'", "x'E9E9'", "'42'"}},
        {"CHAR(10) CHARACTER SET UTF8",
         {"_UTF8 '" + Repeat("ő", 10) + "'", "_UTF8 '日本'", "_UTF8 'ab'"}},
        {"VARCHAR(5) CHARACTER SET NONE", {"'abcde'", "x'E9'", "'42'"}},
        {"VARCHAR(10) CHARACTER SET NONE", {"'abcdefghij'", "x'E9'", "'42'"}},
        {"VARCHAR(40) CHARACTER SET NONE", {"'" + Repeat("a", 40) + "'", "x'E9'", "'42'"}},
        {"VARCHAR(10) CHARACTER SET UTF8",
         {"_UTF8 '" + Repeat("ő", 10) + "'", "_UTF8 '日本'", "_UTF8 '😀'", "_UTF8 '42'"}},
        {"VARCHAR(40) CHARACTER SET UTF8",
         {"_UTF8 '" + Repeat("ő", 40) + "'", "_UTF8 '日本'", "_UTF8 '42'"}},
        {"VARCHAR(10) CHARACTER SET UTF8 COLLATE UNICODE_CI",
         {"_UTF8 '" + Repeat("ő", 10) + "'", "_UTF8 '日本'", "_UTF8 '42'"}},
        {"VARCHAR(40) CHARACTER SET UTF8 COLLATE UNICODE_CI",
         {"_UTF8 '" + Repeat("ő", 40) + "'", "_UTF8 '日本'", "_UTF8 '42'"}},
        // 81 is no character of WIN1250, but a column of it takes the byte from NONE.
        {"VARCHAR(10) CHARACTER SET WIN1250", {"x'" + Repeat("F5", 10) + "'", "x'81'", "'42'"}},
        {"VARCHAR(40) CHARACTER SET WIN1250", {"x'" + Repeat("F5", 40) + "'", "x'81'", "'42'"}},
        {"BLOB SUB_TYPE TEXT CHARACTER SET NONE", {"'" + Repeat("x", 100) + "'", "x'E9'", "'42'"}},
        {"BLOB SUB_TYPE TEXT CHARACTER SET UTF8",
         {"_UTF8 '" + Repeat("ő", 50) + "'", "_UTF8 '日本'", "_UTF8 '42'"}},
        {"BLOB SUB_TYPE BINARY", {"x'00FF00FF'", "x'3432'"}},
        {"BLOB SUB_TYPE BINARY SEGMENT SIZE 4096", {"x'00FF00FF'", "x'3432'"}},
        {"BOOLEAN", {"TRUE", "FALSE"}},
    };
    return types;
}

// What stands on the altered column in one run of the in-place test. Each value gets a database of
// its own, named after its numeric value.
enum class Use {
    None,
    Index,
    PrimaryKey,
    UniqueKey,
    ForeignKey,
    Referenced,
    Computed,
    View,
    Check,
    Identity
};

// Labels each use in the summary, the dump and the disagreement table; the trailing return only
// covers values outside the enum.
const char* UseName(Use use) {
    switch (use) {
        case Use::None: return "none";
        case Use::Index: return "index";
        case Use::PrimaryKey: return "primary key";
        case Use::UniqueKey: return "unique key";
        case Use::ForeignKey: return "foreign key";
        case Use::Referenced: return "referenced";
        case Use::Computed: return "computed";
        case Use::View: return "view";
        case Use::Check: return "check";
        case Use::Identity: return "identity";
    }
    return "";
}

// Translates a use into the flags the rule reads. Referenced sets primaryKey as well as
// referenced, because the setup makes a referenced column the primary key of its own table.
ColumnUses UsesOf(Use use) {
    ColumnUses u;
    u.index = use == Use::Index;
    u.primaryKey = use == Use::PrimaryKey || use == Use::Referenced;
    u.uniqueKey = use == Use::UniqueKey;
    u.foreignKey = use == Use::ForeignKey;
    u.referenced = use == Use::Referenced;
    u.computed = use == Use::Computed;
    u.view = use == Use::View;
    u.check = use == Use::Check;
    u.identity = use == Use::Identity;
    return u;
}

// What a domain carries in the domain test: no column, a plain column, an indexed column, a
// primary-key column or an identity column.
enum class DomainUse { None, Column, Index, PrimaryKey, Identity };

// These labels are also summary keys, so no two values may share one.
const char* DomainUseName(DomainUse use) {
    switch (use) {
        case DomainUse::None: return "no column";
        case DomainUse::Column: return "column";
        case DomainUse::Index: return "indexed column";
        case DomainUse::PrimaryKey: return "key column";
        case DomainUse::Identity: return "identity column";
    }
    return "";
}

// Short form used in every generated name; N(3) gives "3", as in T3 or K3.
std::string N(std::size_t i) { return std::to_string(i); }

// The engine's message on one line: its last line, which says why.
std::string OneLine(const std::string& message) {
    // Finds the last character that is not a newline, so trailing newlines are dropped; an empty
    // or all-newline message gives an empty string.
    const auto end = message.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    // Searches backwards from that character for the newline before it. For "a\nb\n\n", end is 2,
    // start is 1 and the result is "b"; with no newline, the text up to end is returned.
    const auto start = message.find_last_of('\n', end);
    return message.substr(start == std::string::npos ? 0 : start + 1,
                          end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// What a cell of the matrix came to.
enum class Outcome { Unusable, Refused, Ignored, Done };

// These strings are also the keys counted in the summary, which prints them in std::map order: "in
// place", "refused", "taken, type unchanged", "use cannot be made".
const char* OutcomeName(Outcome o) {
    switch (o) {
        case Outcome::Unusable: return "use cannot be made";
        case Outcome::Refused: return "refused";
        case Outcome::Ignored: return "taken, type unchanged";
        case Outcome::Done: return "in place";
    }
    return "";
}

// One row of PrintTable: the case label, the two type DDLs, what the engine did, what the rule or
// the count said, and the engine's last message line.
struct Disagreement {
    std::string use, from, to, engine, rule, detail;
};

// Prints nothing when there are no rows. Columns are left-aligned and padded with setw; a longer
// value is not cut, so it pushes the rest of its row to the right.
void PrintTable(const std::string& title, const std::vector<Disagreement>& rows) {
    if (rows.empty()) return;
    std::ostringstream out;
    out << "\n" << title << " (" << rows.size() << "):\n";
    out << std::left << std::setw(24) << "use" << std::setw(52) << "from" << std::setw(52) << "to"
        << std::setw(24) << "engine" << std::setw(24) << "rule"
        << "detail\n";
    for (const auto& r : rows) {
        out << std::left << std::setw(24) << r.use << std::setw(52) << r.from << std::setw(52)
            << r.to << std::setw(24) << r.engine << std::setw(24) << r.rule << r.detail << "\n";
    }
    // Built in a string stream first, so the table reaches stdout in one write.
    std::cout << out.str();
}

// Connects to the file, reads the whole schema through the schema reader and disconnects before
// returning, so the model needs no open connection. The tests call it after each batch of ALTERs
// to see what the catalogue now holds.
schema::Model ReadModel(const std::string& path) {
    ib::IBDatabase database("IBDatabase1");
    database.SetDatabaseName(path);
    schema::SchemaReader reader(database);
    schema::Model model = reader.Read();
    database.Disconnect();
    return model;
}

// Looks a column up by table and column name in a read model. It returns nullptr when either is
// absent, for example when the table was never made. The pointer points into the model and is
// valid only while the model lives.
const schema::DataType* ColumnType(const schema::Model& m, const std::string& table,
                                   const std::string& column) {
    for (const auto& t : m.tables) {
        if (t.name != table) continue;
        for (const auto& c : t.columns) {
            if (c.name == column) return c.type.get();
        }
    }
    return nullptr;
}

// Two types count as the same when their DDL, rendered with the 3 passed everywhere, matches and
// their collations match. A change that keeps the DDL text but changes the collation is therefore
// not the same.
bool SameAsDdl(const schema::DataType& a, const schema::DataType& b) {
    return TypeDdl(a, 3) == TypeDdl(b, 3) && a.collation == b.collation;
}

// Works like ColumnType for domains. A domain's type is held by value, so its address is returned;
// nullptr means no domain has that name.
const schema::DataType* DomainType(const schema::Model& m, const std::string& name) {
    for (const auto& d : m.domains) {
        if (d.name == name) return &d.type;
    }
    return nullptr;
}

// What became of the values of one type copied into a column of another, an UPDATE for each.
struct Copied {
    long long refused = 0;  // UPDATEs the engine refused
    long long changed = 0;  // values that read back otherwise in the old type
    // A pair loses values when at least one UPDATE was refused or at least one value read back
    // differently. For example, refused 1 and changed 0 counts as lost.
    bool Lost() const { return refused + changed > 0; }
};

// Suite fixture. SetUpTestSuite builds, once for all tests, a scratch directory, the catalogue
// form of every type, and the results of copying every type's samples into every other type. The
// tests read this state through Path, TypeAt and CopiedAt. It lives behind static pointers created
// in SetUpTestSuite and deleted in TearDownTestSuite.
class TypeChangeMatrix : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Every database file of the suite lives here, and Path resolves names inside it, so dir_
        // must exist before any other step.
        dir_ = new fixture::TempDir();
        // KVARNEL_MATRIX_DUMP names a file that gets every cell the engine answered.
        if (const char* file = std::getenv("KVARNEL_MATRIX_DUMP"); file != nullptr && *file) {
            // When the variable is unset or empty, dump_ stays null and Dump writes nothing.
            dump_ = new std::ofstream(file);
        }
        // The types as the catalogue holds them, read through the schema reader as the
        // generator gets them.
        std::string columns;
        // Builds "T0 SMALLINT, T1 INTEGER, ..." with one column per type; only the first has no
        // leading comma.
        for (std::size_t i = 0; i < Count(); ++i) {
            columns += (i ? ", T" : "T") + N(i) + " " + Types()[i].ddl;
        }
        fixture::CreateDatabase(Path("TYPES.FDB"), 3, {"CREATE TABLE TYPES (" + columns + ")"});
        const schema::Model model = ReadModel(Path("TYPES.FDB"));
        // Entry i is the catalogue's form of Types()[i], so the rule and TypeDdl see each type as
        // read back, not as the DDL text wrote it.
        types_ = new std::vector<schema::DataType>();
        for (std::size_t i = 0; i < Count(); ++i) {
            types_->push_back(*ColumnType(model, "TYPES", "T" + N(i)));
        }
        // Must run after types_ is filled, because Copy renders each old type through TypeAt.
        Copy();
    }
    // Deletes everything created in SetUpTestSuite; deleting the ofstream flushes and closes the
    // dump file.
    static void TearDownTestSuite() {
        delete dump_;
        delete copied_;
        delete types_;
        delete dir_;
    }

    // Every type's samples copied into a column of every other type (K<i>.O into K<i>.N<j>),
    // one UPDATE per value in a transaction of its own, and read back in the old type.
    static void Copy() {
        // In table K<i>, column O holds the type's samples, one row per sample with ID equal to
        // the sample's index. Each N<j> is a column of another type j and starts null.
        const std::string db = Path("COPY.FDB");
        std::vector<std::string> setup;
        for (std::size_t i = 0; i < Count(); ++i) {
            std::string columns = "ID INTEGER, O " + Types()[i].ddl;
            for (std::size_t j = 0; j < Count(); ++j) {
                if (j != i) columns += ", N" + N(j) + " " + Types()[j].ddl;
            }
            setup.push_back("CREATE TABLE K" + N(i) + " (" + columns + ")");
            for (std::size_t k = 0; k < Types()[i].samples.size(); ++k) {
                setup.push_back("INSERT INTO K" + N(i) + " (ID, O) VALUES (" + N(k) + ", " +
                                Types()[i].samples[k] + ")");
            }
            setup.push_back("GRANT SELECT ON K" + N(i) + " TO KORVENT");
        }
        fixture::CreateDatabase(db, 3, setup);
        // One attempted copy. The vectors tries, updates and, below, reads stay parallel, so index
        // n names the same (from, to, sample) in each.
        struct Try {
            std::size_t from, to, sample;
        };
        std::vector<Try> tries;
        std::vector<std::string> updates;
        for (std::size_t i = 0; i < Count(); ++i) {
            for (std::size_t j = 0; j < Count(); ++j) {
                if (j == i) continue;
                for (std::size_t k = 0; k < Types()[i].samples.size(); ++k) {
                    tries.push_back({i, j, k});
                    updates.push_back("UPDATE K" + N(i) + " SET N" + N(j) +
                                      " = O WHERE ID = " + N(k));
                }
            }
        }
        // TryEach runs each UPDATE on its own and returns one string per statement. An empty
        // string is read as accepted; anything else is the engine's refusal.
        const auto answers = fixture::TryEach(db, 3, updates);
        std::vector<std::string> reads;
        for (const auto& t : tries) {
            // Both sides are cast to the old type, so a value that survived the trip compares
            // equal. IS DISTINCT FROM also counts a null result against a non-null original as
            // different.
            const std::string type = TypeDdl(TypeAt(t.from), 3);
            reads.push_back("SELECT COUNT(*) FROM K" + N(t.from) + " WHERE ID = " + N(t.sample) +
                            " AND CAST(N" + N(t.to) + " AS " + type +
                            ") IS DISTINCT FROM CAST(O AS " + type + ")");
        }
        // back[n] is empty when the read itself failed; otherwise its first value is the count of
        // rows that differ.
        const auto back = fixture::QueryEach(db, 3, reads);
        copied_ = new std::map<std::pair<std::size_t, std::size_t>, Copied>();
        for (std::size_t n = 0; n < tries.size(); ++n) {
            // operator[] creates a zeroed entry on first use, so each ordered pair of distinct
            // types ends with one entry that sums over its samples.
            Copied& c = (*copied_)[{tries[n].from, tries[n].to}];
            // A refused UPDATE counts only as refused, and its row is not checked again. A failed
            // read or a non-zero count counts as changed. Three samples with one refusal and one
            // differing read give refused 1, changed 1.
            if (!answers[n].empty()) {
                ++c.refused;
            } else if (!back[n] || (*back[n])[0] != 0) {
                ++c.changed;
            }
        }
    }

    static std::size_t Count() { return Types().size(); }
    static const schema::DataType& TypeAt(std::size_t i) { return (*types_)[i]; }
    static std::string Path(const std::string& name) { return dir_->File(name); }
    // A type copied into itself loses nothing.
    static const Copied& CopiedAt(std::size_t from, std::size_t to) {
        static const Copied same;
        // at() throws for a missing key. Every pair with from != to was filled by Copy, because
        // every type lists samples.
        return from == to ? same : copied_->at({from, to});
    }
    // Writes tab-separated lines whose first field names the kind of cell: copy, a use name,
    // "domain ..." or "move ...".
    static void Dump(const std::string& line) {
        if (dump_) *dump_ << line << "\n";
    }

    static fixture::TempDir* dir_;
    static std::vector<schema::DataType>* types_;
    static std::map<std::pair<std::size_t, std::size_t>, Copied>* copied_;
    static std::ofstream* dump_;
};

fixture::TempDir* TypeChangeMatrix::dir_ = nullptr;
std::vector<schema::DataType>* TypeChangeMatrix::types_ = nullptr;
std::map<std::pair<std::size_t, std::size_t>, Copied>* TypeChangeMatrix::copied_ = nullptr;
std::ofstream* TypeChangeMatrix::dump_ = nullptr;

// Renders the nested counts as one line per use, such as "  index           : in place n; refused
// n;". std::map orders both the uses and the outcomes alphabetically.
std::string Summary(const std::map<std::string, std::map<std::string, int>>& summary) {
    std::ostringstream told;
    for (const auto& [use, outcomes] : summary) {
        told << "  " << std::left << std::setw(16) << use << ":";
        for (const auto& [outcome, n] : outcomes) told << " " << outcome << " " << n << ";";
        told << "\n";
    }
    return told.str();
}

// A narrowing is what loses some value at a type's edges; LEFT's count of what does not fit is
// the engine's, refused and changed apart, value for value.
TEST_F(TypeChangeMatrix, WhatACopyLosesIsWhatTheRuleAndLeftsCountsSay) {
    // wrong collects pairs where the rule's narrowing disagrees with the copy; counts collects
    // pairs where LEFT's misfit counts differ from the engine's.
    std::vector<Disagreement> wrong, counts;
    int lossy = 0;
    // Opens the COPY.FDB that Copy filled, so LEFT's data sees the same K<i>.O rows the engine
    // copied from.
    DatabaseLeftData data(Path("COPY.FDB"), 3);
    for (std::size_t i = 0; i < Count(); ++i) {
        for (std::size_t j = 0; j < Count(); ++j) {
            if (j == i) continue;
            const Copied& c = CopiedAt(i, j);
            const std::string engine =
                "refused " + std::to_string(c.refused) + ", changed " + std::to_string(c.changed);
            Dump("copy\t" + Types()[i].ddl + "\t" + Types()[j].ddl + "\t" + engine);
            // Adds 1 for each pair that lost a value, so lossy ends between 0 and Count() ×
            // (Count() − 1), which is 992 here.
            lossy += c.Lost();
            // Narrows is judged on the two catalogue types alone. It must be true exactly when the
            // copy refused or changed at least one sample.
            const bool narrows = Narrows(TypeAt(i), TypeAt(j));
            if (narrows != c.Lost()) {
                wrong.push_back({"copy", Types()[i].ddl, Types()[j].ddl, engine,
                                 narrows ? "narrows" : "keeps every value", ""});
            }
            // Asks how many of K<i>.O's values would not fit type j. An empty answer is reported
            // as "not counted"; otherwise both counts must equal the engine's.
            const auto misfits = data.Misfits("K" + N(i), "O", TypeAt(j));
            if (!misfits || misfits->refused != c.refused || misfits->changed != c.changed) {
                counts.push_back({"count", Types()[i].ddl, Types()[j].ddl, engine,
                                  misfits ? "refused " + std::to_string(misfits->refused) +
                                                ", changed " + std::to_string(misfits->changed)
                                          : "not counted",
                                  ""});
            }
        }
    }
    // Closed before the report, once every pair has been asked.
    data.Close();
    std::cout << "Copies between " << Count() << " types: " << lossy << " of "
              << Count() * (Count() - 1) << " lose a value at the edges.\n";
    PrintTable("The rule's narrowing disagrees with the engine's copy", wrong);
    PrintTable("LEFT's count of misfits disagrees with the engine's copy", counts);
    // Both tables are printed before these expectations, so a failure shows every disagreement,
    // not only the first.
    EXPECT_TRUE(wrong.empty());
    EXPECT_TRUE(counts.empty());
}

// A statement of the setup that belongs to one type: when the engine refuses it, what stands on
// that type's columns cannot be made (an index on a blob).
struct Step {
    std::size_t from;
    std::string sql;
};

struct Cell {
    std::size_t from, to;
    std::string table, column;  // the column altered, or the domain (table empty)
};

TEST_F(TypeChangeMatrix, TheRuleSaysWhatTheEngineRetypesInPlace) {
    std::vector<Disagreement> wrong;
    // Counts cells per use and outcome for the summary printed at the end.
    std::map<std::string, std::map<std::string, int>> summary;  // use, outcome: cells
    for (Use use : {Use::None, Use::Index, Use::PrimaryKey, Use::UniqueKey, Use::ForeignKey,
                    Use::Referenced, Use::Computed, Use::View, Use::Check, Use::Identity}) {
        // A fresh database per use, for example USE_1.FDB for Index, so the setups of different
        // uses never meet.
        const std::string db = Path(std::string("USE_") + N(static_cast<int>(use)) + ".FDB");
        std::vector<Step> setup;
        std::vector<Cell> cells;
        // For each source type i, one cell (i, j) is made for every other type j. Where the cell's
        // column lives depends on the use.
        for (std::size_t i = 0; i < Count(); ++i) {
            const std::string& from = Types()[i].ddl;
            const std::string t = "T" + N(i);
            std::string columns = "ID INTEGER";
            std::vector<std::string> after;
            for (std::size_t j = 0; j < Count(); ++j) {
                if (j == i) continue;
                const std::string c = "C" + N(j);
                // Identity: each cell gets its own table I<i>_<j>, and the cell's column is that
                // table's C.
                if (use == Use::Identity) {
                    // An identity column of a table of its own, its counter moved on by a row.
                    const std::string p = "I" + N(i) + "_" + N(j);
                    setup.push_back({i, "CREATE TABLE " + p + " (ID INTEGER, C " + from +
                                            " GENERATED BY DEFAULT AS IDENTITY)"});
                    // The insert names only ID, so C takes its value from the identity.
                    setup.push_back({i, "INSERT INTO " + p + " (ID) VALUES (1)"});
                    cells.push_back({i, j, p, "C"});
                    continue;
                }
                // For PrimaryKey, nothing references P<i>_<j>. For Referenced, R<i>_<j>.C is the
                // column altered, not the referencing column in T<i>.
                if (use == Use::PrimaryKey || use == Use::Referenced) {
                    // A key of a table of its own, referenced by a column of T<i>.
                    const std::string p = (use == Use::PrimaryKey ? "P" : "R") + N(i) + "_" + N(j);
                    setup.push_back(
                        {i, "CREATE TABLE " + p + " (C " + from + " NOT NULL PRIMARY KEY)"});
                    if (use == Use::Referenced) {
                        // Kept in `after`, because T<i> is created only once all its columns are
                        // known.
                        after.push_back("ALTER TABLE " + t + " ADD " + c + " " + from +
                                        " REFERENCES " + p);
                    }
                    cells.push_back({i, j, p, "C"});
                    continue;
                }
                // The remaining uses alter T<i>.C<j>, a column of the source type i.
                columns += ", " + c + " " + from;
                cells.push_back({i, j, t, c});
                switch (use) {
                    case Use::Index:
                        after.push_back("CREATE INDEX X" + N(i) + "_" + N(j) + " ON " + t + " (" +
                                        c + ")");
                        break;
                    case Use::UniqueKey:
                        after.push_back("ALTER TABLE " + t + " ADD UNIQUE (" + c + ")");
                        break;
                    case Use::ForeignKey:
                        // Every foreign key of T<i> references F<i>, whose key K has the source
                        // type. F<i> is created before T<i> below.
                        after.push_back("ALTER TABLE " + t + " ADD FOREIGN KEY (" + c +
                                        ") REFERENCES F" + N(i));
                        break;
                    // K<j> is computed from C<j>, so the altered column has a computed column
                    // standing on it.
                    case Use::Computed: columns += ", K" + N(j) + " COMPUTED BY (" + c + ")"; break;
                    case Use::Check:
                        // The check holds for any value, so it never refuses a row; it only makes
                        // a constraint depend on the column.
                        columns += ", CHECK (" + c + " IS NULL OR " + c + " IS NOT NULL)";
                        break;
                    default: break;
                }
            }
            // Pushed before T<i>, because T<i>'s foreign keys need F<i> to exist.
            if (use == Use::ForeignKey) {
                setup.push_back(
                    {i, "CREATE TABLE F" + N(i) + " (K " + from + " NOT NULL PRIMARY KEY)"});
            }
            // The order matters: key and identity tables first, then T<i>, then the statements in
            // `after` that need T<i>, then the view.
            setup.push_back({i, "CREATE TABLE " + t + " (" + columns + ")"});
            for (auto& s : after) setup.push_back({i, s});
            if (use == Use::View) {
                // SELECT * puts every C<j> of T<i> into the view.
                setup.push_back({i, "CREATE VIEW V" + N(i) + " AS SELECT * FROM " + t});
            }
            // Rows under the columns altered with nothing on them: the engine does not look at
            // them, and they must read back as a copy keeps them.
            if (use == Use::None) {
                for (std::size_t k = 0; k < Types()[i].samples.size(); ++k) {
                    std::string names = "ID", values = N(k);
                    for (std::size_t j = 0; j < Count(); ++j) {
                        if (j == i) continue;
                        names += ", C" + N(j);
                        // Row k puts sample k into every C<j>, so each cell's column holds all
                        // samples of type i.
                        values += ", " + Types()[i].samples[k];
                    }
                    setup.push_back(
                        {i, "INSERT INTO " + t + " (" + names + ") VALUES (" + values + ")"});
                }
                // The old values, kept to compare with.
                setup.push_back({i, "CREATE TABLE O" + N(i) + " (ID INTEGER, O " + from + ")"});
                // Copies from the first column T<i> has: C1 when i is 0, else C0. Every C<j> got
                // the same values, so any one serves.
                setup.push_back({i, "INSERT INTO O" + N(i) + " SELECT ID, C" + N(i == 0 ? 1 : 0) +
                                        " FROM " + t});
            }
        }
        // The database starts empty. The setup then runs statement by statement, so each failure
        // can be charged to one type.
        fixture::CreateDatabase(db, 3);
        std::vector<std::string> statements;
        for (const auto& s : setup) statements.push_back(s.sql);
        const auto made = fixture::TryEach(db, 3, statements);
        std::vector<bool> usable(Count(), true);
        for (std::size_t k = 0; k < setup.size(); ++k) {
            if (made[k].empty()) continue;
            // One failed statement marks its whole source type unusable. All of that type's cells
            // then count as "use cannot be made" and are not altered.
            usable[setup[k].from] = false;
            Dump(std::string(UseName(use)) + "\tsetup\t" + setup[k].sql + "\t" + OneLine(made[k]));
        }
        std::vector<std::string> alters;
        // Holds pointers into cells, which stay valid because cells no longer changes; alters and
        // tried stay parallel.
        std::vector<const Cell*> tried;
        for (const auto& cell : cells) {
            if (!usable[cell.from]) {
                ++summary[UseName(use)][OutcomeName(Outcome::Unusable)];
                continue;
            }
            // As the generator writes it: without COLLATE, which ALTER ... TYPE does not take.
            alters.push_back("ALTER TABLE " + cell.table + " ALTER " + cell.column + " TYPE " +
                             TypeDdl(TypeAt(cell.to), 3));
            tried.push_back(&cell);
        }
        const auto answers = fixture::TryEach(db, 3, alters);
        // Read once after all ALTERs, so each cell is judged by what the catalogue now holds.
        const schema::Model after = ReadModel(db);
        // Where nothing stands on the column, the values read back in the old type.
        std::vector<std::string> reads;
        for (const Cell* cell : tried) {
            const std::string type = TypeDdl(TypeAt(cell->from), 3);
            // Joins each altered row to its kept original by ID and counts the rows whose value,
            // cast back to the old type, differs.
            reads.push_back("SELECT COUNT(*) FROM " + cell->table + " A JOIN O" + N(cell->from) +
                            " B ON B.ID = A.ID WHERE CAST(A." + cell->column + " AS " + type +
                            ") IS DISTINCT FROM CAST(B.O AS " + type + ")");
        }
        // Only the None run has rows and O<i> tables. The other runs get an empty vector, and
        // readBack is indexed only when use is None.
        const auto readBack = use == Use::None
                                  ? fixture::QueryEach(db, 3, reads)
                                  : std::vector<std::optional<std::vector<long long>>>();
        for (std::size_t k = 0; k < tried.size(); ++k) {
            const Cell& cell = *tried[k];
            const schema::DataType& to = TypeAt(cell.to);
            const schema::DataType* now = ColumnType(after, cell.table, cell.column);
            // A non-empty answer is a refusal. An accepted ALTER counts as Done only if the
            // catalogue now shows the target type; otherwise the engine took the statement and
            // left the type as it was.
            Outcome outcome = Outcome::Refused;
            if (answers[k].empty()) {
                outcome = now != nullptr && SameAsDdl(*now, to) ? Outcome::Done : Outcome::Ignored;
            }
            // An identity column stays one.
            for (const auto& t : after.tables) {
                for (const auto& c : t.columns) {
                    // An accepted change that leaves the column no longer marked as identity
                    // counts as Ignored, not Done.
                    if (use == Use::Identity && outcome == Outcome::Done && t.name == cell.table &&
                        c.name == cell.column && !c.identity) {
                        outcome = Outcome::Ignored;
                    }
                }
            }
            ++summary[UseName(use)][OutcomeName(outcome)];
            Dump(std::string(UseName(use)) + "\t" + Types()[cell.from].ddl + "\t" +
                 Types()[cell.to].ddl + "\t" + OutcomeName(outcome) + "\t" + OneLine(answers[k]));
            // The rule gets the same uses the setup built. A disagreement is recorded both ways:
            // in place where the engine refused or ignored, or rebuild where it retyped.
            const TypeChange rule = ColumnTypeChange(TypeAt(cell.from), to, UsesOf(use));
            if (rule.inPlace != (outcome == Outcome::Done)) {
                wrong.push_back({UseName(use), Types()[cell.from].ddl, Types()[cell.to].ddl,
                                 OutcomeName(outcome), rule.inPlace ? "in place" : "rebuild",
                                 OneLine(answers[k])});
            }
            // For an in-place change with rows under it, the values must fare as they did in the
            // copy: both lose or both keep.
            if (use == Use::None && outcome == Outcome::Done) {
                // A failed read counts as a loss, as in Copy.
                const bool lost = !readBack[k] || (*readBack[k])[0] != 0;
                if (lost != CopiedAt(cell.from, cell.to).Lost()) {
                    wrong.push_back(
                        {"values", Types()[cell.from].ddl, Types()[cell.to].ddl,
                         lost ? "in place loses a value" : "in place keeps them",
                         CopiedAt(cell.from, cell.to).Lost() ? "copy loses one" : "copy keeps them",
                         ""});
                }
            }
        }
    }
    std::cout << "ALTER TABLE ... ALTER ... TYPE, the cells by what stands on the column:\n"
              << Summary(summary);
    PrintTable("The rule disagrees with the engine", wrong);
    EXPECT_TRUE(wrong.empty());
}

TEST_F(TypeChangeMatrix, TheRuleSaysWhatTheEngineRetypesInPlaceForADomain) {
    std::vector<Disagreement> wrong;
    std::map<std::string, std::map<std::string, int>> summary;
    for (DomainUse use : {DomainUse::None, DomainUse::Column, DomainUse::Index,
                          DomainUse::PrimaryKey, DomainUse::Identity}) {
        // A fresh database per domain use, DOMAIN_<n>.FDB.
        const std::string db = Path(std::string("DOMAIN_") + N(static_cast<int>(use)) + ".FDB");
        std::vector<Step> setup;
        std::vector<Cell> cells;
        for (std::size_t i = 0; i < Count(); ++i) {
            std::string columns = "ID INTEGER";
            for (std::size_t j = 0; j < Count(); ++j) {
                if (j == i) continue;
                const std::string d = "D" + N(i) + "_" + N(j);
                // One domain D<i>_<j> of source type i per cell. The cell's table is empty, and
                // its column field holds the domain's name.
                setup.push_back({i, "CREATE DOMAIN " + d + " AS " + Types()[i].ddl});
                cells.push_back({i, j, "", d});
                if (use == DomainUse::PrimaryKey) {
                    setup.push_back({i, "CREATE TABLE P" + N(i) + "_" + N(j) + " (C " + d +
                                            " NOT NULL PRIMARY KEY)"});
                } else if (use == DomainUse::Identity) {
                    setup.push_back({i, "CREATE TABLE I" + N(i) + "_" + N(j) + " (C " + d +
                                            " GENERATED BY DEFAULT AS IDENTITY)"});
                } else if (use != DomainUse::None) {
                    // For Column and Index, T<i> gets C<j> of domain D<i>_<j>, so each such domain
                    // carries exactly one column.
                    columns += ", C" + N(j) + " " + d;
                }
            }
            // None creates no table at all; PrimaryKey and Identity got tables of their own above.
            if (use == DomainUse::Column || use == DomainUse::Index) {
                setup.push_back({i, "CREATE TABLE T" + N(i) + " (" + columns + ")"});
            }
            // Values under the columns, which must read back as a copy keeps them.
            if (use == DomainUse::Column) {
                for (std::size_t k = 0; k < Types()[i].samples.size(); ++k) {
                    std::string names = "ID", values = N(k);
                    for (std::size_t j = 0; j < Count(); ++j) {
                        if (j == i) continue;
                        names += ", C" + N(j);
                        values += ", " + Types()[i].samples[k];
                    }
                    setup.push_back(
                        {i, "INSERT INTO T" + N(i) + " (" + names + ") VALUES (" + values + ")"});
                }
                setup.push_back(
                    {i, "CREATE TABLE O" + N(i) + " (ID INTEGER, O " + Types()[i].ddl + ")"});
                // As in the column test, copies from the first column T<i> has: C1 when i is 0,
                // else C0.
                setup.push_back({i, "INSERT INTO O" + N(i) + " SELECT ID, C" + N(i == 0 ? 1 : 0) +
                                        " FROM T" + N(i)});
            }
            // Indexes come after T<i>, one per domain column.
            if (use == DomainUse::Index) {
                for (std::size_t j = 0; j < Count(); ++j) {
                    if (j == i) continue;
                    setup.push_back({i, "CREATE INDEX X" + N(i) + "_" + N(j) + " ON T" + N(i) +
                                            " (C" + N(j) + ")"});
                }
            }
        }
        fixture::CreateDatabase(db, 3);
        std::vector<std::string> statements;
        for (const auto& s : setup) statements.push_back(s.sql);
        const auto made = fixture::TryEach(db, 3, statements);
        std::vector<bool> usable(Count(), true);
        for (std::size_t k = 0; k < setup.size(); ++k) {
            if (made[k].empty()) continue;
            usable[setup[k].from] = false;
            Dump(std::string("domain ") + DomainUseName(use) + "\tsetup\t" + setup[k].sql + "\t" +
                 OneLine(made[k]));
        }
        std::vector<std::string> alters;
        std::vector<const Cell*> tried;
        for (const auto& cell : cells) {
            if (!usable[cell.from]) {
                ++summary[DomainUseName(use)][OutcomeName(Outcome::Unusable)];
                continue;
            }
            // The domain itself is altered; the values of its columns are checked through the
            // reads below.
            alters.push_back("ALTER DOMAIN " + cell.column + " TYPE " +
                             TypeDdl(TypeAt(cell.to), 3));
            tried.push_back(&cell);
        }
        const auto answers = fixture::TryEach(db, 3, alters);
        const schema::Model after = ReadModel(db);
        std::vector<std::string> reads;
        for (const Cell* cell : tried) {
            const std::string type = TypeDdl(TypeAt(cell->from), 3);
            // Here the cell's column field names the domain, so the table column is written as
            // C<to>.
            reads.push_back("SELECT COUNT(*) FROM T" + N(cell->from) + " A JOIN O" + N(cell->from) +
                            " B ON B.ID = A.ID WHERE CAST(A.C" + N(cell->to) + " AS " + type +
                            ") IS DISTINCT FROM CAST(B.O AS " + type + ")");
        }
        const auto readBack = use == DomainUse::Column
                                  ? fixture::QueryEach(db, 3, reads)
                                  : std::vector<std::optional<std::vector<long long>>>();
        // These are the uses as the rule sees them. Column sets no flag, so the rule sees no
        // column and a plain column alike; those two runs differ only in the value check.
        ColumnUses uses;
        uses.index = use == DomainUse::Index;
        uses.primaryKey = use == DomainUse::PrimaryKey;
        uses.identity = use == DomainUse::Identity;
        for (std::size_t k = 0; k < tried.size(); ++k) {
            const Cell& cell = *tried[k];
            const schema::DataType& to = TypeAt(cell.to);
            // Judged by the domain's type in the catalogue, not by its columns.
            const schema::DataType* now = DomainType(after, cell.column);
            Outcome outcome = Outcome::Refused;
            if (answers[k].empty()) {
                outcome = now != nullptr && SameAsDdl(*now, to) ? Outcome::Done : Outcome::Ignored;
            }
            ++summary[DomainUseName(use)][OutcomeName(outcome)];
            Dump(std::string("domain ") + DomainUseName(use) + "\t" + Types()[cell.from].ddl +
                 "\t" + Types()[cell.to].ddl + "\t" + OutcomeName(outcome) + "\t" +
                 OneLine(answers[k]));
            const TypeChange rule = DomainTypeChange(TypeAt(cell.from), to, uses);
            if (rule.inPlace != (outcome == Outcome::Done)) {
                wrong.push_back({std::string("domain, ") + DomainUseName(use),
                                 Types()[cell.from].ddl, Types()[cell.to].ddl, OutcomeName(outcome),
                                 rule.inPlace ? "in place" : "rebuild", OneLine(answers[k])});
            }
            if (use == DomainUse::Column && outcome == Outcome::Done) {
                const bool lost = !readBack[k] || (*readBack[k])[0] != 0;
                if (lost != CopiedAt(cell.from, cell.to).Lost()) {
                    wrong.push_back(
                        {"domain values", Types()[cell.from].ddl, Types()[cell.to].ddl,
                         lost ? "in place loses a value" : "in place keeps them",
                         CopiedAt(cell.from, cell.to).Lost() ? "copy loses one" : "copy keeps them",
                         ""});
                }
            }
        }
    }
    std::cout << "ALTER DOMAIN ... TYPE, the cells by what stands on the domain:\n"
              << Summary(summary);
    PrintTable("The rule disagrees with the engine", wrong);
    EXPECT_TRUE(wrong.empty());
}

// A column moved onto a domain, off one (to a type of its own) or from one domain to another,
// with nothing on it and in a primary key.
TEST_F(TypeChangeMatrix, TheRuleSaysWhatTheEngineMovesBetweenDomainsInPlace) {
    std::vector<Disagreement> wrong;
    std::map<std::string, std::map<std::string, int>> summary;
    // Move 0 starts from a plain type, move 1 ends at a plain type, and move 2 has a domain at
    // both ends.
    const char* moves[] = {"onto a domain", "off a domain", "to another domain"};
    for (Use use : {Use::None, Use::PrimaryKey}) {
        for (int move = 0; move < 3; ++move) {
            const bool fromDomain = move != 0, toDomain = move != 1;
            const std::string label = std::string(moves[move]) + ", " + UseName(use);
            const std::string db =
                Path("MOVE_" + N(static_cast<int>(use)) + "_" + N(move) + ".FDB");
            std::vector<Step> setup;
            std::vector<Cell> cells;
            // Parallel to cells: both get one entry per (i, j) in the same order, so targets[k] is
            // what the ALTER for cells[k] names.
            std::vector<std::string> targets;  // the ALTER's type: a domain or a type
            for (std::size_t i = 0; i < Count(); ++i) {
                std::string columns = "ID INTEGER";
                // The same type too: a column moved onto a domain of the type it has.
                for (std::size_t j = 0; j < Count(); ++j) {
                    const std::string pair = N(i) + "_" + N(j);
                    std::string source = Types()[i].ddl;
                    if (fromDomain) {
                        // S<i>_<j> is the source domain, of type i.
                        setup.push_back({i, "CREATE DOMAIN S" + pair + " AS " + Types()[i].ddl});
                        source = "S" + pair;
                    }
                    if (toDomain) {
                        setup.push_back({i, "CREATE DOMAIN E" + pair + " AS " + Types()[j].ddl});
                    }
                    // Onto or to another domain, the ALTER names domain E<i>_<j> of type j; off a
                    // domain, it names type j's DDL.
                    targets.push_back(toDomain ? "E" + pair : TypeDdl(TypeAt(j), 3));
                    if (use == Use::PrimaryKey) {
                        setup.push_back({i, "CREATE TABLE P" + pair + " (C " + source +
                                                " NOT NULL PRIMARY KEY)"});
                        cells.push_back({i, j, "P" + pair, "C"});
                    } else {
                        columns += ", C" + N(j) + " " + source;
                        // j runs over every type, i included, so each type gets Count() cells per
                        // move.
                        cells.push_back({i, j, "T" + N(i), "C" + N(j)});
                    }
                }
                if (use == Use::None) {
                    setup.push_back({i, "CREATE TABLE T" + N(i) + " (" + columns + ")"});
                    for (std::size_t k = 0; k < Types()[i].samples.size(); ++k) {
                        std::string names = "ID", values = N(k);
                        for (std::size_t j = 0; j < Count(); ++j) {
                            names += ", C" + N(j);
                            values += ", " + Types()[i].samples[k];
                        }
                        setup.push_back({i, "INSERT INTO T" + N(i) + " (" + names + ") VALUES (" +
                                                values + ")"});
                    }
                    setup.push_back(
                        {i, "CREATE TABLE O" + N(i) + " (ID INTEGER, O " + Types()[i].ddl + ")"});
                    // C<i> exists here because j also took the value i, so O<i> copies from it.
                    setup.push_back(
                        {i, "INSERT INTO O" + N(i) + " SELECT ID, C" + N(i) + " FROM T" + N(i)});
                }
            }
            fixture::CreateDatabase(db, 3);
            std::vector<std::string> statements;
            for (const auto& s : setup) statements.push_back(s.sql);
            const auto made = fixture::TryEach(db, 3, statements);
            std::vector<bool> usable(Count(), true);
            for (std::size_t k = 0; k < setup.size(); ++k) {
                // Setup failures are not dumped here; the cells of an unusable type just count as
                // Unusable.
                if (!made[k].empty()) usable[setup[k].from] = false;
            }
            std::vector<std::string> alters;
            std::vector<std::size_t> tried;
            for (std::size_t k = 0; k < cells.size(); ++k) {
                if (!usable[cells[k].from]) {
                    ++summary[label][OutcomeName(Outcome::Unusable)];
                    continue;
                }
                alters.push_back("ALTER TABLE " + cells[k].table + " ALTER " + cells[k].column +
                                 " TYPE " + targets[k]);
                tried.push_back(k);
            }
            const auto answers = fixture::TryEach(db, 3, alters);
            const schema::Model after = ReadModel(db);
            std::vector<std::string> reads;
            for (const std::size_t k : tried) {
                const Cell& cell = cells[k];
                const std::string type = TypeDdl(TypeAt(cell.from), 3);
                reads.push_back("SELECT COUNT(*) FROM " + cell.table + " A JOIN O" + N(cell.from) +
                                " B ON B.ID = A.ID WHERE CAST(A." + cell.column + " AS " + type +
                                ") IS DISTINCT FROM CAST(B.O AS " + type + ")");
            }
            const auto readBack = use == Use::None
                                      ? fixture::QueryEach(db, 3, reads)
                                      : std::vector<std::optional<std::vector<long long>>>();
            for (std::size_t n = 0; n < tried.size(); ++n) {
                const Cell& cell = cells[tried[n]];
                const schema::DataType& to = TypeAt(cell.to);
                const schema::Column* now = nullptr;
                for (const auto& t : after.tables) {
                    for (const auto& c : t.columns) {
                        // Scans every column of every table; the last match wins.
                        if (t.name == cell.table && c.name == cell.column) now = &c;
                    }
                }
                Outcome outcome = Outcome::Refused;
                if (answers[n].empty()) {
                    // Done needs two things: the column's domain must equal the target domain, or
                    // be an empty name when moving off one, and its type must match type j.
                    const std::string domain = toDomain ? targets[tried[n]] : std::string();
                    outcome = now != nullptr && now->domain == domain && SameAsDdl(*now->type, to)
                                  ? Outcome::Done
                                  : Outcome::Ignored;
                }
                ++summary[label][OutcomeName(outcome)];
                Dump("move " + label + "\t" + Types()[cell.from].ddl + "\t" + Types()[cell.to].ddl +
                     "\t" + OutcomeName(outcome) + "\t" + OneLine(answers[n]));
                // ColumnMove tells the rule which ends of the change are domains.
                const TypeChange rule = ColumnTypeChange(TypeAt(cell.from), to, UsesOf(use),
                                                         ColumnMove{fromDomain, toDomain});
                if (rule.inPlace != (outcome == Outcome::Done)) {
                    wrong.push_back({label, Types()[cell.from].ddl, Types()[cell.to].ddl,
                                     OutcomeName(outcome), rule.inPlace ? "in place" : "rebuild",
                                     OneLine(answers[n])});
                }
                if (use == Use::None && outcome == Outcome::Done) {
                    const bool lost = !readBack[n] || (*readBack[n])[0] != 0;
                    // When j equals i, CopiedAt gives the zero entry, so such an in-place move
                    // must keep every value.
                    if (lost != CopiedAt(cell.from, cell.to).Lost()) {
                        wrong.push_back({"values, " + label, Types()[cell.from].ddl,
                                         Types()[cell.to].ddl,
                                         lost ? "in place loses a value" : "in place keeps them",
                                         CopiedAt(cell.from, cell.to).Lost() ? "copy loses one"
                                                                             : "copy keeps them",
                                         ""});
                    }
                }
            }
        }
    }
    std::cout << "ALTER TABLE ... ALTER ... TYPE onto and off domains:\n" << Summary(summary);
    PrintTable("The rule disagrees with the engine", wrong);
    EXPECT_TRUE(wrong.empty());
}

}  // namespace
}  // namespace kvarnel::migrate

// Runs every test with the environment set up for the engine, which runs inside this process.
int main(int argc, char** argv) {
    // The engine runs in this process: a lock directory of its own.
    char lock[] = "/tmp/kvarnel-matrix-lock-XXXXXX";
    // mkdtemp replaces the six X's with a unique suffix and creates the directory in the writable
    // array. The exit status is 2 when no directory can be made, before any test runs.
    if (mkdtemp(lock) == nullptr) return 2;
    // The 1 overwrites any inherited value, so each run uses its own lock directory.
    setenv("FIREBIRD_LOCK", lock, 1);
    // Sets the variable for the whole run, overwriting any inherited value.
    setenv("KVARNEL_PASSWORD", "4711", 1);
    ::testing::InitGoogleTest(&argc, argv);
    // The status is kept, so the lock directory can be removed before the status is returned.
    const int status = RUN_ALL_TESTS();
    std::error_code ignored;
    // Removal errors go into the error_code and are not reported, so a leftover directory does not
    // change the exit status.
    std::filesystem::remove_all(lock, ignored);
    return status;
}
