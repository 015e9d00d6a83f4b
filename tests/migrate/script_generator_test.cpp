// The script generator over models built by hand: which statements, in which order, with which
// loss codes and counts, and how the script text writes them.

#include "migrate/script_generator.h"
#include "migrate/sql_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kvarnel::migrate {
namespace {

using namespace schema;

// DataType is built by position, in its declaration order. The widened-key test copies this value
// and changes only fieldType and length, so every other field of a BIGINT there stays as here.
DataType Integer() { return {8, 0, 4, 0, 0, std::nullopt, "", "", {}}; }
// The width n goes into two fields and the set name into two. With the default NONE, the expected
// DDL in this file ends in CHARACTER SET NONE, as in the "longer string" case.
DataType Varchar(int n, const std::string& set = "NONE") {
    return {37, 0, n, 0, 0, n, set, set, {}};
}

// Each column gets its own shared pointer to a const type. Cases that retype a column therefore
// replace the pointer with a new one instead of editing through it.
Column Col(const std::string& name, DataType type, bool notNull = false) {
    Column c;
    c.name = name;
    c.type = std::make_shared<const DataType>(std::move(type));
    c.notNull = notNull;
    return c;
}

// Every case starts from this model and changes it. Cases reach into it by position: tables[0] is
// CUSTOMER, tables[1] is ITEM, constraints[1] is the foreign key, and CITY is CUSTOMER's last
// column. Reordering anything here breaks them.
Model Shop() {
    Model m;
    m.database.defaultCharacterSet = "NONE";
    Table customer;
    customer.name = "CUSTOMER";
    customer.columns = {Col("ID", Integer(), true), Col("NAME", Varchar(40)),
                        Col("CITY", Varchar(10))};
    Table item;
    item.name = "ITEM";
    item.columns = {Col("ID", Integer(), true), Col("CUSTOMER_ID", Integer())};
    // CUSTOMER first, then ITEM: pop_back on tables removes ITEM, and erase(begin) removes
    // CUSTOMER.
    m.tables = {customer, item};
    Constraint pk;
    pk.name = "INTEG_1";
    pk.table = "CUSTOMER";
    pk.kind = ConstraintKind::PrimaryKey;
    pk.columns = {"ID"};
    pk.index = "RDB$PRIMARY1";
    Constraint fk;
    fk.name = "INTEG_2";
    fk.table = "ITEM";
    fk.kind = ConstraintKind::ForeignKey;
    fk.columns = {"CUSTOMER_ID"};
    fk.referencedTable = "CUSTOMER";
    fk.referencedColumns = {"ID"};
    fk.updateRule = "RESTRICT";
    fk.deleteRule = "CASCADE";
    fk.index = "RDB$FOREIGN2";
    // The primary key comes before the foreign key, so constraints.pop_back() lets go of INTEG_2
    // alone.
    m.constraints = {pk, fk};
    m.roles = {{"CLERK", {}}};
    // Each index carries the name the constraint's index field gives, RDB$PRIMARY1 or
    // RDB$FOREIGN2, so a key and its index match by that name.
    m.indexes = {{"RDB$PRIMARY1", "CUSTOMER", {"ID"}, {}, true, false, true, {}},
                 {"RDB$FOREIGN2", "ITEM", {"CUSTOMER_ID"}, {}, false, false, true, {}}};
    return m;
}

// LEFT's rows as a test states them.
class FakeData : public LeftData {
public:
    // The keys are the table for rows and formats, and table.column for nulls and misfits. For
    // duplicates and orphans the key is the table followed by each column, joined with dots, for
    // example CUSTOMER.CITY. A key that is absent answers nullopt, which the generator sees as not
    // counted.
    std::map<std::string, long long> rows, nulls, duplicates, orphans, formats, misfits;
    // Each count asked, in the order asked, as text such as "rows ITEM" or "duplicates
    // CUSTOMER.CITY". Tests search it to prove that a question was put.
    std::vector<std::string> asked;
    // Each count asked, with its answer, as the premise it would be.
    std::vector<std::pair<Premise, std::optional<long long>>> questions;

