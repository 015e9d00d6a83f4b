// The table reader on real database files: how the server describes real columns and which
// field each becomes, what an open prepares and when it fails, and the reader's states around
// opens, closes, renames and disconnects.

#include "tests/firebird/db_test.h"


#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvarnel::testing {
namespace {

using ib::IBDatabase;
using ib::IBField;

// What the server says about one output column of a prepared select.
struct Described {
    std::string alias;
    int type;  // nullable bit cleared
    int len;
    int scale;
    int subtype;
};

// Prepares sql on the connection's attachment in a transaction of its own and reads the
// description of its output columns; nothing is executed.
std::vector<Described> Describe(IBDatabase& db, const std::string& sql) {
    ib::IBTransaction transaction(db.Handle());
    transaction.StartTransaction();
    std::vector<Described> columns;
    {
        ib::IBStatement statement(db.Handle(), transaction, db.SQLDialect());
        statement.Prepare(sql);
        statement.Describe();
        for (int i = 0; i < statement.Output().Count(); ++i) {
            const XSQLVAR& var = statement.Output().Var(i);
            columns.push_back(
                {std::string(var.aliasname, static_cast<std::size_t>(var.aliasname_length)),
                 var.sqltype & ~1, var.sqllen, var.sqlscale, var.sqlsubtype});
        }
        statement.Drop();
    }
    transaction.ForcedCommit();
    return columns;
}

const IBField* AsIBField(const Field* field) { return dynamic_cast<const IBField*>(field); }

// ---------------------------------------------------------------------------------------------
// One declared column type per row: what the server describes and the field the reader makes.

struct TypeCase {
    const char* name;
    int fileDialect;
    const char* declaration;
    // The server's description, as measured on Firebird 3.0.11.
    int sqltype;
    int sqllen;
    int scale;
    // The field; nothing when the column gets none.
    std::optional<ColumnClass> expected;
    int dataSize;  // for ftString only
    bool fixedLength;
};

void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }

std::string TypeTable(const TypeCase& c) {
    std::string table = "T_" + std::string(c.name);
    for (char& ch : table) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return table;
}

constexpr std::nullopt_t kNoField = std::nullopt;

const std::vector<TypeCase>& TypeCases() {
    static const std::vector<TypeCase> cases = {
        {"Char10", 3, "CHAR(10)", 452, 10, 0, ColumnClass{ftString, 10, 0}, 11, true},
        {"Varchar10", 3, "VARCHAR(10)", 448, 10, 0, ColumnClass{ftString, 10, 0}, 11, false},
        {"Varchar10Win1250", 3, "VARCHAR(10) CHARACTER SET WIN1250", 448, 10, 0,
         ColumnClass{ftString, 10, 0}, 11, false},
        {"Varchar10Iso8859_2", 3, "VARCHAR(10) CHARACTER SET ISO8859_2", 448, 10, 0,
         ColumnClass{ftString, 10, 0}, 11, false},
        // Four bytes a character in UTF8: the description counts bytes.
        {"Varchar10Utf8", 3, "VARCHAR(10) CHARACTER SET UTF8", 448, 40, 0,
         ColumnClass{ftString, 40, 0}, 41, false},
        {"Char10Utf8", 3, "CHAR(10) CHARACTER SET UTF8", 452, 40, 0, ColumnClass{ftString, 40, 0},
         41, true},
        {"Numeric9_4", 3, "NUMERIC(9,4)", 496, 4, -4, ColumnClass{ftBCD, 4, 9}, 0, false},
        {"Numeric9_5", 3, "NUMERIC(9,5)", 496, 4, -5, ColumnClass{ftFloat, 0, 0}, 0, false},
        {"Numeric18_5", 3, "NUMERIC(18,5)", 580, 8, -5, ColumnClass{ftFloat, 0, 0}, 0, false},
        {"Numeric18_4", 3, "NUMERIC(18,4)", 580, 8, -4, ColumnClass{ftBCD, 4, 18}, 0, false},
        {"Numeric18_2", 3, "NUMERIC(18,2)", 580, 8, -2, ColumnClass{ftBCD, 2, 18}, 0, false},
        {"Numeric9_2", 3, "NUMERIC(9,2)", 496, 4, -2, ColumnClass{ftBCD, 2, 9}, 0, false},
        // A NUMERIC of at most four digits is stored in 16 bits, a DECIMAL in 32.
        {"Numeric4_1", 3, "NUMERIC(4,1)", 500, 2, -1, ColumnClass{ftBCD, 1, 4}, 0, false},
        {"Numeric4_2", 3, "NUMERIC(4,2)", 500, 2, -2, ColumnClass{ftBCD, 2, 4}, 0, false},
        {"Decimal4_2", 3, "DECIMAL(4,2)", 496, 4, -2, ColumnClass{ftBCD, 2, 9}, 0, false},
        {"Integer", 3, "INTEGER", 496, 4, 0, ColumnClass{ftInteger, 0, 0}, 0, false},
        {"Bigint", 3, "BIGINT", 580, 8, 0, ColumnClass{ftLargeint, 0, 0}, 0, false},
        {"Smallint", 3, "SMALLINT", 500, 2, 0, ColumnClass{ftSmallint, 0, 0}, 0, false},
        {"DoublePrecision", 3, "DOUBLE PRECISION", 480, 8, 0, ColumnClass{ftFloat, 0, 0}, 0, false},
        {"Float", 3, "FLOAT", 482, 4, 0, ColumnClass{ftFloat, 0, 0}, 0, false},
        {"Date", 3, "DATE", 570, 4, 0, ColumnClass{ftDate, 0, 0}, 0, false},
        {"Time", 3, "TIME", 560, 4, 0, ColumnClass{ftTime, 0, 0}, 0, false},
        {"Timestamp", 3, "TIMESTAMP", 510, 8, 0, ColumnClass{ftDateTime, 0, 0}, 0, false},
        {"BlobText", 3, "BLOB SUB_TYPE TEXT", 520, 8, 0, ColumnClass{ftMemo, 8, 0}, 0, false},
        {"Blob0", 3, "BLOB SUB_TYPE 0", 520, 8, 0, ColumnClass{ftBlob, 8, 0}, 0, false},
        {"BlobMinus5", 3, "BLOB SUB_TYPE -5", 520, 8, 0, ColumnClass{ftBlob, 8, 0}, 0, false},
        {"Boolean", 3, "BOOLEAN", 32764, 1, 0, ColumnClass{ftBoolean, 0, 0}, 0, false},
        {"IntegerArray", 3, "INTEGER[3]", 540, 8, 0, kNoField, 0, false},
        {"CharArray", 3, "CHAR(5)[2]", 540, 8, 0, kNoField, 0, false},
        // In a dialect-1 database DATE is a timestamp and a NUMERIC of more than nine digits a
        // double that keeps its scale.
        {"D1Date", 1, "DATE", 510, 8, 0, ColumnClass{ftDateTime, 0, 0}, 0, false},
        {"D1Numeric18_2", 1, "NUMERIC(18,2)", 480, 8, -2, ColumnClass{ftFloat, 0, 0}, 0, false},
        {"D1Numeric9_4", 1, "NUMERIC(9,4)", 496, 4, -4, ColumnClass{ftBCD, 4, 9}, 0, false},
        {"D1Numeric9_5", 1, "NUMERIC(9,5)", 496, 4, -5, ColumnClass{ftFloat, 0, 0}, 0, false},
        {"D1Numeric4_1", 1, "NUMERIC(4,1)", 500, 2, -1, ColumnClass{ftBCD, 1, 4}, 0, false},
        {"D1Varchar10", 1, "VARCHAR(10)", 448, 10, 0, ColumnClass{ftString, 10, 0}, 11, false},
        {"D1Integer", 1, "INTEGER", 496, 4, 0, ColumnClass{ftInteger, 0, 0}, 0, false},
    };
    return cases;
}

