#pragma once

// The one family of failures that travels through Kvarnel. Every failure carries a message text
// meant for the user; the class name is shown by the start-up failure box.

#include <exception>
#include <string>

namespace kvarnel {

class Exception : public std::exception {
public:
    explicit Exception(std::string message);

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    virtual const char* ClassName() const noexcept { return "Exception"; }
    // Roughly where the failure was raised: the code that constructed it.
    const void* Address() const noexcept { return address_; }

    // The database and the table being read when the failure happened, for failures whose
    // message cannot tell (the engine's messages about a listing or a read name neither). Empty
    // when nobody recorded them; the first record stays.
    const std::string& PlaceDatabase() const noexcept { return placeDatabase_; }
    const std::string& PlaceTable() const noexcept { return placeTable_; }
    void RecordPlace(const std::string& database, const std::string& table);

private:
    std::string message_;
    const void* address_;
    std::string placeDatabase_;
    std::string placeTable_;
};

// Raised on purpose to leave an operation quietly: shown nowhere.
class EAbort : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EAbort"; }
};

class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EInvalidOperation"; }
};

class EDatabaseError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EDatabaseError"; }
};

// A data-access failure with the SQL code and the client library's error code (0 when no call
// was made). Nothing in Kvarnel reads the two codes; they are kept for the developer.
class EIBError : public EDatabaseError {
public:
    EIBError(std::string message, long sqlCode = 0, long ibErrorCode = 0);

    long SQLCode() const noexcept { return sqlCode_; }
    long IBErrorCode() const noexcept { return ibErrorCode_; }
    const char* ClassName() const noexcept override { return "EIBError"; }

private:
    long sqlCode_;
    long ibErrorCode_;
};

// A failed client-library call.
class EIBInterBaseError : public EIBError {
public:
    using EIBError::EIBError;
    const char* ClassName() const noexcept override { return "EIBInterBaseError"; }
};

// A failed client-library call whose SQL code is -551 (no privilege).
class EIBInterBaseRoleError : public EIBError {
public:
    using EIBError::EIBError;
    const char* ClassName() const noexcept override { return "EIBInterBaseRoleError"; }
};

// A rule of Kvarnel's own broken before any client-library call, with a fixed text.
class EIBClientError : public EIBError {
public:
    using EIBError::EIBError;
    const char* ClassName() const noexcept override { return "EIBClientError"; }
};

}  // namespace kvarnel