    // Every override logs first, then records the premise through Asked, then answers from its
    // map.
    std::optional<long long> Rows(const std::string& table) override {
        asked.push_back("rows " + table);
        return Asked(Premise::Rows(table), Get(rows, table));
    }
    std::optional<long long> Nulls(const std::string& table, const std::string& column) override {
        asked.push_back("nulls " + table + "." + column);
        return Asked(Premise::Column(CountKind::Nulls, table, column),
                     Get(nulls, table + "." + column));
    }
    // The collations go into the premise but not into the lookup key. Two questions that differ
    // only in collations therefore get the same answer.
    std::optional<long long> Duplicates(const std::string& table,
                                        const std::vector<std::string>& columns,
                                        const std::vector<std::string>& collations) override {
        std::string key = table;
        for (const auto& c : columns) key += "." + c;
        asked.push_back("duplicates " + key);
        return Asked(Premise::Duplicates(table, columns, collations), Get(duplicates, key));
    }
    // The referenced table is logged but does not take part in the key. Only
    // ITEM.CUSTOMER_ID-style keys select the answer.
    std::optional<long long> Orphans(const std::string& table,
                                     const std::vector<std::string>& columns,
                                     const std::string& referenced,
                                     const std::vector<std::string>& referencedColumns) override {
        std::string key = table;
        for (const auto& c : columns) key += "." + c;
        asked.push_back("orphans " + key + " " + referenced);
        return Asked(Premise::Orphans(table, columns, referenced, referencedColumns),
                     Get(orphans, key));
    }
    // The values counted that do not fit are refused ones.
    std::optional<Misfit> Misfits(const std::string& table, const std::string& column,
                                  const DataType& to) override {
        // This goes through the same misfits map. A stored count n becomes Misfit{n, 0}, so this
        // fake can only state refused values, never the second kind the narrowing test uses.
        const auto refused =
            Asked(Premise::Misfits(table, column, to), Get(misfits, table + "." + column));
        if (!refused) return std::nullopt;
        return Misfit{*refused, 0};
    }
    // This does not go through Asked and is not logged. A record-format count is never recorded as
    // a premise, so no statement can be checked against one here.
    std::optional<long long> RecordFormats(const std::string& table) override {
        return Get(formats, table);
    }

private:
    // The premise is recorded even when the answer is nullopt. questions therefore also lists
    // counts the fake could not give, with their empty answer.
    std::optional<long long> Asked(Premise premise, std::optional<long long> answer) {
        questions.push_back({std::move(premise), answer});
        return answer;
    }
    // Looks the key up without inserting it, unlike operator[], so a question never creates an
    // entry that a later one would find.
    static std::optional<long long> Get(const std::map<std::string, long long>& map,
                                        const std::string& key) {
        const auto found = map.find(key);
        if (found == map.end()) return std::nullopt;
        return found->second;
    }
};

// Order is kept, so a position in the result is also the index of that statement in s.statements.
std::vector<std::string> Texts(const Script& s) {
    std::vector<std::string> texts;
    for (const auto& statement : s.statements) texts.push_back(statement.text);
    return texts;
}

// Returns the text's position, which also indexes s.statements. When the text is missing it
// records a failure and returns texts.size(), which is greater than every real position.
std::size_t At(const std::vector<std::string>& texts, const std::string& text) {
    const auto found = std::find(texts.begin(), texts.end(), text);
    EXPECT_NE(found, texts.end()) << text;
    return static_cast<std::size_t>(found - texts.begin());
}

// Returns a pointer into the model, so a case can edit the column in place. Returns nullptr when
// the table or column is absent; callers dereference it unchecked, so the names they pass must
// exist.
Column* Find(Model& m, const std::string& table, const std::string& column) {
    for (auto& t : m.tables) {
        if (t.name != table) continue;
        for (auto& c : t.columns) {
            if (c.name == column) return &c;
        }
    }
    return nullptr;
}

// Identical models give no statements and no refusals. With losses held back (allow false),
// nothing is written out.
TEST(ScriptGenerator, EqualModelsGiveNothing) {
    const Script s = GenerateScript(Shop(), Shop());
    EXPECT_TRUE(s.statements.empty());
    EXPECT_TRUE(s.refusals.empty());
    EXPECT_EQ(WrittenStatements(s, false), 0);
}

// Each case changes one thing on RIGHT. The expected texts are the whole script, in order, and the
// action is the one the first statement carries.
TEST(ScriptGenerator, EachSimpleChangeGivesItsStatements) {
    struct Case {
        const char* what;
        std::function<void(Model&)> change;
        std::vector<std::string> texts;
        Action action;
    };
    // In "foreign key rule", a changed delete rule is made by dropping INTEG_2 and adding the key
    // again unnamed, so the first action is Drop. In "new exception", the message's apostrophe is
    // doubled inside the literal.
    const std::vector<Case> cases = {
        {"longer string",
         [](Model& m) { Find(m, "CUSTOMER", "NAME")->type = std::make_shared<const DataType>(Varchar(60)); },
         {"ALTER TABLE \"CUSTOMER\" ALTER \"NAME\" TYPE VARCHAR(60) CHARACTER SET NONE"},
         Action::Alter},
        {"default",
         [](Model& m) { Find(m, "CUSTOMER", "CITY")->defaultSource = "DEFAULT 'x'"; },
         {"ALTER TABLE \"CUSTOMER\" ALTER \"CITY\" SET DEFAULT 'x'"},
         Action::Alter},
        {"new column",
         [](Model& m) { m.tables[0].columns.push_back(Col("EMAIL", Varchar(50))); },
         {"ALTER TABLE \"CUSTOMER\" ADD \"EMAIL\" VARCHAR(50) CHARACTER SET NONE"},
         Action::Create},
        {"new sequence",
         [](Model& m) {
             // Name, start and increment, as the expected CREATE SEQUENCE text shows them: START
             // WITH 5 INCREMENT BY 2.
             m.sequences.push_back({"S1", 5, 2, {}});
         },
         {"CREATE SEQUENCE \"S1\" START WITH 5 INCREMENT BY 2"},
         Action::Create},
        {"new exception",
         [](Model& m) {
             // The message's apostrophe is written doubled in the expected text.
             m.exceptions.push_back({"E1", "it's bad", {}});
         },
         {"CREATE EXCEPTION \"E1\" 'it''s bad'"},
         Action::Create},
        {"table comment",
         [](Model& m) { m.tables[1].description = "Tételek"; },
         {"COMMENT ON TABLE \"ITEM\" IS 'Tételek'"},
         Action::Alter},
        {"foreign key rule",
         [](Model& m) { m.constraints[1].deleteRule = "SET NULL"; },
         {"ALTER TABLE \"ITEM\" DROP CONSTRAINT \"INTEG_2\"",
          "ALTER TABLE \"ITEM\" ADD FOREIGN KEY (\"CUSTOMER_ID\") REFERENCES \"CUSTOMER\" "
          "(\"ID\") ON DELETE SET NULL"},
         Action::Drop},
        {"grant",
         [](Model& m) {
             // A privilege given positionally. Only the expected text, GRANT SELECT ON ITEM TO
             // ROLE CLERK, tells what it stands for here.
             m.privileges.push_back({"S", "ITEM", 0, "", "CLERK", 13, 0, ""});
         },
         {"GRANT SELECT ON \"ITEM\" TO ROLE \"CLERK\""},
         Action::Create},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh Shop, so no case's change leaks into the next.
        Model right = Shop();
        c.change(right);
        // No LeftData is passed, so nothing is counted. None of these changes needs a count to be
        // written out.
        const Script s = GenerateScript(Shop(), right);
        EXPECT_EQ(Texts(s), c.texts);
        ASSERT_FALSE(s.statements.empty());
        EXPECT_EQ(s.statements.front().action, c.action);
        // These changes are all ones the generator can make, so none is refused.
        EXPECT_TRUE(s.refusals.empty());
        // And back: the other direction undoes it.
        const Script back = GenerateScript(right, Shop());
        // The way back is only checked to give something, not what it gives.
        EXPECT_FALSE(back.statements.empty());
    }
}

// The shop with its customer key, and the foreign key's column, made UTF8 strings.
Model KeysMadeStrings() {
    // CUSTOMER.ID and ITEM.CUSTOMER_ID get the same UTF8 string type. The foreign key therefore
    // still pairs columns of one type after the change.
    Model right = Shop();
    DataType text = Varchar(11, "UTF8");
    // length is set to 44, four for each of the 11 characters, while the character count stays 11.
    text.length = 44;
    Find(right, "CUSTOMER", "ID")->type = std::make_shared<const DataType>(text);
    Find(right, "ITEM", "CUSTOMER_ID")->type = std::make_shared<const DataType>(text);
    return right;
}

// A column keeps its character set whatever ALTER ... TYPE says, and a number made a string
// in place is NONE: a key made a UTF8 string is copied.
TEST(ScriptGenerator, AKeyColumnRetypedIsRebuiltWithItsKeysAroundIt) {
    // Every step of the rebuild is located by its exact text, and the order is checked pairwise
    // below.
    const Script s = GenerateScript(Shop(), KeysMadeStrings());
    const auto texts = Texts(s);
    const std::size_t dropFk = At(texts, "ALTER TABLE \"ITEM\" DROP CONSTRAINT \"INTEG_2\"");
    const std::size_t dropPk = At(texts, "ALTER TABLE \"CUSTOMER\" DROP CONSTRAINT \"INTEG_1\"");
    const std::size_t add =
        At(texts, "ALTER TABLE \"CUSTOMER\" ADD \"KV$1_ID\" VARCHAR(11) CHARACTER SET UTF8");
    // The copy into the temporary KV$1_ID column comes before the old column is dropped, so the
    // values survive the rename.
    const std::size_t copy = At(texts, "UPDATE \"CUSTOMER\" SET \"KV$1_ID\" = \"ID\"");
    const std::size_t drop = At(texts, "ALTER TABLE \"CUSTOMER\" DROP \"ID\"");
    const std::size_t rename = At(texts, "ALTER TABLE \"CUSTOMER\" ALTER \"KV$1_ID\" TO \"ID\"");
    // NOT NULL is restored on the renamed column, and POSITION 1 puts it back first. Both happen
    // before the primary key is added over it.
    const std::size_t notNull = At(texts, "ALTER TABLE \"CUSTOMER\" ALTER \"ID\" SET NOT NULL");
    const std::size_t position = At(texts, "ALTER TABLE \"CUSTOMER\" ALTER \"ID\" POSITION 1");
    const std::size_t pk = At(texts, "ALTER TABLE \"CUSTOMER\" ADD PRIMARY KEY (\"ID\")");
    const std::size_t fk = At(texts,
                              "ALTER TABLE \"ITEM\" ADD FOREIGN KEY (\"CUSTOMER_ID\") REFERENCES "
                              "\"CUSTOMER\" (\"ID\") ON DELETE CASCADE");
    // The foreign key goes first because it refers to INTEG_1. It comes back last, once the
    // primary key exists again.
    EXPECT_LT(dropFk, dropPk);
    EXPECT_LT(dropPk, add);
    EXPECT_LT(add, copy);
    EXPECT_LT(copy, drop);
    EXPECT_LT(drop, rename);
    EXPECT_LT(rename, notNull);
    EXPECT_LT(notNull, position);
    EXPECT_LT(position, pk);
    EXPECT_LT(pk, fk);
    // The ADD of the temporary column opens the rebuild and carries Action::Rebuild.
    EXPECT_EQ(s.statements[add].action, Action::Rebuild);
    // The copy UPDATE commits after itself, so the DROP and the rename that follow work on
    // committed rows.
    EXPECT_TRUE(s.statements[copy].commitAfter);
    // Every INTEGER has its 11 characters: nothing can be lost.
    for (const auto& statement : s.statements) EXPECT_EQ(statement.loss, Loss::None);
}

// Made wider, the key column and the foreign key's are retyped in place once the keys are let
// go of, and the keys are made again after.
TEST(ScriptGenerator, AKeyColumnWidenedIsRetypedInPlaceBetweenItsKeys) {
    // Widening the key to BIGINT needs no copy. Here fieldType 16 and length 8 are set on a copy
    // of Integer().
    Model right = Shop();
    DataType bigint = Integer();
    bigint.fieldType = 16;
    bigint.length = 8;
    Find(right, "CUSTOMER", "ID")->type = std::make_shared<const DataType>(bigint);
    Find(right, "ITEM", "CUSTOMER_ID")->type = std::make_shared<const DataType>(bigint);
    const Script s = GenerateScript(Shop(), right);
    const auto texts = Texts(s);
    const std::size_t dropFk = At(texts, "ALTER TABLE \"ITEM\" DROP CONSTRAINT \"INTEG_2\"");
    const std::size_t dropPk = At(texts, "ALTER TABLE \"CUSTOMER\" DROP CONSTRAINT \"INTEG_1\"");
    // Both columns are retyped by ALTER ... TYPE once the keys are dropped.
    const std::size_t key = At(texts, "ALTER TABLE \"CUSTOMER\" ALTER \"ID\" TYPE BIGINT");
    const std::size_t foreign =
        At(texts, "ALTER TABLE \"ITEM\" ALTER \"CUSTOMER_ID\" TYPE BIGINT");
    const std::size_t pk = At(texts, "ALTER TABLE \"CUSTOMER\" ADD PRIMARY KEY (\"ID\")");
    const std::size_t fk = At(texts,
                              "ALTER TABLE \"ITEM\" ADD FOREIGN KEY (\"CUSTOMER_ID\") REFERENCES "
                              "\"CUSTOMER\" (\"ID\") ON DELETE CASCADE");
    EXPECT_LT(dropFk, dropPk);
    // Both retypes fall between the primary key's drop and its re-add. The order between the two
    // retypes is left open.
    EXPECT_LT(dropPk, key);
    EXPECT_LT(dropPk, foreign);
    EXPECT_LT(key, pk);
    EXPECT_LT(foreign, pk);
    EXPECT_LT(pk, fk);
    EXPECT_EQ(s.statements[key].action, Action::Alter);
    // No KV$ name appears anywhere, so no temporary column or domain was used.
    for (const auto& text : texts) EXPECT_EQ(text.find("KV$"), std::string::npos) << text;
    for (const auto& statement : s.statements) EXPECT_EQ(statement.loss, Loss::None);
}

// A change the engine makes in place that can lose values (a timestamp to a date) is made so
// where LEFT's values are counted and none is lost; values rounded, refused or not counted
// make it a copy under a warning, held back whatever the flag says only where the engine
// refuses some value.
TEST(ScriptGenerator, ANarrowingIsALossOnlyForTheValuesCountedThatDoNotFit) {
    // The target and source types. TypeDdl(timestamp, 3) is TIMESTAMP and the generator asks
    // misfits for DATE, as the later tests show.
    const DataType timestamp{35, 0, 8, 0, 0, std::nullopt, "", "", {}};
    const DataType date{12, 0, 4, 0, 0, std::nullopt, "", "", {}};
    // Builds a Shop whose CUSTOMER also ends in a SEEN column of the given type. LEFT and RIGHT
    // differ only in that type.
    const auto side = [](const DataType& type) {
        Model m = Shop();
        m.tables[0].columns.push_back(Col("SEEN", type));
        return m;
    };
    struct Case {
        const char* what;
        std::optional<Misfit> misfits;  // none: not counted
        bool inPlace, loss, failsOnRows;
        std::string warning;
    };
    // 4 is the 5 rows set below less the 1 NULL: the non-NULL values that must fit the narrower
    // type.
    const std::string warning = "A(z) CUSTOMER.SEEN oszlop típusa szűkül (TIMESTAMP → DATE): 4 "
                                "nem NULL értéknek kell beleférnie";
    // Misfit{0,0}: nothing lost, altered in place. Misfit{0,1}: copied with a loss, yet runnable,
    // and the warning adds "1". Misfit{2,1}: refused values, so failsOnRows, and 2+1 gives "3".
    // nullopt: the warning ends after the bare count.
    const std::vector<Case> cases = {
        {"every value a midnight", Misfit{0, 0}, true, false, false, ""},
        {"a time of day", Misfit{0, 1}, false, true, false, warning + "; 1 nem fér bele."},
        {"a value refused", Misfit{2, 1}, false, true, true, warning + "; 3 nem fér bele."},
        {"not counted", std::nullopt, false, true, false, warning + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Misfits is overridden to log with the target's DDL and return the case's value directly.
        // It does not pass through Asked, so no misfits premise is recorded here.
        struct Counted : FakeData {
            std::optional<Misfit> misfits;
            std::optional<Misfit> Misfits(const std::string& table, const std::string& column,
                                          const DataType& to) override {
                asked.push_back("misfits " + table + "." + column + " " + TypeDdl(to, 3));
                return misfits;
            }
        } data;
        data.misfits = c.misfits;
        data.nulls["CUSTOMER.SEEN"] = 1;
        data.rows["CUSTOMER"] = 5;
        const Script s = GenerateScript(side(timestamp), side(date), &data);
        const auto texts = Texts(s);
        // The generator must have asked the misfit count for CUSTOMER.SEEN against DATE, whatever
        // the answer.
        EXPECT_NE(std::find(data.asked.begin(), data.asked.end(), "misfits CUSTOMER.SEEN DATE"),
                  data.asked.end());
        const auto alter = std::find(texts.begin(), texts.end(),
                                     "ALTER TABLE \"CUSTOMER\" ALTER \"SEEN\" TYPE DATE");
        // The in-place ALTER appears only in the case with no misfit.
        EXPECT_EQ(alter != texts.end(), c.inPlace);
        bool copied = false;
        for (const auto& statement : s.statements) {
            // Any KV$ name means the copy path was taken.
            if (statement.text.find("KV$") != std::string::npos) copied = true;
            // Only the copy UPDATE is checked for loss, warning and failsOnRows. The other steps
            // of the copy are not looked at here.
            if (statement.text != "UPDATE \"CUSTOMER\" SET \"KV$1_SEEN\" = \"SEEN\"") continue;
            EXPECT_EQ(statement.loss, c.loss ? Loss::NarrowedType : Loss::None);
            EXPECT_EQ(statement.warning, c.warning);
            EXPECT_EQ(statement.failsOnRows, c.failsOnRows);
        }
        // Copied and altered in place are exact opposites in every case.
        EXPECT_EQ(copied, !c.inPlace);
        // With losses held back, every statement is written only when nothing is lost. A lossy
        // copy keeps at least one statement out.
        EXPECT_EQ(WrittenStatements(s, false) == static_cast<int>(s.statements.size()), !c.loss);
    }
}

// P_ODD calls P_EVEN and P_EVEN calls P_ODD, so neither can be created with its body first.
TEST(ScriptGenerator, RoutinesInACycleGetStubsBeforeTheirBodies) {
    Model right = Shop();
    Procedure odd, even;
    odd.name = "P_ODD";
    even.name = "P_EVEN";
    Parameter n;
    n.name = "N";
    n.type = Integer();
    // Both take one INTEGER parameter N, which the stubs must already declare for the calls in the
    // bodies to match.
    odd.parameters = even.parameters = {n};
    odd.source = "BEGIN\n  EXECUTE PROCEDURE P_EVEN (N - 1);\nEND";
    even.source = "BEGIN\n  EXECUTE PROCEDURE P_ODD (N - 1);\nEND";
    right.procedures = {odd, even};
    const Script s = GenerateScript(Shop(), right);
    const auto texts = Texts(s);
    // Exactly four statements: two empty stubs in model order, then the two full bodies in the
    // same order.
    ASSERT_EQ(texts.size(), 4u);
    // The stub body is an empty BEGIN END after AS.
    const std::string stub = "\nAS\nBEGIN\nEND";
    EXPECT_EQ(texts[0], "CREATE OR ALTER PROCEDURE \"P_ODD\" (\"N\" INTEGER)" + stub);
    EXPECT_EQ(texts[1], "CREATE OR ALTER PROCEDURE \"P_EVEN\" (\"N\" INTEGER)" + stub);
    EXPECT_EQ(texts[2], "CREATE OR ALTER PROCEDURE \"P_ODD\" (\"N\" INTEGER)\nAS\n" + *odd.source);
    EXPECT_EQ(texts[3],
              "CREATE OR ALTER PROCEDURE \"P_EVEN\" (\"N\" INTEGER)\nAS\n" + *even.source);
    // Every one of the four is a body, which makes the text writer wrap it in a terminator switch.
    for (const auto& statement : s.statements) EXPECT_TRUE(statement.body);
    // The first stub must appear inside SET TERM ^ ... SET TERM ; ^, so that isql does not take
    // the body's own semicolons as the end of the statement.
    const std::string text = ScriptText(s, {"L.FDB", "R.FDB", false});
    EXPECT_NE(text.find("SET TERM ^ ;\nCREATE OR ALTER PROCEDURE \"P_ODD\" (\"N\" INTEGER)\nAS\n"
                        "BEGIN\nEND^\nSET TERM ; ^\n"),
              std::string::npos)
        << text;
}

// LEFT has a view and a selectable procedure that read CITY. RIGHT drops CITY, drops the view and
// changes the procedure to read nothing.
TEST(ScriptGenerator, ADroppedColumnLetsGoOfWhatMentionsIt) {
    Model left = Shop();
    View v;
    v.name = "V_CITY";
    v.source = "SELECT ID, CITY FROM CUSTOMER";
    v.columns = {Col("ID", Integer()), Col("CITY", Varchar(10))};
    left.views = {v};
    Procedure p;
    p.name = "P_CITY";
    p.source = "BEGIN\n  FOR SELECT CITY FROM CUSTOMER INTO :X DO SUSPEND;\nEND";
    p.selectable = true;
    left.procedures = {p};
    Model right = left;
    // CITY is CUSTOMER's last column, so pop_back removes just it.
    right.tables[0].columns.pop_back();  // CITY goes
    right.views.clear();
    right.procedures[0].source = "BEGIN\n  SUSPEND;\nEND";
    FakeData data;
    // 3 rows with 1 NULL in CITY give the warning's 2 non-NULL values out of 3 rows.
    data.rows["CUSTOMER"] = 3;
    data.nulls["CUSTOMER.CITY"] = 1;
    const Script s = GenerateScript(left, right, &data);
    const auto texts = Texts(s);
    // The procedure is moved to RIGHT's new body before the drop, so it no longer mentions CITY
    // when the column goes.
    const std::size_t stub =
        At(texts, "CREATE OR ALTER PROCEDURE \"P_CITY\"\nAS\nBEGIN\n  SUSPEND;\nEND");
    const std::size_t view = At(texts, "DROP VIEW \"V_CITY\"");
    const std::size_t drop = At(texts, "ALTER TABLE \"CUSTOMER\" DROP \"CITY\"");
    EXPECT_LT(stub, drop);
    // The view that selects CITY is dropped before CITY itself.
    EXPECT_LT(view, drop);
    const Statement& dropped = s.statements[drop];
    // Only the column drop carries the loss. The procedure change and the view drop are written
    // out without one.
    EXPECT_EQ(dropped.loss, Loss::DroppedColumn);
    EXPECT_EQ(dropped.warning,
              "A(z) CUSTOMER.CITY oszlop eldobásával 2 nem NULL értéke elvész (3 sorból).");
    // Held back, only the drop stays out, giving size minus 1. Allowed, every statement is
    // written.
    EXPECT_EQ(WrittenStatements(s, false), static_cast<int>(texts.size()) - 1);
    EXPECT_EQ(WrittenStatements(s, true), static_cast<int>(texts.size()));
}

// The procedure exists on LEFT only, so it is to be dropped.
TEST(ScriptGenerator, ARoutineThatGoesKeepsItsBodyWhileItsDropIsHeldBack) {
    Model left = Shop();
    Procedure p;
    p.name = "P_OLD";
    p.source = "BEGIN\n  DELETE FROM ITEM;\nEND";
    left.procedures = {p};
    const Script s = GenerateScript(left, Shop());
    const auto texts = Texts(s);
    // Its body is emptied to BEGIN END before the drop.
    const std::size_t stub = At(texts, "CREATE OR ALTER PROCEDURE \"P_OLD\"\nAS\nBEGIN\nEND");
    const std::size_t drop = At(texts, "DROP PROCEDURE \"P_OLD\"");
    EXPECT_LT(stub, drop);
    EXPECT_EQ(s.statements[drop].loss, Loss::DroppedRoutine);
    // The stub shares the drop's loss and its nonzero group. Held back together, the body stays as
    // it was until the drop itself is allowed.
    EXPECT_EQ(s.statements[stub].loss, Loss::DroppedRoutine);
    EXPECT_EQ(s.statements[stub].group, s.statements[drop].group);
    EXPECT_NE(s.statements[stub].group, 0);
    // Both statements are in the held-back group, so nothing is written with allow false.
    EXPECT_EQ(WrittenStatements(s, false), 0);
}

// Each case makes one kind of loss from LEFT's counts. The warning's numbers come from the fake's
// maps, and the script text is checked both held back and allowed.
TEST(ScriptGenerator, LossesCarryLeftsCounts) {
    struct Case {
        const char* what;
        std::function<void(Model&)> change;
        std::function<void(FakeData&)> rows;
        Loss loss;
        std::string warning;
    };
    // Numbers by case. NOT NULL: 2 NULLs in 5 rows. Shorter string: 4 rows less 1 NULL gives 3
    // values. Dropped table: 7 rows. QTY: 2 rows. Unique: 4 repeating rows. Format limit: 250 of
    // 255 used.
    const std::vector<Case> cases = {
        {"NOT NULL over NULLs", [](Model& m) { Find(m, "CUSTOMER", "CITY")->notNull = true; },
         [](FakeData& d) {
             d.rows["CUSTOMER"] = 5;
             d.nulls["CUSTOMER.CITY"] = 2;
         },
         Loss::NotNullOverNulls,
         "A(z) CUSTOMER.CITY oszlop NOT NULL lesz, de 2 sora NULL (5 sorból)."},
        {"shorter string", [](Model& m) { Find(m, "CUSTOMER", "NAME")->type = std::make_shared<const DataType>(Varchar(10)); },
         [](FakeData& d) {
             d.rows["CUSTOMER"] = 4;
             d.nulls["CUSTOMER.NAME"] = 1;
         },
         Loss::NarrowedType,
         "A(z) CUSTOMER.NAME oszlop típusa szűkül (VARCHAR(40) CHARACTER SET NONE → VARCHAR(10) "
         "CHARACTER SET NONE): 3 nem NULL értéknek kell beleférnie."},
        {"dropped table",
         [](Model& m) {
             // ITEM and its foreign key, the last constraint, are removed. RDB$FOREIGN2 stays in
             // RIGHT's indexes.
             m.tables.pop_back();
             m.constraints.pop_back();
         },
         [](FakeData& d) { d.rows["ITEM"] = 7; }, Loss::DroppedTable,
         "A(z) ITEM tábla eldobásával 7 sora elvész."},
        {"NOT NULL column without a default",
         [](Model& m) { m.tables[1].columns.push_back(Col("QTY", Integer(), true)); },
         [](FakeData& d) { d.rows["ITEM"] = 2; }, Loss::NotNullColumnWithoutDefault,
         "A(z) ITEM.QTY NOT NULL oszlop alapérték nélkül kerül a táblába, amelynek 2 sora van."},
        {"unique over repeated values",
         [](Model& m) {
             Constraint u;
             u.name = "UQ_CITY";
             u.table = "CUSTOMER";
             u.kind = ConstraintKind::Unique;
             u.columns = {"CITY"};
             u.index = "UQ_CITY";
             m.constraints.push_back(u);
         },
         [](FakeData& d) { d.duplicates["CUSTOMER.CITY"] = 4; }, Loss::UniqueOverDuplicates,
         "A(z) CUSTOMER (CITY) egyedi kulcsa alatt 4 sor értéke ismétlődik."},
        {"rebuild near the record format limit",
         [](Model& m) {
             // Only the collation changes. The warning reports 2 more changes the script asks of
             // CUSTOMER, which has 250 formats used of 255.
             auto* city = Find(m, "CUSTOMER", "CITY");
             DataType type = *city->type;
             type.collation = "UNICODE";
             city->type = std::make_shared<const DataType>(type);
         },
         [](FakeData& d) {
             d.rows["CUSTOMER"] = 1;
             d.nulls["CUSTOMER.CITY"] = 0;
             d.formats["CUSTOMER"] = 250;
         },
         Loss::RecordFormatLimit,
         "A(z) CUSTOMER tábla 250 rekordformátumot használt el a 255-ből, és a szkript további 2 "
         "módosítást kér rajta."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Model right = Shop();
        c.change(right);
        FakeData data;
        c.rows(data);
        const Script s = GenerateScript(Shop(), right, &data);
        // The statements that make the loss; the others that carry it (the rest of a rebuild,
        // the table's positions) wait with them.
        std::vector<const Statement*> lossy;
        // lossy keeps the statements that cause the loss. Those marked sharesLoss only wait with
        // them and are left out.
        for (const auto& statement : s.statements) {
            if (statement.loss != Loss::None && !statement.sharesLoss) lossy.push_back(&statement);
        }
        // One statement, or one rebuild held back whole: the copy is never made without the
        // column it copies, and the old column never dropped without its copy.
        ASSERT_FALSE(lossy.empty());
        for (const auto& statement : s.statements) {
            if (statement.loss == Loss::None) continue;
            EXPECT_EQ(statement.loss, c.loss) << statement.text;
            EXPECT_EQ(statement.warning, c.warning) << statement.text;
            // When several statements cause the loss, they must all be in one nonzero group, the
            // first one's.
            if (!statement.sharesLoss && lossy.size() > 1) {
                EXPECT_NE(statement.group, 0);
                EXPECT_EQ(statement.group, lossy[0]->group);
            }
        }
        for (const auto& statement : s.statements) {
            // No statement without a loss may sit in the lossy group, or it would be held back for
            // a loss it does not carry.
            if (lossy[0]->group != 0 && statement.group == lossy[0]->group) {
                EXPECT_NE(statement.loss, Loss::None) << statement.text;
            }
        }
        // Held back by default: commented out under its warning.
        const std::string text = ScriptText(s, {"L", "R", false});
        // The warning line is the marker, the loss code, a colon and the case's text. It is
        // followed directly by the held-back notice.
        const std::string warning =
            "-- FIGYELEM: " + std::string(LossCode(c.loss)) + ": " + c.warning;
        EXPECT_NE(text.find(warning + "\n-- (visszatartva"), std::string::npos) << text;
        // Held back, the statement's first line appears commented out with a semicolon after it.
        // Multi-line statements are matched on their first line only.
        EXPECT_NE(text.find("-- " + lossy[0]->text.substr(0, lossy[0]->text.find('\n')) + ";"),
                  std::string::npos)
            << text;
        // The statement must not also appear as live text.
        EXPECT_EQ(text.find("\n" + lossy[0]->text + ";"), std::string::npos) << text;
        // Allowed: written, the warning still above it; but what the engine would refuse over
        // the rows counted stays out.
        const std::string allowed = ScriptText(s, {"L", "R", true});
        // What the engine would refuse over the counted rows stays held back even when allowed,
        // under a notice naming LEFT's rows.
        if (lossy[0]->failsOnRows) {
            EXPECT_NE(allowed.find(warning + "\n-- (visszatartva: a BAL oldal sorai miatt"),
                      std::string::npos)
                << allowed;
            EXPECT_EQ(allowed.find("\n" + lossy[0]->text + ";"), std::string::npos) << allowed;
        } else {
            // Allowed, the statement follows its warning line directly, uncommented.
            EXPECT_NE(allowed.find(warning + "\n" + lossy[0]->text + ";"), std::string::npos)
                << allowed;
        }
    }
    // No rows: NOT NULL needs no warning.
    Model right = Shop();
    // The same NOT NULL as the first case, over 0 rows and 0 NULLs.
    Find(right, "CUSTOMER", "CITY")->notNull = true;
    FakeData empty;
    empty.rows["CUSTOMER"] = 0;
    empty.nulls["CUSTOMER.CITY"] = 0;
    const Script s = GenerateScript(Shop(), right, &empty);
    // Only the SET NOT NULL, with no loss and so no warning.
    ASSERT_EQ(s.statements.size(), 1u);
    EXPECT_EQ(s.statements[0].loss, Loss::None);
}

// Every statement found safe by a count of LEFT's rows that was 0 carries that count, as the
// count LeftData was asked; a count over 0 holds the statement back and is carried by nothing
// written out. The guard counts again what the written statements carry, and only that.
TEST(ScriptGuard, EachStatementFoundSafeByACountCarriesIt) {
    // Each case makes one statement that rests on a count, run with the count at 0 (safe) and at 2
    // (a loss).
    struct Case {
        const char* what;
        std::function<void(Model& left, Model& right)> change;
        // The rows, with `n` for the count the statement relies on (0: safe).
        std::function<void(FakeData&, long long n)> rows;
        // Matched as a prefix, since the full text is not pinned down here.
        std::string statement;  // how the statement that relies on the count begins
        std::vector<Premise> premises;
    };
    const std::vector<Case> cases = {
        {"NOT NULL over a column",
         [](Model&, Model& r) { Find(r, "CUSTOMER", "CITY")->notNull = true; },
         [](FakeData& d, long long n) {
             d.rows["CUSTOMER"] = 5;
             d.nulls["CUSTOMER.CITY"] = n;
         },
         "ALTER TABLE \"CUSTOMER\" ALTER \"CITY\" SET NOT NULL",
         {Premise::Column(CountKind::Nulls, "CUSTOMER", "CITY")}},
        {"unique key",
         [](Model&, Model& r) {
             Constraint u;
             u.name = "UQ_CITY";
             u.table = "CUSTOMER";
             u.kind = ConstraintKind::Unique;
             u.columns = {"CITY"};
             u.index = "UQ_CITY";
             r.constraints.push_back(u);
         },
         [](FakeData& d, long long n) { d.duplicates["CUSTOMER.CITY"] = n; },
         "ALTER TABLE \"CUSTOMER\" ADD CONSTRAINT \"UQ_CITY\" UNIQUE",
         {Premise::Duplicates("CUSTOMER", {"CITY"}, {""})}},
        {"unique index",
         [](Model&, Model& r) {
             // Positional like Shop's indexes, with the same unique flag position as RDB$PRIMARY1.
             // The expected statement starts CREATE UNIQUE.
             r.indexes.push_back({"IX_CITY", "CUSTOMER", {"CITY"}, {}, true, false, true, {}});
         },
         [](FakeData& d, long long n) { d.duplicates["CUSTOMER.CITY"] = n; },
         "CREATE UNIQUE", {Premise::Duplicates("CUSTOMER", {"CITY"}, {""})}},
        {"foreign key",
         [](Model& l, Model&) {
             // LEFT loses INTEG_2 and RDB$FOREIGN2, so RIGHT's foreign key is a new one to add
             // over ITEM's rows.
             l.constraints.pop_back();
             l.indexes.pop_back();
         },
         [](FakeData& d, long long n) { d.orphans["ITEM.CUSTOMER_ID"] = n; },
         "ALTER TABLE \"ITEM\" ADD FOREIGN KEY",
         {Premise::Orphans("ITEM", {"CUSTOMER_ID"}, "CUSTOMER", {"ID"})}},
        {"NOT NULL column without a default",
         [](Model&, Model& r) { r.tables[1].columns.push_back(Col("QTY", Integer(), true)); },
         [](FakeData& d, long long n) { d.rows["ITEM"] = n; },
         "ALTER TABLE \"ITEM\" ADD \"QTY\"", {Premise::Rows("ITEM")}},
        {"identity column",
         [](Model&, Model& r) {
             // An identity column, NOT NULL like QTY. Both rest on ITEM having no rows.
             Column c = Col("SEQ", Integer(), true);
             c.identity = true;
             r.tables[1].columns.push_back(c);
         },
         [](FakeData& d, long long n) { d.rows["ITEM"] = n; },
         "ALTER TABLE \"ITEM\" ADD \"SEQ\"", {Premise::Rows("ITEM")}},
        // Made shorter in another character set: a value too long is not cut, since a value
        // may also not convert.
        {"narrowed string",
         [](Model&, Model& r) {
             // Narrowed and moved to WIN1250. The premise is a misfit count, not a value count,
             // since a value may not convert at all.
             Find(r, "CUSTOMER", "NAME")->type =
                 std::make_shared<const DataType>(Varchar(10, "WIN1250"));
         },
         [](FakeData& d, long long n) {
             d.rows["CUSTOMER"] = 4;
             d.nulls["CUSTOMER.NAME"] = 1;
             d.misfits["CUSTOMER.NAME"] = n;
         },
         "UPDATE \"CUSTOMER\"",
         {Premise::Misfits("CUSTOMER", "NAME", Varchar(10, "WIN1250"))}},
        {"string into a number",
         [](Model&, Model& r) {
             Find(r, "CUSTOMER", "CITY")->type = std::make_shared<const DataType>(Integer());
         },
         [](FakeData& d, long long n) {
             d.rows["CUSTOMER"] = 3;
             // 3 rows less 3-n NULLs leaves n values to convert. At n=0 every value is NULL.
             d.nulls["CUSTOMER.CITY"] = 3 - n;
         },
         "UPDATE \"CUSTOMER\"", {Premise::Column(CountKind::Values, "CUSTOMER", "CITY")}},
        {"NOT NULL domain",
         [](Model& l, Model& r) {
             // Both sides get D_CITY, NOT NULL only on RIGHT (m == &r). NAME and CITY both use it,
             // so the ALTER DOMAIN rests on two NULL counts.
             for (Model* m : {&l, &r}) {
                 m->domains.push_back({"D_CITY", Varchar(10), m == &r, {}, {}, {}});
                 Find(*m, "CUSTOMER", "CITY")->domain = "D_CITY";
                 Find(*m, "CUSTOMER", "NAME")->domain = "D_CITY";
                 Find(*m, "CUSTOMER", "NAME")->type = Find(*m, "CUSTOMER", "CITY")->type;
             }
         },
         [](FakeData& d, long long n) {
             d.rows["CUSTOMER"] = 5;
             d.nulls["CUSTOMER.NAME"] = 0;
             d.nulls["CUSTOMER.CITY"] = n;
         },
         "ALTER DOMAIN \"D_CITY\" SET NOT NULL",
         {Premise::Column(CountKind::Nulls, "CUSTOMER", "NAME"),
          Premise::Column(CountKind::Nulls, "CUSTOMER", "CITY")}},
    };
    // True when text begins with prefix. compare on the prefix's length avoids building a
    // substring.
    const auto starts = [](const std::string& text, const std::string& prefix) {
        return text.compare(0, prefix.size(), prefix) == 0;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // 0 is the safe count and 2 a count that makes the statement a loss.
        for (const long long n : {0LL, 2LL}) {
            SCOPED_TRACE(n);
            Model left = Shop(), right = Shop();
            c.change(left, right);
            FakeData data;
            c.rows(data, n);
            const Script s = GenerateScript(left, right, &data);
            int relying = 0;
            for (const auto& statement : s.statements) {
                // What a statement carries was asked and answered 0; a NOT NULL value count
                // is its table's rows less its NULLs.
                for (const auto& premise : statement.premises) {
                    bool zero = false;
                    // A carried premise must match a question the fake was asked and answered 0.
                    for (const auto& [asked, answer] : data.questions) {
                        zero = zero || (asked == premise && answer == 0);
                    }
                    // Values counts are not asked through FakeData, so they are checked from the
                    // maps: zero values means rows equal NULLs. This replaces the loop's result.
                    if (premise.kind == CountKind::Values) {
                        zero = data.rows[premise.table] ==
                               data.nulls[premise.table + "." + premise.columns[0]];
                    }
                    EXPECT_TRUE(zero) << statement.text;
                }
                // Only the case's statement is counted and checked for its premises. Every
                // statement's premises were checked above.
                if (!starts(statement.text, c.statement)) continue;
                ++relying;
                // At 0 the statement carries exactly the case's premises. At 2 it carries none,
                // since it is not safe by that count.
                EXPECT_EQ(statement.premises, n == 0 ? c.premises : std::vector<Premise>())
                    << statement.text;
                if (n > 0) {
                    // At 2, held back even with losses allowed.
                    EXPECT_TRUE(HeldBack(statement, true)) << statement.text;
                }
            }
            // Exactly one statement starts with the case's prefix.
            EXPECT_EQ(relying, 1);
            // The guard counts again each count a written statement carries.
            for (const bool allow : {false, true}) {
                // None when nothing is written out.
                const auto guard = ScriptGuard(s, {"L", "R", allow, SchemaFingerprint{3, 5}});
                EXPECT_EQ(guard.has_value(), WrittenStatements(s, allow) > 0);
                std::vector<std::string> queries;
                if (guard) {
                    for (const auto& check : guard->checks) queries.push_back(check.query);
                }
                for (const auto& premise : c.premises) {
                    // The count's query is written only when n is 0 and the relying statement is
                    // not held back under this allow.
                    const bool written = n == 0 && [&] {
                        for (const auto& statement : s.statements) {
                            if (starts(statement.text, c.statement)) {
                                return !HeldBack(statement, allow);
                            }
                        }
                        return false;
                    }();
                    // Dialect 3, the same one the guard is expected to use for the query it
                    // embeds.
                    const auto query = CountQuery(premise, 3);
                    ASSERT_TRUE(query.has_value());
                    // A written premise is counted again exactly once, and an unwritten one not at
                    // all.
                    EXPECT_EQ(std::count(queries.begin(), queries.end(), *query), written ? 1 : 0)
                        << guard->text;
                    if (written) {
                        // Each check runs its query as a literal through EXECUTE STATEMENT into n.
                        EXPECT_NE(guard->text.find("EXECUTE STATEMENT " + StringLiteral(*query) +
                                                   " INTO :n;"),
                                  std::string::npos)
                            << guard->text;
                    }
                }
            }
        }
    }
}

// The guard comes before the first statement, only when one is written out, and checks the
// schema when its fingerprint is known, the counts when a written statement carries one.
TEST(ScriptGuard, ChecksTheSchemaAndTheCountsBeforeTheFirstStatement) {
    // RIGHT adds NOT NULL on CITY, which rests on a count, and a new EMAIL column, which rests on
    // none.
    Model right = Shop();
    Find(right, "CUSTOMER", "CITY")->notNull = true;
    right.tables[0].columns.push_back(Col("EMAIL", Varchar(30)));
    FakeData data;
    data.rows["CUSTOMER"] = 2;
    data.nulls["CUSTOMER.CITY"] = 0;
    // counted has a NULL premise at 0 from 2 rows. uncounted, with no LeftData, carries no
    // premise.
    const Script counted = GenerateScript(Shop(), right, &data);
    const Script uncounted = GenerateScript(Shop(), right);
    const SchemaFingerprint fingerprint{41, 1234567};

    // No fingerprint and no premise: no guard, and no EXECUTE BLOCK in the text.
    EXPECT_FALSE(ScriptGuard(uncounted, {"L", "R", false}).has_value());
    EXPECT_EQ(ScriptText(uncounted, {"L", "R", false}).find("EXECUTE BLOCK"), std::string::npos);

    // A fingerprint alone makes a guard with the single schema check.
    const auto schemaOnly = ScriptGuard(uncounted, {"L", "R", true, fingerprint});
    ASSERT_TRUE(schemaOnly.has_value());
    ASSERT_EQ(schemaOnly->checks.size(), 1u);
    EXPECT_EQ(schemaOnly->checks[0].what, "schema");
    EXPECT_EQ(schemaOnly->checks[0].query, SchemaFingerprintQuery());
    EXPECT_EQ(schemaOnly->checks[0].expected, (std::vector<long long>{41, 1234567}));
    // Either number differing from the fingerprint fails the check.
    EXPECT_NE(schemaOnly->text.find("IF (n <> 41 OR h <> 1234567) THEN"), std::string::npos)
        << schemaOnly->text;

    // The schema check comes first, the NULL count second.
    const auto both = ScriptGuard(counted, {"L", "R", false, fingerprint});
    ASSERT_TRUE(both.has_value());
    ASSERT_EQ(both->checks.size(), 2u);
    EXPECT_EQ(both->checks[1].what, "nulls");
    EXPECT_EQ(both->checks[1].message,
              "A(z) CUSTOMER.CITY oszlopban NULL értékek vannak, pedig a szkript készítésekor "
              "nem voltak. A szkript leállt, mielőtt bármit módosított volna.");
    // Only without a fingerprint, the counts alone.
    const auto countsOnly = ScriptGuard(counted, {"L", "R", false});
    ASSERT_TRUE(countsOnly.has_value());
    ASSERT_EQ(countsOnly->checks.size(), 1u);
    EXPECT_EQ(countsOnly->checks[0].what, "nulls");

    // One EXECUTE BLOCK, between the header and the first statement, committed.
    const std::string text = ScriptText(counted, {"L", "R", false, fingerprint});
    const std::size_t at = text.find(both->text);
    ASSERT_NE(at, std::string::npos) << text;
    // The guard comes after the header's run line and before the first statement.
    EXPECT_LT(at, text.find(counted.statements.front().text)) << text;
    EXPECT_GT(at, text.find("-- Futtatás: ")) << text;
    // The first and last EXECUTE BLOCK coincide, so there is only one block.
    EXPECT_EQ(text.find("EXECUTE BLOCK"), text.rfind("EXECUTE BLOCK")) << text;
    EXPECT_NE(both->text.find("SET TERM ^ ;\nEXECUTE BLOCK AS\n"), std::string::npos);
    // The block ends by restoring the terminator and committing.
    EXPECT_TRUE(both->text.ends_with("END^\nSET TERM ; ^\nCOMMIT;\n")) << both->text;

    // Nothing written out: no guard.
    Model dropped = Shop();
    // CITY has 2 rows and 0 NULLs, so dropping it loses 2 values, and the drop is the only
    // statement.
    dropped.tables[0].columns.pop_back();  // CUSTOMER.CITY dropped: held back
    const Script heldBack = GenerateScript(Shop(), dropped, &data);
    ASSERT_EQ(WrittenStatements(heldBack, false), 0);
    EXPECT_FALSE(ScriptGuard(heldBack, {"L", "R", false, fingerprint}).has_value());
    EXPECT_EQ(ScriptText(heldBack, {"L", "R", false, fingerprint}).find("EXECUTE BLOCK"),
              std::string::npos);
    // Allowed, the drop is written, so the guard appears.
    EXPECT_TRUE(ScriptGuard(heldBack, {"L", "R", true, fingerprint}).has_value());
}

// Names from the database end neither the message's literal, nor the query's, nor the block.
TEST(ScriptGuard, NamesEndNoLiteralAndNoBlock) {
    // The table name holds a quote, a terminator, a newline and a statement.
    Model left = Shop();
    // The column name holds a quote and a terminator.
    left.tables[0].name = "it's^\nDROP TABLE ITEM;";
    Find(left, left.tables[0].name, "CITY")->name = "a'b^";
    // Keys and indexes are cleared so that nothing still names the renamed table.
    for (Model* m : {&left}) {
        m->constraints.clear();
        m->indexes.clear();
    }
    Model right = left;
    // NOT NULL on the renamed column makes a NULL count for the guard to run.
    Find(right, right.tables[0].name, "a'b^")->notNull = true;
    FakeData data;
    data.rows[left.tables[0].name] = 1;
    data.nulls[left.tables[0].name + ".a'b^"] = 0;
    const Script s = GenerateScript(left, right, &data);
    const auto guard = ScriptGuard(s, {"L", "R", false, SchemaFingerprint{1, 2}});
    ASSERT_TRUE(guard.has_value());
    ASSERT_EQ(guard->checks.size(), 2u);
    const GuardCheck& nulls = guard->checks[1];
    // In the message the newline is written as a backslash and n, keeping it on one line.
    EXPECT_EQ(nulls.message,
              "A(z) it's^\\nDROP TABLE ITEM;.a'b^ oszlopban NULL értékek vannak, pedig a szkript "
              "készítésekor nem voltak. A szkript leállt, mielőtt bármit módosított volna.");
    // The query keeps the names raw inside double quotes.
    EXPECT_EQ(nulls.query,
              "select count(*) from \"it's^\nDROP TABLE ITEM;\" where \"a'b^\" is null");
    EXPECT_NE(guard->text.find("CAST(" + StringLiteral(nulls.message) + " AS BLOB"),
              std::string::npos)
        << guard->text;
    EXPECT_NE(guard->text.find(StringLiteral(nulls.query)), std::string::npos) << guard->text;
    // The terminator is one the block does not hold.
    const std::string first = guard->text.substr(guard->text.find("SET TERM "));
    // 9 is the length of "SET TERM ", so this takes the terminator up to the next space.
    const std::string terminator = first.substr(9, first.find(' ', 9) - 9);
    // The names hold ^, so the default terminator may not be used.
    EXPECT_NE(terminator, "^");
    const std::size_t begin = guard->text.find("EXECUTE BLOCK");
    const std::size_t end = guard->text.find("END" + terminator + "\n");
    ASSERT_NE(end, std::string::npos) << guard->text;
    // 3 is the length of "END". Between EXECUTE BLOCK and END the chosen terminator never occurs.
    EXPECT_EQ(guard->text.substr(begin, end + 3 - begin).find(terminator), std::string::npos);
}

// D_CITY narrows from VARCHAR(10) to VARCHAR(5) while CITY still uses it.
TEST(ScriptGenerator, AUsedDomainNarrowedIsMadeAgainWithItsColumnsOnACopy) {
    Model left = Shop();
    left.domains = {{"D_CITY", Varchar(10), true, {}, {}, {}}};
    Column* city = Find(left, "CUSTOMER", "CITY");
    city->domain = "D_CITY";
    city->type = std::make_shared<const DataType>(Varchar(10));
    Model right = left;
    right.domains[0].type = Varchar(5);
    Find(right, "CUSTOMER", "CITY")->type = std::make_shared<const DataType>(Varchar(5));
    FakeData data;
    // 3 rows and 0 NULLs give the warning's 3 values that must fit.
    data.rows["CUSTOMER"] = 3;
    data.nulls["CUSTOMER.CITY"] = 0;
    const Script s = GenerateScript(left, right, &data);
    EXPECT_TRUE(s.refusals.empty());
    const auto texts = Texts(s);
    // A temporary KV$D_CITY domain with the new type carries the copy while D_CITY is dropped and
    // made again.
    const std::size_t copy =
        At(texts, "CREATE DOMAIN \"KV$D_CITY\" AS VARCHAR(5) CHARACTER SET NONE");
    const std::size_t add = At(texts, "ALTER TABLE \"CUSTOMER\" ADD \"KV$1_CITY\" \"KV$D_CITY\"");
    const std::size_t drop = At(texts, "DROP DOMAIN \"D_CITY\"");
    const std::size_t again =
        At(texts, "CREATE DOMAIN \"D_CITY\" AS VARCHAR(5) CHARACTER SET NONE NOT NULL");
    const std::size_t back = At(texts, "ALTER TABLE \"CUSTOMER\" ALTER \"CITY\" TYPE \"D_CITY\"");
    const std::size_t gone = At(texts, "DROP DOMAIN \"KV$D_CITY\"");
    // Copy domain and column first, then the old domain drop and its re-creation, then CITY moved
    // back, and the temporary domain dropped last.
    EXPECT_LT(copy, add);
    EXPECT_LT(add, drop);
    EXPECT_LT(drop, again);
    EXPECT_LT(again, back);
    EXPECT_LT(back, gone);
    // The copy narrows the column: all of it is one group, held back together.
    for (const std::size_t i : {copy, add, drop, again, back, gone}) {
        EXPECT_EQ(s.statements[i].loss, Loss::NarrowedType) << texts[i];
        EXPECT_EQ(s.statements[i].group, s.statements[add].group);
    }
    EXPECT_EQ(s.statements[add].warning,
              "A(z) CUSTOMER.CITY oszlop típusa szűkül (VARCHAR(10) CHARACTER SET NONE → "
              "VARCHAR(5) CHARACTER SET NONE): 3 nem NULL értéknek kell beleférnie.");
}

// A dialect change and a change of ITEM's table kind are both refused.
TEST(ScriptGenerator, WhatCannotBeDoneIsRefused) {
    Model right = Shop();
    right.database.dialect = 1;
    right.tables[1].kind = TableKind::GlobalTemporaryDelete;
    const Script s = GenerateScript(Shop(), right);
    ASSERT_EQ(s.refusals.size(), 2u);
    // The database refusal comes first, then ITEM's.
    EXPECT_EQ(s.refusals[0].kind, ObjectKind::Database);
    EXPECT_EQ(s.refusals[1].object, "ITEM");
    const std::string text = ScriptText(s, {"L", "R", false});
    // Each refusal is written as a comment beginning NEM MEGOLDHATÓ and the object's name.
    EXPECT_NE(text.find("-- NEM MEGOLDHATÓ: ITEM: "), std::string::npos) << text;
}

// For a schema made from an empty one with left's names: every key and check has its name, the
// engine's too, every key its index, and every NOT NULL a name of another pattern, so that the
// engine's own INTEG_n counter on the new database takes none of them.
TEST(ScriptGenerator, GeneratedNamesAreKeptWhenAsked) {
    // The check INTEG_7 and a descending foreign key index add the cases Shop lacks.
    Model shop = Shop();
    Constraint check;
    check.name = "INTEG_7";
    check.table = "ITEM";
    check.kind = ConstraintKind::Check;
    check.checkSource = "CHECK (CUSTOMER_ID > 0)";
    shop.constraints.push_back(check);
    // The descending index shows up as USING DESC INDEX on the foreign key.
    shop.indexes[1].descending = true;
    Model empty;
    empty.database.defaultCharacterSet = "NONE";
    // From an empty model everything is created. keepGeneratedNames keeps the constraint and index
    // names LEFT-side engine names would have.
    const auto texts = Texts(GenerateScript(empty, shop, nullptr, {.keepGeneratedNames = true}));
    const auto has = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    // CUSTOMER.ID's NOT NULL is named KV$NN_1, a pattern outside INTEG_n.
    EXPECT_TRUE(has("CREATE TABLE \"CUSTOMER\" (\n  \"ID\" INTEGER CONSTRAINT \"KV$NN_1\" NOT NULL,\n"
                    "  \"NAME\" VARCHAR(40) CHARACTER SET NONE,\n"
                    "  \"CITY\" VARCHAR(10) CHARACTER SET NONE\n)"));
    EXPECT_TRUE(has("ALTER TABLE \"CUSTOMER\" ADD CONSTRAINT \"INTEG_1\" PRIMARY KEY (\"ID\") "
                    "USING INDEX \"RDB$PRIMARY1\""));
    EXPECT_TRUE(has("ALTER TABLE \"ITEM\" ADD CONSTRAINT \"INTEG_2\" FOREIGN KEY (\"CUSTOMER_ID\") "
                    "REFERENCES \"CUSTOMER\" (\"ID\") ON DELETE CASCADE USING DESC INDEX "
                    "\"RDB$FOREIGN2\""));
    EXPECT_TRUE(has("ALTER TABLE \"ITEM\" ADD CONSTRAINT \"INTEG_7\" CHECK (CUSTOMER_ID > 0)"));
    std::string all;
    for (const auto& t : texts) all += t + "\n";
    // ITEM.ID's NOT NULL is numbered next, KV$NN_2.
    EXPECT_NE(all.find("\"ID\" INTEGER CONSTRAINT \"KV$NN_2\" NOT NULL"), std::string::npos) << all;
    // Without the option the engine names them again.
    const auto plain = Texts(GenerateScript(empty, shop));
    EXPECT_NE(std::find(plain.begin(), plain.end(),
                        "ALTER TABLE \"CUSTOMER\" ADD PRIMARY KEY (\"ID\")"),
              plain.end());
}

// In dialect 1, names are written without quotes.
TEST(ScriptGenerator, DialectOneWritesNamesBare) {
    Model left = Shop();
    left.database.dialect = 1;
    Model right = left;
    Find(right, "CUSTOMER", "NAME")->type = std::make_shared<const DataType>(Varchar(60));
    const Script s = GenerateScript(left, right);
    EXPECT_EQ(Texts(s), std::vector<std::string>{"ALTER TABLE CUSTOMER ALTER NAME TYPE VARCHAR(60) "
                                                 "CHARACTER SET NONE"});
}

// The dialect 1 rows refuse lowercase letters, spaces, a leading digit, SELECT, a semicolon and
// the empty name, while NAME passes. The dialect 3 rows accept quotes, newlines, ő and a lone CR,
// but refuse a lone \xC5 byte and CR LF.
TEST(SqlText, NamesAStatementCanHold) {
    struct Case {
        const char* name;
        int dialect;
        bool writable;
    };
    const std::vector<Case> cases = {
        {"CUSTOMER", 1, true},   {"RDB$X_1", 1, true},  {"customer", 1, false},
        {"A B", 1, false},       {"1A", 1, false},      {"SELECT", 1, false},
        {"NAME", 1, true},       {"S;DROP", 1, false},  {"", 1, false},
        {"a \"b\"\nc;", 3, true}, {"ő", 3, true},       {"\xC5", 3, false},
        {"a\rb", 3, true},        {"a\r\nb", 3, false},
    };
    for (const auto& c : cases) EXPECT_EQ(WritableName(c.name, c.dialect), c.writable) << c.name;
    // Built with length 3 so the string keeps its NUL, which is refused.
    EXPECT_FALSE(WritableName(std::string("A\0B", 3), 3));
}

TEST(SqlText, CutsOnWholeCharactersAndEndsSourcesOffTheirComments) {
    // CutOnCharacter cuts to a byte limit without splitting a character. ő takes two bytes, so 3
    // bytes give "ab" and 4 keep it. € takes three, so 3 bytes leave "a".
    EXPECT_EQ(CutOnCharacter("abcdef", 4), "abcd");
    EXPECT_EQ(CutOnCharacter("abő", 3), "ab");
    EXPECT_EQ(CutOnCharacter("abő", 4), "abő");
    EXPECT_EQ(CutOnCharacter("a€", 3), "a");
    // A source ending in a line comment gets a newline, so what is written after it does not land
    // in the comment. Other sources are left as they are.
    EXPECT_EQ(EndedSource("SELECT A FROM T -- c"), "SELECT A FROM T -- c\n");
    EXPECT_EQ(EndedSource("-- c\nSELECT A FROM T"), "-- c\nSELECT A FROM T");
    EXPECT_EQ(EndedSource("DEFAULT 0"), "DEFAULT 0");
    EXPECT_EQ(StringLiteral("it's"), "'it''s'");
    // A value with CR LF or a NUL is written as a hex literal of its bytes instead of a quoted
    // one.
    EXPECT_EQ(StringLiteral("a\r\nb"), "x'610D0A62'");
    EXPECT_EQ(StringLiteral(std::string("a\0", 2)), "x'6100'");
    // ^ is used unless the text holds it. With ^ present the result is !!, and with every tried
    // candidate present it is ^^^^.
    EXPECT_EQ(BodyTerminator("BEGIN END"), "^");
    EXPECT_EQ(BodyTerminator("IF (A ^= 1) THEN"), "!!");
    EXPECT_EQ(BodyTerminator("^ !! # @@ ~~ ^^^ &&& %%%"), "^^^^");
}

// Tokens are upper-cased words and delimited names with doubled quotes undone. Every literal,
// q-literal and comment is skipped.
TEST(SqlText, SourceTokensSkipEveryLiteralAndComment) {
    struct Case {
        const char* what;
        std::string source;
        std::set<std::string> tokens;
    };
    const std::vector<Case> cases = {
        {"words and a delimited name", "select a, \"b\"\"c\" from t",
         {"SELECT", "A", "b\"c", "FROM", "T"}},
        {"a doubled quote", "x = 'it''s c'; y", {"X", "Y"}},
        {"q with braces", "x = q'{it's c}'; y", {"X", "Y"}},
        {"q with its own delimiter", "x = Q'!it's c!'; y", {"X", "Y"}},
        {"q with angle brackets", "x = q'<a'b>'; y", {"X", "Y"}},
        {"a word ending in q", "seq'c' y", {"SEQ", "Y"}},
        {"comments", "x -- it's c\n/* c' */ y", {"X", "Y"}},
        {"a line comment a CR ends", "x -- c\ry", {"X", "Y"}},
    };
    // Compared as sets, so order and repeats do not count.
    for (const auto& c : cases) EXPECT_EQ(SourceTokens(c.source), c.tokens) << c.what;
}

// A name the dialect cannot write takes its statements with it, and never reaches the text.
TEST(ScriptGenerator, NamesDialectOneCannotWriteAreRefusedWithTheirStatements) {
    // Dialect 1, where lowercase names and semicolons cannot be written.
    Model left = Shop();
    left.database.dialect = 1;
    Model right = left;
    // A sequence whose name holds statements, and a lowercase column. PLAIN is the control that
    // must still be written.
    right.sequences.push_back({"S;DROP TABLE ITEM;--", 0, 1, {}});
    right.tables[0].columns.push_back(Col("lower", Integer()));
    right.tables[0].columns.push_back(Col("PLAIN", Integer()));
    const Script s = GenerateScript(left, right);
    std::vector<std::string> refused;
    for (const auto& r : s.refusals) refused.push_back(r.object);
    // Refusals come in order: the sequence first, then the column as table.column.
    EXPECT_EQ(refused, (std::vector<std::string>{"S;DROP TABLE ITEM;--", "CUSTOMER.lower"}));
    const std::string text = ScriptText(s, {"L", "R", true});
    // Even with losses allowed, the refused sequence never reaches the text, and neither does a
    // \x01 byte.
    EXPECT_EQ(text.find("CREATE SEQUENCE"), std::string::npos) << text;
    EXPECT_EQ(text.find('\x01'), std::string::npos) << text;
    // The column with a writable name is still added, bare in dialect 1.
    EXPECT_NE(text.find("ALTER TABLE CUSTOMER ADD PLAIN INTEGER;"), std::string::npos) << text;
}

// What the databases and the command line put into comments stays on its line there.
TEST(ScriptGenerator, CommentsHoldNamesAndPathsOnTheirLine) {
    // LEFT's first table is named with newlines and a DROP. RIGHT lacks it, so its drop is the
    // only change.
    Model left = Shop();
    left.tables[0].name = "OLD\nDROP TABLE ITEM;\n--";
    Model right = Shop();
    right.tables.erase(right.tables.begin());
    // Keys and indexes are cleared on both sides so the only difference is the dropped table.
    for (Model* m : {&left, &right}) {
        m->constraints.clear();
        m->indexes.clear();
    }
    const Script s = GenerateScript(left, right);
    // The LEFT path given to the header also holds newlines and a DROP.
    const std::string text = ScriptText(s, {"/d\nDROP TABLE ITEM;\n--/L.FDB", "R", false});
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // With the drop held back, every line is blank, a comment or COMMIT. No name or path
        // breaks out of its comment.
        EXPECT_TRUE(line.empty() || line.starts_with("--") || line == "COMMIT;") << line;
    }
    // The path's newlines are written as a backslash and n inside the header comment.
    EXPECT_NE(text.find("-- BAL (ezt módosítja): /d\\nDROP TABLE ITEM;\\n--/L.FDB\n"),
              std::string::npos)
        << text;
}

// A COMMIT follows a statement that ran: none after another, none after held back ones alone.
TEST(ScriptGenerator, NoCommitFollowsAnotherCommit) {
    // A held-back table drop mixed with an added column and a new role, so COMMITs sit between
    // live and commented statements.
    Model right = Shop();
    right.tables.pop_back();  // ITEM dropped: held back
    right.constraints.pop_back();
    right.indexes.pop_back();
    right.tables[0].columns.push_back(Col("EMAIL", Varchar(30)));
    right.roles.push_back({"AUDITOR", {}});
    const Script s = GenerateScript(Shop(), right);
    // The count of statements that ran since the last COMMIT is tracked, checked held back and
    // allowed.
    for (const bool allow : {false, true}) {
        std::istringstream in(ScriptText(s, {"L", "R", allow}));
        bool ran = false;
        int commits = 0;
        for (std::string line; std::getline(in, line);) {
            if (line.empty() || line.starts_with("--")) continue;
            // A COMMIT must follow at least one live statement. It resets the count.
            if (line == "COMMIT;") {
                EXPECT_TRUE(ran) << "a COMMIT after nothing that ran";
                ran = false;
                ++commits;
            } else {
                ran = true;
            }
        }
        // After the last live statement there is a COMMIT.
        EXPECT_FALSE(ran) << "the last statement is not committed";
        EXPECT_GT(commits, 0);
    }
}

// isql's COMMIT after each DDL statement is off before the first statement, so that one that
// fails takes back its whole transaction; an UPDATE comes right after a COMMIT of the DDL before
// it (the engine applies DDL to rows only once committed); there are fewer COMMITs than
// statements.
TEST(ScriptGenerator, StatementsShareTransactionsAndRowsAreWrittenOnCommittedDdl) {
    // The key rebuild has copy UPDATEs, and the new column and role add DDL around them.
    Model right = KeysMadeStrings();
    right.tables[0].columns.push_back(Col("EMAIL", Varchar(30)));
    right.roles.push_back({"AUDITOR", {}});
    const Script s = GenerateScript(Shop(), right);
    std::istringstream in(ScriptText(s, {"L", "R", false}));
    bool off = false, ddlSinceCommit = false;
    int commits = 0, statements = 0, updates = 0;
    for (std::string line; std::getline(in, line);) {
        // Indented lines are skipped as well as blanks and comments.
        if (line.empty() || line.starts_with("--") || line.starts_with(" ")) continue;
        // AUTODDL must be switched off before any counted statement.
        if (line == "SET AUTODDL OFF;") {
            EXPECT_EQ(statements, 0) << "isql commits on its own before it";
            off = true;
        } else if (line == "COMMIT;") {
            ++commits;
            ddlSinceCommit = false;
        } else if (line.starts_with("UPDATE ")) {
            EXPECT_FALSE(ddlSinceCommit) << line << ": DDL before it is not committed";
            ++statements;
            ++updates;
        } else if (line.starts_with("ALTER ") || line.starts_with("CREATE ")) {
            ++statements;
            ddlSinceCommit = true;
        }
    }
    EXPECT_TRUE(off);
    EXPECT_GT(updates, 0);
    // Fewer COMMITs than statements: statements share transactions.
    EXPECT_LT(commits, statements);
}

TEST(ScriptGenerator, TypesAsDdlWritesThem) {
    // A scale of -2 with precision 9 is written NUMERIC(9,2).
    DataType numeric{8, 1, 4, 9, -2, std::nullopt, "", "", {}};
    EXPECT_EQ(TypeDdl(numeric, 3), "NUMERIC(9,2)");
    // The same NUMERIC form from another field type in dialect 1.
    DataType dialectOne{27, 0, 8, 15, -2, std::nullopt, "", "", {}};
    EXPECT_EQ(TypeDdl(dialectOne, 1), "NUMERIC(15,2)");
    DataType array = Varchar(5, "UTF8");
    // Array bounds go between the type and its character set.
    array.dimensions = {{1, 3}};
    EXPECT_EQ(TypeDdl(array, 3), "VARCHAR(5) [1:3] CHARACTER SET UTF8");
    DataType timestamp{35, 0, 8, 0, 0, std::nullopt, "", "", {}};
    EXPECT_EQ(TypeDdl(timestamp, 3), "TIMESTAMP");
    // In dialect 1 the timestamp type is written DATE.
    EXPECT_EQ(TypeDdl(timestamp, 1), "DATE");
}

}  // namespace
}  // namespace kvarnel::migrate