// One database per dialect holds a one-column table X for every row, readable by KORVENT.
class TableReaderTypes : public ::testing::TestWithParam<TypeCase> {
protected:
    static void SetUpTestSuite() {
        directory = new fixture::TempDir;
        for (const int dialect : {1, 3}) {
            std::vector<std::string> ddl;
            for (const auto& c : TypeCases()) {
                if (c.fileDialect != dialect) continue;
                ddl.push_back("CREATE TABLE " + TypeTable(c) + " (X " + c.declaration + ")");
                ddl.push_back("GRANT SELECT ON " + TypeTable(c) + " TO KORVENT");
            }
            fixture::CreateDatabase(Path(dialect), dialect, ddl);
        }
    }
    static void TearDownTestSuite() {
        delete directory;
        directory = nullptr;
    }
    static std::string Path(int dialect) {
        return directory->File(dialect == 1 ? "types1.gdb" : "types3.gdb");
    }

    void SetUp() override { setenv("KVARNEL_PASSWORD", kPassword, 1); }

    static fixture::TempDir* directory;
};

fixture::TempDir* TableReaderTypes::directory = nullptr;

TEST_P(TableReaderTypes, ServerDescriptionGivesTheField) {
    const TypeCase& c = GetParam();
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(Path(c.fileDialect));
    db.Connect();
    ASSERT_EQ(db.SQLDialect(), c.fileDialect);

    const auto described = Describe(db, "select X from " + TypeTable(c));
    ASSERT_EQ(described.size(), 1u);
    EXPECT_EQ(described[0].type, c.sqltype);
    EXPECT_EQ(described[0].len, c.sqllen);
    EXPECT_EQ(described[0].scale, c.scale);

    db.SetTableName(TypeTable(c));
    db.OpenTable();
    ASSERT_TRUE(db.Table().Active());
    const Field* field = db.FindField("X");
    if (!c.expected) {
        EXPECT_EQ(field, nullptr);
        EXPECT_TRUE(db.Table().Fields().empty());
        return;
    }
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(db.Table().Fields().size(), 1u);
    const IBField* ibField = AsIBField(field);
    ASSERT_NE(ibField, nullptr);
    EXPECT_EQ(ibField->FieldName(), "X");
    EXPECT_EQ(field->DataType(), c.expected->type) << FieldTypeClassName(field->DataType());
    EXPECT_EQ(ibField->Size(), c.expected->size);
    EXPECT_EQ(ibField->Precision(), c.expected->precision);
    if (c.expected->type == ftString) {
        EXPECT_EQ(field->DataSize(), c.dataSize);
    }
    EXPECT_EQ(ibField->FixedLength(), c.fixedLength);
    EXPECT_FALSE(ibField->ReadOnly());
    EXPECT_EQ(ibField->FieldNo(), 1);
}

