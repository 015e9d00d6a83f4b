// Makes a pair of database files for the comparison benchmark: bench_pair N DIRECTORY creates
// DIRECTORY/BENCH_A.GDB and DIRECTORY/BENCH_B.GDB, each with about N tables of 20 columns of
// mixed types, every third table with a primary key, every table granted SELECT to KORVENT
// (the tables hold no rows). For every 10 tables there is also one procedure, one trigger, one
// view, one extra index and one grant of EXECUTE on the procedure (SchemaObjects). The two files
// differ by a fixed share: about 2% of the tables exist on one side only, about 1% of the columns
// are missing on one side, and some columns differ in type or in length; of the other objects,
// some procedures differ in their source, some triggers in their activity, some indexes in their
// direction, and some views and grants exist on one side only. The same N always gives the same two files. It also writes
// DIRECTORY/floor.sql, an isql script of the statements a comparison of the pair sends to the
// engine (WriteConnectionPart). The files are left without forced writes, so a commit does not
// wait for the disk; --forced-writes switches them on again, as CREATE DATABASE leaves a file.
// --all-granted grants KORVENT every privilege on every table instead of SELECT: then the
// reader's row statements are prepared and its select executed, and floor.sql does the same.
// DIRECTORY/READY is written last, holding the generator's version, N and the write mode, so a
// script can tell a finished pair from an interrupted one. bench_pair --version prints the
// version alone.

#include "tests/fixture/database_fixture.h"

#include <ibase.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Raised whenever the files this program makes change, so that cached pairs are made anew.
constexpr const char* kVersion = "bench-pair-3";

constexpr int kColumns = 20;

// The column types after the key column, in the order a table with index 0 gets them; each
// table starts one further along, so every type appears in every position.
const std::vector<std::string> kTypes = {
    "INTEGER",        "SMALLINT",           "BIGINT",      "NUMERIC(9,2)",
    "NUMERIC(18,4)",  "DECIMAL(4,1)",       "VARCHAR(40)", "CHAR(10)",
    "DATE",           "TIMESTAMP",          "DOUBLE PRECISION",
    "BLOB SUB_TYPE TEXT", "BLOB SUB_TYPE BINARY", "VARCHAR(100)", "TIME",
    "FLOAT",          "CHAR(1)",            "NUMERIC(12,3)", "VARCHAR(20)",
};

// A type of another class for a type difference.
std::string OtherType(const std::string& type) {
    if (type == "INTEGER") return "BIGINT";
    if (type == "SMALLINT") return "INTEGER";
    if (type == "BIGINT") return "NUMERIC(18,2)";
    if (type == "DATE") return "TIMESTAMP";
    if (type == "TIMESTAMP") return "DATE";
    if (type == "TIME") return "TIMESTAMP";
    if (type == "DOUBLE PRECISION") return "INTEGER";
    if (type == "FLOAT") return "SMALLINT";
    if (type.starts_with("BLOB SUB_TYPE TEXT")) return "BLOB SUB_TYPE BINARY";
    if (type.starts_with("BLOB")) return "BLOB SUB_TYPE TEXT";
    if (type.starts_with("NUMERIC") || type.starts_with("DECIMAL")) return "INTEGER";
    return "INTEGER";  // character types
}

// A character type of the same kind, ten characters longer, for a length difference; any other
// type stays as it is.
std::string LongerType(const std::string& type) {
    for (const char* kind : {"VARCHAR(", "CHAR("}) {
        if (type.starts_with(kind)) {
            const std::size_t open = type.find('(');
            const int length = std::atoi(type.c_str() + open + 1);
            return std::string(kind) + std::to_string(length + 10) + ")";
        }
    }
    return type;
}

// A fixed mixing function (splitmix64), so the differences fall the same way on every machine.
std::uint64_t Mix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

enum class Side { A, B };

struct Column {
    std::string name;
    std::string type;
};

struct Table {
    std::string name;
    bool primaryKey = false;
    std::vector<Column> columns;
};

std::string TableName(int table) {
    char name[32];
    std::snprintf(name, sizeof name, "BENCH_TABLE_%05d", table + 1);
    return name;
}

