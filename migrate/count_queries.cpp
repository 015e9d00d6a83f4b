#include "migrate/count_queries.h"

#include "migrate/sql_text.h"
#include "schema/schema_compare.h"

namespace kvarnel::migrate {

bool Writable(const std::vector<std::string>& names, int dialect) {
    for (const auto& name : names) {
        if (!name.empty() && !WritableName(name, dialect)) return false;
    }
    return true;
}

std::string Name(const std::string& name, int dialect) {
    if (dialect < 3) return name;
    std::string quoted = "\"";
    for (char c : name) {
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

namespace {

std::string DuplicatesQuery(const Premise& p, int dialect) {
    // The engine's rule for a unique key: rows repeat when their values are equal column by
    // column, a NULL beside a value equal to a NULL there, unless every column is NULL. GROUP BY
    // puts NULLs together as the key does; only the rows NULL in every column go free.
    std::string list, anyValue;
    for (std::size_t i = 0; i < p.columns.size(); ++i) {
        const std::string c = Name(p.columns[i], dialect);
        if (!list.empty()) {
            list += ", ";
            anyValue += " or ";
        }
        list += c;
        if (i < p.collations.size() && !p.collations[i].empty()) {
            list += " collate " + Name(p.collations[i], dialect);
        }
        anyValue += c + " is not null";
    }
    // The derived table's column named outside it: an alias inside would stand for a column of
    // the same name in the GROUP BY.
    return "select coalesce(sum(x.n), 0) from (select count(*) from " + Name(p.table, dialect) +
           " where " + anyValue + " group by " + list + " having count(*) > 1) x (n)";
}

std::string OrphansQuery(const Premise& p, int dialect) {
    std::string notNull, match;
    for (std::size_t i = 0; i < p.columns.size(); ++i) {
        if (i > 0) notNull += " and ";
        notNull += "c." + Name(p.columns[i], dialect) + " is not null";
        if (i < p.referencedColumns.size()) {
            match += " and p." + Name(p.referencedColumns[i], dialect) + " = c." +
                     Name(p.columns[i], dialect);
        }
    }
    std::string query = "select count(*) from " + Name(p.table, dialect) + " c where " + notNull;
    if (!p.referenced.empty()) {
        query += " and not exists (select 1 from " + Name(p.referenced, dialect) +
                 " p where 1 = 1" + match + ")";
    }
    return query;
}

std::optional<std::string> MisfitsQuery(const Premise& p, int dialect) {
    const schema::DataType& to = p.to;
    if (!to.dimensions.empty()) return std::nullopt;
    const std::string c = Name(p.columns.front(), dialect);
    std::string misfit;
    if (to.fieldType == 14 || to.fieldType == 37) {
        const int characters = to.charLength.value_or(to.length);
        misfit = "char_length(trim(trailing from " + c + ")) > " + std::to_string(characters);
    } else if ((to.fieldType == 7 || to.fieldType == 8 || to.fieldType == 16) && to.scale <= 0) {
        // The storage's range, in the type's scale; a value at its edge that rounds over it
        // counts as one that does not fit.
        if (to.fieldType == 16) {
            // The engine compares exact numbers in the larger scale, where a value with
            // decimals against the edge of BIGINT overflows: compared as doubles, with the
            // edges drawn a little inside, so that a value within a trillionth of them counts
            // as one that does not fit rather than slipping through.
            const std::string edge = "9.2233720368547e" + std::to_string(18 + to.scale);
            misfit = "cast(" + c + " as double precision) not between -" + edge + " and " + edge;
        } else {
            const bool small = to.fieldType == 7;
            const std::string scale = to.scale == 0 ? "" : "e" + std::to_string(to.scale);
            misfit = c + " not between " + (small ? "-32768" : "-2147483648") + scale + " and " +
                     (small ? "32767" : "2147483647") + scale;
        }
    } else {
        return std::nullopt;
    }
    return "select count(*) from " + Name(p.table, dialect) + " where " + misfit;
}

// The fingerprint's pieces. Each value that may be NULL is given one, so that no description
// comes out NULL (and out of the sum).
constexpr const char* kModulus = "2147483647";

// A name or other padded text without the blanks that pad it; '' for NULL.
std::string Text(const std::string& column) {
    return "coalesce(trim(trailing from " + column + "), '')";
}
std::string Int(const std::string& column) { return "coalesce(" + column + ", 0)"; }
// 1 for 1, else 0 (NULL among them), as the reader takes a flag.
std::string Flag(const std::string& column) { return "iif(" + column + " = 1, 1, 0)"; }
// A source without its blanks, tabs and line ends, hashed: what a copy written from the
// normalised source keeps. -1 for NULL.
std::string Source(const std::string& column) {
    return "coalesce(mod(hash(replace(replace(replace(replace(" + column +
           ", ' ', ''), ascii_char(9), ''), ascii_char(10), ''), ascii_char(13), '')), " +
           kModulus + "), -1)";
}
// The engine names the domain of a column or parameter of its own type RDB$ and a number.
// The engine's implicit domains are RDB$n; no user object's name begins with RDB$ (a pattern
// match for the digits cost a tenth of a second over 40,000 columns).
std::string Implicit(const std::string& fieldSource) {
    return fieldSource + " starting with 'RDB$'";
}
// A user domain's name; '' for an implicit one or none.
std::string Domain(const std::string& fieldSource) {
    return "case when " + Implicit(fieldSource) + " then '' else " + Text(fieldSource) + " end";
}
// The name of a character set's collation by its number there (NULL: the set's default, 0);
// '' without a character set.
std::string CollationName(const std::string& set, const std::string& collation) {
    return "coalesce((select trim(trailing from x.RDB$COLLATION_NAME) from RDB$COLLATIONS x "
           "where x.RDB$CHARACTER_SET_ID = " +
           set + " and x.RDB$COLLATION_ID = coalesce(" + collation + ", 0)), '')";
}
// A type as the schema comparison tells it (schema::TypeText): what a copy made from its DDL
// holds the same, under alias a (a row of RDB$FIELDS, or a legacy function's argument). A
// number's storage and a string's bytes go with the text only where it shows them; so does a
// blob's segment size (fields only: an argument has none) and an array's bounds.
std::string TypeText(const std::string& a, bool field) {
    const std::string type = Int(a + ".RDB$FIELD_TYPE");
    const std::string sub = Int(a + ".RDB$FIELD_SUB_TYPE");
    const std::string scale = Int(a + ".RDB$FIELD_SCALE");
    const std::string precision = Int(a + ".RDB$FIELD_PRECISION");
    std::string text =
        "case when " + type + " in (7, 8, 16) then case when (" + scale + " < 0 or " + sub +
        " in (1, 2)) and (" + scale + " < 0 or " + precision + " > 0) then iif(" + sub +
        " = 2, 'DECIMAL(', 'NUMERIC(') || " + precision + " || ',' || " + scale +
        " || ')' else '' || " + type + " end when " + type + " = 27 then 'DOUBLE' || iif(" +
        scale + " < 0, " + scale + ", 0) when " + type + " in (14, 37, 40) then " + type +
        " || '(' || coalesce(" + a + ".RDB$CHARACTER_LENGTH, " + a +
        ".RDB$FIELD_LENGTH, 0) || ')' when " + type + " = 261 then 'BLOB' || " + sub;
    if (field) {
        const std::string segment = Int(a + ".RDB$SEGMENT_LENGTH");
        text += " || ',' || iif(" + segment + " <= 0 or " + segment + " = " +
                std::to_string(schema::kDefaultBlobSegment) + ", 0, " + segment + ")";
    }
    text += " else '' || " + type + " end";
    if (field) {
        // Looked up only for an array.
        text += " || ',' || iif(" + a + ".RDB$DIMENSIONS is null, 0, (select mod(coalesce(sum("
                "mod(hash(d.RDB$DIMENSION || ':' || d.RDB$LOWER_BOUND || ':' || "
                "d.RDB$UPPER_BOUND), " +
                std::string(kModulus) + ")), 0), " + kModulus +
                ") from RDB$FIELD_DIMENSIONS d where d.RDB$FIELD_NAME = " + a + ".RDB$FIELD_NAME))";
    }
    // The set's own collation (number 0) is not told.
    return text + " || ',' || coalesce(" + a + ".RDB$CHARACTER_SET_ID, -1) || ',' || iif(" +
           Int(a + ".RDB$COLLATION_ID") + " = 0, '', " +
           CollationName(a + ".RDB$CHARACTER_SET_ID", a + ".RDB$COLLATION_ID") + ")";
}
std::string FieldType(const std::string& f) { return TypeText(f, true); }
std::string User(const std::string& a) { return "coalesce(" + a + ".RDB$SYSTEM_FLAG, 0) = 0"; }

}  // namespace

std::optional<std::string> CountQuery(const Premise& p, int dialect) {
    if (!Writable({p.table}, dialect) || !Writable(p.columns, dialect) ||
        !Writable(p.collations, dialect) || !Writable({p.referenced}, dialect) ||
        !Writable(p.referencedColumns, dialect)) {
        return std::nullopt;
    }
    const std::string table = Name(p.table, dialect);
    switch (p.kind) {
        case CountKind::Rows: return "select count(*) from " + table;
        case CountKind::Nulls:
        case CountKind::Values:
            if (p.columns.empty()) return std::nullopt;
            return "select count(*) from " + table + " where " + Name(p.columns.front(), dialect) +
                   (p.kind == CountKind::Nulls ? " is null" : " is not null");
        case CountKind::Duplicates:
            if (p.columns.empty()) return std::nullopt;
            return DuplicatesQuery(p, dialect);
        case CountKind::Orphans:
            if (p.columns.empty()) return std::nullopt;
            return OrphansQuery(p, dialect);
        case CountKind::Misfits:
            if (p.columns.empty()) return std::nullopt;
            return MisfitsQuery(p, dialect);
    }
    return std::nullopt;
}

std::optional<std::string> RowsAndValuesQuery(const std::string& table, const std::string& column,
                                              int dialect) {
    if (!Writable({table, column}, dialect)) return std::nullopt;
    return "select count(*), count(" + Name(column, dialect) + ") from " + Name(table, dialect);
}

std::string RecordFormatsQuery() {
    return "select r.RDB$RELATION_NAME, count(*) from RDB$FORMATS f join RDB$RELATIONS r on "
           "r.RDB$RELATION_ID = f.RDB$RELATION_ID group by r.RDB$RELATION_NAME";
}

std::string SchemaFingerprintQuery() {
    const std::string implicit = Implicit("rf.RDB$FIELD_SOURCE");
    const std::string tableColumn =
        "'C|' || " + Text("rf.RDB$RELATION_NAME") + " || '|' || " + Text("rf.RDB$FIELD_NAME") +
        " || '|' || " + Domain("rf.RDB$FIELD_SOURCE") + " || '|' || " + FieldType("f") + " || '|' || " +
        Flag("rf.RDB$NULL_FLAG") + " || '|' || " +
        Source("coalesce(rf.RDB$DEFAULT_SOURCE, case when " + implicit +
               " then f.RDB$DEFAULT_SOURCE end)") +
        " || '|' || case when " + implicit + " then " + Source("f.RDB$COMPUTED_SOURCE") +
        " else -1 end || '|' || case when " + implicit +
        " or rf.RDB$COLLATION_ID is null then '' else " +
        CollationName("f.RDB$CHARACTER_SET_ID", "rf.RDB$COLLATION_ID") +
        " end || '|' || iif(rf.RDB$IDENTITY_TYPE is null, '0', '1|' || coalesce((select "
        "cast(g.RDB$INITIAL_VALUE as varchar(20)) from RDB$GENERATORS g where "
        "g.RDB$GENERATOR_NAME = rf.RDB$GENERATOR_NAME), ''))";
    // A column's place is not told: ranking every table's columns took half the query's time,
    // and a column moved makes no statement of the script fail or lose anything.
    const std::string viewColumn =
        "'W|' || " + Text("rf.RDB$RELATION_NAME") + " || '|' || " + Text("rf.RDB$FIELD_NAME");
    const std::vector<std::string> selects = {
        // Tables, their kind and external file; views and their sources.
        "select 'T|' || " + Text("r.RDB$RELATION_NAME") + " || '|' || case when " +
            Text("r.RDB$EXTERNAL_FILE") +
            " <> '' then 2 when r.RDB$RELATION_TYPE in (4, 5) then r.RDB$RELATION_TYPE else 0 "
            "end || '|' || " +
            Text("r.RDB$EXTERNAL_FILE") + " as d from RDB$RELATIONS r where " + User("r") +
            " and r.RDB$VIEW_BLR is null",
        "select 'V|' || " + Text("r.RDB$RELATION_NAME") + " || '|' || " +
            Source("r.RDB$VIEW_SOURCE") + " from RDB$RELATIONS r where " + User("r") +
            " and r.RDB$VIEW_BLR is not null",
        // Columns in their order.
        "select case when r.RDB$VIEW_BLR is null then " + tableColumn + " else " + viewColumn +
            " end from RDB$RELATION_FIELDS rf join RDB$RELATIONS r on r.RDB$RELATION_NAME = "
            "rf.RDB$RELATION_NAME left join RDB$FIELDS f on f.RDB$FIELD_NAME = "
            "rf.RDB$FIELD_SOURCE where " +
            User("r"),
        // Domains.
        "select 'D|' || " + Text("f.RDB$FIELD_NAME") + " || '|' || " + FieldType("f") +
            " || '|' || " + Flag("f.RDB$NULL_FLAG") + " || '|' || " +
            Source("f.RDB$DEFAULT_SOURCE") + " || '|' || " + Source("f.RDB$VALIDATION_SOURCE") +
            " from RDB$FIELDS f where " + User("f") + " and not (" +
            Implicit("f.RDB$FIELD_NAME") + ")",
        // Indexes of tables, with their columns.
        "select 'I|' || " + Text("i.RDB$INDEX_NAME") + " || '|' || " + Text("i.RDB$RELATION_NAME") +
            " || '|' || " + Flag("i.RDB$UNIQUE_FLAG") + " || '|' || " + Flag("i.RDB$INDEX_TYPE") +
            " || '|' || " + Flag("i.RDB$INDEX_INACTIVE") + " || '|' || " +
            Source("i.RDB$EXPRESSION_SOURCE") +
            " || '|' || (select mod(coalesce(sum(mod(hash(s.RDB$FIELD_POSITION || ':' || " +
            Text("s.RDB$FIELD_NAME") + "), " + kModulus + ")), 0), " + kModulus +
            ") from RDB$INDEX_SEGMENTS s where s.RDB$INDEX_NAME = i.RDB$INDEX_NAME) from "
            "RDB$INDICES i join RDB$RELATIONS r on r.RDB$RELATION_NAME = i.RDB$RELATION_NAME "
            "where " +
            User("i") + " and " + User("r") + " and r.RDB$VIEW_BLR is null",
        // Keys, foreign keys with their rules, checks with their conditions; NOT NULL is the
        // column's.
        "select 'K|' || " + Text("c.RDB$CONSTRAINT_NAME") + " || '|' || " +
            Text("c.RDB$CONSTRAINT_TYPE") + " || '|' || " + Text("c.RDB$RELATION_NAME") +
            " || '|' || " + Text("c.RDB$INDEX_NAME") + " || '|' || coalesce((select " +
            Text("k.RDB$CONST_NAME_UQ") + " || '|' || " + Text("k.RDB$UPDATE_RULE") +
            " || '|' || " + Text("k.RDB$DELETE_RULE") +
            " from RDB$REF_CONSTRAINTS k where k.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME), "
            "'') || '|' || coalesce((select max(" +
            Source("t.RDB$TRIGGER_SOURCE") +
            ") from RDB$CHECK_CONSTRAINTS cc join RDB$TRIGGERS t on t.RDB$TRIGGER_NAME = "
            "cc.RDB$TRIGGER_NAME where cc.RDB$CONSTRAINT_NAME = c.RDB$CONSTRAINT_NAME), -1) from "
            "RDB$RELATION_CONSTRAINTS c join RDB$RELATIONS r on r.RDB$RELATION_NAME = "
            "c.RDB$RELATION_NAME where " +
            User("r") + " and r.RDB$VIEW_BLR is null and c.RDB$CONSTRAINT_TYPE <> 'NOT NULL'",
        // Triggers.
        "select 'G|' || " + Text("t.RDB$TRIGGER_NAME") + " || '|' || " +
            Text("t.RDB$RELATION_NAME") +
            " || '|' || coalesce(cast(t.RDB$TRIGGER_TYPE as varchar(20)), '') || '|' || " +
            Int("t.RDB$TRIGGER_SEQUENCE") + " || '|' || " + Flag("t.RDB$TRIGGER_INACTIVE") +
            " || '|' || " + Source("t.RDB$TRIGGER_SOURCE") + " || '|' || " +
            Text("t.RDB$ENGINE_NAME") + " || '|' || " + Text("t.RDB$ENTRYPOINT") +
            " from RDB$TRIGGERS t where " + User("t"),
        // Procedures and their parameters.
        "select 'P|' || " + Text("p.RDB$PACKAGE_NAME") + " || '|' || " +
            Text("p.RDB$PROCEDURE_NAME") + " || '|' || " + Flag("p.RDB$PROCEDURE_TYPE") +
            " || '|' || " + Flag("p.RDB$PRIVATE_FLAG") + " || '|' || " +
            Source("p.RDB$PROCEDURE_SOURCE") + " || '|' || " + Text("p.RDB$ENGINE_NAME") +
            " || '|' || " + Text("p.RDB$ENTRYPOINT") + " from RDB$PROCEDURES p where " + User("p"),
        "select 'Q|' || " + Text("a.RDB$PACKAGE_NAME") + " || '|' || " +
            Text("a.RDB$PROCEDURE_NAME") + " || '|' || " + Text("a.RDB$PARAMETER_NAME") +
            " || '|' || " + Int("a.RDB$PARAMETER_NUMBER") + " || '|' || " +
            Flag("a.RDB$PARAMETER_TYPE") + " || '|' || " + Domain("a.RDB$FIELD_SOURCE") +
            " || '|' || " + FieldType("f") + " || '|' || " + Flag("a.RDB$PARAMETER_MECHANISM") +
            " || '|' || " + Text("a.RDB$RELATION_NAME") + " || '|' || " +
            Text("a.RDB$FIELD_NAME") + " || '|' || " + Flag("a.RDB$NULL_FLAG") + " || '|' || " +
            Source("a.RDB$DEFAULT_SOURCE") +
            " from RDB$PROCEDURE_PARAMETERS a left join RDB$FIELDS f on f.RDB$FIELD_NAME = "
            "a.RDB$FIELD_SOURCE where " +
            User("a"),
        // Functions and their arguments: a legacy one's describe their own types.
        "select 'F|' || " + Text("n.RDB$PACKAGE_NAME") + " || '|' || " +
            Text("n.RDB$FUNCTION_NAME") + " || '|' || " + Text("n.RDB$MODULE_NAME") +
            " || '|' || " + Text("n.RDB$ENTRYPOINT") + " || '|' || " +
            Int("n.RDB$RETURN_ARGUMENT") + " || '|' || " + Text("n.RDB$ENGINE_NAME") +
            " || '|' || " + Source("n.RDB$FUNCTION_SOURCE") + " || '|' || " +
            Flag("n.RDB$DETERMINISTIC_FLAG") + " || '|' || " + Flag("n.RDB$PRIVATE_FLAG") +
            " || '|' || " + Flag("n.RDB$LEGACY_FLAG") + " from RDB$FUNCTIONS n where " + User("n"),
        "select 'A|' || " + Text("a.RDB$PACKAGE_NAME") + " || '|' || " +
            Text("a.RDB$FUNCTION_NAME") + " || '|' || " + Int("a.RDB$ARGUMENT_POSITION") +
            " || '|' || " + Text("a.RDB$ARGUMENT_NAME") +
            " || '|' || case when a.RDB$FIELD_SOURCE is null then " + TypeText("a", false) +
            " || ',' || coalesce(a.RDB$MECHANISM, -9) else " + Domain("a.RDB$FIELD_SOURCE") +
            " || '|' || " + FieldType("f") + " end || '|' || " +
            Flag("a.RDB$ARGUMENT_MECHANISM") + " || '|' || " + Text("a.RDB$RELATION_NAME") +
            " || '|' || " + Text("a.RDB$FIELD_NAME") + " || '|' || " + Flag("a.RDB$NULL_FLAG") +
            " || '|' || " + Source("a.RDB$DEFAULT_SOURCE") +
            " from RDB$FUNCTION_ARGUMENTS a left join RDB$FIELDS f on f.RDB$FIELD_NAME = "
            "a.RDB$FIELD_SOURCE where " +
            User("a"),
        // Packages, sequences, exceptions, collations.
        "select 'PK|' || " + Text("k.RDB$PACKAGE_NAME") + " || '|' || " +
            Source("k.RDB$PACKAGE_HEADER_SOURCE") + " || '|' || " +
            Source("k.RDB$PACKAGE_BODY_SOURCE") + " from RDB$PACKAGES k where " + User("k"),
        "select 'S|' || " + Text("g.RDB$GENERATOR_NAME") +
            " || '|' || coalesce(cast(g.RDB$INITIAL_VALUE as varchar(20)), '0') || '|' || "
            "coalesce(g.RDB$GENERATOR_INCREMENT, 1) from RDB$GENERATORS g where " +
            User("g"),
        "select 'E|' || " + Text("e.RDB$EXCEPTION_NAME") + " || '|' || coalesce(mod(hash(" +
            "e.RDB$MESSAGE), " + kModulus + "), -1) from RDB$EXCEPTIONS e where " + User("e"),
        "select 'L|' || " + Text("l.RDB$COLLATION_NAME") +
            " || '|' || coalesce(l.RDB$CHARACTER_SET_ID, -1) || '|' || " +
            Text("l.RDB$BASE_COLLATION_NAME") + " || '|' || " +
            Int("l.RDB$COLLATION_ATTRIBUTES") + " || '|' || " +
            Source("l.RDB$SPECIFIC_ATTRIBUTES") + " from RDB$COLLATIONS l where " + User("l"),
    };
    std::string all;
    for (const auto& select : selects) {
        if (!all.empty()) all += "\n    union all ";
        all += select;
    }
    // The sum stays far below 2^53: exact as a double too, which a dialect 1 sum is.
    return std::string("select count(*), mod(coalesce(sum(mod(hash(d), ") + kModulus +
           ")), 0), " + kModulus + ") from (\n    " + all + ")";
}

}  // namespace kvarnel::migrate