INSTANTIATE_TEST_SUITE_P(TableReaderColumns, TableReaderTypes, ::testing::ValuesIn(TypeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Behaviour of opens, closes and names on databases of their own.

class TableReaderTest : public DbTest {
protected:
    void Use(const std::string& path) { db.SetDatabaseName(path); }

    void Open(const std::string& table) {
        db.SetTableName(table);
        db.OpenTable();
    }

    // The message of the failure that opening table ends with; the reader is closed then.
    template <class Error>
    std::string OpenFailure(const std::string& table) {
        db.SetTableName(table);
        try {
            db.OpenTable();
        } catch (const Error& e) {
            EXPECT_FALSE(db.Table().Active());
            EXPECT_TRUE(db.Table().Fields().empty());
            EXPECT_EQ(db.Table().RowCacheRows(), 0u);
            return e.Message();
        }
        ADD_FAILURE() << "opened " << table;
        return {};
    }

    // A dialect-1 database made from a dialect-3 one: it holds names that only dialect 3 can
    // write, and the connection reads it in dialect 1.
    void UseInDialect1(const std::string& path) {
        fixture::SetDatabaseDialect(path, 1);
        Use(path);
        db.Connect();
        ASSERT_EQ(db.SQLDialect(), 1);
    }

    IBDatabase db{"IBDatabase1"};
};

TEST_F(TableReaderTest, ArrayColumnHasNoFieldButIsListed) {
    Use(Database("a.gdb", 3,
                 {"CREATE TABLE T (ID INTEGER, AR INTEGER[3], AFTER_AR VARCHAR(5))",
                  "GRANT SELECT ON T TO KORVENT"}));
    Open("T");
    EXPECT_EQ(db.FindField("AR"), nullptr);
    ASSERT_EQ(db.Table().Fields().size(), 2u);
    // The array keeps its place in the select's output.
    ASSERT_NE(db.FindField("AFTER_AR"), nullptr);
    EXPECT_EQ(AsIBField(db.FindField("AFTER_AR"))->FieldNo(), 3);

    NameList list = MakeList();
    db.ListFieldNames("T", list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"AFTER_AR", "AR", "ID"}));
}

// Computed columns are fields of the class the server describes for them, read-only; the
// insert and update statements leave them out (else the server would refuse them and the open
// would fail).
TEST_F(TableReaderTest, ComputedColumnIsAReadOnlyFieldOfItsDescribedClass) {
    Use(Database("a.gdb", 3,
                 {"CREATE TABLE T (A INTEGER, TWICE COMPUTED BY (A * 2), "
                  "LABEL COMPUTED BY (CAST(A AS VARCHAR(5))), B SMALLINT)",
                  "GRANT ALL ON T TO KORVENT"}));
    db.Connect();
    const auto described = Describe(db, "select * from T");
    ASSERT_EQ(described.size(), 4u);
    EXPECT_EQ(described[1].type, SQL_INT64);
    EXPECT_EQ(described[2].type, SQL_VARYING);
    EXPECT_EQ(described[2].len, 5);

    Open("T");
    const IBField* twice = AsIBField(db.FindField("TWICE"));
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->DataType(), ftLargeint);
    EXPECT_TRUE(twice->ReadOnly());
    EXPECT_EQ(twice->FieldNo(), 2);
    const IBField* label = AsIBField(db.FindField("LABEL"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->DataType(), ftString);
    EXPECT_EQ(label->DataSize(), 6);
    EXPECT_TRUE(label->ReadOnly());
    EXPECT_FALSE(AsIBField(db.FindField("A"))->ReadOnly());
    EXPECT_FALSE(AsIBField(db.FindField("B"))->ReadOnly());

    EXPECT_TRUE(db.Table().Updatable());
    EXPECT_TRUE(db.Table().InsertPrepared());
    EXPECT_TRUE(db.Table().UpdatePrepared());
}

TEST_F(TableReaderTest, DbKeyIsNeverAField) {
    Use(Database("a.gdb", 3,
                 {"CREATE TABLE T (A INTEGER)",
                  "CREATE TABLE K (IBX_INTERNAL_DBKEY INTEGER, B "
                  "INTEGER)",
                  "GRANT SELECT ON T TO KORVENT", "GRANT SELECT ON K TO KORVENT"}));
    Open("T");
    EXPECT_EQ(db.FindField("IBX_INTERNAL_DBKEY"), nullptr);
    EXPECT_EQ(db.FindField("RDB$DB_KEY"), nullptr);
    ASSERT_EQ(db.Table().Fields().size(), 1u);
    EXPECT_NE(db.FindField("A"), nullptr);
    db.CloseTable();

    // A table column of exactly that name goes the same way; the listing still names it.
    Open("K");
    EXPECT_EQ(db.FindField("IBX_INTERNAL_DBKEY"), nullptr);
    ASSERT_EQ(db.Table().Fields().size(), 1u);
    EXPECT_EQ(db.Table().Fields()[0]->FieldName(), "B");
    EXPECT_EQ(db.Table().Fields()[0]->FieldNo(), 2);
    NameList list = MakeList();
    db.ListFieldNames("K", list);
    EXPECT_EQ(list.IndexOf("IBX_INTERNAL_DBKEY"), 1);
}

TEST_F(TableReaderTest, LookupIgnoresLetterCase) {
    Use(Database("a.gdb", 3,
                 {"CREATE TABLE T (NAME VARCHAR(10), \"ÁRVÍZ\" INTEGER, \"Mixed\" SMALLINT)",
                  "GRANT SELECT ON T TO KORVENT"}));
    Open("T");
    const Field* name = db.FindField("NAME");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(db.FindField("name"), name);
    EXPECT_EQ(db.FindField("Name"), name);
    ASSERT_NE(db.FindField("ÁRVÍZ"), nullptr);
    EXPECT_EQ(db.FindField("árvíz"), db.FindField("ÁRVÍZ"));
    EXPECT_EQ(db.FindField("árvíz")->DataType(), ftInteger);
    EXPECT_EQ(db.FindField("MIXED"), db.FindField("Mixed"));
    EXPECT_NE(db.FindField("mixed"), nullptr);
    // Whole names only.
    EXPECT_EQ(db.FindField("NAM"), nullptr);
    EXPECT_EQ(db.FindField("NAME "), nullptr);
    EXPECT_EQ(db.FindField(""), nullptr);
}