std::string ColumnName(int table, int column) {
    if (column == 0) return "ID";
    char name[32];
    std::snprintf(name, sizeof name, "FIELD_%02d_%d", column, table % 7);
    return name;
}

// One side's tables, in name order; a table that side lacks is left out.
std::vector<Table> Tables(int tables, Side side) {
    std::vector<Table> out;
    for (int t = 0; t < tables; ++t) {
        const std::uint64_t h = Mix(static_cast<std::uint64_t>(t));
        if (h % 100 == 0 && side == Side::B) continue;  // about 1%: only in A
        if (h % 100 == 1 && side == Side::A) continue;  // about 1%: only in B

        Table table{TableName(t), t % 3 == 0, {{"ID", "INTEGER NOT NULL"}}};
        for (int c = 1; c < kColumns; ++c) {
            const std::uint64_t f = Mix(h ^ static_cast<std::uint64_t>(c * 7919));
            const Side differs = (f >> 32) % 2 == 0 ? Side::A : Side::B;
            if (f % 100 == 0 && side == differs) continue;  // about 1%: missing on one side
            std::string type = kTypes[static_cast<std::size_t>(t + c - 1) % kTypes.size()];
            if (side == differs) {
                if (f % 200 == 1) type = OtherType(type);   // about 0.5%: another class
                if (f % 100 == 2 || f % 100 == 3) type = LongerType(type);  // 2% of the texts
            }
            table.columns.push_back({ColumnName(t, c), type});
        }
        out.push_back(std::move(table));
    }
    return out;
}

// The statements that make one side's tables, each granted to KORVENT: SELECT only, or with
// allGranted every privilege, so that the reader's row statements are prepared, not refused.
std::vector<std::string> Statements(const std::vector<Table>& tables, bool allGranted) {
    std::vector<std::string> statements;
    for (const auto& table : tables) {
        std::string sql = "CREATE TABLE " + table.name + " (";
        for (std::size_t c = 0; c < table.columns.size(); ++c) {
            if (c > 0) sql += ", ";
            sql += table.columns[c].name + " " + table.columns[c].type;
            if (c == 0 && table.primaryKey) sql += " PRIMARY KEY";
        }
        sql += ")";
        statements.push_back(std::move(sql));
        statements.push_back(std::string(allGranted ? "GRANT ALL ON " : "GRANT SELECT ON ") +
                             table.name + " TO KORVENT");
    }
    return statements;
}

// The objects besides tables, one of each kind for every 10 tables, on the group's first table
// that both sides hold (a group with none gets none), referring only to its ID column, which no
// side lacks or changes. Group g differs between the sides as follows: g % 7 == 3, the
// procedure's source; g % 11 == 5, the trigger is inactive in B; g % 9 == 2, the index is
// ascending in B (descending in A); g % 13 == 4, the view only in A; g % 8 == 1, the grant only
// in A. Run after the tables' statements.
std::vector<std::string> SchemaObjects(int tables, const std::vector<Table>& own,
                                       const std::vector<Table>& other, Side side) {
    std::vector<std::string> statements;
    const auto holds = [](const std::vector<Table>& list, const std::string& name) {
        for (const auto& table : list) {
            if (table.name == name) return true;
        }
        return false;
    };
    for (int g = 0; g * 10 < tables; ++g) {
        std::string table;
        for (int t = g * 10; t < tables && t < g * 10 + 10 && table.empty(); ++t) {
            if (holds(own, TableName(t)) && holds(other, TableName(t))) table = TableName(t);
        }
        if (table.empty()) continue;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%04d", g + 1);
        const std::string procedure = std::string("BENCH_PROC_") + suffix;
        const bool b = side == Side::B;
        statements.push_back("CREATE PROCEDURE " + procedure +
                             " (LOWEST INTEGER) RETURNS (ROWS_FOUND INTEGER) AS BEGIN "
                             "SELECT COUNT(*) FROM " + table + " WHERE ID >= :LOWEST INTO "
                             ":ROWS_FOUND; " + (b && g % 7 == 3 ? "ROWS_FOUND = ROWS_FOUND + 1; " : "") +
                             "SUSPEND; END");
        statements.push_back(std::string("CREATE TRIGGER BENCH_TRG_") + suffix + " FOR " + table +
                             (b && g % 11 == 5 ? " INACTIVE" : " ACTIVE") +
                             " BEFORE INSERT POSITION 0 AS BEGIN IF (NEW.ID < 0) THEN NEW.ID = 0; "
                             "END");
        if (!(b && g % 13 == 4)) {
            statements.push_back(std::string("CREATE VIEW BENCH_VIEW_") + suffix +
                                 " (ID) AS SELECT ID FROM " + table + " WHERE ID > 0");
        }
        statements.push_back(std::string("CREATE ") +
                             (b && g % 9 == 2 ? "ASCENDING" : "DESCENDING") +
                             " INDEX BENCH_IDX_" + suffix + " ON " + table + " (ID)");
        if (!(b && g % 8 == 1)) {
            statements.push_back("GRANT EXECUTE ON PROCEDURE " + procedure + " TO KORVENT");
        }
    }
    return statements;
}

