// Linked with every object of the Qt-free libraries: runs a little of each.

#include "compare/compare_structure.h"
#include "core/connection_string.h"
#include "core/name_list.h"
#include "firebird/sql_quote.h"
#include "report/report_lines.h"

int main() {
    kvarnel::NameList list;
    list.Add("b");
    list.Add("A");
    const bool ordered = list.At(0) == "A" && list.IndexOf("a") == 0;
    const bool parsed = kvarnel::FileNameOf("dbhost/3051:/srv/shop.fdb") == "shop.fdb";
    const bool quoted = kvarnel::QuoteIdentifier("a\"b") == "\"a\"\"b\"";
    const bool lined =
        kvarnel::report::MissingTable("T", "a.gdb") == "T tábla hiányzik a a.gdb adatbázisból.";
    return ordered && parsed && quoted && lined ? 0 : 1;
}