// Two columns equal but for letter case end the open while the catalogue is read, with the
// second name in column order; that comes before the select, so the privilege plays no part.
TEST_F(TableReaderTest, ColumnsEqualButForCaseCannotBeOpened) {
    Use(Database("a.gdb", 3,
                 {"CREATE TABLE T1 (\"Name\" INTEGER, \"NAME\" INTEGER)",
                  "CREATE TABLE T2 (\"NAME\" INTEGER, ID INTEGER, \"Name\" VARCHAR(3))",
                  "CREATE TABLE T3 (\"ÉV\" INTEGER, \"év\" INTEGER)",
                  "GRANT SELECT ON T1 TO KORVENT", "GRANT SELECT ON T3 TO KORVENT"}));
    EXPECT_EQ(OpenFailure<Exception>("T1"), "A component named NAME already exists");
    EXPECT_EQ(OpenFailure<Exception>("T2"), "A component named Name already exists");
    EXPECT_EQ(OpenFailure<Exception>("T3"), "A component named év already exists");
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.InternalTransaction().Active());
}

TEST_F(TableReaderTest, MissingTableFails) {
    Use(Database("a.gdb", 3, {"CREATE TABLE T (A INTEGER)", "GRANT SELECT ON T TO KORVENT"}));
    const std::string message = OpenFailure<EIBInterBaseError>("NO_SUCH");
    EXPECT_EQ(message,
              "Dynamic SQL Error\r\nSQL error code = -204\r\nTable unknown\r\nNO_SUCH\r\nAt line "
              "1, column 59");
    // The name as given, letter case counting: "t" is no table in dialect 3.
    EXPECT_NE(OpenFailure<EIBInterBaseError>("t").find("Table unknown\r\nt\r\n"),
              std::string::npos);
    EXPECT_TRUE(db.DefaultTransaction().Active());
}

TEST_F(TableReaderTest, TableWithoutSelectRightFailsWithTheRoleError) {
    Use(Database("a.gdb", 3,
                 {"CREATE TABLE T (A INTEGER)",
                  "GRANT INSERT, UPDATE, DELETE, REFERENCES ON T TO KORVENT"}));
    EXPECT_EQ(OpenFailure<EIBInterBaseRoleError>("T"),
              "no permission for SELECT access to TABLE T");
    EXPECT_EQ(db.FindField("A"), nullptr);
    EXPECT_FALSE(db.Table().RefreshPrepared());
}

// What KORVENT may do decides which row statements are prepared; a missing right of a row
// statement (SQL code -551) is passed over, and the open goes on.
struct GrantCase {
    const char* name;
    const char* privileges;
    bool deletes, inserts, updates;
};

void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }

class TableReaderGrants : public DbTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(TableReaderGrants, RowStatementsFollowThePrivileges) {
    const GrantCase& c = GetParam();
    IBDatabase db("IBDatabase1");
    db.SetDatabaseName(Database("a.gdb", 3,
                                {"CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, A VARCHAR(10), "
                                 "C COMPUTED BY (ID + 1))",
                                 "INSERT INTO T (ID, A) VALUES (1, 'one')",
                                 std::string("GRANT ") + c.privileges + " ON T TO KORVENT"}));
    db.SetTableName("T");
    db.OpenTable();
    EXPECT_TRUE(db.Table().Active());
    EXPECT_TRUE(db.Table().Updatable());
    EXPECT_TRUE(db.Table().RefreshPrepared());
    EXPECT_EQ(db.Table().DeletePrepared(), c.deletes);
    EXPECT_EQ(db.Table().InsertPrepared(), c.inserts);
    EXPECT_EQ(db.Table().UpdatePrepared(), c.updates);
    EXPECT_EQ(db.FindField("A")->DataSize(), 11);
    EXPECT_EQ(db.Table().Fields().size(), 3u);
}

