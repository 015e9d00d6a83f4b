/*
 * Simulates a database connection over a map of named files, each a list of tables. Every public
 * operation passes through Record, which appends "name.Op(argument)" to a call log that may be
 * shared with other connections, then throws the first armed failure matching the operation and
 * argument. The connection keeps a selected path, a connected flag, a selected table name and,
 * while open, a pointer into the files map plus field objects for its exposed columns. Listing and
 * opening connect implicitly, and Disconnect closes any open table first.
 */
#include "tests/support/memory_database.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kvarnel::testing {

namespace {

// Gives the text written into the call log; "?" only for a value outside the enumeration.
const char* OpName(Op op) {
    switch (op) {
        case Op::SetDatabaseName: return "SetDatabaseName";
        case Op::Connect: return "Connect";
        case Op::Disconnect: return "Disconnect";
        case Op::ListTableNames: return "ListTableNames";
        case Op::ListFieldNames: return "ListFieldNames";
        case Op::CloseTable: return "CloseTable";
        case Op::SetTableName: return "SetTableName";
        case Op::OpenTable: return "OpenTable";
    }
    return "?";
}

// The four-iterator std::equal yields false on different lengths, so "ID" matches "id" but not
// "IDS"; characters go through unsigned char because tolower on a negative char is undefined.
bool SameIgnoringCase(const std::string& x, const std::string& y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
        return std::tolower(static_cast<unsigned char>(p)) ==
               std::tolower(static_cast<unsigned char>(q));
    });
}

}  // namespace

// Refers to a column inside the files map, so that map must outlive the open table.
class MemoryConnection::MemoryFieldObject final : public Field {
public:
    explicit MemoryFieldObject(const MemoryField& f) : field_(f) {}
    FieldTypeClass DataType() const override { return field_.type; }
    // A string column reports its length plus one, e.g. size 10 gives 11; other types report 0.
    int DataSize() const override { return field_.type == ftString ? field_.size + 1 : 0; }
    const std::string& Name() const { return field_.name; }

private:
    const MemoryField& field_;
};

MemoryConnection::MemoryConnection(std::string name, const MemoryFiles& files)
    : name_(std::move(name)), files_(files),
      calls_(std::make_shared<std::vector<std::string>>()) {}

MemoryConnection::~MemoryConnection() = default;

// Entries are never removed; one whose count reaches zero stays listed but no longer matches.
void MemoryConnection::FailOn(Op op, std::string message, std::optional<std::string> argument,
                              int times) {
    failures_.push_back({op, std::move(message), std::move(argument), times});
}

// The call is logged before any failure is thrown, so failed calls still show in Calls(). Only the
// first matching armed entry fires per call, e.g. times 2 makes the next two matching calls throw.
void MemoryConnection::Record(Op op, const std::string& argument) {
    calls_->push_back(name_ + "." + OpName(op) + "(" + argument + ")");
    for (auto& f : failures_) {
        if (f.op == op && f.times > 0 && (!f.argument || *f.argument == argument)) {
            --f.times;
            throw EIBInterBaseError(f.message);
        }
    }
}

const std::vector<MemoryTable>& MemoryConnection::Tables() const {
    static const std::vector<MemoryTable> none;
    const auto it = files_.find(path_);
    return it == files_.end() ? none : it->second;
}

// The catalogue finds a table by exactly the name it stores, as the engine compares a parameter
// with a CHAR column: blanks at the end do not count, anything else does. Written here on its
// own, so that a wrong name rule in the real connection cannot hide behind the same rule here.
const MemoryTable* MemoryConnection::FindTable(const std::string& tableName) const {
    const auto unpadded = [](std::string_view name) {
        while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
        return name;
    };
    for (const auto& t : Tables()) {
        if (unpadded(t.name) == unpadded(tableName)) return &t;
    }
    return nullptr;
}

void MemoryConnection::SetDatabaseName(const std::string& path) {
    // Logged before the comparison, so setting the same path is recorded and can be made to fail;
    // the same path is accepted even while connected.
    Record(Op::SetDatabaseName, path);
    if (path == path_) return;
    if (connected_) throw EIBClientError("Cannot perform operation -- DB is currently open");
    path_ = path;
}

void MemoryConnection::Connect() {
    if (connected_) return;
    // The log entry and any armed failure come before the file check; on either throw connected_
    // stays false.
    Record(Op::Connect, path_);
    if (files_.find(path_) == files_.end()) {
        throw EIBInterBaseError("I/O error during \"open\" operation for file \"" + path_ + "\"");
    }
    connected_ = true;
}

void MemoryConnection::Disconnect() {
    if (!connected_) return;
    Record(Op::Disconnect, path_);
    // Its CloseTable entry therefore follows the Disconnect entry in the log.
    CloseTable();
    connected_ = false;
}

void MemoryConnection::ListTableNames(NameList& target) {
    Connect();
    Record(Op::ListTableNames, path_);
    target.Clear();
    for (const auto& t : Tables()) target.Add(t.name);
}

void MemoryConnection::ListFieldNames(const std::string& tableName, NameList& target) {
    // Throws before connecting or logging.
    if (tableName.empty()) throw EIBClientError("No Table Name assigned");
    Connect();
    Record(Op::ListFieldNames, tableName);
    target.Clear();
    // An unknown table leaves the target cleared rather than throwing.
    if (const MemoryTable* t = FindTable(tableName)) {
        for (const auto& f : t->fields) target.Add(f.name);
    }
}

void MemoryConnection::CloseTable() {
    if (open_ == nullptr) return;
    Record(Op::CloseTable, tableName_);
    open_ = nullptr;
    fields_.clear();
}

void MemoryConnection::SetTableName(const std::string& tableName) {
    Record(Op::SetTableName, tableName);
    if (tableName == tableName_) return;
    if (open_ != nullptr) throw EDatabaseError("Cannot perform this operation on an open dataset");
    tableName_ = tableName;
}

void MemoryConnection::OpenTable() {
    if (open_ != nullptr) return;
    // Logged, and able to fail, before the name check, so an empty name still appears in the log.
    Record(Op::OpenTable, tableName_);
    if (tableName_.empty()) throw EIBClientError("No Table Name assigned");
    Connect();
    const MemoryTable* t = FindTable(tableName_);
    if (t == nullptr) throw EIBInterBaseError("Table unknown\r\n" + tableName_, -204);
    if (!t->readable) {
        throw EIBInterBaseRoleError("no permission for read/select access to TABLE " + t->name,
                                    -551);
    }
    // Set only after both checks pass, so a failed open leaves no open table and fields_ empty.
    open_ = t;
    for (const auto& f : t->fields) {
        // Unexposed columns appear in ListFieldNames, but FindField returns null for them.
        if (f.exposed) fields_.push_back(std::make_unique<MemoryFieldObject>(f));
    }
}

const Field* MemoryConnection::FindField(const std::string& fieldName) const {
    for (const auto& f : fields_) {
        // Unlike table lookup, field lookup ignores case.
        if (SameIgnoringCase(f->Name(), fieldName)) return f.get();
    }
    return nullptr;
}

}  // namespace kvarnel::testing
