#pragma once

// A DSQL statement of one attachment, run in one transaction: the building block of the
// catalogue listings and the table reader. The statement handle is owned from its allocation
// to its drop, so a statement that fails to prepare is still freed.

#include "firebird/ib_handles.h"
#include "firebird/ib_transaction.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kvarnel::ib {

// An extended SQL descriptor area with room for a number of columns (or parameters) and,
// once described, a data buffer and a null indicator for each.
class SqlDescriptor {
public:
    explicit SqlDescriptor(int capacity = 1);

    XSQLDA* Get() noexcept { return area_.get(); }
    const XSQLDA* Get() const noexcept { return area_.get(); }
    // Columns the descriptor holds room for, and columns the server described.
    int Capacity() const noexcept { return area_->sqln; }
    int Described() const noexcept { return area_->sqld; }
    // The described columns that the descriptor holds: only these entries may be read.
    int Count() const noexcept { return std::clamp<int>(area_->sqld, 0, area_->sqln); }
    // Room for capacity columns; what was described is lost.
    void Resize(int capacity);

    XSQLVAR& Var(int index);
    const XSQLVAR& Var(int index) const;
    // The column's output name, never longer than its entry holds.
    std::string_view AliasName(int index) const;
    // The index of the column whose output name is exactly name, -1 when none.
    int IndexOf(std::string_view name) const noexcept;

    // Gives every described column a data buffer and a null indicator for its described type.
    void AllocateBuffers();

    bool IsNull(int index) const;
    // A character value with all its bytes (a fixed-length one filled up with blanks); a null
    // value reads as empty text. Fails for a column that is not of a character type.
    std::string Text(int index) const;
    // An integer value of scale 0 (16, 32 or 64 bits); a null value reads as 0.
    long long Integer(int index) const;
    // Makes a parameter a character value of these bytes (an input descriptor).
    void SetText(int index, std::string_view value);

private:
    struct Free {
        void operator()(XSQLDA* area) const noexcept { std::free(area); }
    };
    struct Buffer {
        std::vector<char> data;
        short indicator = 0;
    };

    std::unique_ptr<XSQLDA, Free> area_;
    std::vector<std::unique_ptr<Buffer>> buffers_;
};

class IBStatement {
public:
    // A statement on the attachment, run in transaction, in the given SQL dialect. Nothing is
    // allocated yet.
    IBStatement(const DatabaseHandle& database, IBTransaction& transaction, int dialect) noexcept;
    IBStatement(const IBStatement&) = delete;
    IBStatement& operator=(const IBStatement&) = delete;
    ~IBStatement() = default;  // a handle still held is dropped quietly

    // Allocates the handle (isc_dsql_alloc_statement2) if none is held and prepares the text,
    // sent exactly as given, NUL-terminated with length 0, without an output descriptor. When
    // preparing fails, the handle is dropped before the error is raised.
    void Prepare(const std::string& text);
    // The statement's type (isc_info_sql_stmt_*) by isc_dsql_sql_info.
    int ReadStatementType();
    // Describes the output columns into Output(), enlarged and described again when the server
    // reports more columns than it holds; then gives each column its buffer.
    void Describe();
    // Describes the input parameters into Input() in the same way.
    void DescribeInput();
    // isc_dsql_execute2 with Input() when parameters were described, else none, and no output
    // descriptor. Opens the cursor of a select.
    void Execute();
    // isc_dsql_set_cursor_name.
    void SetCursorName(const std::string& name);
    // The next row into Output(), in the statement's dialect. False at the end of the data:
    // answer 100, or the cursor error 335544572. Any other error is raised.
    bool Fetch();
    // Closes the cursor if it is open (option 1), ignoring the errors 335544485 (invalid
    // statement handle) and 335544577 (cursor close error).
    void Close();
    // Drops the handle if one is held (option 2), ignoring the error 335544485.
    void Drop();

    // The attachment ended, and the engine freed the handle with it: let go of it without a call.
    void Forget() noexcept {
        handle_.Reset();
        cursorOpen_ = false;
    }

    bool Allocated() const noexcept { return static_cast<bool>(handle_); }
    bool CursorOpen() const noexcept { return cursorOpen_; }
    int Dialect() const noexcept { return dialect_; }
    SqlDescriptor& Output() noexcept { return output_; }
    SqlDescriptor& Input() noexcept { return input_; }

private:
    void DescribeInto(SqlDescriptor& descriptor, bool input);

    const DatabaseHandle& database_;
    IBTransaction& transaction_;
    int dialect_;
    StatementHandle handle_;
    bool cursorOpen_ = false;
    bool hasInput_ = false;
    int statementType_ = 0;
    SqlDescriptor output_;
    SqlDescriptor input_;
};

// Eight random decimal digits, for naming a cursor that nothing refers to.
std::string RandomCursorName();

}  // namespace kvarnel::ib