INSTANTIATE_TEST_SUITE_P(
    TableReaderPrivileges, TableReaderGrants,
    ::testing::Values(GrantCase{"SelectOnly", "SELECT", false, false, false},
                      GrantCase{"SelectInsert", "SELECT, INSERT", false, true, false},
                      GrantCase{"SelectUpdate", "SELECT, UPDATE", false, false, true},
                      GrantCase{"SelectDelete", "SELECT, DELETE", true, false, false},
                      GrantCase{"All", "ALL", true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A system table is read, never updatable: only the row re-read is prepared.
TEST_F(TableReaderTest, SystemTableIsNotUpdatable) {
    Use(Database("a.gdb", 3));
    Open("RDB$DATABASE");
    EXPECT_FALSE(db.Table().Updatable());
    EXPECT_TRUE(db.Table().RefreshPrepared());
    EXPECT_FALSE(db.Table().DeletePrepared());
    EXPECT_FALSE(db.Table().InsertPrepared());
    EXPECT_FALSE(db.Table().UpdatePrepared());
    ASSERT_NE(db.FindField("RDB$RELATION_ID"), nullptr);
    EXPECT_EQ(db.FindField("RDB$RELATION_ID")->DataType(), ftSmallint);
}

TEST_F(TableReaderTest, EmptyTableOpens) {
    Use(Database(
        "a.gdb", 3,
        {"CREATE TABLE EMPTY_T (A INTEGER, B CHAR(3))", "GRANT SELECT ON EMPTY_T TO KORVENT"}));
    Open("EMPTY_T");
    EXPECT_TRUE(db.Table().Active());
    EXPECT_EQ(db.Table().RowCacheRows(), static_cast<std::size_t>(ib::IBTable::kBufferChunks));
    ASSERT_NE(db.FindField("B"), nullptr);
    EXPECT_EQ(db.FindField("B")->DataSize(), 4);
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.InternalTransaction().Active());
}

TEST_F(TableReaderTest, NamesWhileOpen) {
    Use(Database("a.gdb", 3,
                 {"CREATE TABLE T (A INTEGER)", "CREATE TABLE U (B INTEGER)",
                  "GRANT SELECT ON T TO KORVENT", "GRANT SELECT ON U TO KORVENT"}));
    Open("T");
    const Field* a = db.FindField("A");
    ASSERT_NE(a, nullptr);

    EXPECT_NO_THROW(db.SetTableName("T"));
    EXPECT_TRUE(db.Table().Active());
    EXPECT_EQ(db.FindField("A"), a);

    for (const std::string other : {"U", "t", "T "}) {
        try {
            db.SetTableName(other);
            ADD_FAILURE() << "renamed an open reader to " << other;
        } catch (const EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Cannot perform this operation on an open dataset");
        }
        EXPECT_TRUE(db.Table().Active());
        EXPECT_EQ(db.Table().TableName(), "T");
        EXPECT_EQ(db.FindField("A"), a);
    }
}

// A closed reader keeps its statements for the same name and lets them go for another.
TEST_F(TableReaderTest, NamesWhileClosed) {
    Use(Database("a.gdb", 3,
                 {"CREATE TABLE T (A INTEGER)", "CREATE TABLE U (B INTEGER)",
                  "GRANT SELECT ON T TO KORVENT", "GRANT SELECT ON U TO KORVENT"}));
    Open("T");
    db.CloseTable();
    EXPECT_FALSE(db.Table().Active());
    EXPECT_EQ(db.FindField("A"), nullptr);
    EXPECT_TRUE(db.Table().RefreshPrepared());
    EXPECT_EQ(db.Table().RowCacheRows(), 0u);

    db.SetTableName("T");
    EXPECT_TRUE(db.Table().RefreshPrepared());
    db.SetTableName("U");
    EXPECT_FALSE(db.Table().RefreshPrepared());
    EXPECT_TRUE(db.Table().PrimaryKey().empty());
    EXPECT_EQ(db.Table().TableName(), "U");
    db.OpenTable();
    EXPECT_NE(db.FindField("B"), nullptr);
    EXPECT_EQ(db.FindField("A"), nullptr);
}

// Each open reads the catalogue and prepares anew, in the same transaction: a key the owner
// adds between two opens orders the second open's select. (Columns and privileges changed by
// another attachment are not seen by this one until it attaches again.)
TEST_F(TableReaderTest, ReopenReadsTheCatalogueAndPreparesAgain) {
    const std::string path = Database(
        "a.gdb", 3,
        {"CREATE TABLE T (ID INTEGER NOT NULL, V VARCHAR(10))", "GRANT SELECT ON T TO KORVENT"});
    Use(path);
    Open("T");
    EXPECT_EQ(db.Table().SelectText(),
              "select \"T\".*, RDB$DB_KEY as IBX_INTERNAL_DBKEY from \"T\"");
    db.CloseTable();
    const auto transaction = *db.DefaultTransaction().Handle();

    fixture::Execute(path, 3, {"ALTER TABLE T ADD PRIMARY KEY (ID)"});
    db.OpenTable();
    EXPECT_EQ(*db.DefaultTransaction().Handle(), transaction);
    EXPECT_EQ(db.Table().PrimaryKey(), std::vector<std::string>{"ID"});
    EXPECT_EQ(db.Table().SelectText(),
              "select \"T\".*, RDB$DB_KEY as IBX_INTERNAL_DBKEY from \"T\" order by \"ID\"");
    EXPECT_TRUE(db.Table().RefreshPrepared());
}

// Columns changed by the owner are described anew once the connection has attached again.
TEST_F(TableReaderTest, ReopenOnANewAttachSeesChangedColumns) {
    const std::string path = Database(
        "a.gdb", 3,
        {"CREATE TABLE T (ID INTEGER NOT NULL, V VARCHAR(10))", "GRANT SELECT ON T TO KORVENT"});
    Use(path);
    Open("T");
    EXPECT_EQ(db.FindField("V")->DataSize(), 11);
    EXPECT_EQ(db.FindField("ADDED"), nullptr);
    db.Disconnect();

    fixture::Execute(path, 3,
                     {"ALTER TABLE T ADD ADDED SMALLINT", "ALTER TABLE T ALTER V TYPE VARCHAR(20)",
                      "ALTER TABLE T ADD CONSTRAINT T_KEY PRIMARY KEY (ID)"});
    db.OpenTable();
    ASSERT_NE(db.FindField("ADDED"), nullptr);
    EXPECT_EQ(db.FindField("ADDED")->DataType(), ftSmallint);
    EXPECT_EQ(db.FindField("V")->DataSize(), 21);
    EXPECT_EQ(db.Table().Fields().size(), 3u);
    // A named key constraint gives an index not called RDB$PRIMARY...: no ordering.
    EXPECT_TRUE(db.Table().PrimaryKey().empty());
    EXPECT_EQ(db.Table().SelectText().find(" order by "), std::string::npos);
}

// Which columns are computed is kept per table until the connection's path changes: a table of
// the same name in another file is read again.
TEST_F(TableReaderTest, ComputedColumnsAreReadOncePerPath) {
    const std::string computed = Database(
        "computed.gdb", 3,
        {"CREATE TABLE T (A INTEGER, C COMPUTED BY (A + 1))", "GRANT SELECT ON T TO KORVENT"});
    const std::string plain = Database(
        "plain.gdb", 3, {"CREATE TABLE T (A INTEGER, C BIGINT)", "GRANT ALL ON T TO KORVENT"});
    Use(computed);
    Open("T");
    EXPECT_TRUE(AsIBField(db.FindField("C"))->ReadOnly());
    db.Disconnect();

    Use(plain);
    db.OpenTable();
    EXPECT_FALSE(AsIBField(db.FindField("C"))->ReadOnly());
    EXPECT_TRUE(db.Table().InsertPrepared());
}

// A catalogue read that the server refuses ends the open with the server's message; the
// default transaction stays active.
TEST_F(TableReaderTest, RefusedCatalogueReadEndsTheOpen) {
    std::vector<std::string> ddl = RefusingTriggers();
    ddl.push_back("CREATE TABLE T (A INTEGER)");
    ddl.push_back("GRANT SELECT ON T TO KORVENT");
    Use(Database("a.gdb", 3, ddl));
    Open("T");
    db.CloseTable();
    SetSessionFlag(db, "FAIL_START", true);
    const std::string message = OpenFailure<EIBInterBaseError>("T");
    EXPECT_NE(message.find("E_NO_START\r\nstart refused"), std::string::npos) << message;
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.InternalTransaction().Active());

    EXPECT_NO_THROW(db.CloseTable());
}

TEST_F(TableReaderTest, AfterAFailedOpen) {
    Use(Database("a.gdb", 3, {"CREATE TABLE T (A INTEGER)", "GRANT SELECT ON T TO KORVENT"}));
    EXPECT_THROW(Open("NO_SUCH"), EIBInterBaseError);
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.InternalTransaction().Active());

    EXPECT_NO_THROW(db.CloseTable());
    EXPECT_FALSE(db.Table().Active());
    EXPECT_TRUE(db.DefaultTransaction().Active());

    EXPECT_NO_THROW(db.SetTableName("T"));
    db.OpenTable();
    EXPECT_TRUE(db.Table().Active());
    EXPECT_NE(db.FindField("A"), nullptr);
    EXPECT_FALSE(db.InternalTransaction().Active());

    db.CloseTable();
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.InternalTransaction().Active());
}

