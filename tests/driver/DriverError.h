// A command that cannot be carried out. The command loop turns it into an answer with
// ok false and this text; the driver itself goes on.
#pragma once

#include <string>
#include <utility>

#include "framework/system/CException.h"

class DriverError : public CException {
public:
    explicit DriverError(std::string message) : m_message(std::move(message)) {}
    std::string GetErrorMessage() const override { return m_message; }

private:
    std::string m_message;
};

// A wait that ran out of time: the answer says so ("timeout":true), so that the harness
// can tell a slow program from a wrong command.
class DriverTimeout : public DriverError {
public:
    using DriverError::DriverError;
};