std::string Literal(const std::string& name) { return "'" + name + "'"; }  // no quotes in names
std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

// What one connection sends in one comparison pass, as an isql script: the table listing, and
// for every table both sides hold the open's catalogue reads (executed, the table name written
// as a literal where the comparison passes a parameter) and its select and row statements
// (prepared only: planonly), then the field listing; a commit after every catalogue read and
// listing, as the comparison commits its internal transaction after each.
void WriteConnectionPart(std::ostream& out, const std::string& path, const std::vector<Table>& own,
                         const std::vector<Table>& other, bool allGranted) {
    out << "CONNECT " << Literal(path) << " USER 'KORVENT';\n";
    out << "Select RDB$RELATION_NAME from RDB$RELATIONS  where RDB$VIEW_BLR is NULL and "
           "RDB$SYSTEM_FLAG = 0 ORDER BY RDB$RELATION_NAME;\ncommit;\n";
    std::size_t o = 0;
    for (const auto& table : own) {
        while (o < other.size() && other[o].name < table.name) ++o;
        if (o == other.size() || other[o].name != table.name) continue;
        const std::string name = Literal(table.name);
        const std::string quoted = Quoted(table.name);
        const std::string columnsAndKey =
            quoted + ".*, RDB$DB_KEY as IBX_INTERNAL_DBKEY from " + quoted;
        out << "select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
               "R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME where R.RDB$RELATION_NAME = "
            << name << " order by R.RDB$FIELD_POSITION;\ncommit;\n";
        out << "select I.RDB$INDEX_NAME, S.RDB$FIELD_NAME from RDB$INDICES I join "
               "RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME where "
               "I.RDB$RELATION_NAME = "
            << name << " order by I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION;\ncommit;\n";
        // With every privilege the reader's select is executed and its first row fetched, in
        // the transaction the pass holds: here executed (the tables have no rows) without a
        // commit of its own. With SELECT only it is prepared, as before.
        if (!allGranted) out << "set planonly on;\n";
        out << "select " << columnsAndKey;
        if (table.primaryKey) out << " order by " << Quoted(table.columns[0].name);
        out << (allGranted ? ";\n" : ";\nset planonly off;\nset plan off;\n");
        out << "select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R join RDB$FIELDS F on "
               "R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME where R.RDB$RELATION_NAME = "
            << name << " and F.RDB$COMPUTED_BLR is not null;\ncommit;\n";
        out << "select RDB$SYSTEM_FLAG, RDB$DBKEY_LENGTH from RDB$RELATIONS where "
               "RDB$RELATION_NAME = "
            << name << ";\ncommit;\n";
        std::string columns, marks, assignments;
        for (const auto& column : table.columns) {
            if (!columns.empty()) {
                columns += ", ";
                marks += ", ";
                assignments += ", ";
            }
            columns += Quoted(column.name);
            marks += "?";
            assignments += Quoted(column.name) + " = ?";
        }
        out << "set planonly on;\n";
        out << "Select " << columnsAndKey << " where RDB$DB_KEY = ?;\n";
        out << "delete from " << quoted << " where RDB$DB_KEY = ?;\n";
        out << "insert into " << quoted << " (" << columns << ") values (" << marks << ");\n";
        out << "update " << quoted << " set " << assignments << " where RDB$DB_KEY = ?;\n";
        out << "set planonly off;\nset plan off;\n";
        out << "Select R.RDB$FIELD_NAME from RDB$RELATION_FIELDS R, RDB$FIELDS F where "
               "R.RDB$RELATION_NAME = "
            << name
            << " and R.RDB$FIELD_SOURCE = F.RDB$FIELD_NAME ORDER BY R.RDB$FIELD_NAME;\ncommit;\n";
    }
}