// The open fetches the first row in key order and no other: a computed value that the server
// cannot produce ends the open only when it is in that row.
TEST_F(TableReaderTest, FirstRowThatCannotBeFetchedEndsTheOpen) {
    const std::vector<std::string> ddl = {
        "CREATE TABLE BAD_FIRST (ID INTEGER NOT NULL PRIMARY KEY, Z INTEGER, "
        "Q COMPUTED BY (1 / Z))",
        "INSERT INTO BAD_FIRST (ID, Z) VALUES (2, 1)",
        "INSERT INTO BAD_FIRST (ID, Z) VALUES (1, 0)",
        "CREATE TABLE BAD_SECOND (ID INTEGER NOT NULL PRIMARY KEY, Z INTEGER, "
        "Q COMPUTED BY (1 / Z))",
        "INSERT INTO BAD_SECOND (ID, Z) VALUES (2, 0)",
        "INSERT INTO BAD_SECOND (ID, Z) VALUES (1, 1)",
        "GRANT SELECT ON BAD_FIRST TO KORVENT",
        "GRANT SELECT ON BAD_SECOND TO KORVENT",
    };
    Use(Database("a.gdb", 3, ddl));
    EXPECT_EQ(OpenFailure<EIBInterBaseError>("BAD_FIRST"),
              "arithmetic exception, numeric overflow, or string truncation\r\nInteger divide by "
              "zero.  The code attempted to divide an integer value by an integer divisor of "
              "zero");
    EXPECT_EQ(db.FindField("Q"), nullptr);
    EXPECT_TRUE(db.DefaultTransaction().Active());
    EXPECT_NO_THROW(db.CloseTable());

    db.SetTableName("BAD_SECOND");
    EXPECT_NO_THROW(db.OpenTable());
    EXPECT_TRUE(db.Table().Active());
    ASSERT_NE(db.FindField("Q"), nullptr);
    EXPECT_TRUE(AsIBField(db.FindField("Q"))->ReadOnly());
}

// The select is ordered by the key when the key's index is the one the server names
// RDB$PRIMARYn, by its columns in key order.
TEST_F(TableReaderTest, SelectIsOrderedByTheSystemNamedPrimaryKey) {
    Use(Database(
        "a.gdb", 3,
        {"CREATE TABLE KEYED (A INTEGER NOT NULL, \"b\" INTEGER NOT NULL, C INTEGER, "
         "PRIMARY KEY (\"b\", A))",
         "CREATE TABLE NAMED_KEY (A INTEGER NOT NULL, CONSTRAINT PK_NAMED PRIMARY KEY "
         "(A))",
         "CREATE TABLE UNIQUE_ONLY (A INTEGER NOT NULL UNIQUE, B INTEGER)",
         "CREATE INDEX UNIQUE_ONLY_B ON UNIQUE_ONLY (B)",
         "CREATE TABLE \"Quo\"\"ted\" (\"K\"\"1\" INTEGER NOT NULL PRIMARY KEY)",
         "GRANT SELECT ON KEYED TO KORVENT", "GRANT SELECT ON NAMED_KEY TO KORVENT",
         "GRANT SELECT ON UNIQUE_ONLY TO KORVENT", "GRANT SELECT ON \"Quo\"\"ted\" TO KORVENT"}));
    Open("KEYED");
    EXPECT_EQ(db.Table().PrimaryKey(), (std::vector<std::string>{"b", "A"}));
    EXPECT_EQ(db.Table().SelectText(),
              "select \"KEYED\".*, RDB$DB_KEY as IBX_INTERNAL_DBKEY from \"KEYED\" order by "
              "\"b\", \"A\"");
    db.CloseTable();

    Open("NAMED_KEY");
    EXPECT_TRUE(db.Table().PrimaryKey().empty());
    EXPECT_EQ(db.Table().SelectText(),
              "select \"NAMED_KEY\".*, RDB$DB_KEY as IBX_INTERNAL_DBKEY from \"NAMED_KEY\"");
    db.CloseTable();

    Open("UNIQUE_ONLY");
    EXPECT_TRUE(db.Table().PrimaryKey().empty());
    EXPECT_EQ(db.Table().SelectText().find(" order by "), std::string::npos);
    db.CloseTable();

    Open("Quo\"ted");
    EXPECT_EQ(db.Table().SelectText(),
              "select \"Quo\"\"ted\".*, RDB$DB_KEY as IBX_INTERNAL_DBKEY from \"Quo\"\"ted\" "
              "order by \"K\"\"1\"");
    EXPECT_NE(db.FindField("k\"1"), nullptr);
}

