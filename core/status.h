#pragma once

#include <string>
#include <utility>

namespace quelt {

// The outcome of an operation that can fail for reasons outside the program
// (files, images): success, or a failure with a message for the user or log.
class Status {
public:
    static Status Ok() { return Status(); }
    static Status Error(std::string message) { return Status(std::move(message)); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    const std::string& message() const { return message_; }

private:
    Status() = default;
    explicit Status(std::string message) : ok_(false), message_(std::move(message)) {}

    bool ok_ = true;
    std::string message_;
};

}  // namespace quelt
