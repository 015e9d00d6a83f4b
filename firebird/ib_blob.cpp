/*
 * Reads a whole blob value into a string. ReadBlob copies the blob id from the row, opens the blob
 * in the given transaction, then calls isc_get_segment in kChunk-byte pieces until the end status,
 * appending each piece. OpenBlob owns the handle so the blob closes on every exit; its explicit
 * Close raises a failed close only after a complete read.
 */
#include "firebird/ib_blob.h"

#include "core/errors.h"
#include "firebird/ib_error.h"

#include <cstring>

namespace kvarnel::ib {

namespace {

constexpr ISC_STATUS kSegment = 335544366;     // isc_segment: a part of a longer segment
constexpr ISC_STATUS kSegmentEnd = 335544367;  // isc_segstr_eof
constexpr unsigned short kChunk = 32767;

// Closes the blob on every way out; a failed close after a successful read is raised.
class OpenBlob {
public:
    explicit OpenBlob(isc_blob_handle handle) noexcept : handle_(handle) {}
    OpenBlob(const OpenBlob&) = delete;
    OpenBlob& operator=(const OpenBlob&) = delete;
    // Runs a close only when Close was not reached; its status is dropped so an unwinding
    // exception is not replaced.
    ~OpenBlob() {
        if (handle_ != 0) {
            StatusVector ignored;
            Client().isc_close_blob(ignored.get(), &handle_);
        }
    }
    isc_blob_handle* Address() noexcept { return &handle_; }
    void Close() {
        StatusVector status;
        const ISC_STATUS result = Client().isc_close_blob(status.get(), &handle_);
        // Zeroed before Check so the destructor does not close a second time after a failed close.
        handle_ = 0;
        Check(result, status);
    }

private:
    isc_blob_handle handle_;
};

}  // namespace

std::optional<std::string> ReadBlob(const SqlDescriptor& row, int index,
                                    const DatabaseHandle& database, IBTransaction& transaction) {
    const XSQLVAR& var = row.Var(index);
    // Clearing the low bit, the nullable flag, lets both nullable and non-nullable blob columns
    // through.
    if ((var.sqltype & ~1) != SQL_BLOB) throw EDatabaseError("Column is not a blob");
    if (row.IsNull(index) || var.sqldata == nullptr) return std::nullopt;
    const ClientLibrary& client = Client();
    // These functions are looked up as optional at load, so a library without them fails here with
    // a message instead of a null call.
    if (client.isc_open_blob2 == nullptr || client.isc_get_segment == nullptr ||
        client.isc_close_blob == nullptr) {
        throw EIBClientError("Az adatbázis-kliens könyvtár nem tud blobot olvasni");
    }
    ISC_QUAD id{};
    // Copying avoids relying on sqldata's alignment for ISC_QUAD.
    std::memcpy(&id, var.sqldata, sizeof id);
    isc_db_handle db = database.Get();
    isc_blob_handle handle = 0;
    StatusVector status;
    Check(client.isc_open_blob2(status.get(), &db, transaction.Handle(), &handle, &id, 0, nullptr),
          status);
    OpenBlob blob(handle);
    std::string text;
    char buffer[kChunk];
    for (;;) {
        unsigned short got = 0;
        StatusVector segment;
        const ISC_STATUS result =
            client.isc_get_segment(segment.get(), blob.Address(), &got, kChunk, buffer);
        // Zero means a whole segment; kSegment means the buffer held only part of one, and the
        // next call reads the rest. Either way got bytes are appended.
        if (result == 0 || segment.ErrorCode() == kSegment) {
            text.append(buffer, got);
            continue;
        }
        if (segment.ErrorCode() == kSegmentEnd) break;
        // Any other status is raised; OpenBlob's destructor still closes the blob.
        RaiseDatabaseError(segment.get());
    }
    blob.Close();
    return text;
}

}  // namespace kvarnel::ib