// In dialect 1 names are written unquoted, exactly as stored; a name that unquoted would read
// as another (lower case, blanks) is not written at all.
TEST_F(TableReaderTest, Dialect1WritesNamesUnquotedAsStored) {
    Use(Database("one.gdb", 1,
                 {"CREATE TABLE ORDERS (ID INTEGER NOT NULL PRIMARY KEY, X$Y VARCHAR(4))",
                  "GRANT SELECT ON ORDERS TO KORVENT"}));
    for (const char* other : {" orders ", "orders", "ORDERS "}) {
        EXPECT_EQ(OpenFailure<EDatabaseError>(other),
                  std::string("The name ") + other +
                      " cannot be written in SQL dialect 1 without quotes");
    }
    Open("ORDERS");
    EXPECT_EQ(db.SQLDialect(), 1);
    EXPECT_EQ(db.Table().TableName(), "ORDERS");
    EXPECT_EQ(db.Table().SelectText(),
              "select ORDERS.*, RDB$DB_KEY as IBX_INTERNAL_DBKEY from ORDERS order by ID");
    ASSERT_NE(db.FindField("x$y"), nullptr);
    EXPECT_EQ(db.FindField("x$y")->DataSize(), 5);
    EXPECT_TRUE(db.Table().RefreshPrepared());
}

// Quoted names cannot be made in a dialect-1 database (the server refuses such DDL), so they
// are made in a dialect-3 one that is then set to dialect 1, as gfix does.
TEST_F(TableReaderTest, Dialect1CannotWriteNamesThatNeedQuotes) {
    UseInDialect1(Database("three.gdb", 3,
                 {"CREATE TABLE \"Q T\" (A INTEGER)",
                  "CREATE TABLE KEY_BLANK (\"K K\" INTEGER NOT NULL PRIMARY KEY)",
                  "CREATE TABLE COL_BLANK (ID INTEGER, \"B C\" INTEGER)",
                  "CREATE TABLE COL_BLANK_RO (ID INTEGER, \"B C\" INTEGER)",
                  "CREATE TABLE PLAIN (ID INTEGER, N18 NUMERIC(18,2), D DATE)",
                  "GRANT SELECT ON \"Q T\" TO KORVENT", "GRANT SELECT ON KEY_BLANK TO KORVENT",
                  "GRANT ALL ON COL_BLANK TO KORVENT", "GRANT SELECT ON COL_BLANK_RO TO KORVENT",
                  "GRANT SELECT ON PLAIN TO KORVENT"}));
    EXPECT_EQ(OpenFailure<EDatabaseError>("Q T"),
              "The name Q T cannot be written in SQL dialect 1 without quotes");
    // In the key: the select cannot be written.
    EXPECT_EQ(OpenFailure<EDatabaseError>("KEY_BLANK"),
              "The name K K cannot be written in SQL dialect 1 without quotes");
    // In an updatable table's column: the insert and update cannot be written.
    EXPECT_EQ(OpenFailure<EDatabaseError>("COL_BLANK"),
              "The name B C cannot be written in SQL dialect 1 without quotes");
    EXPECT_EQ(OpenFailure<EDatabaseError>("COL_BLANK_RO"),
              "The name B C cannot be written in SQL dialect 1 without quotes");
    EXPECT_TRUE(db.DefaultTransaction().Active());

    // A database made in dialect 3 is still described as the server keeps it.
    Open("PLAIN");
    EXPECT_EQ(db.FindField("N18")->DataType(), ftBCD);
    EXPECT_EQ(db.FindField("D")->DataType(), ftDate);
    EXPECT_EQ(db.Table().SelectText(),
              "select PLAIN.*, RDB$DB_KEY as IBX_INTERNAL_DBKEY from PLAIN");
}

// Unquoted, the server takes only ASCII letters: an accented letter is a name that needs
// quotes, and is not written at all. Were it written, the server's refusal of the insert would
// make every later table read-only.
TEST_F(TableReaderTest, Dialect1CannotWriteAccentedNames) {
    UseInDialect1(Database("three.gdb", 3,
                 {"CREATE TABLE \"ÁRVÍZ\" (A INTEGER)",
                  "CREATE TABLE ACCENTED_COL (ID INTEGER, \"ÉV\" INTEGER)",
                  "CREATE TABLE PLAIN (ID INTEGER)", "GRANT ALL ON \"ÁRVÍZ\" TO KORVENT",
                  "GRANT ALL ON ACCENTED_COL TO KORVENT", "GRANT ALL ON PLAIN TO KORVENT"}));
    EXPECT_EQ(OpenFailure<EDatabaseError>("ÁRVÍZ"),
              "The name ÁRVÍZ cannot be written in SQL dialect 1 without quotes");
    EXPECT_EQ(OpenFailure<EDatabaseError>("ACCENTED_COL"),
              "The name ÉV cannot be written in SQL dialect 1 without quotes");

    Open("PLAIN");
    EXPECT_TRUE(db.Table().Updatable());
    EXPECT_TRUE(db.Table().InsertPrepared());
}