// Switches the file back to forced writes, as a file made by CREATE DATABASE has them: then
// every commit of a comparison waits for the disk. The fixture builds the tables without them.
void RestoreForcedWrites(const std::string& path) {
    std::string dpb;
    dpb += static_cast<char>(isc_dpb_version1);
    dpb += static_cast<char>(isc_dpb_user_name);
    dpb += static_cast<char>(6);
    dpb += "SYSDBA";
    dpb += static_cast<char>(isc_dpb_force_write);
    dpb += static_cast<char>(1);
    dpb += static_cast<char>(1);
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    if (isc_attach_database(status, 0, path.c_str(), &db, static_cast<short>(dpb.size()),
                            dpb.data()) != 0 ||
        isc_detach_database(status, &db) != 0) {
        char line[512];
        const ISC_STATUS* cursor = status;
        fb_interpret(line, sizeof line, &cursor);
        throw std::runtime_error(path + ": " + line);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--version") {
        std::cout << kVersion << "\n";
        return 0;
    }
    bool forcedWrites = false, allGranted = false;
    int at = 1;
    for (; at < argc && std::string(argv[at]).starts_with("--"); ++at) {
        const std::string option = argv[at];
        if (option == "--forced-writes") {
            forcedWrites = true;
        } else if (option == "--all-granted") {
            allGranted = true;
        } else {
            at = argc;
        }
    }
    if (argc - at != 2 || std::atoi(argv[at]) <= 0) {
        std::cerr << "usage: bench_pair [--forced-writes] [--all-granted] N DIRECTORY | "
                     "bench_pair --version\n";
        return 2;
    }
    const int tables = std::atoi(argv[at]);
    const std::filesystem::path directory = argv[at + 1];
    try {
        std::filesystem::create_directories(directory);
        std::filesystem::remove(directory / "READY");
        const std::vector<Table> a = Tables(tables, Side::A);
        const std::vector<Table> b = Tables(tables, Side::B);
        const std::string pathA = std::filesystem::absolute(directory / "BENCH_A.GDB").string();
        const std::string pathB = std::filesystem::absolute(directory / "BENCH_B.GDB").string();
        for (const auto& [path, side] : {std::pair{pathA, &a}, std::pair{pathB, &b}}) {
            std::filesystem::remove(path);
            std::vector<std::string> statements = Statements(*side, allGranted);
            for (auto& statement :
                 SchemaObjects(tables, *side, side == &a ? b : a, side == &a ? Side::A : Side::B)) {
                statements.push_back(std::move(statement));
            }
            kvarnel::fixture::CreateDatabase(path, 3, statements);
            if (forcedWrites) RestoreForcedWrites(path);
        }
        // Both passes: pass 1 connects A then B, pass 2 B then A; each connection's part in
        // that order, one attachment at a time.
        std::ofstream floor(directory / "floor.sql");
        WriteConnectionPart(floor, pathA, a, b, allGranted);
        WriteConnectionPart(floor, pathB, b, a, allGranted);
        WriteConnectionPart(floor, pathB, b, a, allGranted);
        WriteConnectionPart(floor, pathA, a, b, allGranted);
        floor.close();
        if (!floor) throw std::runtime_error("cannot write floor.sql");
        std::ofstream ready(directory / "READY");
        ready << kVersion << " " << tables << (forcedWrites ? " forced-writes" : "")
              << (allGranted ? " all-granted" : "") << "\n";
        if (!ready) throw std::runtime_error("cannot write " + (directory / "READY").string());
    } catch (const std::exception& e) {
        std::cerr << "bench_pair: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