// Firebird 3 keeps names of at most 31 bytes, so a name is never longer than a description
// holds: 31 ASCII letters, or 15 two-byte letters and one more.
TEST_F(TableReaderTest, LongestNamesAreFoundWhole) {
    const std::string ascii = "ABCDEFGHIJ_LMNOPQRST_VWXYZ_0123";  // 31 bytes
    const std::string accented = "ÁÉÍÓÖŐÚÜŰÁÉÍÓÖŐX";              // 16 characters, 31 bytes
    ASSERT_EQ(ascii.size(), 31u);
    ASSERT_EQ(accented.size(), 31u);
    const std::string path =
        Database("a.gdb", 3,
                 {"CREATE TABLE T (" + ascii + " INTEGER, \"" + accented + "\" VARCHAR(7))",
                  "GRANT SELECT ON T TO KORVENT"});
    // One byte more is refused by the server.
    EXPECT_THROW(fixture::Execute(path, 3, {"CREATE TABLE T2 (\"ÁÉÍÓÖŐÚÜŰÁÉÍÓÖŐÚ\" INTEGER)"}),
                 std::runtime_error);
    EXPECT_THROW(fixture::Execute(path, 3, {"CREATE TABLE T2 (" + ascii + "X INTEGER)"}),
                 std::runtime_error);

    Use(path);
    db.Connect();
    const auto described = Describe(db, "select * from T");
    ASSERT_EQ(described.size(), 2u);
    EXPECT_EQ(described[0].alias, ascii);
    EXPECT_EQ(described[1].alias, accented);

    Open("T");
    ASSERT_NE(db.FindField(ascii), nullptr);
    EXPECT_EQ(db.FindField(ascii)->DataType(), ftInteger);
    ASSERT_NE(db.FindField(accented), nullptr);
    EXPECT_EQ(db.FindField(accented)->DataSize(), 8);
    EXPECT_EQ(db.FindField("áéíóöőúüűáéíóöőx"), db.FindField(accented));
    EXPECT_EQ(AsIBField(db.FindField(accented))->FieldName(), accented);
}

// The disconnect closes the open reader, commits its transaction and detaches. The commit is
// seen by a commit trigger that writes down, outside the transaction, that a marked
// transaction of KORVENT's was committed.
TEST_F(TableReaderTest, DisconnectClosesCommitsAndDetaches) {
    const std::string path =
        Database("a.gdb", 3,
                 {"CREATE TABLE T (A INTEGER)", "INSERT INTO T VALUES (1)",
                  "CREATE TABLE COMMITS (WHO VARCHAR(31))", "GRANT SELECT ON T TO KORVENT",
                  "GRANT SELECT ON COMMITS TO KORVENT",
                  "CREATE TRIGGER T_COMMITS ON TRANSACTION COMMIT AS BEGIN "
                  "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'MARK') IS NOT NULL) THEN "
                  "IN AUTONOMOUS TRANSACTION DO INSERT INTO COMMITS VALUES (CURRENT_USER); END",
                  "GRANT INSERT ON COMMITS TO TRIGGER T_COMMITS"});
    Use(path);
    Open("T");
    {
        ib::IBStatement mark(db.Handle(), db.DefaultTransaction(), db.SQLDialect());
        mark.Prepare("select RDB$SET_CONTEXT('USER_TRANSACTION', 'MARK', '1') from RDB$DATABASE");
        mark.ReadStatementType();
        mark.Describe();
        mark.Execute();
        ASSERT_TRUE(mark.Fetch());
        mark.Close();
        mark.Drop();
    }
    ASSERT_TRUE(db.Table().Active());

    db.Disconnect();
    EXPECT_FALSE(db.Table().Active());
    EXPECT_EQ(db.FindField("A"), nullptr);
    EXPECT_FALSE(db.Table().RefreshPrepared());
    EXPECT_FALSE(db.DefaultTransaction().Active());
    EXPECT_FALSE(db.Connected());

    IBDatabase reader("IBDatabase2");
    reader.SetDatabaseName(path);
    reader.Connect();
    EXPECT_EQ(QueryTexts(reader, "select WHO from COMMITS"), std::vector<std::string>{"KORVENT"});

    // The reader opens again on the next attach.
    db.OpenTable();
    EXPECT_TRUE(db.Table().Active());
    EXPECT_NE(db.FindField("A"), nullptr);
}

// A row statement refused for a reason other than privileges ends the open, and the reader
// treats every later table as not updatable. In dialect 1 a column named by a reserved word
// (made quoted in dialect 3) is written unquoted, and the server refuses the insert.
TEST_F(TableReaderTest, RefusedRowStatementMakesLaterTablesReadOnly) {
    UseInDialect1(Database(
        "three.gdb", 3,
        {"CREATE TABLE LOWER_COL (ID INTEGER, \"ORDER\" INTEGER)", "CREATE TABLE PLAIN (ID INTEGER)",
         "GRANT ALL ON LOWER_COL TO KORVENT", "GRANT ALL ON PLAIN TO KORVENT"}));
    Open("PLAIN");
    EXPECT_TRUE(db.Table().InsertPrepared());
    db.CloseTable();

    const std::string message = OpenFailure<EIBInterBaseError>("LOWER_COL");
    EXPECT_NE(message.find("Token unknown"), std::string::npos) << message;

    db.SetTableName("PLAIN");
    db.OpenTable();
    EXPECT_FALSE(db.Table().Updatable());
    EXPECT_TRUE(db.Table().RefreshPrepared());
    EXPECT_FALSE(db.Table().DeletePrepared());
    EXPECT_FALSE(db.Table().InsertPrepared());
    EXPECT_FALSE(db.Table().UpdatePrepared());

    // What the refusal taught the reader ends with the attachment: the next connect starts
    // afresh, and so a comparison never depends on the ones before it.
    db.Disconnect();
    db.Connect();
    db.OpenTable();
    EXPECT_TRUE(db.Table().Updatable());
    EXPECT_TRUE(db.Table().InsertPrepared());
    EXPECT_TRUE(db.Table().UpdatePrepared());
}

}  // namespace
}  // namespace kvarnel::testing
